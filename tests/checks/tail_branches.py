#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that each forwarding member of the built shared library is a
frameless tail call of its platform function, and that fabsl makes no call
and has no frame.

  tail_branches.py --build BUILD --objdump OBJDUMP [--readelf READELF] LIBRARY

For every member in the build's TAIL_CALLS (entry_points.py: all forwarding
members but modfl, which stores after its call) it reads, on every ISA alike:
  - what the member calls (calls.py, the reading call_targets
    uses): exactly one call, through the word the loader fills with its
    own platform function's address;
  - that call is the member's last instruction (or the last but its delay
    slot), so the platform function returns straight to the caller;
  - the member takes at most the instructions its ISA's tail call needs
    (calls.ISAS: 1 on x86-64, ARM and ARC, 3 on i386, 6 on MIPS, 9 on
    32-bit PowerPC, 2 on PA-RISC);
  - its call-frame information, where an FDE describes it, keeps the CFA
    rule of a function's entry (calls.ISAS) throughout: the member
    allocates no frame.
And where the library's own assembly makes the member (see
src/math_stubs_long_double.cpp), what that assembly promises:
  32-bit PowerPC  no store; the return-address rule names r0 from the bcl
                  until mtlr r0 has run; and every entry point that calls
                  through a secure-PLT stub (which reads r30) sets r30 up
                  before it
  32-bit PA-RISC  an unwind entry that ends at the member's last instruction
                  with no frame and the return address left in rp (readelf)

tools/disassembly_table.py prints what it reads as a table.
"""
import argparse
import re
import subprocess
import sys

from calls import ISAS, body, calls
from elf_file import frame_tables
import entry_points
from listing import Library


def tail_call_problem(library, name, platform, frames, unwind):
    """None if `name` is a frameless tail call of `platform`, else what is wrong."""
    isa, code = ISAS[library.isa], body(library, name)
    if len(code) > isa.tail_call_length:
        return f"{len(code)} instructions, more than the {isa.tail_call_length} of a tail call"
    found = calls(library, name)
    if [(call.kind, call.value) for call in found] != [("import", platform)]:
        return f"expected one call, of {platform}; found " + (
            ", ".join(f"{call.kind} {call.value}" for call in found) or "none")
    addresses = [at for at, _ in code]
    last = len(code) - (2 if len(code) >= 2 and isa.delayed.match(code[-2][1]) else 1)
    if addresses.index(found[0].at) != last:
        return f"calls {platform} and returns itself: not a tail call"
    if problem := frame_problem(library, code, frames):
        return problem
    if library.isa == "powerpc":
        return ppc32_unwind_problem(code, frames)
    if library.isa == "hppa":
        return hppa_unwind_problem(code, unwind)
    return None


def frame_problem(library, code, frames):
    """None if the function whose instructions are `code` keeps its entry's
    CFA rule throughout (in every FDE that describes it) and, on 32-bit
    PowerPC, stores nothing; else what is wrong."""
    isa = ISAS[library.isa]
    for rows in frames.get(code[0][0], []):
        moved = next(((at, cfa) for at, cfa, _ in rows if cfa != isa.entry_cfa), None)
        if moved:
            return f"at 0x{moved[0]:x} the CFA rule is {cfa_text(moved[1])}, not {cfa_text(isa.entry_cfa)}:" \
                " a stack frame"
    if library.isa == "powerpc" and any(re.match(r"st\w*\s", text) for _, text in code):
        return "stores (a stack frame or a spill)"
    return None


def cfa_text(cfa):
    return "an expression" if cfa is None else f"r{cfa[0]}{cfa[1]:+d}"


def ppc32_unwind_problem(instructions, rules):
    """Checks the call-frame information of a member that parks the return
    address in r0 (the CFA is checked on every ISA): from `mflr r0` until
    `mtlr r0` has run, the return address rule must say r0 wherever the link
    register may no longer hold it (after the bcl), and the link register
    ("ra") before and after; in every FDE that describes the member."""
    tables = rules.get(instructions[0][0])
    if not tables:
        return "no call-frame information"
    text = [t for _, t in instructions]
    try:
        saved = next(k for k, t in enumerate(text) if re.match(r"mflr\s+r0$", t))
        restored = next(k for k, t in enumerate(text) if re.match(r"mtlr\s+r0$", t))
        clobbered = next(k for k, t in enumerate(text) if t.startswith("bcl"))
    except StopIteration:
        return "expected mflr r0, bcl and mtlr r0"
    for fde in tables:
        for k, (address, _) in enumerate(instructions):
            rule = next(ra for location, _, ra in reversed(fde) if location <= address)
            if clobbered < k <= restored:
                wanted = {"r0"}
            elif saved < k <= clobbered:
                wanted = {"r0", "ra"}
            else:
                wanted = {"ra"}
            if rule not in wanted:
                return f"at 0x{address:x} the return address rule is {rule!r}, expected {' or '.join(sorted(wanted))}"
    return None


def ppc32_stub_calls_without_r30(instructions):
    """The secure-PLT calls of position-independent code (`bl` to a
    `<addend>.got2.plt_pic32.<function>` stub) that no `mflr r30` comes
    before: the stub loads the function's address relative to r30, which the
    caller must have pointed at its GOT."""
    problems, set_up = [], False
    for _, text in instructions:
        if re.match(r"mflr\s+r30$", text):
            set_up = True
        m = re.match(r"bl\s+\S+\s+<[0-9a-f]+\.got2\.plt_pic32\.([^>@]+)", text)
        if m and not set_up:
            problems.append(m.group(1))
    return problems


def hppa_unwind_entries(readelf, library):
    """The .PARISC.unwind table: start address -> (address of the last
    instruction, the entry's flags as readelf prints them)."""
    entries, start = {}, None
    for line in subprocess.run([readelf, "--unwind", library], check=True, capture_output=True, text=True).stdout.splitlines():
        m = re.match(r"^<[^>]*>: \[0x([0-9a-f]+)-0x([0-9a-f]+)\]", line)
        if m:
            start = int(m.group(1), 16)
            entries[start] = (int(m.group(2), 16), "")
        elif start is not None and line.startswith("\t"):
            entries[start] = (entries[start][0], entries[start][1] + line)
    return entries


def hppa_unwind_problem(code, unwind):
    """The unwind entry of a PA-RISC member made by .CALLINFO FRAME=0,NO_CALLS."""
    entry = unwind.get(code[0][0])
    if entry is None:
        return "no unwind entry"
    end, flags = entry
    if end != code[-1][0]:
        return f"the unwind entry ends at 0x{end:x}, not at the member's last instruction"
    frame = re.search(r"Total_frame_size=(\d+)", flags)
    if "Save_RP" in flags or (frame and int(frame.group(1))):
        return f"the unwind entry describes a frame: {flags.strip()}"
    return None


def check_tail_branches(objdump, readelf, path, facts):
    library = Library(objdump, path)
    if not ISAS[library.isa].tail_call_length:
        sys.exit(f"{path}: no tail call is expected on {library.isa}")
    frames = frame_tables(library.elf)
    unwind = hppa_unwind_entries(readelf, path) if library.isa == "hppa" else {}
    errors = []
    for name in facts.TAIL_CALLS:
        if name not in library.functions:
            errors.append(f"{name}: not found")
        elif problem := tail_call_problem(library, name, facts.PLATFORM[name], frames, unwind):
            errors.append(f"{name}: {problem}: " + "; ".join(text for _, text in body(library, name)))
    # fabsl is the compiler's inline sign-bit operation; a call here would
    # be a call of fabsl itself (or of the platform's fabs). It needs no
    # frame either, whatever the hardening flags.
    if "fabsl" in library.functions:
        code = body(library, "fabsl")
        problem = "makes a call" if calls(library, "fabsl") else frame_problem(library, code, frames)
        if problem:
            errors.append(f"fabsl: {problem}: " + "; ".join(text for _, text in code))
    if library.isa == "powerpc":
        for name in facts.ENTRY_POINTS:
            for callee in ppc32_stub_calls_without_r30(library.code(name) if name in library.functions else []):
                errors.append(f"{name}: calls {callee} through a secure-PLT stub without setting up r30, which the stub"
                              " reads: " + "; ".join(text for _, text in library.code(name)))
    for error in errors:
        print(error, file=sys.stderr)
    if not errors:
        print(f"{library.isa}: {len(facts.TAIL_CALLS)} forwarding members are each a frameless tail call of the platform"
              " function; fabsl makes no call and has no frame")
    return 1 if errors else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--readelf", default="readelf", help="for the PA-RISC unwind entries")
    parser.add_argument("library")
    entry_points.add_arguments(parser)
    args = parser.parse_args()
    return check_tail_branches(args.objdump, args.readelf, args.library, entry_points.from_arguments(args))


if __name__ == "__main__":
    sys.exit(main())
