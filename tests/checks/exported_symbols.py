#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the interface of the built library from its files.

The shared library's dynamic symbol table must define exactly the library's
entry points, each a global function with default visibility whose default
version is LDSHIM_1, and that version's own definition, and import only the
platform functions it forwards to, the C runtime's own hooks and the C library's
hardening hooks (the stack protector's); it must need no library but the
platform's math and C libraries (and, with --sanitized, the sanitizer's
runtime), carry a SONAME, have no text relocations, and be linked with full
RELRO (bound at load time, and every table the loader fills, and every word a
dynamic relocation writes, inside GNU_RELRO). Given --elf, its ELF header must
match (see check_elf). The static archive must hold one member per entry
point, each defining that one function and referring to no platform or
library function but the one it calls (hypotl to fabsl and sqrtl), and its
index (what the linker searches) must name every one; on i386 a member may
also define the compiler's PIC thunk (__x86.get_pc_thunk.*), hidden, in its
COMDAT group.

The shared library is read through pyelftools; readelf only for the PowerPC
attribute, which pyelftools does not read, and for the archive members'
COMDAT groups; nm for the archive.
"""
import argparse
import re
import subprocess
import sys

from elftools.elf.constants import P_FLAGS, SH_FLAGS
from elftools.elf.enums import ENUM_DT_FLAGS, ENUM_DT_FLAGS_1, ENUM_E_MACHINE

import entry_points
from elf_file import dynamic_relocations, isa_of, open_elf, relocation_type_name

# The i386 compiler's PIC helper (it loads the address it returns to into
# the register it is named after), which each member that needs it defines
# for itself, hidden, in a COMDAT group the linker keeps one copy of.
PIC_THUNK = re.compile(r"__x86\.get_pc_thunk\.\w+$")
# References the compiler's start-up and tear-down code makes in every shared
# library; the C library or nothing defines them.
C_RUNTIME_HOOKS = {"__cxa_finalize", "__gmon_start__", "_ITM_registerTMCloneTable", "_ITM_deregisterTMCloneTable"}
# What a packager's -fstack-protector-strong adds to modfl, whose local's
# address goes to modf: the C library's failure handler and, where the guard
# is not in the thread pointer's block, the guard itself.
HARDENING_HOOKS = {"__stack_chk_fail", "__stack_chk_guard"}
ALLOWED_NEEDED = {"libm.so.6", "libc.so.6"}
# Where the stack protector's guard is a variable (ARM, for one), the dynamic
# loader defines it, and the library then needs the loader too.
DYNAMIC_LOADER = re.compile(r"ld(-linux[\w.-]*)?\.so\.\d+$")
# What an instrumented build adds (--sanitized): the sanitizer's runtime and
# the hooks its instrumentation calls.
SANITIZER_NEEDED = ("libasan.so", "libubsan.so", "libtsan.so")
SANITIZER_HOOKS = ("__asan_", "__ubsan_", "__tsan_")
# Tables the dynamic loader fills, which full RELRO makes read-only.
RELOCATED_TABLES = [".got", ".got.plt", ".plt", ".got2", ".data.rel.ro", ".dynamic"]
# The bit of a symbol's version index that marks a version other than its
# default one (readelf's name@VERSION rather than name@@VERSION).
VERSYM_HIDDEN = 0x8000


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def defined_versions(elf):
    """The version each dynamic symbol is defined in: symbol index ->
    (version name, whether it is the symbol's default version); no entry
    for unversioned and imported symbols."""
    versym = next(elf.iter_sections(type="SHT_GNU_versym"), None)
    verdef = next(elf.iter_sections(type="SHT_GNU_verdef"), None)
    versions = {}
    if versym is None or verdef is None:
        return versions
    for n in range(versym.num_symbols()):
        index = versym.get_symbol(n).entry["ndx"]
        if isinstance(index, str):  # VER_NDX_LOCAL or VER_NDX_GLOBAL: unversioned
            continue
        found = verdef.get_version(index & ~VERSYM_HIDDEN)
        if found is not None:
            _, names = found
            versions[n] = (next(names).name, not index & VERSYM_HIDDEN)
    return versions


def version_nodes(elf):
    """The versions the library defines (not the file's own base version):
    name -> the version it follows, or None."""
    verdef = next(elf.iter_sections(type="SHT_GNU_verdef"), None)
    nodes = {}
    for definition, names in verdef.iter_versions() if verdef is not None else ():
        if definition["vd_flags"] & 1:  # VER_FLG_BASE: the file's own name
            continue
        names = [aux.name for aux in names]
        nodes[names[0]] = names[1] if len(names) > 1 else None
    return nodes


def version_nodes_expected(facts):
    """The build's version nodes, in the order of its entry points (LDSHIM_1,
    then LDSHIM_C99_1 where built), each with the one before it, which it
    follows. The linker defines a symbol of each node's name (an absolute
    OBJECT), the other names exported."""
    nodes = list(dict.fromkeys(facts.VERSION[name] for name in facts.ENTRY_POINTS))
    return dict(zip(nodes, [None] + nodes[:-1]))


def check_shared(elf, path, sanitized, errors, facts):
    entry_point_names, platform_functions = set(facts.ENTRY_POINTS), set(facts.PLATFORM.values())
    version_of, expected_nodes = facts.VERSION, version_nodes_expected(facts)
    defined, imported = {}, set()
    versions = defined_versions(elf)
    nodes = version_nodes(elf)
    if nodes != expected_nodes:
        errors.append(f"{path}: defines the versions {nodes} (each with the one it follows), not {expected_nodes}")
    for n, symbol in enumerate(next(elf.iter_sections(type="SHT_DYNSYM")).iter_symbols()):
        if n == 0:
            continue  # the null symbol
        name, kind, bind = symbol.name, symbol["st_info"]["type"], symbol["st_info"]["bind"]
        visibility, section = symbol["st_other"]["visibility"], symbol["st_shndx"]
        if section == "SHN_UNDEF":
            imported.add(name)
            continue
        if bind == "STB_LOCAL" and kind in ("STT_SECTION", "STT_NOTYPE"):
            continue  # the linker's local section symbols
        version, default = versions.get(n, (None, False))
        if name in expected_nodes and (kind, bind, section) == ("STT_OBJECT", "STB_GLOBAL", "SHN_ABS"):
            continue  # a version's own definition
        if name in entry_point_names and (version, default) != (version_of[name], True):
            got = f"{name}@@{version}" if default else f"{name}@{version}" if version else f"{name} (unversioned)"
            errors.append(f"{path}: exports {got}, not {name}@@{version_of[name]}")
        defined[name] = (kind, bind, visibility)
    for name in sorted(imported - platform_functions - C_RUNTIME_HOOKS - HARDENING_HOOKS):
        if sanitized and name.startswith(SANITIZER_HOOKS):
            continue
        errors.append(f"{path}: imports {name}, which is neither a platform function it forwards to"
                      " nor a C runtime or hardening hook")
    for name in sorted(platform_functions - imported):
        errors.append(f"{path}: does not import the platform's {name}")
    for name in sorted(set(defined) - entry_point_names):
        errors.append(f"{path}: exports {name} {defined[name]}, which is not an entry point")
    for name in sorted(entry_point_names - set(defined)):
        errors.append(f"{path}: does not export {name}")
    for name in sorted(entry_point_names & set(defined)):
        if defined[name] != ("STT_FUNC", "STB_GLOBAL", "STV_DEFAULT"):
            errors.append(f"{path}: {name} is {defined[name]}, not STT_FUNC STB_GLOBAL STV_DEFAULT")

    needed, soname, flags, flags_1 = set(), None, 0, 0
    for tag in next(elf.iter_sections(type="SHT_DYNAMIC")).iter_tags():
        kind = tag.entry.d_tag
        if kind == "DT_NEEDED":
            needed.add(tag.needed)
        elif kind == "DT_SONAME":
            soname = tag.soname
        elif kind == "DT_FLAGS":
            flags = tag.entry.d_val
        elif kind == "DT_FLAGS_1":
            flags_1 = tag.entry.d_val
        elif kind == "DT_TEXTREL":
            errors.append(f"{path}: has text relocations (DT_TEXTREL)")
    if flags & ENUM_DT_FLAGS["DF_TEXTREL"]:
        errors.append(f"{path}: has text relocations (DF_TEXTREL)")
    for library in sorted(needed - ALLOWED_NEEDED):
        if sanitized and library.startswith(SANITIZER_NEEDED):
            continue
        if "__stack_chk_guard" in imported and DYNAMIC_LOADER.match(library):
            continue
        errors.append(f"{path}: needs {library}")
    if soname is None:
        errors.append(f"{path}: has no SONAME")
    if not flags & ENUM_DT_FLAGS["DF_BIND_NOW"] and not flags_1 & ENUM_DT_FLAGS_1["DF_1_NOW"]:
        errors.append(f"{path}: not bound at load time (no DF_BIND_NOW or DF_1_NOW)")
    return soname


# Tables a platform's linker keeps outside GNU_RELRO whatever it is told, by ISA
# (elf_file.ISAS): reported, not failed (docs/toolchain-defects.md).
WRITABLE_BY_LINKER = {"mips": {".got"}, "hppa": {".plt", ".got"}, "sh": {".got"}}


def c_runtime_self_pointers(elf):
    """Addresses of the C runtime's __dso_handle (a pointer to itself, in
    .data, which the loader relocates by the load address)."""
    symbols = elf.get_section_by_name(".symtab")
    return {symbol["st_value"] for symbol in symbols.get_symbol_by_name("__dso_handle") or []} if symbols else set()


def check_relro(elf, path, sanitized, errors, notes):
    """Each table the loader fills lies inside the GNU_RELRO segment, or is
    not writable at all; so does every word a dynamic relocation writes."""
    relro = next(((segment["p_vaddr"], segment["p_vaddr"] + segment["p_memsz"])
                  for segment in elf.iter_segments(type="PT_GNU_RELRO")), None)
    if relro is None:
        errors.append(f"{path}: has no GNU_RELRO segment")
        return
    machine = isa_of(elf)
    exempt = WRITABLE_BY_LINKER.get(machine, set())
    all_sections = [(section.name, section["sh_addr"], section["sh_size"], section["sh_flags"])
                    for section in elf.iter_sections() if section["sh_addr"]]
    for name, start, size, flags in all_sections:
        if (name not in RELOCATED_TABLES or not flags & SH_FLAGS.SHF_WRITE
                or (relro[0] <= start and start + size <= relro[1])):
            continue
        if name in exempt:
            notes.append(f"{path}: the {machine} linker keeps {name} writable, outside GNU_RELRO")
            continue
        errors.append(f"{path}: {name} (0x{start:x}, 0x{size:x} bytes) is writable outside GNU_RELRO")
    for segment in elf.iter_segments(type="PT_LOAD"):
        if segment["p_flags"] & P_FLAGS.PF_W and segment["p_flags"] & P_FLAGS.PF_X:
            if ".plt" in exempt:  # a PLT the loader writes, in the same segment as code
                notes.append(f"{path}: the {machine} linker leaves a writable and executable segment")
            else:
                errors.append(f"{path}: the LOAD segment at 0x{segment['p_vaddr']:x} (0x{segment['p_memsz']:x} bytes)"
                              " is writable and executable")
    self_pointers = c_runtime_self_pointers(elf)
    for offset, kind, symbol in dynamic_relocations(elf):
        if relro[0] <= offset < relro[1] or offset in self_pointers:
            continue
        section = next((n for n, start, size, _ in all_sections if start <= offset < start + size), "no section")
        if sanitized and section == ".data":
            continue  # the sanitizer's descriptions of the library's globals
        if section in exempt:
            continue  # reported above
        against = f" against {symbol}" if symbol else ""
        errors.append(f"{path}: {relocation_type_name(elf, kind)}{against} at 0x{offset:x} ({section})"
                      " is written outside GNU_RELRO")


def arm_attributes(elf):
    """The ARM build attributes of the file (the "aeabi" ones): name -> value."""
    attributes = {}
    for section in elf.iter_sections(type="SHT_ARM_ATTRIBUTES"):
        for subsection in section.iter_subsections("aeabi"):
            for subsubsection in subsection.iter_subsubsections():
                attributes.update((a.tag, a.value) for a in subsubsection.iter_attributes())
    return attributes


def machine_number(name):
    """An EM_* name as pyelftools spells it, or a number, as a number."""
    return int(name, 0) if name[:1].isdigit() else ENUM_E_MACHINE.get(name, name)


def check_elf(elf, readelf, path, expected, errors):
    """expected: "CLASS,DATA,MACHINE[,FACT...]", a row's ELF column, whose
    format the comment above the target table in cmake/targets.cmake gives."""
    elf_class, data, machine, *facts = expected.split(",")
    header = elf.header
    for what, got, want in (("class", header["e_ident"]["EI_CLASS"], elf_class),
                            ("data encoding", header["e_ident"]["EI_DATA"], data)):
        if got != want:
            errors.append(f"{path}: ELF {what} is {got}, expected {want}")
    if machine_number(header["e_machine"]) != machine_number(machine):
        errors.append(f"{path}: ELF machine is {header['e_machine']}, expected {machine}")
    for fact in facts:
        key, _, value = fact.partition("=")
        if key.startswith("e_flags&"):
            mask, want = int(key[len("e_flags&"):], 0), int(value, 0)
            if header["e_flags"] & mask != want:
                errors.append(f"{path}: ELF flags 0x{header['e_flags']:x} under the mask 0x{mask:x} are"
                              f" 0x{header['e_flags'] & mask:x}, expected 0x{want:x}")
        elif key.startswith("TAG_"):
            got = arm_attributes(elf).get(key, 0)
            if got != int(value, 0):
                errors.append(f"{path}: the ARM attribute {key} is {got}, expected {value}")
        elif key == "Tag_GNU_Power_ABI_FP":
            # The float ABI and long-double format the objects were built for.
            m = re.search(r"Tag_GNU_Power_ABI_FP:\s*(.*)", run(readelf, "--arch-specific", path))
            got = m.group(1).strip() if m else "absent"
            if value not in [part.strip() for part in got.split(",")]:
                errors.append(f"{path}: Tag_GNU_Power_ABI_FP is {got!r}, not {value!r}")
        else:
            errors.append(f"--elf: unknown fact {fact!r}")


def archive_index(nm, path):
    """The index the linker searches: each name and the member that defines it."""
    index, in_index = {}, False
    for line in run(nm, "--print-armap", path).splitlines():
        if line.startswith(("Archive index:", "Archive map")):  # GNU nm, llvm-nm
            in_index = True
        elif in_index and not line.strip():
            break
        elif in_index:
            name, _, member = line.partition(" in ")
            index[name.strip()] = member.strip()
    return index


def member_symbols(nm, path):
    """Each member's external definitions (name: type) and undefined names."""
    defined, undefined, member = {}, {}, None
    for line in run(nm, "--extern-only", path).splitlines():
        if line.endswith(":") and " " not in line:
            member = line[:-1]
            defined[member], undefined[member] = {}, set()
            continue
        fields = line.split()
        if member is None or not fields:
            continue
        if fields[0] == "U":
            undefined[member].add(fields[1])
        elif len(fields) == 3:
            defined[member][fields[2]] = fields[1]
    return defined, undefined


def compiler_thunks(readelf, path):
    """member -> the PIC thunks it defines as the compiler does: a hidden
    function in a COMDAT group of its own name."""
    hidden, grouped, member = {}, {}, None
    for line in run(readelf, "--syms", "--section-groups", "--wide", path).splitlines():
        if m := re.match(r"File: .*\((.+)\)$", line):
            member = m.group(1)
            hidden.setdefault(member, set())
            grouped.setdefault(member, set())
        elif (m := re.match(r"COMDAT group section \[.*\] `\.group' \[(\S+)\]", line)) and member:
            grouped[member].add(m.group(1))
        elif (m := re.match(r"\s*\d+: \w+\s+\d+ FUNC\s+GLOBAL HIDDEN\s+\d+ (\S+)$", line)) and member:
            hidden[member].add(m.group(1))
    return {member: {name for name in hidden[member] & grouped[member] if PIC_THUNK.match(name)} for member in hidden}


def check_static(nm, readelf, path, errors, facts):
    # One member per entry point, as a C library's archive has: a static
    # program links only the members it calls, and each brings only its own
    # platform function (hypotl brings fabsl and sqrtl, by name).
    entry_point_names, platform_functions = set(facts.ENTRY_POINTS), set(facts.PLATFORM.values())
    index = archive_index(nm, path)
    # A name missing from the index is never linked in, even if an object
    # defines it (as the plugin's view of an LTO object may).
    for name in sorted(entry_point_names - set(index)):
        errors.append(f"{path}: the archive's index does not name {name}")
    defined, undefined = member_symbols(nm, path)
    thunks = compiler_thunks(readelf, path) if any(PIC_THUNK.match(n) for d in defined.values() for n in d) else {}
    for member in sorted(defined):
        names = defined[member]
        for name in sorted(set(names) - entry_point_names - thunks.get(member, set())):
            errors.append(f"{path}: {member} defines {name} ({names[name]}), which is not an entry point")
        entry_points = sorted(set(names) & entry_point_names)
        if len(entry_points) != 1:
            errors.append(f"{path}: {member} defines {entry_points or 'no entry point'}, not exactly one")
            continue
        entry_point = entry_points[0]
        if names[entry_point] != "T":
            errors.append(f"{path}: {entry_point} has type {names[entry_point]}, not a global function (T)")
        if index.get(entry_point, member) != member:
            errors.append(f"{path}: the index names {index[entry_point]} for {entry_point}, defined in {member}")
        expected = facts.CALLS[entry_point]
        called = undefined[member] & (platform_functions | entry_point_names)
        if called != expected:
            errors.append(f"{path}: {member} refers to {sorted(called) or 'nothing'}"
                          f" of the platform's and the library's functions, not {sorted(expected) or 'nothing'}")
    members = [entry_point for names in defined.values() for entry_point in names if entry_point in entry_point_names]
    for name in sorted(entry_point_names - set(members)):
        errors.append(f"{path}: does not define {name}")
    for name in sorted({name for name in members if members.count(name) > 1}):
        errors.append(f"{path}: more than one member defines {name}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--readelf", default="readelf", help="for the PowerPC attribute and the archive's COMDAT groups")
    parser.add_argument("--nm", required=True)
    parser.add_argument("--shared", required=True)
    parser.add_argument("--static", required=True)
    parser.add_argument("--soname", required=True)
    parser.add_argument("--elf", default="", help="expected ELF header: CLASS,DATA,MACHINE[,FACT...] (see check_elf)")
    parser.add_argument("--sanitized", action="store_true", help="allow a sanitizer's runtime and hooks")
    entry_points.add_arguments(parser)
    args = parser.parse_args()
    facts = entry_points.from_arguments(args)

    errors, notes = [], []
    elf = open_elf(args.shared)
    soname = check_shared(elf, args.shared, args.sanitized, errors, facts)
    if soname is not None and soname != args.soname:
        errors.append(f"{args.shared}: SONAME is {soname}, expected {args.soname}")
    check_relro(elf, args.shared, args.sanitized, errors, notes)
    if args.elf:
        check_elf(elf, args.readelf, args.shared, args.elf, errors)
    else:
        notes.append("ELF header not checked: this build names no expected target")
    check_static(args.nm, args.readelf, args.static, errors, facts)
    for note in notes:
        print("note:", note)
    for error in errors:
        print(error, file=sys.stderr)
    if not errors:
        print(f"{len(facts.ENTRY_POINTS)} entry points exported in {', '.join(version_nodes_expected(facts))}, nothing else; imports only the platform functions and"
              f" C runtime hooks; dependencies, SONAME and full RELRO as expected"
              + (f"; ELF header {args.elf}" if args.elf else ""))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
