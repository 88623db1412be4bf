#!/usr/bin/env python3
"""Checks that every relative link in README.md and docs/*.md resolves: the
file exists and, for a #fragment, the target has a heading with that
GitHub-style anchor. Prints the broken links; exits 1 if there are any."""
import pathlib, re, sys

root = pathlib.Path(__file__).resolve().parent.parent

def anchors(path):
    seen, out = {}, set()
    text = re.sub(r"^(```|~~~).*?^\1", "", path.read_text(), flags=re.M | re.S)
    for heading in re.findall(r"^#{1,6} +(.+?) *#* *$", text, flags=re.M):
        slug = re.sub(r"[^\w\- ]", "", heading.lower().replace("`", "")).replace(" ", "-")
        n = seen.get(slug, 0)
        seen[slug] = n + 1
        out.add(slug if n == 0 else f"{slug}-{n}")
    return out

broken = []
for doc in [root / "README.md", *sorted((root / "docs").glob("*.md"))]:
    for target in re.findall(r"\]\(([^)\s]+)\)", doc.read_text()):
        if re.match(r"[a-z]+:", target):
            continue  # an absolute URL
        file, _, fragment = target.partition("#")
        dest = (doc.parent / file).resolve() if file else doc
        if not dest.exists():
            broken.append(f"{doc.relative_to(root)}: {target}: no such file")
        elif fragment and dest.suffix == ".md" and fragment not in anchors(dest):
            broken.append(f"{doc.relative_to(root)}: {target}: no such anchor")
if broken:
    print("\n".join(broken))
sys.exit(1 if broken else 0)
