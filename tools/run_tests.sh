#!/usr/bin/env bash
# Configures, builds and tests every preset: the host as it is, the host with
# binary64 long double, and the 32-bit PowerPC target under qemu-ppc.
# Runs them all, then fails if any failed.
set -u
cd "$(dirname "$0")/.."

presets=(default binary64 ppc32)
failed=()
for preset in "${presets[@]}"; do
  echo "=== ${preset} ==="
  if ! cmake --workflow --preset "${preset}"; then
    failed+=("${preset}")
  fi
done

if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}" >&2
  exit 1
fi
echo "All presets passed: ${presets[*]}"
