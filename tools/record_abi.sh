#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Records the released ABI the abi test holds every build to (abi/<key>.abi;
# tests/checks/abi.cmake), through the target abi_current of each preset's
# builds in build/abi-record/. Builds that share a key (a row's GCC and Clang
# presets; default and the sanitizer presets) must agree, or nothing is
# copied. How and when: CONTRIBUTING.md, "Recording the ABI".
#
#   tools/record_abi.sh [--jobs N] [<preset>...]
set -euo pipefail
cd "$(dirname "$0")/.."

usage_error() {
  echo "record_abi.sh: $1" >&2
  echo "usage: tools/record_abi.sh [--jobs N] [<preset>...]   (N: how many builds at once, 1 or more)" >&2
  exit 2
}
jobs=6
if [[ "${1:-}" == "--jobs" ]]; then
  [[ "${2:-}" =~ ^[1-9][0-9]*$ ]] || usage_error "--jobs needs a number of builds, 1 or more, not '${2:-}'"
  jobs="$2"
  shift 2
fi
for preset in "$@"; do
  [[ "${preset}" != -* ]] || usage_error "unknown option: ${preset}"
done
presets=("$@")
if ((${#presets[@]} == 0)); then
  listed="$(cmake --list-presets=workflow)" || { echo "record_abi.sh: cmake cannot list the workflow presets" >&2; exit 1; }
  mapfile -t presets < <(sed -n 's/^  "\([^"]*\)".*/\1/p' <<<"${listed}")
  ((${#presets[@]})) || { echo "record_abi.sh: cmake lists no workflow presets" >&2; exit 1; }
fi

work=build/abi-record
rm -rf "${work}"
mkdir -p "${work}"

# One build: <preset> <ON|OFF>, its output in <build>/log.
record_one() {
  local build="${work}/$1-$2"
  mkdir -p "${build}"
  if ! { cmake --preset "$1" -B "${build}" -DLDSHIM_C99_FUNCTIONS="$2" &&
         cmake --build "${build}" --target abi_current; } >"${build}/log" 2>&1; then
    echo "$1 with LDSHIM_C99_FUNCTIONS=$2 failed: see ${build}/log" >&2
    return 1
  fi
}
export -f record_one
export work
for preset in "${presets[@]}"; do
  printf '%s OFF\n%s ON\n' "${preset}" "${preset}"
done | xargs -P "${jobs}" -L 1 bash -c 'record_one "$0" "$1"'

# Each key once, from whichever build gave it first; the others must agree.
declare -A source_of
for recorded in "${work}"/*/tests/abi/*.abi; do
  key="$(basename "${recorded}" .abi)"
  if [[ -n "${source_of[${key}]:-}" ]]; then
    if ! cmp -s "${source_of[${key}]}" "${recorded}"; then
      echo "${source_of[${key}]} and ${recorded} differ: builds with the same key must have the same ABI" >&2
      diff "${source_of[${key}]}" "${recorded}" >&2 || true
      exit 1
    fi
  else
    source_of[${key}]="${recorded}"
  fi
done
mkdir -p abi
for key in "${!source_of[@]}"; do
  cp "${source_of[${key}]}" "abi/${key}.abi"
done
echo "recorded $(printf '%s\n' "${!source_of[@]}" | sort | tr '\n' ' ')in abi/"
