#!/usr/bin/env python3
"""Reads the entry points' machine code from the built shared library.

  disassembly.py --objdump OBJDUMP [--readelf READELF] LIBRARY
      Fails unless every forwarding member but modfl is the frameless tail
      call to its platform function that the target allows, and fabsl makes
      no call:
        x86-64 (binary64 long double)  one jmp, to the PLT entry or through the
                                       GOT slot relocated against the function
                                       by name (R_X86_64_GLOB_DAT)
        ARM                            one b (or b.w) to the PLT entry
        MIPS                           the $gp set-up, lw $t9 from the GOT
                                       entry of the function, jr $t9, nop
                                       (Release 6: jrc $t9, no delay slot)
        32-bit PowerPC                 at most 9 instructions, no store, ending
                                       in bctr; the word it loads is relocated
                                       against the function by name, and the
                                       call-frame information says where the
                                       return address is at every instruction;
                                       and every entry point that calls through
                                       a secure-PLT stub (which reads r30) sets
                                       r30 up before it
        32-bit PA-RISC                 b,n to the linker's import stub of the
                                       function (the stub loads the PLT entry
                                       relocated against it by name) and the
                                       nullified delay slot; an unwind entry
                                       with no frame and the return address
                                       left in rp
        ARC                            one b to the PLT entry, which loads
                                       the GOT slot relocated against the
                                       function by name (R_ARC_JMP_SLOT)

tools/disassembly_table.py prints what it reads as a table.

The machine code is read from objdump's disassembly; the symbols, the
relocations, the dynamic tags and the call-frame information through
pyelftools; the MIPS GOT and the PA-RISC unwind entries, which pyelftools
does not read, from readelf.
"""
import argparse
import re
import subprocess
import sys

from elftools.dwarf.callframe import FDE, RegisterRule
from elftools.elf.enums import ENUM_RELOC_TYPE_x64

from elf_file import R_PARISC_IPLT, R_PPC_ADDR32, function_ranges, open_elf, relocated_by_name
import entry_points
from entry_points import ENTRY_POINTS, FORWARDING, PLATFORM

FUNCTION = re.compile(r"^[0-9a-f]+ <([^>]+)>:$")
INSTRUCTION = re.compile(r"^\s+([0-9a-f]+):\s+(.*)$")
PPC32_MAX_INSTRUCTIONS = 9


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


# The shapes below, by ELF machine.
ARCHITECTURES = {"EM_X86_64": "x86-64", "EM_ARM": "arm", "EM_MIPS": "mips", "EM_PPC": "ppc32", "EM_PARISC": "hppa",
                 "EM_SH": "sh", "EM_ARC_COMPACT2": "arc"}
R_X86_64_GLOB_DAT = ENUM_RELOC_TYPE_x64["R_X86_64_GLOB_DAT"]
R_ARC_JMP_SLOT = 55  # pyelftools 0.29 has no table of ARC relocations


def architecture(elf, library):
    machine = elf["e_machine"]
    if machine not in ARCHITECTURES or (machine == "EM_X86_64") != (elf.elfclass == 64):
        sys.exit(f"{library}: unsupported ELF machine {machine} ({elf.elfclass}-bit)")
    return ARCHITECTURES[machine]


def functions(objdump, elf, library):
    """Maps each function name to its (address, instruction) pairs, without the
    padding after its last real instruction (but keeping a MIPS delay slot)."""
    out = run(objdump, "-d", "--no-show-raw-insn", library)
    # Each function ends where its symbol's size says: code the linker placed
    # after a function without a symbol of its own (the compiler helpers
    # linked in from libgcc, on ARM) is not counted as part of it.
    ends = {name: end for name, (_, end) in function_ranges(elf).items()}
    result, current, end = {}, None, None
    for line in out.splitlines():
        m = FUNCTION.match(line)
        if m:
            current, end = result.setdefault(m.group(1), []), ends.get(m.group(1))
            continue
        m = INSTRUCTION.match(line)
        if m and current is not None and (end is None or int(m.group(1), 16) < end):
            current.append((int(m.group(1), 16), m.group(2).strip()))
    for instructions in result.values():
        while instructions and is_padding(instructions[-1][1]):
            if len(instructions) >= 2 and re.match(r"(jr|jalr|j|b)\s", instructions[-2][1]):
                break  # a MIPS delay slot belongs to the branch before it
            if len(instructions) >= 2 and re.match(r"b,", instructions[-2][1]):
                break  # so does a PA-RISC one, nullified or not
            instructions.pop()
    return result


def text_of(instructions):
    return [text for _, text in instructions]


def is_padding(instruction):
    mnemonic = instruction.split()[0] if instruction else ""
    return "nop" in instruction.split("<")[0] or mnemonic in ("int3", "xchg") or instruction.startswith("data16")


def frame_bytes(instructions):
    for instruction in text_of(instructions):
        for pattern in (r"sub\s+\$0x([0-9a-f]+),%rsp",  # x86-64
                        r"stwu\s+r1,-(\d+)\(r1\)",  # PowerPC
                        r"sub\s+sp, sp, #(\d+)",  # ARM
                        r"addiu\s+sp,sp,-(\d+)"):  # MIPS
            m = re.match(pattern, instruction)
            if m:
                return int(m.group(1), 16 if "0x" in pattern else 10)
        m = re.match(r"push(?:\.w)?\s+\{([^}]*)\}", instruction)  # ARM
        if m:
            return 4 * len(m.group(1).split(","))
    return hppa_frame_bytes(instructions) or sh_frame_bytes(instructions) or arc_frame_bytes(instructions)


def hppa_frame_bytes(instructions):
    """PA-RISC: the stack grows upwards; the frame is allocated by a store
    that moves sp (stw,ma rX,N(sp)) or by ldo N(sp),sp, N in hex."""
    for instruction in text_of(instructions):
        m = re.match(r"(?:stw,ma\s+\w+|ldo)\s*,?\s*([0-9a-f]+)\(sp\)(?:,sp)?$", instruction)
        if m and (instruction.startswith("stw,ma") or instruction.endswith(",sp")):
            return int(m.group(1), 16)
    return 0


def sh_frame_bytes(instructions):
    """SuperH: the registers pushed onto r15 (4 bytes each) and add #-N,r15."""
    total = 0
    for instruction in text_of(instructions):
        if re.match(r"(mov\.l|sts\.l|fmov|fmov\.s)\s+\S+,@-r15$", instruction):
            total += 4
        elif m := re.match(r"add\s+#-(\d+),r15$", instruction):
            total += int(m.group(1))
    return total


def arc_frame_bytes(instructions):
    """ARC: the registers pushed (4 bytes each), stored with sp decremented
    first (st.aw, std.aw REG,[sp,-N]) and sub sp,sp,N."""
    total = 0
    for instruction in text_of(instructions):
        if re.match(r"push(_s)?\s+\w+$", instruction):
            total += 4
        elif m := re.match(r"std?\.aw\s+\w+,\[sp,-(\d+)\]$", instruction):
            total += int(m.group(1))
        elif m := re.match(r"sub(?:_s)?\s+sp,sp,(0x[0-9a-f]+|\d+)$", instruction):
            total += int(m.group(1), 0)
    return total


def sh_code(instructions):
    """SuperH: a function's instructions without its constant pool: the words
    its PC-relative loads read, and what follows the delay slot of its last
    rts (alignment and the pool)."""
    pool = set()
    for _, instruction in instructions:
        m = re.match(r"mov\.([lw])\s+([0-9a-f]+) <[^>]+>,r\d+", instruction)
        if m:
            start = int(m.group(2), 16)
            pool.update(range(start, start + (4 if m.group(1) == "l" else 2), 2))
    code = [(at, text) for at, text in instructions if at not in pool]
    last_rts = max((k for k, (_, text) in enumerate(code) if text == "rts"), default=None)
    return code if last_rts is None else code[:last_rts + 2]


def mips_got_entries(readelf, library):
    """The MIPS GOT's global entries: "-32688(gp)" -> "sin"."""
    entries = {}
    for line in run(readelf, "--arch-specific", "--wide", library).splitlines():
        m = re.match(r"\s*[0-9a-f]+\s+(-?\d+\(gp\))\s+.*\s(\S+)$", line)
        if m:
            entries[m.group(1)] = m.group(2)
    return entries


def calls(instructions, got=None, addr32=None, stubs=None):
    called = []
    if addr32 is not None and instructions and instructions[-1][1] == "bctr":
        target = ppc32_branch_target(instructions, addr32)
        if target:
            called.append("tail " + target)
    text = text_of(instructions)
    for k, instruction in enumerate(text):
        m = re.match(r"(call|bl|jmp|b|b\.w|bl\.w|blx)\s+(?:\S+\s+<([^>]+)>|\*\S+\s+#\s+\S+\s+<([^>]+)>)",
                     instruction)
        if m:
            target = re.sub(r"^[0-9a-f]+\.got2\.plt_pic32\.", "", m.group(2) or m.group(3))
            if "+0x" in target:  # a jump inside the function
                continue
            tail = m.group(1) in ("jmp", "b", "b.w")
            called.append(("tail " if tail else "") + target.split("@")[0])
        m = re.match(r"b,l(,n)?\s+([0-9a-f]+) <[^>]*>,(rp|r0)$", instruction)  # PA-RISC: to an import stub
        if m and stubs is not None and int(m.group(2), 16) in stubs:
            called.append(("tail " if m.group(3) == "r0" else "") + stubs[int(m.group(2), 16)])
        m = re.match(r"lw\s+t9,(-?\d+\(gp\))", instruction)  # MIPS: through the GOT
        if m and got is not None and k + 1 < len(text):
            branch = text[k + 1].split()[0]
            if branch in ("jr", "jalr"):
                called.append(("tail " if branch == "jr" else "") + got.get(m.group(1), "?"))
    return called


# ---------------------------------------------------------------------------
# The tail-call shape of a forwarding member, per target. Each returns None
# when the member has it, else what is wrong.

def x86_64_tail_call(instructions, platform, context):
    text = text_of(instructions)
    target = x86_64_jump_target(text[0], context["glob_dat"]) if len(text) == 1 else None
    if target == platform:
        return None
    return f"expected a single jmp to {platform}" + (f", not to {target}" if target else "")


def x86_64_jump_target(instruction, glob_dat):
    """The function a jmp reaches: the PLT entry's name, or for `jmp *D(%rip)`
    the symbol its GOT slot is relocated against. The slot's address is the
    one objdump prints after the #; its label is not used, since it names
    whatever symbol lies nearest (`_GLOBAL_OFFSET_TABLE_+0x98` in some
    builds and objdumps)."""
    m = re.match(r"jmpq?\s+(?:0x)?[0-9a-f]+ <([^>]+)@plt>$", instruction)
    if m:
        return m.group(1)
    m = re.match(r"jmpq?\s+\*\S+\(%rip\)\s+#\s+(?:0x)?([0-9a-f]+)\b", instruction)
    if m:
        return glob_dat.get(int(m.group(1), 16))
    return None


def arm_tail_call(instructions, platform, _context):
    text = text_of(instructions)
    if len(text) == 1 and re.match(rf"b(\.w)?\s+[0-9a-f]+ <{re.escape(platform)}@plt>$", text[0]):
        return None
    return f"expected a single b to {platform}@plt"


def mips_tail_call(instructions, platform, context):
    text = text_of(instructions)
    shape = [r"lui\s+gp,", r"addiu\s+gp,gp,", r"addu\s+gp,gp,t9$", r"lw\s+t9,(-?\d+\(gp\))$", r"jr\s+t9$", r"nop$"]
    release6 = shape[:4] + [r"jrc\s+t9$"]  # a compact jump: no delay slot
    if not any(len(text) == len(s) and all(re.match(p, t) for p, t in zip(s, text)) for s in (shape, release6)):
        return f"expected the $gp set-up, lw t9 from the GOT, jr t9 and nop (or jrc t9)"
    slot = re.match(shape[3], text[3]).group(1)
    if context["got"].get(slot) != platform:
        return f"loads t9 from {slot}, the GOT entry of {context['got'].get(slot)!r}, not {platform}"
    return None


def arc_tail_call(instructions, platform, context):
    text = text_of(instructions)
    m = re.match(r"b\s+-?\d+\s+;([0-9a-f]+) <", text[0]) if len(text) == 1 else None
    target = context["plt"].get(int(m.group(1), 16)) if m else None
    if target == platform:
        return None
    return f"expected a single b to the PLT entry of {platform}" + (f", not of {target}" if target else "")


def arc_plt_entries(objdump, elf, library):
    """ARC PLT entries: entry address -> the function whose GOT slot
    (R_ARC_JMP_SLOT) the entry's `ld r12,[pcl,N]` loads; objdump prints the
    slot's address after the `;`."""
    slots = relocated_by_name(elf, R_ARC_JMP_SLOT)
    entries = {}
    for line in run(objdump, "-d", "--no-show-raw-insn", "--section=.plt", library).splitlines():
        m = INSTRUCTION.match(line)
        slot = re.match(r"ld\s+r12,\[pcl,\S+\]\s+;([0-9a-f]+)", m.group(2).strip()) if m else None
        if slot and int(slot.group(1), 16) in slots:
            entries[int(m.group(1), 16)] = slots[int(slot.group(1), 16)]
    return entries


def ppc32_tail_call(instructions, platform, context):
    text = text_of(instructions)
    if len(text) > PPC32_MAX_INSTRUCTIONS:
        return f"{len(text)} instructions, more than {PPC32_MAX_INSTRUCTIONS}"
    if text[-1] != "bctr":
        return "does not end in bctr"
    if any(re.match(r"st\w*\s", t) for t in text):
        return "stores (a stack frame or a spill)"
    loaded = ppc32_branch_target(instructions, context["addr32"])
    if loaded is None:
        return "does not branch through the count register to the address in a word it loads"
    if loaded != platform:
        return f"branches to the address in a word relocated against {loaded!r}, not {platform}"
    return ppc32_unwind_problem(instructions, context["frame_rules"])


def ppc32_branch_target(instructions, addr32):
    """The symbol whose address `bcl 20,31; mflr rX; addis rX,rX,HI;
    lwz rX,LO(rX); mtctr rX; bctr` loads and branches to: the R_PPC_ADDR32
    word at (the address after the bcl) + HI * 65536 + LO, provided the
    register moved to the count register is the one loaded, and nothing
    changes it in between."""
    base = register = address = symbol = None
    for k, (at, text) in enumerate(instructions):
        if symbol is not None:
            if re.match(rf"mtctr\s+{register}$", text):
                return symbol
            if re.match(r"mtctr\s", text) or re.match(rf"\w+\.?\s+{register},", text):
                return None  # another register, or the loaded one overwritten
        elif text.startswith("bcl") and k + 1 < len(instructions):
            base = instructions[k + 1][0]
        elif base is not None and register is None and (m := re.match(r"mflr\s+(r\d+)$", text)):
            register, address = m.group(1), base
        elif register and (m := re.match(rf"addis\s+{register},{register},(-?\d+)$", text)):
            address += int(m.group(1)) * 65536
        elif register and (m := re.match(rf"lwz\s+{register},(-?\d+)\({register}\)$", text)):
            address += int(m.group(1))
            symbol = addr32.get(address)
            if symbol is None:
                return None
    return None


def ppc32_frame_rules(elf):
    """The call-frame tables of the FDEs in .eh_frame and .debug_frame:
    FDE start -> one [(location, CFA rule, return-address rule)] per FDE;
    the CFA rule as "r1+0", the return-address rule "lr" where it has none
    (the address is in the link register), "r0" for register 0."""
    dwarf = elf.get_dwarf_info()
    entries = (list(dwarf.EH_CFI_entries()) if dwarf.has_EH_CFI() else []) + \
        (list(dwarf.CFI_entries()) if dwarf.has_CFI() else [])
    tables = {}
    for fde in (entry for entry in entries if isinstance(entry, FDE)):
        return_address = fde.cie.header["return_address_register"]
        rows = []
        for row in fde.get_decoded().table:
            cfa, rule = row["cfa"], row.get(return_address)
            if rule is None or rule.type == RegisterRule.SAME_VALUE:
                rule = "lr"
            elif rule.type == RegisterRule.REGISTER:
                rule = f"r{rule.arg}"
            else:
                rule = f"{rule.type} {rule.arg}"
            rows.append((row["pc"], f"r{cfa.reg}+{cfa.offset}" if cfa.expr is None else "an expression", rule))
        tables.setdefault(fde.header["initial_location"], []).append(rows)
    return tables


def ppc32_unwind_problem(instructions, rules):
    """Checks the call-frame information of a member that parks the return
    address in r0: the CFA is the stack pointer at every instruction (the
    member has no frame); from `mflr r0` until `mtlr r0` has run, the
    return address rule must say r0 wherever the link register may no
    longer hold it (after the bcl), and the link register before and after;
    in every FDE that describes the member."""
    tables = rules.get(instructions[0][0])
    if not tables:
        return "no call-frame information"
    text = text_of(instructions)
    try:
        saved = next(k for k, t in enumerate(text) if re.match(r"mflr\s+r0$", t))
        restored = next(k for k, t in enumerate(text) if re.match(r"mtlr\s+r0$", t))
        clobbered = next(k for k, t in enumerate(text) if t.startswith("bcl"))
    except StopIteration:
        return "expected mflr r0, bcl and mtlr r0"
    for fde in tables:
        for k, (address, _) in enumerate(instructions):
            cfa, rule = "r1+0", "lr"
            for location, cfa_rule, ra in fde:
                if location <= address:
                    cfa, rule = cfa_rule, ra
            if cfa != "r1+0":
                return f"at 0x{address:x} the CFA rule is {cfa!r}, expected r1+0 (no frame)"
            if clobbered < k <= restored:
                wanted = {"r0"}
            elif saved < k <= clobbered:
                wanted = {"r0", "lr"}
            else:
                wanted = {"lr"}
            if rule not in wanted:
                return f"at 0x{address:x} the return address rule is {rule!r}, expected {' or '.join(sorted(wanted))}"
    return None


def hppa_tail_call(instructions, platform, context):
    text = text_of(instructions)
    m = re.match(r"b,l,n\s+([0-9a-f]+) <[^>]*>,r0$", text[0]) if len(text) == 2 else None
    if m is None or text[1] != "nop":
        return "expected b,n to an import stub and the nullified delay slot"
    stub = int(m.group(1), 16)
    target = context["stubs"].get(stub)
    if target != platform:
        return f"branches to 0x{stub:x}, " + (f"the import stub of {target!r}" if target else "not an import stub") \
            + f", not {platform}'s"
    unwind = context["unwind"].get(instructions[0][0])
    if unwind is None:
        return "no unwind entry"
    end, flags = unwind
    if end != instructions[-1][0]:
        return f"the unwind entry ends at 0x{end:x}, not at the member's last instruction"
    frame = re.search(r"Total_frame_size=(\d+)", flags)
    if "Save_RP" in flags or (frame and int(frame.group(1))):
        return f"the unwind entry describes a frame: {flags.strip()}"
    return None


def hppa_import_stubs(objdump, elf, library):
    """The linker's import stubs: stub address -> the function whose PLT
    entry (function address and linkage-table pointer) it loads. A stub is
    `addil L%A,r19,r1; ldo B(r1),r22; ldw 0(r22),r21; bv r0(r21);
    ldw 4(r22),r19`; r19 holds the library's linkage-table pointer
    (DT_PLTGOT), so the entry is at DT_PLTGOT + A + B, where the loader
    writes the R_PARISC_IPLT relocation against the function."""
    pltgot = next((tag["d_ptr"] for tag in next(elf.iter_sections(type="SHT_DYNAMIC")).iter_tags("DT_PLTGOT")), None)
    if pltgot is None:
        return {}
    entries = relocated_by_name(elf, R_PARISC_IPLT)
    listing = [(int(m.group(1), 16), m.group(2).strip()) for m in
               map(INSTRUCTION.match, run(objdump, "-d", "--no-show-raw-insn", library).splitlines()) if m]
    shape = [r"addil\s+L%(-?[0-9a-f]+),r19,r1$", r"ldo\s+(-?[0-9a-f]+)\(r1\),r22$", r"ldw\s+0\(r22\),r21$",
             r"bv\s+r0\(r21\)$", r"ldw\s+4\(r22\),r19$"]
    stubs = {}
    for k in range(len(listing) - len(shape) + 1):
        matches = [re.match(p, listing[k + j][1]) for j, p in enumerate(shape)]
        if all(matches):
            entry = pltgot + int(matches[0].group(1), 16) + int(matches[1].group(1), 16)
            if entry in entries:
                stubs[listing[k][0]] = entries[entry]
    return stubs


def hppa_unwind_entries(readelf, library):
    """The .PARISC.unwind table: start address -> (address of the last
    instruction, the entry's flags as readelf prints them)."""
    entries, start = {}, None
    for line in run(readelf, "--unwind", library).splitlines():
        m = re.match(r"^<[^>]*>: \[0x([0-9a-f]+)-0x([0-9a-f]+)\]", line)
        if m:
            start = int(m.group(1), 16)
            entries[start] = (int(m.group(2), 16), "")
        elif start is not None and line.startswith("\t"):
            entries[start] = (entries[start][0], entries[start][1] + line)
    return entries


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


def check_tail_branches(objdump, readelf, library):
    elf = open_elf(library)
    arch = architecture(elf, library)
    code = functions(objdump, elf, library)
    context = {}
    if arch == "x86-64":
        context["glob_dat"] = relocated_by_name(elf, R_X86_64_GLOB_DAT)
    if arch == "mips":
        context["got"] = mips_got_entries(readelf, library)
    if arch == "ppc32":
        context["addr32"] = relocated_by_name(elf, R_PPC_ADDR32)
        context["frame_rules"] = ppc32_frame_rules(elf)
    if arch == "hppa":
        context["stubs"] = hppa_import_stubs(objdump, elf, library)
        context["unwind"] = hppa_unwind_entries(readelf, library)
    if arch == "arc":
        context["plt"] = arc_plt_entries(objdump, elf, library)
    shapes = {"x86-64": x86_64_tail_call, "arm": arm_tail_call, "mips": mips_tail_call, "ppc32": ppc32_tail_call,
              "hppa": hppa_tail_call, "arc": arc_tail_call}
    if arch not in shapes:
        sys.exit(f"{library}: no tail-call shape known for {arch}")
    shape = shapes[arch]
    errors = []
    for name in FORWARDING:
        if name == "modfl":  # stores the integral part after the call
            continue
        instructions = code.get(name)
        if instructions and instructions[0][1] in ("endbr64", "endbr32"):
            # -fcf-protection's landing pad for indirect calls: no frame, no call.
            instructions = instructions[1:]
        problem = "not found" if not instructions else shape(instructions, PLATFORM[name], context)
        if problem:
            errors.append(f"{name}: {problem}: " + "; ".join(text_of(instructions or [])))
    # fabsl is the compiler's inline sign-bit operation; a call here would
    # be a call of fabsl itself (or of the platform's fabs). An x86-64 jump
    # or call through the GOT counts whatever objdump labels its slot.
    if calls(code.get("fabsl", []), context.get("got"), stubs=context.get("stubs")) or any(
            "jalr" in t or re.match(r"(jmp|call)q?\s+\*", t) for t in text_of(code.get("fabsl", []))):
        errors.append("fabsl: makes a call: " + "; ".join(text_of(code["fabsl"])))
    if arch == "ppc32":
        for name in ENTRY_POINTS:
            for callee in ppc32_stub_calls_without_r30(code.get(name, [])):
                errors.append(f"{name}: calls {callee} through a secure-PLT stub without setting up r30, which the stub"
                              " reads: " + "; ".join(text_of(code[name])))
    for error in errors:
        print(error, file=sys.stderr)
    if not errors:
        print(f"{arch}: {len(FORWARDING) - 1} forwarding members are each a frameless tail call of the platform"
              " function; fabsl makes no call")
    return 1 if errors else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--objdump", default="objdump")
    parser.add_argument("--readelf", default="readelf", help="for the MIPS GOT and the PA-RISC unwind entries")
    parser.add_argument("library")
    entry_points.add_arguments(parser)
    args = parser.parse_args()
    return check_tail_branches(args.objdump, args.readelf, args.library)


if __name__ == "__main__":
    sys.exit(main())
