#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every tracked file that can carry a comment names the project's license
(MIT, LICENSE) in an SPDX line at its top: the first line, or the second
after a #! line. The line is written in the file's own comment syntax:

  # SPDX-License-Identifier: MIT      CMake (CMakeLists.txt, *.cmake),
                                      Python, shell scripts (*.sh, and
                                      scripts named without a suffix that
                                      start with #!), .clang-tidy, .gitignore,
                                      Buildroot's Config.in, external.desc and
                                      external.mk, BitBake's *.bb and *.conf
  // SPDX-License-Identifier: MIT     C++ sources (*.cpp)
  /* SPDX-License-Identifier: MIT */  files C reads (*.c, *.h, the generated
                                      header's template *.h.in), the lists of
                                      entry points (*.def, which C++, CMake
                                      and Python read) and the linker's
                                      version script (*.map.in)

Left out, as they cannot carry a comment or are not written by hand:
LICENSE itself, JSON (CMakePresets.json), the documents (*.md), a Buildroot
package's .mk (its first lines are Buildroot's banner, which check-package
holds them to), and the stored ABIs (abi/*.abi, abidw's output, rewritten by tools/record_abi.sh);
and the templates of the installed package files (ldshim.pc.in,
ldshim-direct-calls.pc.in, ldshimConfig.cmake.in), which a package's
metadata (its license field) covers.
A tracked file of any other kind fails, so that a new kind gets a rule.

  tools/check_spdx.py           prints each file that lacks the line; fails if any
  tools/check_spdx.py --insert  writes the line into each file that lacks it
"""
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
IDENTIFIER = "SPDX-License-Identifier: MIT"
HASH = f"# {IDENTIFIER}"
SLASHES = f"// {IDENTIFIER}"
C_COMMENT = f"/* {IDENTIFIER} */"

BY_NAME = {"CMakeLists.txt": HASH, ".clang-tidy": HASH, ".gitignore": HASH,
           "Config.in": HASH, "external.desc": HASH, "external.mk": HASH}
BY_SUFFIX = [
    (".cmake", HASH), (".py", HASH), (".sh", HASH), (".bb", HASH), (".conf", HASH),
    (".cpp", SLASHES),
    (".h.in", C_COMMENT), (".map.in", C_COMMENT), (".c", C_COMMENT), (".h", C_COMMENT), (".def", C_COMMENT),
]
EXEMPT_NAMES = {"LICENSE", "ldshim.pc.in", "ldshim-direct-calls.pc.in", "ldshimConfig.cmake.in"}
EXEMPT_SUFFIXES = (".json", ".md")
EXEMPT_DIRECTORIES = ("abi/",)


def expected_line(path, lines):
    """The line the file must carry, None if it is exempt; raises KeyError if no rule fits."""
    name = path.rsplit("/", 1)[-1]
    if name in EXEMPT_NAMES or name.endswith(EXEMPT_SUFFIXES) or path.startswith(EXEMPT_DIRECTORIES):
        return None
    if name in BY_NAME:
        return BY_NAME[name]
    if name.endswith(".mk") and "/package/" in path:
        return None  # a Buildroot package's banner comes first
    for suffix, line in BY_SUFFIX:
        if name.endswith(suffix):
            return line
    if "." not in name and lines and lines[0].startswith("#!") and lines[0].split("/")[-1].split()[-1] in ("sh", "bash"):
        return HASH
    raise KeyError(path)


def main():
    insert = sys.argv[1:] == ["--insert"]
    listing = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z"], capture_output=True, text=True)
    if listing.returncode != 0:
        sys.exit(f"check_spdx.py reads the tracked files from git, and {ROOT} is not a git checkout")
    tracked = listing.stdout.split("\0")
    failures = []
    for path in filter(None, tracked):
        file = ROOT / path
        if not file.is_file():
            continue  # deleted in the working tree, not yet in the index
        lines = file.read_text(errors="replace").splitlines()
        try:
            wanted = expected_line(path, lines)
        except KeyError:
            failures.append(f"{path}: no rule for this kind of file in tools/check_spdx.py")
            continue
        if wanted is None:
            continue
        at = 1 if lines and lines[0].startswith("#!") else 0
        if lines[at:at + 1] == [wanted]:
            continue
        if insert:
            text = file.read_text()
            head, _, rest = text.partition("\n") if at else ("", "", text)
            file.write_text((head + "\n" if at else "") + wanted + "\n" + rest)
        else:
            failures.append(f"{path}: line {at + 1} is not '{wanted}'")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
