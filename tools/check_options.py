#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails unless the options and cache variables a user may set stand in one
place and the docs list them all:

- every cache variable the build defines (option(), set(... CACHE) without
  FORCE, and the programs and libraries it finds, named LDSHIM_*) is declared
  in cmake/options.cmake or named in its list of those declared where they
  are read;
- every name that list gives is defined somewhere (CMake's own aside);
- the table under "## The options" in docs/packaging.md names exactly these.

Prints its findings only.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OPTIONS = ROOT / "cmake" / "options.cmake"
DOCS = ROOT / "docs" / "packaging.md"
# The build's own CMake files; tests/nested holds separate projects and scripts,
# tests/toolchains a porter's files.
BUILD_FILES = ["CMakeLists.txt", "cmake/*.cmake", "tests/CMakeLists.txt", "tests/*.cmake",
               "tests/programs/*.cmake", "tests/checks/*.cmake", "tools/CMakeLists.txt", "bench/CMakeLists.txt"]
DEFINING = ("option", "set", "find_program", "find_library", "find_path", "find_file", "ldshim_program")
NAME = r"[A-Z][A-Z0-9_]+"


def calls(text):
    """(command, arguments) for each call of a defining command, comments
    left out, the arguments split as CMake would at the top level (quotes
    kept as one argument, nested parentheses kept)."""
    text = re.sub(r"#[^\n]*", lambda m: "" if m.group(0).count('"') % 2 == 0 else m.group(0), text)
    for match in re.finditer(r"\b(%s)\s*\(" % "|".join(DEFINING), text):
        depth, i, quoted, start = 1, match.end(), False, match.end()
        while depth and i < len(text):
            c = text[i]
            if c == "\\" and quoted:
                i += 1
            elif c == '"':
                quoted = not quoted
            elif not quoted and c == "(":
                depth += 1
            elif not quoted and c == ")":
                depth -= 1
            i += 1
        body = text[start:i - 1]
        yield match.group(1), re.findall(r'"(?:\\.|[^"\\])*"|[^\s"]+', body)


def cache_definitions(path):
    """The cache variables a file defines: {name: has a description}."""
    found = {}
    for command, args in calls(path.read_text()):
        if not args:
            continue
        name = args[0]
        if command == "set":
            if "CACHE" not in args or "FORCE" in args or "INTERNAL" in args:
                continue
            rest = args[args.index("CACHE") + 2:]
            found[name] = bool(rest and rest[0].strip('"'))
        elif command == "option":
            found[name] = len(args) > 1 and bool(args[1].strip('"'))
        else:
            found[name] = True
    return found


def name_pattern(name):
    """The names a defined name stands for: itself, or, built in a loop
    (LDSHIM_${tool}_FOR_TARGET), those it matches."""
    return re.compile(re.sub(r"\\\$\\\{[^}]*\\\}", NAME, re.escape(name)) + "$")


def listed_elsewhere():
    """The names cmake/options.cmake's header lists as declared where they
    are read: each line's leading names, `#   NAME, NAME   description`."""
    names = set()
    for line in OPTIONS.read_text().splitlines():
        if not line.startswith("#"):
            break
        match = re.match(r"#   ((?:%s,\s*)*%s)(?:,|\s|$)" % (NAME, NAME), line)
        if match:
            names.update(re.findall(NAME, match.group(1)))
    return names


def documented():
    text = DOCS.read_text()
    if "\n## The options\n" not in text:
        return None
    section = text.split("\n## The options\n", 1)[1].split("\n## ", 1)[0]
    names = set()
    for line in section.splitlines():
        if line.startswith("| `"):
            first_cell = line.strip("|").split("|")[0]
            names.update(re.findall(r"`(%s)[^`]*`" % NAME, first_cell))
    return names


def main():
    errors = []
    own = cache_definitions(OPTIONS)
    for name, described in own.items():
        if not described:
            errors.append(f"cmake/options.cmake: {name} has no one-line description")
    elsewhere = listed_elsewhere()
    declared = set(own) | elsewhere

    defined = {}
    for pattern in BUILD_FILES:
        for path in sorted(ROOT.glob(pattern)):
            for name in cache_definitions(path):
                if name.startswith("LDSHIM_"):
                    defined.setdefault(name, path.relative_to(ROOT))
    for name, path in sorted(defined.items()):
        pattern = name_pattern(name)
        if not any(pattern.match(d) for d in declared):
            errors.append(f"{path} defines the cache variable {name}, which cmake/options.cmake neither "
                          "declares nor lists as declared where it is read")
    patterns = [name_pattern(n) for n in defined]
    for name in sorted(elsewhere):
        if name.startswith("LDSHIM_") and not any(p.match(name) for p in patterns):
            errors.append(f"cmake/options.cmake lists {name}, which no build file defines")

    docs = documented()
    if docs is None:
        errors.append(f"{DOCS.relative_to(ROOT)} has no section \"## The options\"")
    else:
        for name in sorted(declared - docs):
            errors.append(f"{DOCS.relative_to(ROOT)}, \"The options\": {name} (cmake/options.cmake) is not in the table")
        for name in sorted(docs - declared):
            errors.append(f"{DOCS.relative_to(ROOT)}, \"The options\": {name} is in the table, "
                          "but not in cmake/options.cmake")
    for error in errors:
        print(error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
