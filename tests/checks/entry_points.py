"""The library's entry points, in the order the source defines them, read
from the one list of them (cmake/entry_points.def), for the tools that read
the built library."""
import pathlib
import re

_LIST = pathlib.Path(__file__).resolve().parents[2] / "cmake" / "entry_points.def"
# LDSHIM_COMPUTED(name, (parameters)) and LDSHIM_FORWARDED(name, platform, (parameters)).
_LINE = re.compile(r"^LDSHIM_(COMPUTED|FORWARDED)\((\w+),\s*(?:(\w+),\s*)?\(([^()]*)\)", re.M)
_ENTRIES = _LINE.findall(_LIST.read_text())

# All twenty-three: fabsl first, hypotl right after sqrtl.
ENTRY_POINTS = [name for _, name, _, _ in _ENTRIES]

# Each member's parameter types, as the list writes them: "long double, int *".
PARAMETERS = {name: parameters for _, name, _, parameters in _ENTRIES}

# The members that forward to a platform function, and the function each
# forwards to (the list's second column: acosl -> acos).
FORWARDING = [name for kind, name, _, _ in _ENTRIES if kind == "FORWARDED"]
PLATFORM = {name: platform for kind, name, platform, _ in _ENTRIES if kind == "FORWARDED"}

# What each member's code calls by name: its platform function; hypotl the
# library's own fabsl and sqrtl (through their exported names); fabsl, the
# sign bit cleared inline, nothing.
CALLS = {name: {PLATFORM[name]} for name in FORWARDING} | {"fabsl": set(), "hypotl": {"fabsl", "sqrtl"}}

# The forwarding members that can be one tail call of their platform
# function: all but those given a long double to store through (modfl),
# which hand the platform function a double of their own and store it after
# the call.
TAIL_CALLS = [name for name in FORWARDING if "long double *" not in PARAMETERS[name]]
