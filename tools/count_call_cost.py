#!/usr/bin/env python3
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
call less the direct call's is what the member adds. Prints a Markdown table.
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

FUNCTIONS = ["floorl", "sinl", "powl", "ldexpl", "frexpl"]


def instructions(emulator, program, function, calls):
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "log")
        subprocess.run(emulator + ["-singlestep", "-d", "exec,nochain", "-D", log, program, function, str(calls)],
                       check=True)
        with open(log, "rb") as f:
            return sum(1 for line in f if line.startswith(b"Trace"))


def per_call(emulator, program, function):
    return (instructions(emulator, program, function, 2000) - instructions(emulator, program, function, 1000)) / 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--emulator", required=True, help="the qemu-user command line, as one string")
    entry_points.add_arguments(parser)
    parser.add_argument("program")
    parser.add_argument("functions", nargs="*", default=FUNCTIONS)
    args = parser.parse_args()
    emulator = shlex.split(args.emulator)
    platform = entry_points.read(args.build).PLATFORM
    print("| function | direct call (instructions per call) | entry point | added by the entry point |")
    print("|---|---|---|---|")
    for entry in args.functions:
        direct = per_call(emulator, args.program, platform[entry])
        through = per_call(emulator, args.program, entry)
        print(f"| `{entry}` | {direct:g} | {through:g} | {through - direct:g} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
