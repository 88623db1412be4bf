#!/usr/bin/env python3
"""Checks the interface of the built library from its files.

The shared library's dynamic symbol table must define exactly the library's
entry points, each a GLOBAL FUNC with DEFAULT visibility, and import only the
twenty-one platform functions and the C runtime's own hooks; it must need no
library but the platform's math and C libraries (and, with --sanitized, the
sanitizer's runtime), carry a SONAME, have no text
relocations, and be linked with full RELRO (bound at load time, and every
table the loader fills read-only afterwards). Given --elf, its ELF header must
match: the target's class, byte order and machine, and the ABI variant on ARM
and MIPS. The static archive must define exactly the same functions.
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
ALLOWED_NEEDED = {"libm.so.6", "libc.so.6"}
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
        defined[name.split("@")[0]] = (kind, bind, visibility)
    for name in sorted(imported - PLATFORM_FUNCTIONS - C_RUNTIME_HOOKS):
        if sanitized and name.startswith(SANITIZER_HOOKS):
            continue
        errors.append(f"{path}: imports {name}, which is neither a platform function it forwards to"
                      " nor a C runtime hook")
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
        errors.append(f"{path}: needs {library}")
    if soname is None:
        errors.append(f"{path}: has no SONAME")
    if not re.search(r"\(FLAGS\)\s.*BIND_NOW", dynamic) and not re.search(r"\(FLAGS_1\)\s.*\bNOW\b", dynamic):
        errors.append(f"{path}: not bound at load time (no BIND_NOW or FLAGS_1 NOW)")
    return soname


def check_relro(readelf, path, machine, errors, notes):
    """Each table the loader fills lies inside the GNU_RELRO segment, or is
    not writable at all."""
    relro = None
    for line in run(readelf, "--program-headers", "--wide", path).splitlines():
        fields = line.split()
        if fields and fields[0] == "GNU_RELRO":
            relro = (int(fields[2], 16), int(fields[2], 16) + int(fields[5], 16))
    if relro is None:
        errors.append(f"{path}: has no GNU_RELRO segment")
        return
    for line in run(readelf, "--section-headers", "--wide", path).splitlines():
        m = re.match(r"\s*\[\s*\d+\]\s+(\S+)\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)\s+\S+\s+(\S*)", line)
        if not m or m.group(1) not in RELOCATED_TABLES:
            continue
        name, start, size, flags = m.group(1), int(m.group(2), 16), int(m.group(3), 16), m.group(4)
        if "W" not in flags or (relro[0] <= start and start + size <= relro[1]):
            continue
        if machine.startswith("MIPS") and name == ".got":
            # The MIPS linker places the GOT, addressed from $gp, after the
            # RELRO segment; BIND_NOW still fills it completely at load time.
            notes.append(f"{path}: on MIPS the linker keeps .got writable, outside GNU_RELRO")
            continue
        errors.append(f"{path}: {name} (0x{start:x}, 0x{size:x} bytes) is writable outside GNU_RELRO")


def elf_header(readelf, path):
    header = run(readelf, "--file-header", "--wide", path)
    fields = dict(re.findall(r"^\s*([A-Za-z ]+):\s+(.*)$", header, re.MULTILINE))
    byte_order = "big endian" if "big endian" in fields.get("Data", "") else "little endian"
    return fields.get("Class", ""), byte_order, fields.get("Machine", ""), fields.get("Flags", "")


def check_elf(readelf, path, header, expected, errors):
    """header: elf_header()'s; expected: "class,byte order,machine[,vfp-args=VALUE|flag=FLAG]"."""
    wanted = expected.split(",")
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
        elif key == "flag":
            if value not in [f.strip() for f in flags.split(",")]:
                errors.append(f"{path}: ELF flags {flags!r} lack {value!r}")
        else:
            errors.append(f"--elf: unknown fact {extra!r}")


def check_static(nm, path, errors):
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
    check_relro(args.readelf, args.shared, header[2], errors, notes)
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
