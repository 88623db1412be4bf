#!/usr/bin/env python3
"""Prints a Markdown table of each entry point's instruction count and stack
frame in built shared libraries, one column per target, and the calls the
first makes (see docs/performance.md), read as the tail-call check reads them.

  disassembly_table.py [--c99-functions] TARGET=OBJDUMP:LIBRARY ...

(--c99-functions for libraries built with LDSHIM_C99_FUNCTIONS.)
"""
import argparse
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "checks"))
from disassembly import architecture, calls, frame_bytes, functions, hppa_import_stubs, mips_got_entries, \
    sh_code  # noqa: E402
from elf_file import R_PPC_ADDR32, open_elf, relocated_by_name  # noqa: E402
import entry_points  # noqa: E402
from entry_points import ENTRY_POINTS  # noqa: E402


def table(targets):
    columns = []
    for spec in targets:
        name, _, rest = spec.partition("=")
        objdump, _, library = rest.partition(":")
        elf, readelf = open_elf(library), objdump.replace("objdump", "readelf")
        arch = architecture(elf, library)
        symbols = {"got": mips_got_entries(readelf, library) if arch == "mips" else None,
                   "addr32": relocated_by_name(elf, R_PPC_ADDR32) if arch == "ppc32" else None,
                   "stubs": hppa_import_stubs(objdump, elf, library) if arch == "hppa" else None}
        code = functions(objdump, elf, library)
        if arch == "sh":
            code = {function: sh_code(instructions) for function, instructions in code.items()}
        columns.append((name, code, symbols))
    print("| entry point | " + " | ".join(f"{name}: instructions (frame bytes)" for name, _, _ in columns)
          + f" | calls ({columns[0][0]}) |")
    print("|---|" + "---|" * len(columns) + "---|")
    for entry in ENTRY_POINTS:
        cells = []
        for _, code, _ in columns:
            instructions = code.get(entry, [])
            frame = frame_bytes(instructions)
            cells.append(f"{len(instructions)}" + (f" ({frame})" if frame else ""))
        first_code, first_symbols = columns[0][1], columns[0][2]
        print(f"| `{entry}` | " + " | ".join(cells) + " | "
              + (", ".join(calls(first_code.get(entry, []), **first_symbols)) or "none") + " |")
    return 0



def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("targets", nargs="+", metavar="TARGET=OBJDUMP:LIBRARY")
    entry_points.add_arguments(parser)
    return table(parser.parse_args().targets)


if __name__ == "__main__":
    sys.exit(main())
