#!/usr/bin/env python3
"""Fails when a source folder includes a header from a folder above it.

The engine is layered so that each folder builds on the ones below it only:
common <- geodesy <- input <- report <- quality, export, integration <- cli, app, print.
Folders on the same level do not include each other either; a sub-folder belongs to the
level of its top folder (input/pointlib is input)."""
import pathlib
import re
import sys

LEVELS = {
    "common": 0,
    "geodesy": 1,
    "input": 2,
    "report": 3,
    "quality": 4, "export": 4, "integration": 4,
    "print": 5,
    "cli": 6, "app": 6,
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z_]+)/')


def violations(root: pathlib.Path):
    for folder, level in LEVELS.items():
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".hpp", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m or m.group(1) == folder or m.group(1) not in LEVELS:
                    continue
                target = LEVELS[m.group(1)]
                if target >= level:
                    yield f"{path.relative_to(root)}:{number}: {folder}/ may not include {m.group(1)}/ ({line.strip()})"


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = list(violations(root))
    for v in found:
        print(v, file=sys.stderr)
    if found:
        print(f"layer check: {len(found)} include(s) against the folder order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
