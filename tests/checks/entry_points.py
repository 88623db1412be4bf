"""The library's entry points, in the order the source defines them, read
from the lists of them (cmake/entry_points.def, and with the option
LDSHIM_C99_FUNCTIONS cmake/c99_entry_points.def), for the tools that read
the built library.

Which build is read comes from the command line (tests/checks/commands.cmake
passes it): --c99-functions for a library built with the option, and
--binary64-long-double where long double is binary64 (where nexttowardl
forwards to nextafter). A script that imports this module adds these
arguments to its own parser with add_arguments()."""
import argparse
import pathlib
import re
import sys

_LISTS = pathlib.Path(__file__).resolve().parents[2] / "cmake"
_LINE = re.compile(r"^LDSHIM_(COMPUTED|FORWARDED)\([a-z ]+, (\w+), (?:(\w+), )?\(", re.M)


def add_arguments(parser):
    parser.add_argument("--c99-functions", action="store_true",
                        help="the library was built with LDSHIM_C99_FUNCTIONS")
    parser.add_argument("--binary64-long-double", action="store_true",
                        help="long double is binary64 in this build")


_BUILD = argparse.ArgumentParser(add_help=False)
add_arguments(_BUILD)
_BUILD = _BUILD.parse_known_args(sys.argv[1:])[0]


def _entries(list_name):
    return _LINE.findall((_LISTS / list_name).read_text())


_ENTRIES = _entries("entry_points.def")
# The rest of C99's, exported in their own version node when built with the option.
C99_ENTRY_POINTS = [name for _, name, _ in _entries("c99_entry_points.def")] if _BUILD.c99_functions else []
if _BUILD.c99_functions:
    _ENTRIES += _entries("c99_entry_points.def")

# Every entry point this build exports: the twenty-three (fabsl first, hypotl
# right after sqrtl), then C99's others.
ENTRY_POINTS = [name for _, name, _ in _ENTRIES]

# Members that forward to a platform function.
FORWARDING = [name for kind, name, _ in _ENTRIES if kind == "FORWARDED"]

# Each forwarding member's platform function: the name the list gives, but
# nextafter for nexttowardl where long double is binary64.
PLATFORM = {name: platform for kind, name, platform in _ENTRIES if kind == "FORWARDED"}
if _BUILD.binary64_long_double and "nexttowardl" in PLATFORM:
    PLATFORM["nexttowardl"] = "nextafter"

# The symbol version of each entry point.
VERSION_1 = "LDSHIM_1"
VERSION_C99 = "LDSHIM_C99_1"
VERSION = {name: VERSION_C99 if name in C99_ENTRY_POINTS else VERSION_1 for name in ENTRY_POINTS}
