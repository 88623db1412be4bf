"""The library's entry points, in the order the source defines them, for the
tools that read the built library."""

# Members that forward to the platform function named without the final "l".
FORWARDING = [
    "acosl", "asinl", "atanl", "atan2l", "ceill", "cosl", "coshl", "expl",
    "floorl", "fmodl", "frexpl", "sqrtl", "ldexpl", "logl", "log10l",
    "modfl", "powl", "sinl", "sinhl", "tanl", "tanhl",
]

# All twenty-three: fabsl first, hypotl right after sqrtl.
ENTRY_POINTS = ["fabsl"] + FORWARDING[:12] + ["hypotl"] + FORWARDING[12:]
