#!/usr/bin/env bash
# Configures, builds and tests every preset: the host as it is, the host with
# binary64 long double, the eight 32-bit cross targets under qemu-user
# (PowerPC, ARM hard- and soft-float, big- and little-endian MIPS o32 and
# MIPS32 Release 6, PA-RISC), SuperH SH-4 and Synopsys ARC HS (built, with
# only the checks of the built files, as nothing here runs their programs),
# the binary64 host, PowerPC and ARM hard-float again built with Clang, and
# the host under AddressSanitizer with UndefinedBehaviorSanitizer and under
# ThreadSanitizer; then runs the static analysis of the library source.
# Runs them all, then fails if any failed.
set -u
cd "$(dirname "$0")/.."

presets=(default binary64 ppc32 armhf armel mips mipsel mipsr6 mipsr6el hppa sh4 arc clang-binary64 clang-ppc32 clang-armhf sanitize tsan)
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
