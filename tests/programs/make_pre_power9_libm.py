#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a copy of a 32-bit PowerPC shared library in which the ISA 3.0 forms
of mffs (mffsce, mffscdrn, mffscdrni, mffscrn, mffscrni, mffsl) are replaced
by plain mffs with the same target register and record bit.

A pre-POWER9 processor decodes those forms as plain mffs; qemu-ppc's 32-bit
CPU models reject them with SIGILL instead. Running the tests against this
copy makes the emulator behave as the processors the target stands for.
Only words inside executable sections are examined.
"""
import os
import struct
import sys

from elftools.elf.constants import SH_FLAGS
from elftools.elf.elffile import ELFFile

# Values of the RA field (bits 11-15) that select the ISA 3.0 forms.
EXTENDED_FORMS = {1: "mffsce", 20: "mffscdrn", 21: "mffscdrni", 22: "mffscrn", 23: "mffscrni", 24: "mffsl"}


def main(source, destination):
    if os.path.realpath(source) == os.path.realpath(destination):
        sys.exit(f"{destination}: will not rewrite the source in place")
    with open(source, "rb") as file:
        elf = ELFFile(file)
        if (elf.elfclass, elf.little_endian, elf["e_machine"]) != (32, False, "EM_PPC"):
            sys.exit(f"{source}: not a 32-bit big-endian PowerPC ELF file")
        code = [(section["sh_offset"], section["sh_size"]) for section in elf.iter_sections(type="SHT_PROGBITS")
                if section["sh_flags"] & SH_FLAGS.SHF_EXECINSTR]
        file.seek(0)
        data = bytearray(file.read())
    counts = {}
    for start, size in code:
        for offset in range(start, start + size - 3, 4):
            word, = struct.unpack_from(">I", data, offset)
            # Primary opcode 63, extended opcode 583: the mffs family.
            if word & 0xFC0007FE != 0xFC00048E:
                continue
            form = EXTENDED_FORMS.get((word >> 16) & 0x1F)
            if form is None:
                continue
            struct.pack_into(">I", data, offset, (word & 0xFFE00001) | 0x0000048E)
            counts[form] = counts.get(form, 0) + 1
    open(destination, "wb").write(data)
    summary = ", ".join(f"{n} {form}" for form, n in sorted(counts.items())) or "nothing"
    print(f"{destination}: rewrote {summary} as mffs")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_pre_power9_libm.py SOURCE DESTINATION")
    main(sys.argv[1], sys.argv[2])
