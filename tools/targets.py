#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The target table (cmake/targets.cmake), as CMake reads it, for the scripts.

  targets.py presets          writes CMakePresets.json, derived from the table
  targets.py presets --check  fails if CMakePresets.json is not what the table gives
  targets.py list [--runs | --built-only]
                              prints the cross targets' presets: all of them, those
                              whose programs an emulator runs, or those it does not
  targets.py docs --check     fails unless the table of docs/targets.md has a line for
                              each cross target, with its triple and its emulator
  targets.py abi --check      fails unless abi/ holds the ABI of each row's presets
                              (tools/record_abi.sh records them)
"""
import argparse
import difflib
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "cmake" / "targets.cmake"
PRESETS = ROOT / "CMakePresets.json"
DOCS = ROOT / "docs" / "targets.md"
ABI = ROOT / "abi"

# The host's presets besides binary64 (the host's row), with their cache
# variables. The option for the C99 functions is on in the GCC presets and
# left unset in the Clang and sanitizer presets.
C99 = {"LDSHIM_C99_FUNCTIONS": "ON"}
HOST_EXTRAS = [
    ("sanitize", "Host with AddressSanitizer and UndefinedBehaviorSanitizer", {"LDSHIM_SANITIZE": "address,undefined"}),
    ("tsan", "Host with ThreadSanitizer", {"LDSHIM_SANITIZE": "thread"}),
]


def rows():
    """The table's rows, each a dict of its columns, in the table's order, as
    CMake reads them (cmake -P cmake/targets.cmake prints them as JSON)."""
    dump = subprocess.run(["cmake", "-P", str(TABLE)], check=True, capture_output=True, text=True)
    return json.loads(dump.stdout)["targets"]


def configure(name, inherits, title=None, cache=None, **extra):
    preset = {"name": name}
    preset.update(extra)
    if inherits:
        preset["inherits"] = inherits if len(inherits) > 1 else inherits[0]
    if title:
        preset["displayName"] = title
    if cache:
        preset["cacheVariables"] = cache
    return preset


def presets():
    table = rows()
    host, targets = table[0], table[1:]
    configure_presets = [
        {"name": "base", "hidden": True, "generator": "Ninja", "binaryDir": "${sourceDir}/build/${presetName}",
         "cacheVariables": {"CMAKE_BUILD_TYPE": "RelWithDebInfo", "CMAKE_EXPORT_COMPILE_COMMANDS": "ON"}},
        {"name": "cross", "hidden": True, "inherits": "base",
         "toolchainFile": "${sourceDir}/cmake/linux-cross.cmake"},
        configure("default", ["base"], "Host, native long double (x87 80-bit on x86-64)", dict(C99)),
        configure(host["preset"], ["base"], host["title"],
                  {"CMAKE_CXX_FLAGS": host["flags"], "CMAKE_C_FLAGS": host["flags"], **C99}),
    ]
    for row in targets:
        if "porter_toolchain" in row["runs"]:
            # Built from a porter's own toolchain file, which names its emulator.
            configure_presets.append(configure(
                row["preset"], ["base"], row["title"], dict(C99),
                toolchainFile="${sourceDir}/tests/toolchains/" + row["preset"] + "-gcc-qemu.cmake"))
        else:
            configure_presets.append(configure(row["preset"], ["cross"], row["title"],
                                               {"LDSHIM_TARGET": row["preset"], **C99}))
    configure_presets += [
        {"name": "clang", "hidden": True, "cacheVariables": {"CMAKE_C_COMPILER": "clang", "CMAKE_CXX_COMPILER": "clang++"}},
        {"name": "clang-cross", "hidden": True, "cacheVariables": {"LDSHIM_COMPILER": "clang"}},
    ]
    for row in table:
        if "clang" in row["runs"]:
            base = "clang" if row is host else "clang-cross"
            target = "" if row is host else f" (--target={row['triple']})"
            under = f", tests under {row['emulator']}" if row["emulator"] else ""
            configure_presets.append(configure(
                "clang-" + row["preset"], [row["preset"], base], f"{row['preset']} built with Clang{target}{under}",
                {"LDSHIM_C99_FUNCTIONS": None}))
    for name, title, cache in HOST_EXTRAS:
        configure_presets.append(configure(name, ["base"], title, cache))

    names = [p["name"] for p in configure_presets if not p.get("hidden")]
    return {
        "version": 6,
        "cmakeMinimumRequired": {"major": 3, "minor": 25, "patch": 0},
        "configurePresets": configure_presets,
        "buildPresets": [{"name": n, "configurePreset": n} for n in names],
        # The tests labelled release are run before a release, not by the
        # test command (docs/testing.md).
        "testPresets": [{"name": "base", "hidden": True, "output": {"outputOnFailure": True},
                         "execution": {"noTestsAction": "error", "jobs": 2},
                         "filter": {"exclude": {"label": "release"}}}]
        + [{"name": n, "inherits": "base", "configurePreset": n} for n in names]
        # The quick loop: the host's binary64 build and the main target,
        # without the tests that build projects of their own.
        + [{"name": row["preset"] + "-quick", "inherits": "base", "configurePreset": row["preset"],
            "filter": {"exclude": {"label": "nested"}}} for row in table if "main" in row["runs"]],
        "workflowPresets": [{"name": n, "steps": [{"type": t, "name": n} for t in ("configure", "build", "test")]}
                            for n in names],
    }


def check_docs():
    """Compares the table under "## The targets" in docs/targets.md with the
    rows: one line a cross target, in the table's order, its triple, and
    under "tests run under" its emulator command (or "none")."""
    text = DOCS.read_text()
    section = text.split("\n## The targets\n", 1)[1].split("\n## ", 1)[0]
    lines = [[cell.strip() for cell in line.strip("|").split("|")]
             for line in section.splitlines() if line.startswith("| `")]
    errors = []
    documented = [cells[0].strip("`") for cells in lines]
    wanted = [row["preset"] for row in rows()[1:]]
    if documented != wanted:
        errors.append(f"its presets are {', '.join(documented)}; the table's rows are {', '.join(wanted)}")
    by_preset = {row["preset"]: row for row in rows()}
    for cells in lines:
        row = by_preset.get(cells[0].strip("`"))
        if row is None:
            continue
        if cells[1] != f"`{row['triple']}`":
            errors.append(f"{cells[0]}: the triple is {cells[1]}, the row's {row['triple']}")
        under = f"`{row['emulator']}`" if row["emulator"] else "none"
        if not cells[-1].startswith(under) or cells[-1][len(under):][:1] not in ("", ",", ":"):
            errors.append(f"{cells[0]}: the tests run under {cells[-1]!r}, the row says {under}")
    for error in errors:
        print(f"{DOCS.relative_to(ROOT)}, the table of the targets: {error}", file=sys.stderr)
    return 1 if errors else 0


def check_abi():
    """Every row's stored ABI, as tests/CMakeLists.txt keys it: the row's preset,
    its long double (binary64; the host's row also native, the default preset)
    and the option LDSHIM_C99_FUNCTIONS, off and on."""
    table = rows()
    missing = []
    for row in table:
        long_doubles = ["binary64", "native"] if row is table[0] else ["binary64"]
        for long_double in long_doubles:
            for suffix in ("", "-c99"):
                name = f"{row['preset']}-{long_double}{suffix}.abi"
                if not (ABI / name).exists():
                    missing.append((row["preset"], name))
    for preset, name in missing:
        print(f"abi/{name}: the row {preset} of cmake/targets.cmake has no stored ABI; "
              f"record it with tools/record_abi.sh {preset}", file=sys.stderr)
    return 1 if missing else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("presets").add_argument("--check", action="store_true")
    commands.add_parser("docs").add_argument("--check", action="store_true", required=True)
    commands.add_parser("abi").add_argument("--check", action="store_true", required=True)
    listing = commands.add_parser("list")
    kind = listing.add_mutually_exclusive_group()
    kind.add_argument("--runs", action="store_true")
    kind.add_argument("--built-only", action="store_true")
    args = parser.parse_args()

    if args.command == "docs":
        return check_docs()
    if args.command == "abi":
        return check_abi()
    if args.command == "list":
        for row in rows()[1:]:
            if (args.runs and not row["emulator"]) or (args.built_only and row["emulator"]):
                continue
            print(row["preset"])
        return 0

    text = json.dumps(presets(), indent=2) + "\n"
    if not args.check:
        PRESETS.write_text(text)
        return 0
    current = PRESETS.read_text()
    if current != text:
        sys.stdout.writelines(difflib.unified_diff(current.splitlines(True), text.splitlines(True),
                                                   str(PRESETS), "derived from " + str(TABLE)))
        print(f"{PRESETS.name} is not what {TABLE.name} gives: run tools/targets.py presets", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
