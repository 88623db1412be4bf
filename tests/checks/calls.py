# SPDX-License-Identifier: MIT
"""How each ISA calls, read in one place: which instructions leave a function
and where to, for the checks tail_branches and call_targets and the tools.

calls(library, name) walks the function's code in address order, tracking the
register values its address computations set (a PC-relative base, the MIPS
$gp and $t9, the ppc32 r30 or r12, the i386 PIC register, the SuperH r12,
the PA-RISC r19, which holds the library's DT_PLTGOT at entry), and follows
every call or branch that leaves the function to the word the dynamic loader
fills with the callee's address: a branch to a PLT entry or linker stub is
followed through the entry's own instructions to the word they load; a
member that loads such a word itself (x86 `jmp *slot`, the MIPS `lw $t9`, the
ppc32 members) leads there directly. elf_file.loader_words names the symbol.
At a branch target, a value known on any path into it is kept unless the
paths disagree: each function computes these registers once, at its start.
"""
from dataclasses import dataclass
import re

MASK = 0xFFFFFFFF
# How many instructions of a PLT entry or stub are read to reach its load.
STUB_LENGTH = 8


@dataclass(frozen=True)
class Slot:
    """The value the loader put in the word at `address`."""
    address: int


@dataclass(frozen=True)
class Call:
    """A call or branch that leaves a function, at the instruction at `at`:
    kind "import" (value: the symbol whose loader-filled word it goes
    through), "local" (value: the library's own function it reaches
    directly) or "unresolved" (value: what was not read)."""
    at: int
    kind: str
    value: str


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


# The i386 compiler's PIC helper: __x86.get_pc_thunk.<register> loads the
# address the call returns to into that register.
I386_PC_THUNK = re.compile(r"call\s+[0-9a-f]+\s+<__x86\.get_pc_thunk\.(\w+)>$")


def i386_step(at, text, regs):
    """32-bit x86: position-independent code reads its own address with a
    call of the PC thunk, adds the distance to the GOT, and calls or jumps
    through a GOT word at an offset from that register (`jmp *-0xc(%eax)`,
    the PLT entries' `jmp *0xc(%ebx)`)."""
    text = re.sub(r"^(?:bnd|notrack)\s+", "", text)
    m = I386_PC_THUNK.match(text)
    if m:
        regs["e" + m.group(1)] = at + 5  # the return address: after the 5-byte call (thunk.bx: %ebx)
        return None
    m = re.match(r"(?:call|jmp)\s+\*(-?0x[0-9a-f]+|-?\d*)\(%(\w+)\)$", text)
    if m:
        base = regs.get(m.group(2))
        return ("slot", (base + int(m.group(1) or "0", 0)) & MASK) if isinstance(base, int) else ("unresolved", text)
    m = re.match(r"(?:call|j[a-z]+)\s+([0-9a-f]+)\s+<", text)
    if m:
        return "branch", int(m.group(1), 16)
    if re.match(r"(?:call|jmp)\s+\*", text):
        return "unresolved", text
    m = re.match(r"(?:add|lea)\s+(?:\$(-?0x[0-9a-f]+)|(-?0x[0-9a-f]+)\(%(\w+)\)),%(\w+)$", text)
    value = None
    if m and m.group(1) and isinstance(regs.get(m.group(4)), int):
        value = (regs[m.group(4)] + int(m.group(1), 0)) & MASK
    elif m and m.group(2) and isinstance(regs.get(m.group(3)), int):
        value = (regs[m.group(3)] + int(m.group(2), 0)) & MASK
    destination = re.search(r",%(\w+)$", text) or re.match(r"(?:pop|inc|dec|not|neg)\s+%(\w+)$", text)
    if destination:
        written(regs, destination.group(1))
        if value is not None:
            regs[destination.group(1)] = value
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
    # The M-profile PLT entry, all Thumb (a bare-metal build's members linked
    # into one object): movw/movt ip, #offset; add ip, pc; ldr.w pc, [ip].
    m = re.match(r"mov([wt])\s+(?:ip|r12),\s*#(\d+)", text)
    if m:
        if m.group(1) == "w":
            regs["ip"] = int(m.group(2))
        elif isinstance(regs.get("ip"), int):
            regs["ip"] = (regs["ip"] & 0xFFFF) | (int(m.group(2)) << 16)
        else:
            written(regs, "ip")
        return None
    if re.match(r"add\s+(?:ip|r12),\s*pc$", text) and isinstance(regs.get("ip"), int):
        regs["ip"] = (regs["ip"] + at + 4) & MASK  # Thumb reads pc as its address plus 4
        return None
    m = re.match(r"ldr(?:\.w)?\s+pc,\s*\[(?:ip|r12)(?:,\s*#(-?\d+))?\]!?", text)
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

@dataclass(frozen=True)
class Isa:
    """What the checks need to know of an ISA: how to read one instruction
    (step above); the CFA rule at a function's entry, (DWARF register
    number of the stack pointer, offset), which a function with no frame
    keeps throughout; at most how many instructions a forwarding member that
    is a tail call takes (0: none is expected); and which branches have a
    delay slot (the instruction after them runs first and belongs to them)."""
    step: object
    entry_cfa: tuple
    tail_call_length: int = 1
    delayed: re.Pattern = re.compile(r"(?!)")


ISAS = {
    "x86_64": Isa(x86_64_step, (7, 8)),
    # call __x86.get_pc_thunk.ax; add $GOT,%eax; jmp *function@GOT(%eax)
    "i386": Isa(i386_step, (4, 4), 3),
    "arm": Isa(arm_step, (13, 0)),
    # the $gp set-up (3), lw $t9 from the GOT, jr $t9 and its delay slot
    "mips": Isa(mips_step, (29, 0), 6, re.compile(r"(jr|jalr|j|jal|b\w*|bal)\s")),
    # see ppc32: a frameless tail call, in docs/performance.md
    "powerpc": Isa(ppc32_step, (1, 0), 9),
    # b,n to the import stub and its nullified delay slot
    "hppa": Isa(hppa_step, (30, 0), 2, re.compile(r"(b,|bv|be|ble|bl,)")),
    "sh": Isa(sh_step, (15, 0), 0, re.compile(r"(bra|bsr|braf|bsrf|jmp|jsr|rts|bt/s|bf/s|bt\.s|bf\.s)\b")),
    "arc": Isa(arc_step, (28, 0)),
}


def is_padding(instruction):
    mnemonic = instruction.split()[0] if instruction else ""
    return "nop" in instruction.split("<")[0] or mnemonic in ("int3", "xchg") or instruction.startswith("data16")


def body(library, name):
    """The instructions of `name` without the padding after its last one (a
    delay slot kept) and without the landing pad -fcf-protection puts first
    (endbr64, endbr32: no frame, no call)."""
    instructions = library.code(name)
    delayed = ISAS[library.isa].delayed
    while instructions and is_padding(instructions[-1][1]):
        if len(instructions) >= 2 and delayed.match(instructions[-2][1]):
            break
        instructions = instructions[:-1]
    if instructions and instructions[0][1] in ("endbr64", "endbr32"):
        instructions = instructions[1:]
    return instructions


def step_of(library):
    step = ISAS[library.isa].step
    return (lambda at, text, regs: step(at, text, regs, library)) if library.isa == "sh" else step


def entry_registers(library, start):
    """What the calling convention puts in the registers the code computes
    addresses from: MIPS $t9 holds the function's address; PA-RISC r19 the
    library's linkage table (DT_PLTGOT)."""
    if library.isa == "mips":
        return {"t9": start}
    if library.isa == "hppa":
        return {"r19": library.dynamic["DT_PLTGOT"]}
    return {}


def through_stub(library, step, address, regs):
    """The word a PLT entry or linker stub at `address` jumps through, read
    with the caller's registers; or None."""
    instructions = library.from_address(address, STUB_LENGTH)
    if library.isa == "arm" and instructions and instructions[0][1] == "bx\tpc":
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


def calls(library, name):
    """Each Call that leaves function `name`, in address order."""
    step = step_of(library)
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
                found.append(Call(at, "local", local))
                continue
            slot = through_stub(library, step, value, regs)
            if slot is None:
                found.append(Call(at, "unresolved", f"0x{at:x} {text}: reaches 0x{value:x}, which loads no relocated word"))
                continue
            kind, value = "slot", slot
        if kind == "slot":
            symbol = library.slots.get(value)
            found.append(Call(at, "import", symbol) if symbol else
                         Call(at, "unresolved", f"0x{at:x} {text}: through 0x{value:x}, which no relocation names"))
        else:
            found.append(Call(at, "unresolved", f"0x{at:x} {value}"))
    return found
