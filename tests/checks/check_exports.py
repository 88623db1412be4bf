#!/usr/bin/env python3
"""Checks the interface of the built library from its files.

The shared library's dynamic symbol table must define exactly the library's
entry points, each a GLOBAL FUNC with DEFAULT visibility in the version
LDSHIM_1, and that version's own definition, and import only the twenty-one
platform functions, the C runtime's own hooks and the C library's hardening
hooks (the stack protector's); it must need no
library but the platform's math and C libraries (and, with --sanitized, the
sanitizer's runtime), carry a SONAME, have no text
relocations, and be linked with full RELRO (bound at load time, and every
table the loader fills, and every word a dynamic relocation writes, inside
GNU_RELRO). Given --elf, its ELF header must match: the target's class, byte
order and machine, and the ABI variant on ARM, MIPS, PowerPC, PA-RISC and
SuperH. The static
archive must define exactly the same functions, and its index (what the
linker searches) must name every one.
"""
import argparse
import re
import subprocess
import sys

import entry_points

ENTRY_POINTS = set(entry_points.ENTRY_POINTS)
PLATFORM_FUNCTIONS = {name[:-1] for name in entry_points.FORWARDING}
# References the compiler's start-up and tear-down code makes in every shared
# library; the C library or nothing defines them.
C_RUNTIME_HOOKS = {"__cxa_finalize", "__gmon_start__", "_ITM_registerTMCloneTable", "_ITM_deregisterTMCloneTable"}
# What a packager's -fstack-protector-strong adds to modfl, whose local's
# address goes to modf: the C library's failure handler and, where the guard
# is not in the thread pointer's block, the guard itself.
HARDENING_HOOKS = {"__stack_chk_fail", "__stack_chk_guard"}
# The symbol version of every entry point; the linker defines a symbol of
# the same name for it (an absolute OBJECT), the one other name exported.
VERSION = "LDSHIM_1"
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


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def check_shared(readelf, path, sanitized, errors):
    defined, imported = {}, set()
    for line in run(readelf, "--dyn-syms", "--wide", path).splitlines():
        fields = line.split()
        # Num: Value Size Type Bind Vis Ndx Name
        if len(fields) < 8 or not fields[0].endswith(":") or not fields[0][:-1].isdigit():
            continue
        kind, bind, visibility, section, name = fields[3], fields[4], fields[5], fields[6], fields[7]
        if section == "UND":
            imported.add(name.split("@")[0])
            continue
        if bind == "LOCAL" and kind in ("SECTION", "NOTYPE"):
            continue  # the linker's local section symbols
        base, _, version = name.partition("@@")
        if name in (VERSION, f"{VERSION}@@{VERSION}") and (kind, bind, section) == ("OBJECT", "GLOBAL", "ABS"):
            continue  # the version's own definition (llvm-readelf adds its version)
        if base in ENTRY_POINTS and version != VERSION:
            errors.append(f"{path}: {name} is not in the version {VERSION} (as {base}@@{VERSION})")
        defined[base.split("@")[0]] = (kind, bind, visibility)
    for name in sorted(imported - PLATFORM_FUNCTIONS - C_RUNTIME_HOOKS - HARDENING_HOOKS):
        if sanitized and name.startswith(SANITIZER_HOOKS):
            continue
        errors.append(f"{path}: imports {name}, which is neither a platform function it forwards to"
                      " nor a C runtime or hardening hook")
    for name in sorted(PLATFORM_FUNCTIONS - imported):
        errors.append(f"{path}: does not import the platform's {name}")
    for name in sorted(set(defined) - ENTRY_POINTS):
        errors.append(f"{path}: exports {name} {defined[name]}, which is not an entry point")
    for name in sorted(ENTRY_POINTS - set(defined)):
        errors.append(f"{path}: does not export {name}")
    for name in sorted(ENTRY_POINTS & set(defined)):
        if defined[name] != ("FUNC", "GLOBAL", "DEFAULT"):
            errors.append(f"{path}: {name} is {defined[name]}, not FUNC GLOBAL DEFAULT")

    dynamic = run(readelf, "--dynamic", "--wide", path)
    needed, soname = set(), None
    for line in dynamic.splitlines():
        if "(NEEDED)" in line:
            needed.add(line.split("[")[1].rstrip("]"))
        elif "(SONAME)" in line:
            soname = line.split("[")[1].rstrip("]")
        elif "TEXTREL" in line:
            errors.append(f"{path}: has text relocations: {line.strip()}")
    for library in sorted(needed - ALLOWED_NEEDED):
        if sanitized and library.startswith(SANITIZER_NEEDED):
            continue
        if "__stack_chk_guard" in imported and DYNAMIC_LOADER.match(library):
            continue
        errors.append(f"{path}: needs {library}")
    if soname is None:
        errors.append(f"{path}: has no SONAME")
    if not re.search(r"\(FLAGS\)\s.*BIND_NOW", dynamic) and not re.search(r"\(FLAGS_1\)\s.*\bNOW\b", dynamic):
        errors.append(f"{path}: not bound at load time (no BIND_NOW or FLAGS_1 NOW)")
    return soname


# Tables that a platform's linker places outside GNU_RELRO whatever it is
# told; the check reports them instead of failing. BIND_NOW still fills them
# completely at load time. The MIPS linker places the GOT, addressed from
# $gp, after the RELRO segment. The PA-RISC linker's script puts .data, then
# .plt (the function descriptors the loader fills) and .got after the end of
# RELRO, in one writable and executable segment, and the SuperH linker's
# puts .got there; no option of either moves them (-z separate-code and the
# page-size options change nothing), and Debian's own libm for each is laid
# out the same way.
WRITABLE_BY_LINKER = {"MIPS": {".got"}, "HPPA": {".plt", ".got"}, "Renesas / SuperH SH": {".got"}}


def sections(readelf, path):
    """(name, start, size, flags) of each section with an address."""
    result = []
    for line in run(readelf, "--section-headers", "--wide", path).splitlines():
        m = re.match(r"\s*\[\s*\d+\]\s+(\S+)\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)\s+\S+\s+(\S*)", line)
        if m and int(m.group(2), 16):
            result.append((m.group(1), int(m.group(2), 16), int(m.group(3), 16), m.group(4)))
    return result


def dynamic_relocations(readelf, path):
    """(offset, type, symbol) of each dynamic relocation, packed relative
    ones (-z pack-relative-relocs) included."""
    result, packed = [], False
    for line in run(readelf, "--relocs", "--wide", path).splitlines():
        if line.startswith("Relocation section"):
            packed = ".relr" in line
            continue
        fields = line.split()
        if packed:
            # "0001fe48 ..." lines of addresses, or "Index: Entry Address Symbolic Address" tables.
            for field in fields:
                if re.fullmatch(r"[0-9a-f]{8}|[0-9a-f]{16}", field):
                    result.append((int(field, 16), "RELR", ""))
                    break
        elif len(fields) >= 3 and re.fullmatch(r"[0-9a-f]+", fields[0]) and fields[2].startswith("R_"):
            if fields[2].endswith("_NONE"):
                continue  # writes nothing (MIPS starts its table with one)
            symbol = fields[4] if len(fields) >= 5 and not fields[3].startswith("+") else ""
            result.append((int(fields[0], 16), fields[2], symbol.split("@")[0]))
    return result


def c_runtime_self_pointers(readelf, path):
    """Addresses of the C runtime's __dso_handle (a pointer to itself, in
    .data, which the loader relocates by the load address)."""
    addresses = set()
    for line in run(readelf, "--syms", "--wide", path).splitlines():
        fields = line.split()
        if len(fields) >= 8 and fields[7] == "__dso_handle":
            addresses.add(int(fields[1], 16))
    return addresses


def check_relro(readelf, path, machine, sanitized, errors, notes):
    """Each table the loader fills lies inside the GNU_RELRO segment, or is
    not writable at all; so does every word a dynamic relocation writes."""
    relro = None
    program_headers = run(readelf, "--program-headers", "--wide", path).splitlines()
    for line in program_headers:
        fields = line.split()
        if fields and fields[0] == "GNU_RELRO":
            relro = (int(fields[2], 16), int(fields[2], 16) + int(fields[5], 16))
    if relro is None:
        errors.append(f"{path}: has no GNU_RELRO segment")
        return
    exempt = next((names for prefix, names in WRITABLE_BY_LINKER.items() if machine.startswith(prefix)), set())
    all_sections = sections(readelf, path)
    for name, start, size, flags in all_sections:
        if name not in RELOCATED_TABLES or "W" not in flags or (relro[0] <= start and start + size <= relro[1]):
            continue
        if name in exempt:
            notes.append(f"{path}: the {machine} linker keeps {name} writable, outside GNU_RELRO")
            continue
        errors.append(f"{path}: {name} (0x{start:x}, 0x{size:x} bytes) is writable outside GNU_RELRO")
    for line in program_headers:
        m = re.match(r"\s*LOAD\s+(?:0x[0-9a-f]+\s+){5}(.+?)\s+0x[0-9a-f]+$", line)
        if m and "W" in m.group(1) and "E" in m.group(1):
            if ".plt" in exempt:  # a PLT the loader writes, in the same segment as code
                notes.append(f"{path}: the {machine} linker leaves a writable and executable segment")
            else:
                errors.append(f"{path}: a LOAD segment is writable and executable: {line.strip()}")
    self_pointers = c_runtime_self_pointers(readelf, path)
    for offset, kind, symbol in dynamic_relocations(readelf, path):
        if relro[0] <= offset < relro[1] or offset in self_pointers:
            continue
        section = next((n for n, start, size, _ in all_sections if start <= offset < start + size), "no section")
        if sanitized and section == ".data":
            continue  # the sanitizer's descriptions of the library's globals
        if section in exempt:
            continue  # reported above
        errors.append(f"{path}: {kind} {symbol or ''} at 0x{offset:x} ({section}) is written outside GNU_RELRO")


def elf_header(readelf, path):
    header = run(readelf, "--file-header", "--wide", path)
    fields = dict(re.findall(r"^\s*([A-Za-z ]+):\s+(.*)$", header, re.MULTILINE))
    byte_order = "big endian" if "big endian" in fields.get("Data", "") else "little endian"
    return fields.get("Class", ""), byte_order, fields.get("Machine", ""), fields.get("Flags", "")


def check_elf(readelf, path, header, expected, errors):
    """header: elf_header()'s; expected: "class,byte order,machine[,FACT...]",
    each FACT one of vfp-args=VALUE (ARM), flag=FLAG (MIPS, PA-RISC, SuperH) or
    power-abi-fp=VALUE (PowerPC); a VALUE may itself contain commas."""
    wanted = []
    for piece in expected.split(","):
        if len(wanted) > 3 and "=" not in piece:
            wanted[-1] += "," + piece
        else:
            wanted.append(piece)
    elf_class, byte_order, machine, flags = header
    for what, got, want in (("class", elf_class, wanted[0]), ("byte order", byte_order, wanted[1]),
                            ("machine", machine, wanted[2])):
        if got != want:
            errors.append(f"{path}: ELF {what} is {got!r}, expected {want!r}")
    for extra in wanted[3:]:
        key, _, value = extra.partition("=")
        if key == "vfp-args":
            m = re.search(r"Tag_ABI_VFP_args:\s*(.*)", run(readelf, "--arch-specific", path))
            got = m.group(1).strip() if m else "absent"
            if got != value:
                errors.append(f"{path}: Tag_ABI_VFP_args is {got!r}, expected {value!r}")
        elif key == "power-abi-fp":
            # The long-double format and float ABI the objects were built for.
            m = re.search(r"Tag_GNU_Power_ABI_FP:\s*(.*)", run(readelf, "--arch-specific", path))
            got = m.group(1).strip() if m else "absent"
            if got != value:
                errors.append(f"{path}: Tag_GNU_Power_ABI_FP is {got!r}, expected {value!r}")
        elif key == "flag":
            if value not in [f.strip() for f in flags.split(",")]:
                errors.append(f"{path}: ELF flags {flags!r} lack {value!r}")
        else:
            errors.append(f"--elf: unknown fact {extra!r}")


def check_static(nm, path, errors):
    # The index the linker searches: a name missing there is never linked in,
    # even if an object defines it (as the plugin's view of an LTO object may).
    indexed, in_index = set(), False
    for line in run(nm, "--print-armap", path).splitlines():
        if line.startswith(("Archive index:", "Archive map")):  # GNU nm, llvm-nm
            in_index = True
        elif in_index and not line.strip():
            break
        elif in_index:
            indexed.add(line.split()[0])
    for name in sorted(ENTRY_POINTS - indexed):
        errors.append(f"{path}: the archive's index does not name {name}")
    defined = {}
    for line in run(nm, "--defined-only", "--extern-only", path).splitlines():
        fields = line.split()
        if len(fields) == 3:
            defined[fields[2]] = fields[1]
    for name in sorted(set(defined) - ENTRY_POINTS):
        errors.append(f"{path}: defines {name} ({defined[name]}), which is not an entry point")
    for name in sorted(ENTRY_POINTS - set(defined)):
        errors.append(f"{path}: does not define {name}")
    for name in sorted(ENTRY_POINTS & set(defined)):
        if defined[name] != "T":
            errors.append(f"{path}: {name} has type {defined[name]}, not a global function (T)")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--readelf", required=True)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--shared", required=True)
    parser.add_argument("--static", required=True)
    parser.add_argument("--soname", required=True)
    parser.add_argument("--elf", default="", help="expected ELF header: class,byte order,machine[,fact]")
    parser.add_argument("--sanitized", action="store_true", help="allow a sanitizer's runtime and hooks")
    args = parser.parse_args()

    errors, notes = [], []
    soname = check_shared(args.readelf, args.shared, args.sanitized, errors)
    if soname is not None and soname != args.soname:
        errors.append(f"{args.shared}: SONAME is {soname}, expected {args.soname}")
    header = elf_header(args.readelf, args.shared)
    check_relro(args.readelf, args.shared, header[2], args.sanitized, errors, notes)
    if args.elf:
        check_elf(args.readelf, args.shared, header, args.elf, errors)
    else:
        notes.append("ELF header not checked: this build names no expected target")
    check_static(args.nm, args.static, errors)
    for note in notes:
        print("note:", note)
    for error in errors:
        print(error, file=sys.stderr)
    if not errors:
        print(f"{len(ENTRY_POINTS)} entry points exported, nothing else; imports only the platform functions and"
              f" C runtime hooks; dependencies, SONAME and full RELRO as expected"
              + (f"; ELF header {args.elf}" if args.elf else ""))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
