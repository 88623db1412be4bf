#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks that README.md, CONTRIBUTING.md, NEWS.md and docs/*.md name only what exists:

- every relative link resolves: the file exists and, for a #fragment, the
  target has a heading with that GitHub-style anchor;
- every repository path written in backticks or in a command exists. A
  word of a code span or of an indented command line is taken for a
  repository path when it starts with one of the repository's own top-level
  entries (`src/...`, `tests/...`, `.ci/run`); a code span that is a bare
  file name with a source extension (`lint.sh`) must name a file somewhere
  in the repository (a command may make files of its own, so bare names
  inside commands are not checked). Anything else is
  not the repository's: absolute paths (`/opt/ldshim`, `/usr/<triple>`),
  install paths (`lib/cmake/ldshim`), build outputs (`build/<preset>/...`),
  and words with a placeholder or a variable in them.

Prints what does not resolve; exits 1 if anything does not."""
import os, pathlib, re, sys

root = pathlib.Path(__file__).resolve().parent.parent
# Directories that hold what a build makes or what git keeps, not sources.
not_sources = {".git", "build"}
source_extensions = {".c", ".cmake", ".cpp", ".def", ".h", ".in", ".json", ".md", ".py", ".sh"}


def without_code_blocks(text):
    return re.sub(r"^(```|~~~).*?^\1", "", text, flags=re.M | re.S)


def anchors(path):
    seen, out = {}, set()
    for heading in re.findall(r"^#{1,6} +(.+?) *#* *$", without_code_blocks(path.read_text()), flags=re.M):
        slug = re.sub(r"[^\w\- ]", "", heading.lower().replace("`", "")).replace(" ", "-")
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        out.add(slug if n == 0 else f"{slug}-{n}")
    return out


def source_file_names():
    names = set()
    for directory, subdirectories, files in os.walk(root):
        subdirectories[:] = [d for d in subdirectories if d not in not_sources]
        names.update(files)
    return names


top_level = {entry.name for entry in root.iterdir()} - not_sources
file_names = source_file_names()


def unresolved_path(word, bare_names=True):
    """The reason `word`, a word of a code span or a command, does not
    resolve, or None when it resolves or is not a repository path."""
    word = word.strip("\"'()[],;:.")  # the sentence's punctuation, not the path's
    if not word or re.search(r"[<>$*=@{}|\\]|^-|:/", word):
        return None  # an option, a placeholder, a variable, a glob, a URL
    if "/" in word:
        if word.split("/")[0] not in top_level:
            return None  # absolute, installed or built: not in the repository
        return None if (root / word).exists() else "no such path"
    if bare_names and pathlib.PurePath(word).suffix in source_extensions and not word.startswith("."):
        return None if word in file_names else "no file of that name"
    return None


broken = []
for doc in [root / "README.md", root / "CONTRIBUTING.md", root / "NEWS.md", *sorted((root / "docs").glob("*.md"))]:
    text = doc.read_text()
    name = doc.relative_to(root)
    for target in re.findall(r"\]\(([^)\s]+)\)", text):
        if re.match(r"[a-z]+:", target):
            continue  # an absolute URL
        file, _, fragment = target.partition("#")
        dest = (doc.parent / file).resolve() if file else doc
        if not dest.exists():
            broken.append(f"{name}: {target}: no such file")
        elif fragment and dest.suffix == ".md" and fragment not in anchors(dest):
            broken.append(f"{name}: {target}: no such anchor")
    prose = without_code_blocks(text)
    commands = re.findall(r"^ {4,}(\S.*)$", prose, flags=re.M)
    spans = [span.split() for span in re.findall(r"`([^`]+)`", prose)]
    words = [(word, len(span) == 1) for span in spans for word in span]
    words += [(word, False) for line in commands for word in line.split()]
    for word, bare_names in words:
        reason = unresolved_path(word, bare_names)
        if reason:
            broken.append(f"{name}: `{word}`: {reason}")
if broken:
    print("\n".join(sorted(set(broken), key=broken.index)))
sys.exit(1 if broken else 0)
