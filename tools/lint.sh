#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Static analysis of the library source: clang-tidy (with .clang-tidy) in the
# configurations of the default and binary64 presets, which take the two
# long-double branches of the source, and cppcheck (in every configuration:
# the whole file and each archive member); and of the documents:
# every relative link in README.md, CONTRIBUTING.md and docs/ resolves (check_doc_links.py);
# and of the presets: CMakePresets.json is what the target table gives
# (tools/targets.py presets --check), and the table of docs/targets.md has
# each target's line, triple and emulator (tools/targets.py docs --check);
# and of the ABI baselines: abi/ holds each row's (tools/targets.py abi --check);
# and of the license: every file that can carry a comment has its SPDX line
# (tools/check_spdx.py); and of the options: cmake/options.cmake and the
# table of docs/packaging.md name the same (tools/check_options.py); and of
# the test matrix: the table of docs/testing.md is what every preset's
# configure recorded (tools/test_matrix.py --check).
# Prints findings only, nothing when there are none. clang-tidy reads the
# compile flags from those presets' compile databases: a preset not
# configured yet is configured first (tools/run_tests.sh has done so), and
# one that does not configure fails the run, as clang-tidy would otherwise
# go on without flags.
set -euo pipefail
cd "$(dirname "$0")/.."

source=src/math_stubs_long_double.cpp
status=0
for preset in default binary64; do
  database="build/${preset}/compile_commands.json"
  if [[ ! -f "${database}" ]]; then
    cmake --preset "${preset}" >/dev/null || true
  fi
  if [[ ! -f "${database}" ]]; then
    echo "lint.sh: no ${database}, and configuring the preset ${preset} gave none" >&2
    status=1
    continue
  fi
  # clang-tidy counts the warnings it suppresses in system headers on stderr
  # ("N warnings generated."); only real findings are shown.
  clang-tidy --quiet -p "build/${preset}" "${source}" 2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2) || status=1
done
cppcheck --enable=warning,style,performance,portability --std=c++11 --force --error-exitcode=1 --quiet "${source}" || status=1
python3 tools/check_doc_links.py || status=1
python3 tools/targets.py presets --check || status=1
python3 tools/targets.py docs --check || status=1
python3 tools/targets.py abi --check || status=1
python3 tools/check_spdx.py || status=1
python3 tools/check_options.py || status=1
python3 tools/test_matrix.py --check || status=1
exit "${status}"
