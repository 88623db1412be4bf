#!/usr/bin/env python3
"""Reads the entry points' machine code from the built shared library.

  disassembly.py check-tail-branches --objdump OBJDUMP LIBRARY
      Fails unless every forwarding member but modfl is a single tail branch
      to its platform function (through the PLT or the GOT), with no stack
      frame, and fabsl makes no call. For
      x86-64 builds with binary64 long double, where no conversion is needed.

  disassembly.py table --objdump OBJDUMP LIBRARY
      Prints a Markdown table of each entry point's instruction count, stack
      frame and calls (x86-64 or 32-bit PowerPC).
"""
import argparse
import re
import subprocess
import sys

from entry_points import ENTRY_POINTS, FORWARDING

FUNCTION = re.compile(r"^[0-9a-f]+ <([^>]+)>:$")
INSTRUCTION = re.compile(r"^\s+[0-9a-f]+:\s+(.*)$")


def functions(objdump, library):
    """Maps each function name to its instructions (mnemonic and operands),
    without the padding after its last real instruction."""
    out = subprocess.run([objdump, "-d", "--no-show-raw-insn", library],
                         check=True, capture_output=True, text=True).stdout
    result, current = {}, None
    for line in out.splitlines():
        m = FUNCTION.match(line)
        if m:
            current = result.setdefault(m.group(1), [])
            continue
        m = INSTRUCTION.match(line)
        if m and current is not None:
            current.append(m.group(1).strip())
    for name, instructions in result.items():
        while instructions and is_padding(instructions[-1]):
            instructions.pop()
    return result


def is_padding(instruction):
    mnemonic = instruction.split()[0] if instruction else ""
    return "nop" in instruction.split("<")[0] or mnemonic in ("int3", "xchg") or instruction.startswith("data16")


def frame_bytes(instructions):
    for instruction in instructions:
        m = re.match(r"sub\s+\$0x([0-9a-f]+),%rsp", instruction)  # x86-64
        if m:
            return int(m.group(1), 16)
        m = re.match(r"stwu\s+r1,-(\d+)\(r1\)", instruction)  # PowerPC
        if m:
            return int(m.group(1))
    return 0


def calls(instructions):
    called = []
    for instruction in instructions:
        m = re.match(r"(call|bl|jmp|b)\s+(?:\S+\s+<([^>]+)>|\*\S+\s+#\s+\S+\s+<([^>]+)>)", instruction)
        if m:
            target = re.sub(r"^[0-9a-f]+\.got2\.plt_pic32\.", "", m.group(2) or m.group(3))
            if "+0x" in target:  # a jump inside the function
                continue
            called.append(("tail " if m.group(1) in ("jmp", "b") else "") + target.split("@")[0])
    return called


def is_jump_to(instruction, function):
    """A jump to the PLT stub (jmp <sin@plt>) or through the GOT entry
    (jmp *0x2d82(%rip)  # 3f48 <sin@GLIBC_2.2.5>) of `function`."""
    return instruction.startswith("jmp") and re.search(rf"<{re.escape(function)}@", instruction) is not None


def check_tail_branches(objdump, library):
    code = functions(objdump, library)
    errors = []
    for name in FORWARDING:
        if name == "modfl":  # stores the integral part after the call
            continue
        instructions = code.get(name)
        if instructions is None:
            errors.append(f"{name}: not found")
        elif len(instructions) != 1 or not is_jump_to(instructions[0], name[:-1]):
            errors.append(f"{name}: expected a single jump to {name[:-1]}, found: " + "; ".join(instructions))
    # fabsl is the compiler's inline sign-bit operation; a call here would
    # be a call of fabsl itself.
    if calls(code.get("fabsl", [])):
        errors.append("fabsl: makes a call: " + "; ".join(code["fabsl"]))
    for error in errors:
        print(error, file=sys.stderr)
    if not errors:
        print(f"{len(FORWARDING) - 1} forwarding members are each a single tail branch to the platform function;"
              " fabsl makes no call")
    return 1 if errors else 0


def table(objdump, library):
    code = functions(objdump, library)
    print("| entry point | instructions | stack frame (bytes) | calls |")
    print("|---|---|---|---|")
    for name in ENTRY_POINTS:
        instructions = code.get(name, [])
        frame = frame_bytes(instructions)
        print(f"| `{name}` | {len(instructions)} | {frame if frame else 'none'} | "
              f"{', '.join(calls(instructions)) or 'none'} |")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["check-tail-branches", "table"])
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("library")
    args = parser.parse_args()
    if args.command == "check-tail-branches":
        return check_tail_branches(args.objdump, args.library)
    return table(args.objdump, args.library)


if __name__ == "__main__":
    sys.exit(main())
