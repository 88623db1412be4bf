# SPDX-License-Identifier: MIT
"""What a build built, read from the file the build writes,
<build directory>/ldshim_build.json (cmake/entry_points.cmake, ldshim_write_build_facts):
each entry point in the order the source defines it, its platform function
(nexttowardl's as the build chose it), its parameters and its version node,
whether the library has C99's other functions, the instruction set and the
target's row.

The checks are given the build directory on their command line
(tests/checks/commands.cmake passes it: --build DIR), which this module reads
when it is imported; a script that imports it adds the argument to its own
parser with add_arguments(). read(DIR) gives the facts of any build."""
import argparse
import json
import pathlib
import sys
import types

FACTS_FILE = "ldshim_build.json"
VERSION_1 = "LDSHIM_1"
VERSION_C99 = "LDSHIM_C99_1"


def add_arguments(parser):
    parser.add_argument("--build", required=True, type=pathlib.Path,
                        help=f"the build directory, whose {FACTS_FILE} says what it built")


def read(build):
    """The facts of the build in the directory `build`, as a namespace of the
    names this module gives for the build on the command line."""
    path = pathlib.Path(build) / FACTS_FILE
    try:
        facts = json.loads(path.read_text())
    except OSError as error:
        sys.exit(f"{path}: cannot read what the build built ({error.strerror}): is {build} a configured build?")
    entries = facts["entry_points"]
    forwarding = [e["name"] for e in entries if e["platform"]]
    platform = {e["name"]: e["platform"] for e in entries if e["platform"]}
    parameters = {e["name"]: e["parameters"] for e in entries}
    return types.SimpleNamespace(
        ROW=facts["row"], ISA=facts["isa"], C99_FUNCTIONS=facts["c99_functions"],
        LONG_DOUBLE_IS_BINARY64=facts["long_double_is_binary64"],
        # Every entry point this build exports: the twenty-three (fabsl first,
        # hypotl right after sqrtl), then C99's others where built.
        ENTRY_POINTS=[e["name"] for e in entries],
        # The rest of C99's, exported in their own version node.
        C99_ENTRY_POINTS=[e["name"] for e in entries if e["version"] == VERSION_C99],
        # Each member's parameter types, as the list writes them: "long double, int *".
        PARAMETERS=parameters,
        # The members that forward to a platform function, and the function each
        # forwards to.
        FORWARDING=forwarding,
        PLATFORM=platform,
        # What each member's code calls by name: its platform function; hypotl
        # the library's own fabsl and sqrtl (through their exported names);
        # fabsl, the sign bit cleared inline, nothing.
        CALLS={name: {platform[name]} for name in forwarding} | {"fabsl": set(), "hypotl": {"fabsl", "sqrtl"}},
        # The forwarding members that can be one tail call of their platform
        # function: all but those given a long double to store through (modfl),
        # which hand the platform function a double of their own and store it
        # after the call.
        TAIL_CALLS=[name for name in forwarding if "long double *" not in parameters[name]],
        # The symbol version of each entry point.
        VERSION={e["name"]: e["version"] for e in entries},
    )


_COMMAND_LINE = argparse.ArgumentParser(add_help=False)
_COMMAND_LINE.add_argument("--build", type=pathlib.Path)
_BUILD = _COMMAND_LINE.parse_known_args(sys.argv[1:])[0].build
if _BUILD is not None:
    globals().update(vars(read(_BUILD)))


def __getattr__(name):
    """A build's fact asked for with no --build on the command line."""
    if name.isupper():
        sys.exit(f"{pathlib.Path(sys.argv[0]).name}: give the build directory, --build DIR (its {FACTS_FILE})")
    raise AttributeError(name)
