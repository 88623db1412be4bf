#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Counts, under qemu-user, the instructions a call of an entry point adds
to a direct call of its platform function: a deterministic cost measure
where wall time under emulation means nothing.

  count_call_cost.py --build BUILD --emulator "qemu-ppc -L /usr/powerpc-linux-gnu" PROGRAM [FUNCTION ...]

(BUILD: the build directory of PROGRAM, whose ldshim_build.json names each
entry point's platform function)

PROGRAM is a build of tools/call_cost.cpp. Each function runs 1,000 and
2,000 times, entry point and direct call, under `-singlestep -d
exec,nochain`, which logs one "Trace" line per executed instruction; the
difference of the two runs cancels start-up, and the entry point's cost per
call less the direct call's is what the member adds. Where long double is
binary64 the program also makes the call a caller compiled with
LDSHIM_DIRECT_CALLS makes (its FUNCTION direct-<entry point>), counted the
same way. Prints a Markdown table.
A target with no qemu-user emulator (sh4, arc) has no count; its members'
instructions are in disassembly_table.py.
"""
import argparse
import os
import pathlib
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "checks"))
import entry_points  # noqa: E402

FUNCTIONS = ["floorl", "sinl", "powl", "ldexpl", "frexpl", "modfl"]


def instructions(emulator, program, function, calls):
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "log")
        subprocess.run(emulator + ["-singlestep", "-d", "exec,nochain", "-D", log, program, function, str(calls)],
                       check=True)
        with open(log, "rb") as f:
            return sum(1 for line in f if line.startswith(b"Trace"))


def per_call(emulator, program, function):
    return (instructions(emulator, program, function, 2000) - instructions(emulator, program, function, 1000)) / 1000


def has_direct_calls(emulator, program):
    """Whether the program makes direct calls (where long double is binary64)."""
    return subprocess.run(emulator + [program, "direct-floorl", "0"], stderr=subprocess.DEVNULL).returncode == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--emulator", required=True, help="the qemu-user command line, as one string")
    entry_points.add_arguments(parser)
    parser.add_argument("program")
    parser.add_argument("functions", nargs="*", default=FUNCTIONS)
    args = parser.parse_args()
    emulator = shlex.split(args.emulator)
    platform = entry_points.read(args.build).PLATFORM
    direct_calls = has_direct_calls(emulator, args.program)
    header = "| function | direct call (instructions per call) | entry point | added by the entry point |"
    if direct_calls:
        header += " with LDSHIM_DIRECT_CALLS | added with LDSHIM_DIRECT_CALLS |"
    print(header)
    print("|---" * header.count(" | ") + "|---|")
    for entry in args.functions:
        direct = per_call(emulator, args.program, platform[entry])
        through = per_call(emulator, args.program, entry)
        row = f"| `{entry}` | {direct:g} | {through:g} | {through - direct:g} |"
        if direct_calls:
            bound = per_call(emulator, args.program, f"direct-{entry}")
            row += f" {bound:g} | {bound - direct:g} |"
        print(row)
    return 0


if __name__ == "__main__":
    sys.exit(main())
