#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The test command (docs/testing.md, "The test command" and "The quick loop"):
#   tools/run_tests.sh            every workflow preset of CMakePresets.json
#                                 (from cmake/targets.cmake), then tools/lint.sh;
#                                 all run, then it fails if any failed
#   tools/run_tests.sh --release  the same, then the default build's tests
#                                 labelled release (OpenEmbedded's checks)
#   tools/run_tests.sh --quick    the *-quick test presets (binary64, ppc32),
#                                 tests labelled nested left out; not the gate
# It fails, saying why, where cmake lists no presets, a configure preset has
# no workflow preset, on an unknown argument, and where --release finds a
# release test skipped (they need ../shared and root) or none registered.
set -u -o pipefail
cd "$(dirname "$0")/.."

usage() {
  echo "usage: tools/run_tests.sh [--quick | --release]"
}
mode=full
case "$#:${1:-}" in
  0:) ;;
  1:--quick) mode=quick ;;
  1:--release) mode=release ;;
  1:-h | 1:--help) usage; exit 0 ;;
  *) echo "run_tests.sh: unknown arguments: $*" >&2; usage >&2; exit 2 ;;
esac

# list_presets <kind>: the names cmake lists for a kind of preset, one a
# line, in the array presets_of_kind; stops the run where cmake cannot list
# them (a CMake before 3.19, a CMakePresets.json that does not parse) or
# lists none.
list_presets() {
  local listed
  if ! listed="$(cmake --list-presets="$1")"; then
    echo "run_tests.sh: cmake cannot list the $1 presets (CMake 3.25 or newer reads CMakePresets.json)" >&2
    exit 1
  fi
  mapfile -t presets_of_kind < <(sed -n 's/^  "\([^"]*\)".*/\1/p' <<<"${listed}")
  if ((${#presets_of_kind[@]} == 0)); then
    echo "run_tests.sh: cmake lists no $1 presets:" >&2
    echo "${listed}" >&2
    exit 1
  fi
}

if [[ "${mode}" == quick ]]; then
  list_presets test
  quick=()
  for test_preset in "${presets_of_kind[@]}"; do
    [[ "${test_preset}" != *-quick ]] || quick+=("${test_preset}")
  done
  if ((${#quick[@]} == 0)); then
    echo "run_tests.sh: no test preset is named *-quick" >&2
    exit 1
  fi
  failed=()
  for test_preset in "${quick[@]}"; do
    preset="${test_preset%-quick}"
    echo "=== ${test_preset} ==="
    if ! { cmake --preset "${preset}" >/dev/null && cmake --build --preset "${preset}" &&
           ctest --preset "${test_preset}" --no-tests=error; }; then
      failed+=("${test_preset}")
    fi
  done
  if ((${#failed[@]})); then
    echo "FAILED: ${failed[*]}" >&2
    exit 1
  fi
  exit 0
fi

list_presets workflow
presets=("${presets_of_kind[@]}")
list_presets configure
for preset in "${presets_of_kind[@]}"; do
  if [[ " ${presets[*]} " != *" ${preset} "* ]]; then
    echo "the configure preset ${preset} has no workflow preset, so the test command would not run it" >&2
    exit 1
  fi
done

failed=()
for preset in "${presets[@]}"; do
  echo "=== ${preset} ==="
  if ! cmake --workflow --preset "${preset}"; then
    failed+=("${preset}")
  fi
done

if [[ "${mode}" == release ]]; then
  # A release test that is skipped (no ../shared, not root) or not there
  # has checked nothing: that fails here.
  echo "=== release tests (default) ==="
  if ! ctest --test-dir build/default -L release --output-on-failure --no-tests=error | tee build/default/release-tests.log ||
     grep -q '^The following tests did not run:' build/default/release-tests.log; then
    failed+=("release tests (all must run and pass)")
  fi
fi

echo "=== static analysis ==="
tools/lint.sh || failed+=("static analysis")

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "All passed: ${presets[*]} and static analysis"
