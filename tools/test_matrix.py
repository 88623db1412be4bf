#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The table of docs/testing.md, "Which preset registers which test": one row
a test, one column a preset, from what each preset's configure recorded,
build/<preset>/ldshim_tests.json (cmake/summary.cmake; the conditions are
evaluated there, by the registrations themselves, tests/ldshim_test.cmake).

  test_matrix.py              writes the table into docs/testing.md
  test_matrix.py --check      fails if the table is not what the records give,
                              or a preset's record is missing or was configured
                              from other registrations than this tree's
  test_matrix.py --configure  configures the presets whose record is missing or
                              stale first (cmake --preset <name>; no build)
"""
import argparse
import hashlib
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PRESETS = ROOT / "CMakePresets.json"
DOCS = ROOT / "docs" / "testing.md"
RECORD = "ldshim_tests.json"
BEGIN = "<!-- The table below is written by tools/test_matrix.py; do not edit it by hand. -->"
END = "<!-- End of the table written by tools/test_matrix.py. -->"


def presets():
    """The configure presets, in CMakePresets.json's order."""
    return [p["name"] for p in json.loads(PRESETS.read_text())["configurePresets"] if not p.get("hidden")]


def record_problem(preset):
    """Why build/<preset>'s record cannot be read as this tree's, or None."""
    path = ROOT / "build" / preset / RECORD
    if not path.exists():
        return f"build/{preset}/{RECORD} is missing"
    record = json.loads(path.read_text())
    for name, digest in record["inputs"].items():
        source = ROOT / name
        if not source.exists() or hashlib.sha256(source.read_bytes()).hexdigest() != digest:
            return f"build/{preset}/{RECORD} was configured from another {name}"
    return None


def table(records):
    """The Markdown table: a test a row, in the order of its registration."""
    names = list(records)
    tests = [t["name"] for t in records[names[0]]["tests"]]
    lines = ["| test | registered where | " + " | ".join(f"`{n}`" for n in names) + " |",
             "|---|---|" + "---|" * len(names)]
    for index, test in enumerate(tests):
        entries = [records[n]["tests"][index] for n in names]
        conditions = entries[0]["conditions"] or "every build"
        labels = sorted({label for e in entries for label in e.get("labels", []) if label != "nested"})
        if labels:
            conditions += "; labelled " + ", ".join(labels)
        cells = ["✓" if "left_out_because" not in e else "" for e in entries]
        lines.append(f"| `{test}` | {conditions} | " + " | ".join(cells) + " |")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true")
    mode.add_argument("--configure", action="store_true")
    args = parser.parse_args()

    names = presets()
    if args.configure:
        for preset in names:
            if record_problem(preset):
                subprocess.run(["cmake", "--preset", preset], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    problems = [p for p in map(record_problem, names) if p]
    if problems:
        for problem in problems:
            print(problem, file=sys.stderr)
        print("configure those presets again (cmake --preset <name>; tools/test_matrix.py --configure does it "
              "for each, then writes the table)", file=sys.stderr)
        return 1
    records = {n: json.loads((ROOT / "build" / n / RECORD).read_text()) for n in names}
    orders = {n: [t["name"] for t in r["tests"]] for n, r in records.items()}
    if len({tuple(o) for o in orders.values()}) != 1:
        print("the presets' records list different tests: configure them again", file=sys.stderr)
        return 1

    text = DOCS.read_text()
    if BEGIN not in text or END not in text:
        print(f"{DOCS.relative_to(ROOT)} has no table markers ({BEGIN})", file=sys.stderr)
        return 1
    before, rest = text.split(BEGIN, 1)
    after = rest.split(END, 1)[1]
    wanted = before + BEGIN + "\n\n" + table(records) + "\n" + END + after
    if args.check:
        if text != wanted:
            print(f"{DOCS.relative_to(ROOT)}: the table of the presets' tests is not what their configures "
                  "recorded: run tools/test_matrix.py", file=sys.stderr)
            return 1
        return 0
    DOCS.write_text(wanted)
    return 0


if __name__ == "__main__":
    sys.exit(main())
