"""The library's entry points, in the order the source defines them, read
from the one list of them (cmake/entry_points.def), for the tools that read
the built library."""
import pathlib
import re

_LIST = pathlib.Path(__file__).resolve().parents[2] / "cmake" / "entry_points.def"
_LINE = re.compile(r"^LDSHIM_(COMPUTED|FORWARDED)\((\w+),", re.M)
_ENTRIES = _LINE.findall(_LIST.read_text())

# All twenty-three: fabsl first, hypotl right after sqrtl.
ENTRY_POINTS = [name for _, name in _ENTRIES]

# Members that forward to the platform function named without the final "l".
FORWARDING = [name for kind, name in _ENTRIES if kind == "FORWARDED"]
