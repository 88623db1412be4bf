#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Finds SuperH conditional branches that test a T bit nothing has set.

  sh4_conditional_branches.py --objdump OBJDUMP LIBRARY

Debian 12's sh4 GCC 12.2 can delete the tst (or cmp) before a bt or bf at -O1
and above, which then branches on whatever T an earlier instruction left
(docs/toolchain-defects.md). This check reads every function the library
defines (listing.Library, without the constant pools) and fails a bt, bf, bt/s
or bf/s with no T setter before it in its straight-line code: scanning back,
over earlier branches that fall through to it, to the function's start or the
nearest address a branch of the function jumps to, whichever comes first; a
call ends the scan too (T does not survive it). A scan stopped at such a join
without a setter still passes if nothing falls through into the join and every
branch to it is delayed (bt/s, bf/s, bra) with a T setter in its delay slot.
Stricter than "T is set on every path": the setter must be on the branch's own
path since the last join, where GCC puts it, so a stale T set before a join is
found.
"""
import argparse
import re
import sys

from listing import Library

CONDITIONAL = {"bt", "bf", "bt/s", "bf/s", "bt.s", "bf.s"}
BRANCHES = CONDITIONAL | {"bra", "bsr"}
CALLS = {"bsr", "bsrf", "jsr"}
# Every SH-4 instruction that writes T: compares and tests, dt, the shifts
# and rotates through T, the carry, overflow and division steps, T set or
# cleared, tas.b, and a load of the status register.
SETS_T = {"tst", "tst.b", "cmp/eq", "cmp/hs", "cmp/ge", "cmp/hi", "cmp/gt", "cmp/pz", "cmp/pl", "cmp/str",
          "fcmp/eq", "fcmp/gt", "dt", "sett", "clrt", "shll", "shlr", "shal", "shar", "rotl", "rotr", "rotcl",
          "rotcr", "addc", "addv", "subc", "subv", "negc", "div0s", "div0u", "div1", "tas.b"}


def sets_t(mnemonic, operands):
    return mnemonic in SETS_T or (mnemonic in ("ldc", "ldc.l") and operands.endswith(",sr"))


def unset_branches(instructions):
    """(address, instruction) of each conditional branch without a T setter
    on its straight-line path back (see above)."""
    parsed = [(at, *(text.split(None, 1) + [""])[:2]) for at, text in instructions]
    into = {}  # branch target -> positions of the branches to it
    for k, (_, mnemonic, operands) in enumerate(parsed):
        m = re.match(r"([0-9a-f]+)\s+<", operands)
        if mnemonic in BRANCHES and m:
            into.setdefault(int(m.group(1), 16), []).append(k)
    found = []
    for k, (at, mnemonic, operands) in enumerate(parsed):
        if mnemonic not in CONDITIONAL:
            continue
        j = k
        while j > 0 and parsed[j][0] not in into:
            j -= 1
            if sets_t(*parsed[j][1:]) or parsed[j][1] in CALLS:
                break
        if sets_t(*parsed[j][1:]) and j < k:
            continue
        if parsed[j][0] in into and j > 0 and not falls_through(parsed, j - 1) \
                and all(delay_slot_sets_t(parsed, b) for b in into[parsed[j][0]]):
            continue  # reached only by delayed branches, each setting T in its slot
        found.append((at, f"{mnemonic} {operands}".strip()))
    return found


def falls_through(parsed, k):
    """Whether execution can go on from instruction k to the next: not after
    the delay slot of an unconditional branch or return."""
    return not (k > 0 and parsed[k - 1][1] in ("bra", "braf", "jmp", "rts", "rte"))


def delay_slot_sets_t(parsed, k):
    return parsed[k][1] in ("bt/s", "bf/s", "bt.s", "bf.s", "bra") and k + 1 < len(parsed) \
        and sets_t(*parsed[k + 1][1:])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("library")
    args = parser.parse_args()
    library = Library(args.objdump, args.library)
    errors, branches = [], 0
    # The functions with a size: the C runtime's start-up code has none.
    sized = {name: span for name, span in library.functions.items() if span[1] > span[0]}
    for name, (start, end) in sorted(sized.items(), key=lambda item: item[1]):
        code = library.code(name)
        branches += sum(1 for _, text in code if text.split()[0] in CONDITIONAL)
        for at, text in unset_branches(code):
            errors.append(f"{name}: 0x{at:x} {text}: nothing on its path sets T")
    for error in errors:
        print(error, file=sys.stderr)
    if not errors:
        print(f"{branches} conditional branches, each with an instruction that sets T on its path")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
