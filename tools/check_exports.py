#!/usr/bin/env python3
"""Checks the exported interface of the built library from its files.

The shared library's dynamic symbol table must define exactly the library's
entry points, each a GLOBAL FUNC with DEFAULT visibility; it must need no
library but the platform's math and C libraries, carry a SONAME and have no
text relocations. The static archive must define exactly the same functions.
"""
import argparse
import subprocess
import sys

import entry_points

ENTRY_POINTS = set(entry_points.ENTRY_POINTS)
ALLOWED_NEEDED = {"libm.so.6", "libc.so.6"}


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def check_shared(readelf, path, errors):
    defined = {}
    for line in run(readelf, "--dyn-syms", "--wide", path).splitlines():
        fields = line.split()
        # Num: Value Size Type Bind Vis Ndx Name
        if len(fields) < 8 or not fields[0].endswith(":") or not fields[0][:-1].isdigit():
            continue
        kind, bind, visibility, section, name = fields[3], fields[4], fields[5], fields[6], fields[7]
        if section == "UND" or (bind == "LOCAL" and kind in ("SECTION", "NOTYPE")):
            continue  # references, and the linker's local section symbols
        defined[name.split("@")[0]] = (kind, bind, visibility)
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
        errors.append(f"{path}: needs {library}")
    if soname is None:
        errors.append(f"{path}: has no SONAME")
    return soname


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
    args = parser.parse_args()

    errors = []
    soname = check_shared(args.readelf, args.shared, errors)
    if soname is not None and soname != args.soname:
        errors.append(f"{args.shared}: SONAME is {soname}, expected {args.soname}")
    check_static(args.nm, args.static, errors)
    for error in errors:
        print(error, file=sys.stderr)
    if not errors:
        print(f"{len(ENTRY_POINTS)} entry points exported, nothing else; dependencies and SONAME as expected")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
