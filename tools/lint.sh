#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Static analysis (docs/testing.md, "Static analysis"): clang-tidy and cppcheck
# on the library source, then each check below: the documents' links, the
# presets, the docs' target table and the ABI baselines against the target
# table, the SPDX lines, the options table, the test matrix. Prints findings
# only. A preset without a compile database is configured first.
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
