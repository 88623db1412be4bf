#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the static archive adds to a program: the text size (code and
# read-only data, `size -B`) of a fully static program that prints sinl(argc),
# linked with the archive ahead of libm, against the same program printing
# sin(argc). Uses the compiler and flags of a configured build:
#   tools/static_program_size.sh build/<preset> [archive]
# (the archive defaults to the build's own libldshim.a). Prints one table row:
#   | <target> | <sin-only bytes> | <sinl-only bytes> | <difference> |
set -euo pipefail

if (($# < 1 || $# > 2)); then
  echo "usage: tools/static_program_size.sh build/<preset> [archive]" >&2
  exit 2
fi
build=$1
archive=$(realpath "${2:-${build}/libldshim.a}")
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "${build}/CMakeCache.txt"; }
compiler_value() { sed -n "s/^set($1 \"\\(.*\\)\")$/\\1/p" "${build}"/CMakeFiles/*/CMakeCCompiler.cmake; }

compiler=($(compiler_value CMAKE_C_COMPILER) $(cache_value CMAKE_C_FLAGS))
target=$(compiler_value CMAKE_C_COMPILER_TARGET)
[[ -n ${target} ]] && compiler+=(--target="${target}")
# The size tool beside the build's nm (<triple>-nm, or the host's nm).
size_tool=$(cache_value CMAKE_NM)
size_tool=${size_tool%nm}size
# glibc's 32-bit PowerPC libc.a is built for IBM's 128-bit long double, and the
# linker refuses to mix its objects with binary64 ones unless told not to check.
if "${compiler[@]}" -dM -E - </dev/null | grep -q '__PPC__'; then
  compiler+=(-Wl,--no-warn-mismatch)
fi

work=$(mktemp -d)
trap 'rm -rf "${work}"' EXIT
for function in sin sinl; do
  type=double
  [[ ${function} == sinl ]] && type="long double"
  # Declared here, not through <math.h>, which may redirect sinl to sin.
  cat >"${work}/${function}.c" <<PROGRAM
#include <stdio.h>
${type} ${function}(${type});
int main(int argc, char **argv) { (void)argv; printf("%g\n", (double)${function}(argc)); return 0; }
PROGRAM
  "${compiler[@]}" -O2 -fno-builtin -static "${work}/${function}.c" -o "${work}/${function}" "${archive}" -lm
done
sin_text=$("${size_tool}" -B "${work}/sin" | awk 'NR == 2 { print $1 }')
sinl_text=$("${size_tool}" -B "${work}/sinl" | awk 'NR == 2 { print $1 }')
echo "| $(basename "${build}") | ${sin_text} | ${sinl_text} | +$((sinl_text - sin_text)) |"
