"""What the checks read from a built ELF file through pyelftools, in the form
they compare: the functions the symbol table defines and the relocations the
dynamic loader applies."""
from elftools.elf.constants import SH_FLAGS
from elftools.elf.descriptions import describe_reloc_type
from elftools.elf.elffile import ELFFile
from elftools.elf.relocation import RelocationSection, RelrRelocationSection

# Relocation types the checks look for that pyelftools has no name for (it
# names x86-64's, ARM's and MIPS's, not 32-bit PowerPC's or PA-RISC's).
R_PPC_ADDR32 = 1
R_PARISC_IPLT = 129


def open_elf(path):
    """The ELF file at `path`; it stays open, as pyelftools reads it lazily."""
    return ELFFile(open(path, "rb"))


def function_ranges(elf):
    """name -> (start, end) of each function the file defines, from its
    symbol's address and size (without the Thumb bit on ARM; a versioned
    name without its version)."""
    symbols = elf.get_section_by_name(".symtab") or elf.get_section_by_name(".dynsym")
    thumb_bit = 1 if elf["e_machine"] == "EM_ARM" else 0
    result = {}
    for symbol in symbols.iter_symbols():
        if symbol["st_info"]["type"] == "STT_FUNC" and symbol["st_shndx"] != "SHN_UNDEF":
            start = symbol["st_value"] & ~thumb_bit
            result[symbol.name.split("@")[0]] = (start, start + symbol["st_size"])
    return result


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


def relocated_by_name(elf, kind):
    """The words the dynamic loader fills by name with relocations of type
    `kind` (x86-64 GOT slots, ppc32 address words, PA-RISC PLT entries):
    address -> symbol."""
    return {offset: symbol for offset, found, symbol in dynamic_relocations(elf) if found == kind}


def relocation_type_name(elf, kind):
    if kind is None:
        return "packed relative relocation"
    name = describe_reloc_type(kind, elf)
    return name if name.startswith("R_") else f"relocation type {kind}"
