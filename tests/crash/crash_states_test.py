#!/usr/bin/env python3
"""The power-cut model of crash_states.py against a table of made-up saves: each
row's folders after a cut must be exactly those listed. A model that forgets a state
would let every save through unseen, so it is checked here, without a process."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crash_states as cs  # noqa: E402

OLD = {"a": b"old-a", "b": b"old-b"}


def folders(events, initial=OLD):
    numbered = [(i,) + e for i, e in enumerate(events)]
    return {tuple(sorted(f.items())) for f, _, _ in cs.states_after(numbered, initial)}


def pair(**files):
    return tuple(sorted(files.items()))


ROWS = [
    # Two files written in place, nothing flushed: each write lands or not on its own,
    # so either file can be new beside the other old.
    ("in place, unflushed",
     [("write", "a", 0, b"new-a"), ("write", "b", 0, b"new-b")], OLD,
     {pair(a=b"old-a", b=b"old-b"), pair(a=b"new-a", b=b"old-b"),
      pair(a=b"old-a", b=b"new-b"), pair(a=b"new-a", b=b"new-b")}),
    # An fsync makes what was written before it certain, and nothing after it.
    ("first file flushed",
     [("write", "a", 0, b"new-a"), ("fsync", "a"), ("write", "b", 0, b"new-b")], OLD,
     {pair(a=b"new-a", b=b"old-b"), pair(a=b"new-a", b=b"new-b")}),
    # A new file renamed over another, the folder not flushed: the create and the
    # rename land on their own (a rename whole or not at all), the flushed data stays.
    ("rename before the folder's fsync",
     [("create", "t", "new1"), ("write", "new1", 0, b"rec"), ("fsync", "new1"),
      ("rename", "t", "r", "new1")], {},
     {pair(), pair(t=b"rec"), pair(r=b"rec")}),
    ("rename after the folder's fsync",
     [("create", "t", "new1"), ("write", "new1", 0, b"rec"), ("fsync", "new1"),
      ("rename", "t", "r", "new1"), ("dirsync",), ("unlink", "r", "new1")], {},
     {pair(r=b"rec"), pair()}),
    # A write across a sector boundary may end at it.
    ("a write cut at a sector",
     [("write", "a", 500, b"x" * 20)], {"a": b""},
     {pair(a=b""), pair(a=bytes(500) + b"x" * 20), pair(a=bytes(500) + b"x" * 12)}),
]


def main():
    failed = 0
    for name, events, initial, want in ROWS:
        got = folders(events, initial)
        if got != want:
            failed += 1
            print(f"FAIL {name}:\n  missing {sorted(want - got)}\n  extra   {sorted(got - want)}")
    print(f"{len(ROWS) - failed} of {len(ROWS)} rows as the table says")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
