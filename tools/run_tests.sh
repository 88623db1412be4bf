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
set -u
cd "$(dirname "$0")/.."

# The names cmake lists for a kind of preset, one a line.
list_presets() {
  cmake --list-presets="$1" | sed -n 's/^  "\([^"]*\)".*/\1/p'
}

if [[ "${1:-}" == "--quick" ]]; then
  failed=()
  for test_preset in $(list_presets test | grep -- '-quick$'); do
    preset="${test_preset%-quick}"
    echo "=== ${test_preset} ==="
    if ! { cmake --preset "${preset}" >/dev/null && cmake --build --preset "${preset}" &&
           ctest --preset "${test_preset}"; }; then
      failed+=("${test_preset}")
    fi
  done
  if ((${#failed[@]})); then
    echo "FAILED: ${failed[*]}" >&2
    exit 1
  fi
  exit 0
fi

release=0
if [[ "${1:-}" == "--release" ]]; then
  release=1
fi

mapfile -t presets < <(list_presets workflow)
mapfile -t configure_presets < <(list_presets configure)
for preset in "${configure_presets[@]}"; do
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

if ((release)); then
  echo "=== release tests (default) ==="
  ctest --test-dir build/default -L release --output-on-failure || failed+=("release tests")
fi

echo "=== static analysis ==="
tools/lint.sh || failed+=("static analysis")

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "All passed: ${presets[*]} and static analysis"
