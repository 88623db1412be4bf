# SPDX-License-Identifier: MIT
"""What a build built, read from the file the build writes,
<build directory>/ldshim_build.json (cmake/entry_points.cmake, ldshim_write_build_facts):
each entry point in the order the source defines it, its platform function
(nexttowardl's as the build chose it), its parameters and its version node,
whether the library has C99's other functions, the instruction set and the
target's row.

The checks are given the build directory on their command line
(tests/checks/commands.cmake passes it: --build DIR): a script adds the
argument to its parser with add_arguments() and reads the facts with
from_arguments(args); read(DIR) gives the facts of any build."""
import json
import pathlib
import sys
import types

FACTS_FILE = "ldshim_build.json"
VERSION_1 = "LDSHIM_1"
VERSION_C99 = "LDSHIM_C99_1"

# What each computed member (LDSHIM_COMPUTED in the list: it forwards to nothing)
# calls by name: hypotl the library's fabsl and sqrtl (their exported names);
# fabsl (the sign bit cleared inline) nothing. A member this and the list
# disagree on stops every check, naming it.
COMPUTED_CALLS = {"fabsl": set(), "hypotl": {"fabsl", "sqrtl"}}


def add_arguments(parser):
    parser.add_argument("--build", required=True, type=pathlib.Path,
                        help=f"the build directory, whose {FACTS_FILE} says what it built")


def from_arguments(args):
    """The facts of the build given on the command line (add_arguments)."""
    return read(args.build)


def computed_calls(path, names, platform):
    """COMPUTED_CALLS for the build's computed members, checked against the
    build's list: exits naming each member the two disagree on."""
    computed = [name for name in names if not platform[name]]
    errors = [f"{name}: computed in the list (LDSHIM_COMPUTED), but entry_points.COMPUTED_CALLS does not say"
              " what it calls" for name in computed if name not in COMPUTED_CALLS]
    for name, callees in COMPUTED_CALLS.items():
        if name in platform and platform[name]:
            errors.append(f"{name}: entry_points.COMPUTED_CALLS says what it calls as a computed member, but the list"
                          f" has it forward to {platform[name]}")
        elif name not in platform:
            errors.append(f"{name}: in entry_points.COMPUTED_CALLS, but not an entry point of the list")
        errors += [f"{name}: calls {callee} (entry_points.COMPUTED_CALLS), which is not an entry point of the list"
                   for callee in sorted(callees - set(names))]
    if errors:
        sys.exit("\n".join(f"{path}: {error}" for error in errors))
    return {name: COMPUTED_CALLS[name] for name in computed}


def read(build):
    """The facts of the build in the directory `build`, as a namespace."""
    path = pathlib.Path(build) / FACTS_FILE
    try:
        facts = json.loads(path.read_text())
    except OSError as error:
        sys.exit(f"{path}: cannot read what the build built ({error.strerror}): is {build} a configured build?")
    entries = facts["entry_points"]
    names = [e["name"] for e in entries]
    forwarding = [e["name"] for e in entries if e["platform"]]
    platform = {e["name"]: e["platform"] for e in entries}
    parameters = {e["name"]: e["parameters"] for e in entries}
    return types.SimpleNamespace(
        ROW=facts["row"], ISA=facts["isa"], C99_FUNCTIONS=facts["c99_functions"],
        LONG_DOUBLE_IS_BINARY64=facts["long_double_is_binary64"],
        # Every entry point this build exports: the twenty-three (fabsl first,
        # hypotl right after sqrtl), then C99's others where built.
        ENTRY_POINTS=names,
        # The rest of C99's, exported in their own version node.
        C99_ENTRY_POINTS=[e["name"] for e in entries if e["version"] == VERSION_C99],
        # Each member's parameter types, as the list writes them: "long double, int *".
        PARAMETERS=parameters,
        # The members that forward to a platform function, and the function each
        # forwards to.
        FORWARDING=forwarding,
        PLATFORM={name: platform[name] for name in forwarding},
        # What each member's code calls by name: a forwarding member its
        # platform function, a computed one what COMPUTED_CALLS says.
        CALLS={name: {platform[name]} for name in forwarding} | computed_calls(path, names, platform),
        # The forwarding members that can be one tail call of their platform function: all but those
        # given a long double * (modfl), which pass a double of their own and store it after the call.
        TAIL_CALLS=[name for name in forwarding if "long double *" not in parameters[name]],
        # The symbol version of each entry point.
        VERSION={e["name"]: e["version"] for e in entries},
    )
