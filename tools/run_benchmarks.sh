#!/usr/bin/env bash
# Builds the host presets and the target, runs the benchmark in the binary64
# and default presets, and prints the target's per-member instruction table.
# Extra arguments go to the benchmark (e.g. --benchmark_filter=sinl).
set -euo pipefail
cd "$(dirname "$0")/.."

for preset in binary64 default ppc32; do
  cmake --preset "${preset}" >/dev/null
  cmake --build --preset "${preset}" >/dev/null
done
for preset in binary64 default; do
  echo "=== ${preset} ==="
  "build/${preset}/bench/forwarding_benchmark" --benchmark_repetitions=10 \
    --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2 \
    --benchmark_report_aggregates_only=true "$@"
done
echo "=== ppc32 (from the disassembly of build/ppc32/libldshim.so) ==="
python3 tools/disassembly.py table --objdump powerpc-linux-gnu-objdump build/ppc32/libldshim.so
