#!/usr/bin/env bash
# Configures, builds and tests every preset: the host as it is, the host with
# binary64 long double, the 32-bit PowerPC target under qemu-ppc, and the host
# under AddressSanitizer with UndefinedBehaviorSanitizer and under
# ThreadSanitizer; then runs the static analysis of the library source.
# Runs them all, then fails if any failed.
set -u
cd "$(dirname "$0")/.."
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"

presets=(default binary64 ppc32 sanitize tsan)
failed=()
for preset in "${presets[@]}"; do
  echo "=== ${preset} ==="
  if ! cmake --workflow --preset "${preset}"; then
    failed+=("${preset}")
  fi
done

echo "=== static analysis ==="
tools/lint.sh || failed+=("static analysis")

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "All passed: ${presets[*]} and static analysis"
