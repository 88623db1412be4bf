#!/usr/bin/env python3
"""Checks, in the built shared library, which function each member calls.

  call_targets.py --objdump OBJDUMP [--sanitized] LIBRARY

Follows every call or branch that leaves a member to the word the dynamic
loader fills with the callee's address, and names the symbol the loader
fills that word with. A branch to a PLT entry or a linker stub is followed
through the entry's own instructions to the GOT or PLT word they load; a
member that loads such a word itself (x86-64 `jmp *slot(%rip)`, the MIPS
`lw $t9`, the ppc32 members) leads there directly. The word's dynamic
relocation names the symbol; on MIPS, whose global GOT entries have none,
the entry stands for dynamic symbol DT_MIPS_GOTSYM + (its index less
DT_MIPS_LOCAL_GOTNO). Fails unless
  - each forwarding member calls its own platform function (entry_points.PLATFORM:
    sinl calls sin, modfl modf) and nothing else,
  - fabsl calls nothing,
  - hypotl calls fabsl and sqrtl through the loader's words and no entry
    point directly (the compiler's helpers linked into the library may be
    called directly),
so a member that calls the wrong function fails here on every target, also
where no test program runs. Besides those: the stack protector's failure
handler, and with --sanitized the sanitizer's hooks.

How the code is read: objdump's disassembly of each function (its extent
from the symbol table), walked in address order while tracking the register
values that the address computations set (a PC-relative base, the MIPS $gp,
the ppc32 r30, the SuperH r12, the PA-RISC r19, which holds the library's
DT_PLTGOT at entry); the symbols, sections, relocations and dynamic tags
through pyelftools. At a branch target, a value known on any path into it
is kept unless the paths disagree: each function computes these registers
once, at its start.
"""
import argparse
from dataclasses import dataclass
import re
import subprocess
import sys

from elftools.elf.elffile import ELFFile

from check_exports import HARDENING_HOOKS, SANITIZER_HOOKS
from disassembly import sh_code
from elf_file import dynamic_relocations, function_ranges
import entry_points
from entry_points import ENTRY_POINTS, FORWARDING, PLATFORM

INSTRUCTION = re.compile(r"^\s+([0-9a-f]+):\s+(.*)$")
MASK = 0xFFFFFFFF
# How many instructions of a PLT entry or stub are read to reach its load.
STUB_LENGTH = 8


@dataclass(frozen=True)
class Slot:
    """The value the loader put in the word at `address`."""
    address: int


class Library:
    def __init__(self, objdump, path):
        with open(path, "rb") as f:
            elf = ELFFile(f)
            self.machine = elf["e_machine"]
            self.little_endian = elf.little_endian
            self.functions = function_ranges(elf)
            # Each word a dynamic relocation fills by name: address -> symbol.
            self.slots = {offset: symbol for offset, _, symbol in dynamic_relocations(elf) if symbol}
            self.dynamic = self._dynamic(elf)
            if self.machine == "EM_MIPS":
                self.slots.update(self._mips_global_got(elf))
            self.memory = [(s["sh_addr"], s.data()) for s in elf.iter_sections()
                           if s["sh_addr"] and s["sh_type"] != "SHT_NOBITS"]
        self.listing = []  # (address, instruction) of every executable section, in order
        for line in subprocess.run([objdump, "-d", "--no-show-raw-insn", path], check=True,
                                   capture_output=True, text=True).stdout.splitlines():
            m = INSTRUCTION.match(line)
            if m:
                self.listing.append((int(m.group(1), 16), m.group(2).strip()))
        self.index = {at: k for k, (at, _) in enumerate(self.listing)}

    @staticmethod
    def _dynamic(elf):
        return {tag.entry.d_tag: tag.entry.d_val for tag in elf.get_section_by_name(".dynamic").iter_tags()}

    def _mips_global_got(self, elf):
        """The MIPS GOT's global entries: address -> the dynamic symbol each stands for."""
        symbols = elf.get_section_by_name(".dynsym")
        got, local = self.dynamic["DT_PLTGOT"], self.dynamic["DT_MIPS_LOCAL_GOTNO"]
        first = self.dynamic["DT_MIPS_GOTSYM"]
        return {got + 4 * (local + k - first): symbols.get_symbol(k).name
                for k in range(first, symbols.num_symbols())}

    def word(self, address):
        for start, data in self.memory:
            if start <= address <= start + len(data) - 4:
                return int.from_bytes(data[address - start:address - start + 4],
                                      "little" if self.little_endian else "big")
        return None

    def code(self, name):
        start, end = self.functions[name]
        k = self.index.get(start)
        instructions = []
        while k is not None and k < len(self.listing) and self.listing[k][0] < end:
            instructions.append(self.listing[k])
            k += 1
        return sh_code(instructions) if self.machine == "EM_SH" else instructions

    def from_address(self, address, count):
        k = self.index.get(address)
        return [] if k is None else self.listing[k:k + count]


# ---------------------------------------------------------------------------
# One instruction at a time, per target: each step updates the known
# register values and returns ("branch", address) for a direct branch or
# call, ("slot", address) for a jump or call through the word the loader
# filled at that address, ("unresolved", text) for one through anything
# else, or None.

def written(regs, operand):
    regs.pop(operand.strip(), None)


def x86_64_step(_at, text, _regs):
    text = re.sub(r"^(?:bnd|notrack)\s+", "", text)
    m = re.match(r"(?:call|jmp)q?\s+\*-?(?:0x)?[0-9a-f]*\(%rip\)\s+#\s+(?:0x)?([0-9a-f]+)", text)
    if m:
        return "slot", int(m.group(1), 16)
    m = re.match(r"(?:call|j[a-z]+)q?\s+(?:0x)?([0-9a-f]+)\s+<", text)
    if m:
        return "branch", int(m.group(1), 16)
    if re.match(r"(?:call|jmp)q?\s+\*", text):
        return "unresolved", text
    return None


def arm_immediate(value, rotation):
    value, rotation = int(value), int(rotation or 0)
    return ((value >> rotation) | (value << (32 - rotation))) & MASK if rotation else value


def arm_step(at, text, regs):
    m = re.match(r"(?:b|bl|blx)(?:eq|ne|cs|cc|hs|lo|mi|pl|vs|vc|hi|ls|ge|lt|gt|le|al)?(?:\.[nw])?\s+([0-9a-f]+)\s+<",
                 text)
    if m:
        return "branch", int(m.group(1), 16)
    m = re.match(r"add\s+(ip|r12),\s*(pc|ip|r12),\s*#(\d+)(?:,\s*(\d+))?", text)
    if m:
        base = at + 8 if m.group(2) == "pc" else regs.get("ip")
        if isinstance(base, int):
            regs["ip"] = (base + arm_immediate(m.group(3), m.group(4))) & MASK
        else:
            written(regs, "ip")
        return None
    m = re.match(r"ldr\s+pc,\s*\[(?:ip|r12)(?:,\s*#(-?\d+))?\]!?", text)
    if m and isinstance(regs.get("ip"), int):
        return "slot", (regs["ip"] + int(m.group(1) or 0)) & MASK
    if re.match(r"(?:bx|blx)\s+(?!lr$)|ldr\s+pc|mov\s+pc,\s*(?!lr$)", text):
        return "unresolved", text
    m = re.match(r"[a-z][\w.]*\s+(ip|r12),", text)
    if m:
        written(regs, "ip")
    return None


MIPS_STORES = {"sw", "sh", "sb", "swc1", "sdc1", "swl", "swr", "sc"}


def mips_step(_at, text, regs):
    fields = text.split(None, 1)
    mnemonic, operands = fields[0], fields[1] if len(fields) > 1 else ""
    if mnemonic in ("jr", "jrc", "jalr", "jalrc", "jr.hb", "jalr.hb"):
        register = operands.split(",")[-1].strip()
        if register == "ra":
            return None  # a return
        value = regs.get(register)
        return ("slot", value.address) if isinstance(value, Slot) else ("unresolved", text)
    m = re.match(r"(?:\S+,)*([0-9a-f]+)\s+<", operands)
    if m and (mnemonic.startswith("b") or mnemonic in ("j", "jal", "jalx")):
        return "branch", int(m.group(1), 16)
    parts = [p.strip() for p in operands.split(",")]
    value = None
    # $gp is saved on the stack across calls and reloaded after each.
    stack = re.match(r"(-?\d+)\(sp\)$", parts[-1]) if len(parts) == 2 else None
    if stack and mnemonic == "sw":
        regs[("sp", int(stack.group(1)))] = regs.get(parts[0])
    if stack and mnemonic == "lw":
        value = regs.get(("sp", int(stack.group(1))))
    if parts[0] == "sp":
        for key in [key for key in regs if isinstance(key, tuple)]:
            del regs[key]
    if mnemonic == "lui" and len(parts) == 2:
        value = (int(parts[1], 0) << 16) & MASK
    elif mnemonic == "addiu" and len(parts) == 3 and isinstance(regs.get(parts[1]), int):
        value = (regs[parts[1]] + int(parts[2], 0)) & MASK
    elif mnemonic == "addu" and len(parts) == 3 and all(isinstance(regs.get(p), int) for p in parts[1:]):
        value = (regs[parts[1]] + regs[parts[2]]) & MASK
    elif mnemonic == "move" and len(parts) == 2:
        value = regs.get(parts[1])
    elif mnemonic == "lw" and len(parts) == 2:
        m = re.match(r"(-?\d+)\((\w+)\)$", parts[1])
        if m and isinstance(regs.get(m.group(2)), int):
            value = Slot((regs[m.group(2)] + int(m.group(1))) & MASK)
    if parts and re.fullmatch(r"[a-z]\w*", parts[0]) and mnemonic not in MIPS_STORES:
        written(regs, parts[0])
        if value is not None:
            regs[parts[0]] = value
    return None


def ppc32_step(at, text, regs):
    fields = text.split(None, 1)
    mnemonic, operands = fields[0], fields[1] if len(fields) > 1 else ""
    parts = [p.strip() for p in operands.split(",")]
    m = re.match(r"(?:\S+,)*([0-9a-f]+)\s+<", operands)
    if (mnemonic.startswith("bcl") and operands.startswith("20,")) or (mnemonic == "bl" and m
                                                                        and int(m.group(1), 16) == at + 4):
        regs["lr"] = at + 4  # reads the program counter (GCC's bcl 20,31; Clang's bl to the next instruction)
        return None
    if mnemonic in ("bctr", "bctrl"):
        value = regs.get("ctr")
        return ("slot", value.address) if isinstance(value, Slot) else ("unresolved", text)
    if m and mnemonic.startswith("b"):
        return "branch", int(m.group(1), 16)
    value, target = None, parts[0] if parts else ""
    if mnemonic == "mflr":
        value = regs.get("lr")
    elif mnemonic == "mtlr":
        value, target = regs.get(parts[0]), "lr"
    elif mnemonic == "mtctr":
        value, target = regs.get(parts[0]), "ctr"
    elif mnemonic == "mr" and len(parts) == 2:
        value = regs.get(parts[1])
    elif mnemonic == "lis" and len(parts) == 2:
        value = (int(parts[1]) << 16) & MASK
    elif mnemonic in ("addis", "addi") and len(parts) == 3 and isinstance(regs.get(parts[1]), int):
        value = (regs[parts[1]] + (int(parts[2]) << (16 if mnemonic == "addis" else 0))) & MASK
    elif mnemonic == "lwz" and len(parts) == 2:
        m = re.match(r"(-?\d+)\((r\d+)\)$", parts[1])
        if m and isinstance(regs.get(m.group(2)), int):
            value = Slot((regs[m.group(2)] + int(m.group(1))) & MASK)
    if mnemonic.startswith("bl"):
        written(regs, "lr")  # a call (blr: a return)
    if re.fullmatch(r"r\d+|lr|ctr", target) and not mnemonic.startswith(("st", "cmp", "b", "tw")):
        written(regs, target)
        if value is not None:
            regs[target] = value
    return None


def hppa_step(_at, text, regs):
    m = re.match(r"b,l(?:,n)?\s+([0-9a-f]+)\s+<[^>]*>,(\w+)$", text)
    if m:
        return "branch", int(m.group(1), 16)
    m = re.match(r"bv\s+r0\((\w+)\)", text)
    if m:
        value = regs.get(m.group(1))
        if m.group(1) == "rp":
            return None  # a return
        return ("slot", value.address) if isinstance(value, Slot) else ("unresolved", text)
    if re.match(r"(?:be|ble|bve|blr)\b", text):
        return "unresolved", text
    fields = text.split(None, 1)
    mnemonic, operands = fields[0], fields[1] if len(fields) > 1 else ""
    parts = [p.strip() for p in operands.split(",")]
    value = None
    m = re.match(r"addil\s+L%(-?[0-9a-f]+),(\w+),r1$", text)
    if m and isinstance(regs.get(m.group(2)), int):
        value = (regs[m.group(2)] + int(m.group(1), 16)) & MASK
    m = re.match(r"(ldo|ldw)\s+(-?[0-9a-f]+)\((\w+)\),(\w+)$", text)
    if m and isinstance(regs.get(m.group(3)), int):
        address = (regs[m.group(3)] + int(m.group(2), 16)) & MASK
        value = address if m.group(1) == "ldo" else Slot(address)
    if mnemonic == "copy" and len(parts) == 2:
        value = regs.get(parts[0])
    # The destination is the last operand; a store's last operand is memory.
    if parts and re.fullmatch(r"r\d+|rp|sp|dp|ret\d", parts[-1]) and not mnemonic.startswith(("st", "fst", "cmp")):
        written(regs, parts[-1])
        if value is not None:
            regs[parts[-1]] = value
    return None


def sh_step(at, text, regs, library):
    text = text.split("!")[0].strip()  # objdump's note of the word a mov.l loads
    m = re.match(r"(bsrf|braf)\s+(r\d+)$", text)
    if m:
        value = regs.get(m.group(2))
        return ("branch", (at + 4 + value) & MASK) if isinstance(value, int) else ("unresolved", text)
    m = re.match(r"(jsr|jmp)\s+@(r\d+)$", text)
    if m:
        value = regs.get(m.group(2))
        if isinstance(value, Slot):
            return "slot", value.address
        return ("branch", value) if isinstance(value, int) else ("unresolved", text)
    m = re.match(r"(?:bsr|bra|bt|bf|bt/s|bf/s|bt\.s|bf\.s)\s+([0-9a-f]+)\s+<", text)
    if m:
        return "branch", int(m.group(1), 16)
    value = None
    m = re.match(r"mov\.l\s+([0-9a-f]+)\s+<[^>]*>,(r\d+)", text)
    if m:
        value = library.word(int(m.group(1), 16))
    m = re.match(r"mova\s+([0-9a-f]+)\s+<[^>]*>,r0", text)
    if m:
        value = int(m.group(1), 16)
    m = re.match(r"add\s+(r\d+),(r\d+)$", text)
    if m and all(isinstance(regs.get(r), int) for r in m.groups()):
        value = (regs[m.group(1)] + regs[m.group(2)]) & MASK
    m = re.match(r"add\s+#(-?\d+),(r\d+)$", text)
    if m and isinstance(regs.get(m.group(2)), int):
        value = (regs[m.group(2)] + int(m.group(1))) & MASK
    m = re.match(r"mov\s+(r\d+),(r\d+)$", text)
    if m:
        value = regs.get(m.group(1))
    m = re.match(r"mov\.l\s+@\((r0|\d+),(r\d+)\),(r\d+)$", text)
    if m:
        offset = regs.get("r0") if m.group(1) == "r0" else int(m.group(1))
        if isinstance(offset, int) and isinstance(regs.get(m.group(2)), int):
            value = Slot((offset + regs[m.group(2)]) & MASK)
    # The destination is the last operand.
    last = text.split(",")[-1].strip() if "," in text else ""
    if re.fullmatch(r"r\d+", last):
        written(regs, last)
        if value is not None:
            regs[last] = value
    return None


def arc_step(at, text, regs):
    fields = text.split(None, 1)
    mnemonic, operands = fields[0], fields[1] if len(fields) > 1 else ""
    base = mnemonic.split(".")[0]
    m = re.search(r";([0-9a-f]+)(?:\s+<[^>]*>)?$", operands)
    if m and re.fullmatch(r"(bl?|b[a-z]{2}|br[a-z]{2}|bbit[01])(_s)?", base):
        return "branch", int(m.group(1), 16)
    m = re.match(r"(j|jl)(?:_s)?(?:\.d)?$", mnemonic)
    if m:
        register = operands.strip().strip("[]")
        if register == "blink":
            return None  # a return
        value = regs.get(register)
        return ("slot", value.address) if isinstance(value, Slot) else ("unresolved", text)
    parts = [p.strip() for p in operands.split(";")[0].split(",")]
    value = None
    m = re.match(r"ld(?:_s)?\s+(r\d+),\[pcl,(-?(?:0x)?[0-9a-f]+)\]", text)
    if m:
        value = Slot(((at & ~3) + int(m.group(2), 0)) & MASK)
    if parts and re.fullmatch(r"r\d+", parts[0]) and not base.startswith(("st", "push")):
        written(regs, parts[0])
        if value is not None:
            regs[parts[0]] = value
    return None


# ---------------------------------------------------------------------------

def stepper(library):
    steps = {"EM_X86_64": x86_64_step, "EM_ARM": arm_step, "EM_MIPS": mips_step, "EM_PPC": ppc32_step,
             "EM_PARISC": hppa_step, "EM_ARC_COMPACT2": arc_step,
             "EM_SH": lambda at, text, regs: sh_step(at, text, regs, library)}
    if library.machine not in steps:
        sys.exit(f"no reading of calls known for {library.machine}")
    return steps[library.machine]


def entry_registers(library, start):
    """What the calling convention puts in the registers the code computes
    addresses from: MIPS $t9 holds the function's address; PA-RISC r19 the
    library's linkage table (DT_PLTGOT)."""
    if library.machine == "EM_MIPS":
        return {"t9": start}
    if library.machine == "EM_PARISC":
        return {"r19": library.dynamic["DT_PLTGOT"]}
    return {}


def through_stub(library, step, address, regs):
    """The word a PLT entry or linker stub at `address` jumps through, read
    with the caller's registers; or None."""
    instructions = library.from_address(address, STUB_LENGTH)
    if library.machine == "EM_ARM" and instructions and instructions[0][1] == "bx\tpc":
        instructions = library.from_address(address + 4, STUB_LENGTH)  # a Thumb caller's way in
    regs = dict(regs)
    for at, text in instructions:
        event = step(at, text, regs)
        if event and event[0] == "branch" and address <= event[1] < address + 4 * STUB_LENGTH:
            continue  # inside the entry
        if event:
            return event[1] if event[0] == "slot" else None
    return None


def merge(regs, other):
    """Adds to `regs` the values `other` knows; drops those the two disagree on."""
    for register, value in other.items():
        if register not in regs:
            regs[register] = value
        elif regs[register] != value:
            del regs[register]


def calls(library, step, name):
    """What `name` calls: ("import", symbol) through a word the loader fills,
    ("local", function) for a direct call of one of the library's own
    functions, ("unresolved", what) for anything else."""
    start, end = library.functions[name]
    regs = entry_registers(library, start)
    found, arriving = [], {}
    for at, text in library.code(name):
        # At a branch target, a register keeps a value known on any path into
        # it, unless the paths disagree (code after a return or jump is
        # reached only by a branch).
        merge(regs, arriving.pop(at, {}))
        event = step(at, text, regs)
        if event is None:
            continue
        kind, value = event
        if kind == "branch" and start <= value < end:
            merge(arriving.setdefault(value, {}), regs)  # within the function
            continue
        if kind == "branch":
            local = next((f for f, (s, _) in library.functions.items() if s == value), None)
            if local is not None:
                found.append(("local", local))
                continue
            slot = through_stub(library, step, value, regs)
            if slot is None:
                found.append(("unresolved", f"0x{at:x} {text}: reaches 0x{value:x}, which loads no relocated word"))
                continue
            kind, value = "slot", slot
        if kind == "slot":
            symbol = library.slots.get(value)
            found.append(("import", symbol.split("@")[0]) if symbol else
                         ("unresolved", f"0x{at:x} {text}: through 0x{value:x}, which no relocation names"))
        else:
            found.append(("unresolved", f"0x{at:x} {value}"))
    return found


# The stack protector's failure handler where the C library links a local
# copy into the library (__stack_chk_fail_local, on 32-bit PowerPC).
LOCAL_HARDENING_HOOKS = {"__stack_chk_fail_local"}


def allowed_extra(symbol, sanitized):
    return symbol in HARDENING_HOOKS or (sanitized and symbol.startswith(SANITIZER_HOOKS))


def problems(name, found, sanitized):
    imports = [value for kind, value in found if kind == "import" and not allowed_extra(value, sanitized)]
    locals_ = [value for kind, value in found if kind == "local" and value not in LOCAL_HARDENING_HOOKS]
    unresolved = [value for kind, value in found if kind == "unresolved"]
    errors = [f"{name}: a call not read: {what}" for what in unresolved]
    if name in FORWARDING:
        platform = PLATFORM[name]
        others = sorted(set(imports) - {platform})
        if platform not in imports:
            errors.append(f"{name}: does not call {platform}" + (f"; calls {', '.join(others)}" if others else ""))
        else:
            errors += [f"{name}: calls {other} besides {platform}" for other in others]
        errors += [f"{name}: calls the library's own {other} directly" for other in sorted(set(locals_))]
    elif name == "fabsl":
        errors += [f"fabsl: calls {other}" for other in sorted(set(imports) | set(locals_))]
    elif name == "hypotl":
        errors += [f"hypotl: does not call {wanted}" for wanted in ("fabsl", "sqrtl") if wanted not in imports]
        errors += [f"hypotl: calls {other}" for other in sorted(set(imports) - {"fabsl", "sqrtl"})]
        errors += [f"hypotl: calls the entry point {other} directly, not by name" for other in
                   sorted(set(locals_) & set(ENTRY_POINTS))]
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--sanitized", action="store_true", help="allow calls of the sanitizer's hooks")
    parser.add_argument("--verbose", action="store_true", help="print what each entry point calls")
    parser.add_argument("library")
    entry_points.add_arguments(parser)
    args = parser.parse_args()
    library = Library(args.objdump, args.library)
    step = stepper(library)
    errors = []
    for name in ENTRY_POINTS:
        if name not in library.functions:
            errors.append(f"{name}: not found")
            continue
        found = calls(library, step, name)
        if args.verbose:
            print(f"{name}: " + (", ".join(f"{kind} {value}" for kind, value in found) or "no calls"))
        errors += problems(name, found, args.sanitized)
    for error in errors:
        print(error, file=sys.stderr)
    if not errors:
        print(f"{library.machine}: each of the {len(FORWARDING)} forwarding members calls its own platform function"
              " and nothing else, through the word the loader fills by its name; fabsl calls nothing; hypotl calls"
              " fabsl and sqrtl by name")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
