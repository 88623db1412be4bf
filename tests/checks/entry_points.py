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
# LDSHIM_COMPUTED(result, name, (parameters)) and
# LDSHIM_FORWARDED(result, name, platform, (parameters)).
_LINE = re.compile(r"^LDSHIM_(COMPUTED|FORWARDED)\([a-z ]+, (\w+), (?:(\w+), )?\(([^()]*)\)", re.M)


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
C99_ENTRY_POINTS = [name for _, name, _, _ in _entries("c99_entry_points.def")] if _BUILD.c99_functions else []
if _BUILD.c99_functions:
    _ENTRIES += _entries("c99_entry_points.def")

# Every entry point this build exports: the twenty-three (fabsl first, hypotl
# right after sqrtl), then C99's others.
ENTRY_POINTS = [name for _, name, _, _ in _ENTRIES]

# Each member's parameter types, as the list writes them: "long double, int *".
PARAMETERS = {name: parameters for _, name, _, parameters in _ENTRIES}

# The members that forward to a platform function, and the function each
# forwards to: the list's platform column (acosl -> acos), but nextafter for
# nexttowardl where long double is binary64.
FORWARDING = [name for kind, name, _, _ in _ENTRIES if kind == "FORWARDED"]
PLATFORM = {name: platform for kind, name, platform, _ in _ENTRIES if kind == "FORWARDED"}
if _BUILD.binary64_long_double and "nexttowardl" in PLATFORM:
    PLATFORM["nexttowardl"] = "nextafter"

# What each member's code calls by name: its platform function; hypotl the
# library's own fabsl and sqrtl (through their exported names); fabsl, the
# sign bit cleared inline, nothing.
CALLS = {name: {PLATFORM[name]} for name in FORWARDING} | {"fabsl": set(), "hypotl": {"fabsl", "sqrtl"}}

# The forwarding members that can be one tail call of their platform
# function: all but those given a long double to store through (modfl),
# which hand the platform function a double of their own and store it after
# the call.
TAIL_CALLS = [name for name in FORWARDING if "long double *" not in PARAMETERS[name]]

# The symbol version of each entry point.
VERSION_1 = "LDSHIM_1"
VERSION_C99 = "LDSHIM_C99_1"
VERSION = {name: VERSION_C99 if name in C99_ENTRY_POINTS else VERSION_1 for name in ENTRY_POINTS}
