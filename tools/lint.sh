#!/usr/bin/env bash
# Static analysis of the library source: clang-tidy (with .clang-tidy) in the
# configurations of the default and binary64 presets, which take the two
# long-double branches of the source, and cppcheck. Run after those presets
# are configured (tools/run_tests.sh does so).
set -euo pipefail
cd "$(dirname "$0")/.."

source=src/math_stubs_long_double.cpp
status=0
for preset in default binary64; do
  echo "clang-tidy (${preset}): ${source}"
  clang-tidy --quiet -p "build/${preset}" "${source}" || status=1
done
echo "cppcheck: ${source}"
cppcheck --enable=warning,style,performance,portability --std=c++20 --error-exitcode=1 --quiet "${source}" || status=1
exit "${status}"
