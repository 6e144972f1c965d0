#!/usr/bin/env python3
"""Gives a stopped Wine prefix the display scale DPI (LogPixels) in its registry files,
in the two keys Wine takes it from, without starting Wine (which costs seconds a call).
    set-logpixels.py PREFIX DPI"""
import os
import sys

# File, key (as the file spells it), as `wine reg add` would write them.
KEYS = [
    ("user.reg", r"[Control Panel\\Desktop]"),
    ("system.reg", r"[System\\CurrentControlSet\\Hardware Profiles\\Current\\Software\\Fonts]"),
]


def set_value(path, key, value_line):
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().split("\n")
    start = next((i for i, line in enumerate(lines) if line == key or line.startswith(key + " ")),
                 None)
    if start is None:
        sys.exit(f"{path}: no key {key}")
    end = start + 1
    while end < len(lines) and not lines[end].startswith("["):
        end += 1
    for i in range(start + 1, end):
        if lines[i].startswith('"LogPixels"='):
            lines[i] = value_line
            break
    else:
        # After the key's line and its #time line.
        at = start + 1
        while at < end and lines[at].startswith("#"):
            at += 1
        lines.insert(at, value_line)
    with open(path + ".new", "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(lines))
    # Replaced, not written through: a registry file hard-linked to another prefix's
    # (copy_wineprefix copies them, but never write into a shared one) stays as it was.
    os.replace(path + ".new", path)


def main():
    prefix, dpi = sys.argv[1], int(sys.argv[2])
    for name, key in KEYS:
        set_value(f"{prefix}/{name}", key, f'"LogPixels"=dword:{dpi:08x}')


if __name__ == "__main__":
    main()
