#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the host presets and every target of cmake/targets.cmake; runs the
# benchmark in binary64 and default (extra arguments go to it, e.g.
# --benchmark_filter=sinl); prints the cross targets' per-member instruction
# table from their disassembly, and what a call of a few members adds under
# qemu-user (not on sh4 and arc, which no emulator here runs: table only).
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t cross < <(python3 tools/targets.py list --runs)
mapfile -t built_only < <(python3 tools/targets.py list --built-only)
for preset in binary64 default "${cross[@]}" "${built_only[@]}"; do
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" >/dev/null 2>&1
done
for preset in binary64 default; do
  echo "=== ${preset} ==="
  "build/${preset}/bench/forwarding_benchmark" --benchmark_repetitions=10 \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
    --benchmark_report_aggregates_only=true "$@"
done

python_of() {  # the Python it found that can import elftools
  sed -n 's/^LDSHIM_PYTHON:FILEPATH=//p' "build/$1/CMakeCache.txt"
}
echo "=== cross targets (from the disassembly of build/<preset>/libldshim.so) ==="
builds=()
for preset in "${cross[@]}" "${built_only[@]}"; do
  builds+=("build/${preset}")
done
"$(python_of "${cross[0]}")" tools/disassembly_table.py "${builds[@]}"
for preset in "${cross[@]}"; do
  echo "=== ${preset}: instructions per call under qemu-user ==="
  python3 tools/count_call_cost.py --build "build/${preset}" --emulator "$(cat "build/${preset}/emulator.txt")" \
    "build/${preset}/tools/call_cost"
done
