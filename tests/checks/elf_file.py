# SPDX-License-Identifier: MIT
"""What the checks read from a built ELF file through pyelftools, in the form
they compare: the target's ISA, the functions the symbol table defines, the
relocations the dynamic loader applies and the words it fills by name, the
dynamic tags and the call-frame information."""
import sys

from elftools.dwarf.callframe import FDE, RegisterRule
from elftools.elf.constants import SH_FLAGS
from elftools.elf.descriptions import describe_reloc_type
from elftools.elf.elffile import ELFFile
from elftools.elf.relocation import RelocationSection, RelrRelocationSection

# The one naming of the ELF machines the checks read: e_machine -> ISA, as
# the build names the instruction set (ldshim_isa in cmake/targets.cmake).
ISAS = {"EM_X86_64": "x86_64", "EM_386": "i386", "EM_ARM": "arm", "EM_MIPS": "mips", "EM_PPC": "powerpc",
        "EM_PARISC": "hppa", "EM_SH": "sh", "EM_ARC_COMPACT2": "arc"}


def open_elf(path):
    """The ELF file at `path`; it stays open, as pyelftools reads it lazily."""
    return ELFFile(open(path, "rb"))


def isa_of(elf):
    """The ISA of the file, as ISAS names it, or None for another machine
    (or a 64-bit file of any machine but x86-64)."""
    machine = elf["e_machine"]
    return ISAS[machine] if machine in ISAS and (machine == "EM_X86_64") == (elf.elfclass == 64) else None


def isa(elf, path):
    """isa_of(elf), for a reader of the code: exits on any other machine."""
    if isa_of(elf) is None:
        sys.exit(f"{path}: unsupported ELF machine {elf['e_machine']} ({elf.elfclass}-bit)")
    return isa_of(elf)


def function_ranges(elf):
    """name -> (start, end) of each function the file defines, from its
    symbol's address and size (without the Thumb bit on ARM; a versioned
    name without its version)."""
    symbols = elf.get_section_by_name(".symtab") or elf.get_section_by_name(".dynsym")
    thumb_bit = 1 if isa_of(elf) == "arm" else 0
    result = {}
    for symbol in symbols.iter_symbols():
        if symbol["st_info"]["type"] == "STT_FUNC" and symbol["st_shndx"] != "SHN_UNDEF":
            start = symbol["st_value"] & ~thumb_bit
            result[symbol.name.split("@")[0]] = (start, start + symbol["st_size"])
    return result


def dynamic_tags(elf):
    """DT_* name -> value of each dynamic tag."""
    return {tag.entry.d_tag: tag.entry.d_val for tag in next(elf.iter_sections(type="SHT_DYNAMIC")).iter_tags()}


def dynamic_relocations(elf):
    """(offset, type, symbol) of each relocation the dynamic loader applies:
    type is the number (None for the packed relative ones of
    -z pack-relative-relocs), symbol "" where there is none. Relocations of
    type 0 (R_*_NONE), which write nothing, are left out (MIPS starts its
    table with one)."""
    result = []
    for section in elf.iter_sections():
        if isinstance(section, RelrRelocationSection):
            result += [(relocation["r_offset"], None, "") for relocation in section.iter_relocations()]
        elif isinstance(section, RelocationSection) and section["sh_flags"] & SH_FLAGS.SHF_ALLOC:
            symbols = elf.get_section(section["sh_link"])
            for relocation in section.iter_relocations():
                kind, index = relocation["r_info_type"], relocation["r_info_sym"]
                if kind:
                    result.append((relocation["r_offset"], kind, symbols.get_symbol(index).name if index else ""))
    return result


def loader_words(elf):
    """The words the dynamic loader fills by name: address -> symbol (without
    its version). Each is the target of a dynamic relocation naming it, but
    on MIPS, whose global GOT entries have none: there entry k of the global
    part stands for dynamic symbol DT_MIPS_GOTSYM + k."""
    words = {offset: symbol.split("@")[0] for offset, _, symbol in dynamic_relocations(elf) if symbol}
    if isa_of(elf) == "mips":
        tags, symbols = dynamic_tags(elf), elf.get_section_by_name(".dynsym")
        got, local, first = tags["DT_PLTGOT"], tags["DT_MIPS_LOCAL_GOTNO"], tags["DT_MIPS_GOTSYM"]
        words.update({got + 4 * (local + k - first): symbols.get_symbol(k).name
                      for k in range(first, symbols.num_symbols())})
    return words


def relocation_type_name(elf, kind):
    if kind is None:
        return "packed relative relocation"
    name = describe_reloc_type(kind, elf)
    return name if name.startswith("R_") else f"relocation type {kind}"


def frame_tables(elf):
    """The call-frame tables of the FDEs in .eh_frame and .debug_frame: FDE
    start -> one [(location, CFA rule, return-address rule)] per FDE; the
    CFA rule as (DWARF register number, offset), or None for an expression; the return-address
    rule "ra" where it has none or keeps its value (the address is still in
    the register it arrived in), "rN" for register N. A function no FDE
    describes (ARM's .eh_frame has none: its unwinder reads .ARM.exidx) has
    no entry."""
    dwarf = elf.get_dwarf_info()
    entries = (list(dwarf.EH_CFI_entries()) if dwarf.has_EH_CFI() else []) + \
        (list(dwarf.CFI_entries()) if dwarf.has_CFI() else [])
    tables = {}
    for fde in (entry for entry in entries if isinstance(entry, FDE)):
        if fde.cie.header["version"] >= 4:
            # pyelftools 0.29 reads the address and segment sizes of a
            # version 4 CIE (Clang's .debug_frame on ARM) as its instructions.
            continue
        return_address = fde.cie.header["return_address_register"]
        rows = []
        for row in fde.get_decoded().table:
            cfa, rule = row["cfa"], row.get(return_address)
            if rule is None or rule.type == RegisterRule.SAME_VALUE:
                rule = "ra"
            elif rule.type == RegisterRule.REGISTER:
                rule = f"r{rule.arg}"
            else:
                rule = f"{rule.type} {rule.arg}"
            rows.append((row["pc"], (cfa.reg, cfa.offset) if cfa.expr is None else None, rule))
        tables.setdefault(fde.header["initial_location"], []).append(rows)
    return tables


def frame_bytes(tables, start, entry_cfa):
    """The stack a function allocates by its call-frame information: how far
    the CFA's offset moves at most from `entry_cfa`, the rule at a call (the
    ISA's stack pointer, and on x86 the return address it pushed: calls.ISAS);
    None where no FDE describes the function."""
    found = tables.get(start, [])
    if not found:
        return None
    return max(abs(cfa[1] - entry_cfa[1]) if cfa else 0 for rows in found for _, cfa, _ in rows)
