#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints a Markdown table of each entry point's instruction count and stack
frame in built shared libraries, one column per target, and the calls the
first makes (see docs/performance.md), read as tail_branches reads
them: the code through tests/checks/calls.py, the frame from the call-frame
information (on PA-RISC, whose GCC describes frames in the unwind table
instead, from its Total_frame_size, in 8-byte units).

  disassembly_table.py BUILD ...

each BUILD a build directory (build/<preset>): its column is named after it,
its library is BUILD/libldshim.so, read with the objdump it was configured
with, and the rows are the entry points its ldshim_build.json lists (those
of every build given, in the order they come).
"""
import argparse
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "checks"))
from calls import ISAS, body, calls  # noqa: E402
from elf_file import frame_bytes, frame_tables  # noqa: E402
import entry_points  # noqa: E402
from listing import Library  # noqa: E402
from tail_branches import hppa_unwind_entries  # noqa: E402


def called(library, name):
    """The calls `name` makes, "tail " before one that is its last instruction
    (or the last but its delay slot)."""
    code = body(library, name)
    last = len(code) - (2 if len(code) >= 2 and ISAS[library.isa].delayed.match(code[-2][1]) else 1)
    tail = code[last][0] if code else None
    return [("tail " if call.at == tail else "") + call.value for call in calls(library, name)]


def objdump_of(build):
    """The objdump the build was configured with (its CMAKE_OBJDUMP)."""
    cache = (pathlib.Path(build) / "CMakeCache.txt").read_text()
    return re.search(r"^CMAKE_OBJDUMP:FILEPATH=(.*)$", cache, re.M).group(1)


def table(builds):
    columns = []
    rows = []
    for build in builds:
        name, objdump, path = pathlib.Path(build).name, objdump_of(build), str(pathlib.Path(build) / "libldshim.so")
        rows += [entry for entry in entry_points.read(build).ENTRY_POINTS if entry not in rows]
        library = Library(objdump, path)
        frames = {start: [[(start, (30, 8 * int(size.group(1))), "ra")]]
                  for start, (_, flags) in hppa_unwind_entries(objdump.replace("objdump", "readelf"), path).items()
                  if (size := re.search(r"Total_frame_size=(\d+)", flags))} if library.isa == "hppa" else {}
        columns.append((name, library, frame_tables(library.elf) | frames))
    print("| entry point | " + " | ".join(f"{name}: instructions (frame bytes)" for name, _, _ in columns)
          + f" | calls ({columns[0][0]}) |")
    print("|---|" + "---|" * len(columns) + "---|")
    for entry in rows:
        cells = []
        for _, library, frames in columns:
            code = body(library, entry) if entry in library.functions else []
            frame = frame_bytes(frames, code[0][0], ISAS[library.isa].entry_cfa) if code else None
            cells.append(f"{len(code)}" + (f" ({frame})" if frame else ""))
        first = columns[0][1]
        print(f"| `{entry}` | " + " | ".join(cells) + " | "
              + (", ".join(called(first, entry)) if entry in first.functions else "") + (
                  "none" if entry in first.functions and not calls(first, entry) else "") + " |")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("builds", nargs="+", metavar="BUILD")
    return table(parser.parse_args().builds)


if __name__ == "__main__":
    sys.exit(main())
