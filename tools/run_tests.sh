#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The test command: configures, builds and tests every workflow preset of
# CMakePresets.json (derived from the target table in cmake/targets.cmake:
# the host as it is and with binary64 long double, every 32-bit target, the
# Clang builds, the host under the sanitizers), then runs the static analysis
# (tools/lint.sh). Runs them all, then fails if any failed. A configure
# preset without a workflow preset would never run: that fails at once.
#
# tools/run_tests.sh --release: the same, then the tests labelled release
# in the default preset's build (OpenEmbedded's checks of the layer, which
# take minutes), as before a release.
#
# tools/run_tests.sh --quick: the loop while you work, in seconds after an
# edit: builds the presets of the quick test presets (*-quick: the host's
# binary64 build and the main target) and runs their tests but those that
# build projects of their own (labelled nested). The full run is the gate.
#
# It fails, saying why, where cmake cannot list the presets or lists none, on
# an argument it does not know, and where --release finds a release test
# skipped (they need ../shared and root) or none registered.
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
