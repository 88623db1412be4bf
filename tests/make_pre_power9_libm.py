#!/usr/bin/env python3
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

EM_PPC = 20
SHF_EXECINSTR = 0x4
SHT_PROGBITS = 1
# Values of the RA field (bits 11-15) that select the ISA 3.0 forms.
EXTENDED_FORMS = {1: "mffsce", 20: "mffscdrn", 21: "mffscdrni", 22: "mffscrn", 23: "mffscrni", 24: "mffsl"}


def main(source, destination):
    if os.path.realpath(source) == os.path.realpath(destination):
        sys.exit(f"{destination}: will not rewrite the source in place")
    data = bytearray(open(source, "rb").read())
    if data[:4] != b"\x7fELF" or data[4] != 1 or data[5] != 2:
        sys.exit(f"{source}: not a 32-bit big-endian ELF file")
    e_machine, = struct.unpack_from(">H", data, 0x12)
    if e_machine != EM_PPC:
        sys.exit(f"{source}: ELF machine {e_machine}, not 32-bit PowerPC ({EM_PPC})")
    e_shoff, = struct.unpack_from(">I", data, 0x20)
    e_shentsize, e_shnum = struct.unpack_from(">HH", data, 0x2E)
    counts = {}
    for index in range(e_shnum):
        (_, sh_type, sh_flags, _, sh_offset, sh_size) = struct.unpack_from(
            ">IIIIII", data, e_shoff + index * e_shentsize)
        if sh_type != SHT_PROGBITS or not sh_flags & SHF_EXECINSTR:
            continue
        for offset in range(sh_offset, sh_offset + sh_size - 3, 4):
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
