# SPDX-License-Identifier: MIT
"""The one reader of a built library's machine code: objdump's disassembly,
with each function's extent, the words the loader fills by name, the dynamic
tags and the file's own bytes from pyelftools (elf_file)."""
import re
import subprocess

from elf_file import dynamic_tags, function_ranges, isa, loader_words, open_elf

# objdump -d --no-show-raw-insn: "    1140:\tjmp    *-0xc(%eax)".
INSTRUCTION = re.compile(r"^\s+([0-9a-f]+):\s+(.*)$")


def disassemble(objdump, path, *options):
    """(address, instruction text) of every instruction objdump lists, in order."""
    out = subprocess.run([objdump, "-d", "--no-show-raw-insn", *options, path], check=True, capture_output=True,
                         text=True).stdout
    return [(int(m.group(1), 16), m.group(2).strip()) for m in map(INSTRUCTION.match, out.splitlines()) if m]


class Library:
    """A built shared library: its ISA, functions, loader-filled words and code."""

    def __init__(self, objdump, path):
        self.path = path
        self.elf = open_elf(path)
        self.isa = isa(self.elf, path)
        self.functions = function_ranges(self.elf)
        self.slots = loader_words(self.elf)
        self.dynamic = dynamic_tags(self.elf)
        self.memory = [(s["sh_addr"], s.data()) for s in self.elf.iter_sections()
                       if s["sh_addr"] and s["sh_type"] != "SHT_NOBITS"]
        self.listing = disassemble(objdump, path)
        self.index = {at: k for k, (at, _) in enumerate(self.listing)}

    def word(self, address):
        """The 32-bit word the file holds at `address`, or None."""
        for start, data in self.memory:
            if start <= address <= start + len(data) - 4:
                return int.from_bytes(data[address - start:address - start + 4],
                                      "little" if self.elf.little_endian else "big")
        return None

    def code(self, name):
        """The instructions of function `name`, as far as its symbol's size
        says (code the linker placed after it without a symbol of its own,
        such as libgcc's helpers on ARM, is not part of it); on SuperH
        without its constant pool."""
        start, end = self.functions[name]
        k = self.index.get(start)
        instructions = []
        while k is not None and k < len(self.listing) and self.listing[k][0] < end:
            instructions.append(self.listing[k])
            k += 1
        return sh_code(instructions) if self.isa == "sh" else instructions

    def from_address(self, address, count):
        k = self.index.get(address)
        return [] if k is None else self.listing[k:k + count]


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
