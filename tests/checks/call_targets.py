#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks, in the built shared library, which function each member calls.

  call_targets.py --build BUILD --objdump OBJDUMP [--sanitized] [--verbose] LIBRARY

Follows every call or branch that leaves a member to the word the dynamic
loader fills with the callee's address, and names the symbol it fills that
word with (calls.py reads the code, per ISA). Fails unless each member calls
by name exactly what the build's CALLS says (entry_points.py: a forwarding
member its own platform function, as the list says; a computed one what
COMPUTED_CALLS says, fabsl nothing, hypotl fabsl and sqrtl), a forwarding
member and fabsl call none of the library's own functions directly, and no
member calls an entry point directly (hypotl may call the compiler's helpers
linked into the library). So a member that calls the wrong function fails
here on every target, also where no test program runs. Besides those: the
stack protector's failure handler, and with --sanitized the sanitizer's
hooks.
"""
import argparse
import sys

from calls import calls
import entry_points
from exported_symbols import HARDENING_HOOKS, SANITIZER_HOOKS
from listing import Library

# The stack protector's failure handler where the C library links a local
# copy into the library (__stack_chk_fail_local, on 32-bit PowerPC).
LOCAL_HARDENING_HOOKS = {"__stack_chk_fail_local"}


def problems(name, found, sanitized, facts):
    imports = {call.value for call in found if call.kind == "import"} - HARDENING_HOOKS
    if sanitized:
        imports = {symbol for symbol in imports if not symbol.startswith(SANITIZER_HOOKS)}
    locals_ = {call.value for call in found if call.kind == "local"} - LOCAL_HARDENING_HOOKS
    errors = [f"{name}: a call not read: {call.value}" for call in found if call.kind == "unresolved"]
    wanted = facts.CALLS[name]
    errors += [f"{name}: does not call {symbol}" + (f"; calls {', '.join(sorted(imports - wanted))}"
                                                    if imports - wanted else "")
               for symbol in sorted(wanted - imports)]
    if wanted <= imports:
        errors += [f"{name}: calls {symbol}" + (f" besides {', '.join(sorted(wanted))}" if wanted else "")
                   for symbol in sorted(imports - wanted)]
    direct = locals_ if name in facts.FORWARDING or not wanted else locals_ & set(facts.ENTRY_POINTS)
    errors += [f"{name}: calls the library's own {symbol} directly, not by name" for symbol in sorted(direct)]
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--sanitized", action="store_true", help="allow calls of the sanitizer's hooks")
    parser.add_argument("--verbose", action="store_true", help="print what each entry point calls")
    parser.add_argument("library")
    entry_points.add_arguments(parser)
    args = parser.parse_args()
    facts = entry_points.from_arguments(args)
    library = Library(args.objdump, args.library)
    errors = []
    for name in facts.ENTRY_POINTS:
        if name not in library.functions:
            errors.append(f"{name}: not found")
            continue
        found = calls(library, name)
        if args.verbose:
            print(f"{name}: " + (", ".join(f"{call.kind} {call.value}" for call in found) or "no calls"))
        errors += problems(name, found, args.sanitized, facts)
    for error in errors:
        print(error, file=sys.stderr)
    if not errors:
        print(f"{library.isa}: each of the {len(facts.FORWARDING)} forwarding members calls its own platform function"
              " and nothing else, through the word the loader fills by its name; fabsl calls nothing; hypotl calls"
              " fabsl and sqrtl by name")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
