#!/usr/bin/env python3
"""A save is on the disk before it is reported: quorvel-cfg set and the settings
window's close save (its store calls, through tests/history's driver), each traced
with strace in a game folder with and without the files. In each trace:

- the pending record is written, flushed, renamed into place and the folder flushed
  before the first byte of either settings file is written;
- each settings file is flushed after its last write and before its close;
- the record is removed and the folder flushed after both files are flushed;
- all of that happens before the program says what it did (set: its lines on standard
  output; the window: "closed written=1").

usage: flush_order.py QUORVEL_CFG QV_HISTORY_WINDOW
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

CFG, WINDOW = (os.path.abspath(p) for p in sys.argv[1:3])
CALL = re.compile(r"^(?:\[pid +\d+\] |\d+ +)?(\w+)\((.*)\) += (-?\d+)")
FD = re.compile(r"^(\d+)<([^>]*)>")
failures = []


def trace(argv, cwd, stdin=None):
    with tempfile.NamedTemporaryFile("r", suffix=".trace") as log:
        done = subprocess.run(["strace", "-f", "-y", "-qq", "-o", log.name, "-e",
                               "trace=openat,write,fsync,fdatasync,rename,renameat,renameat2,"
                               "unlink,unlinkat,close"] + argv,
                              cwd=cwd, input=stdin, capture_output=True, text=True, timeout=60)
        calls = []
        for line in log.read().splitlines():
            match = CALL.match(line)
            if match:
                calls.append((match.group(1), match.group(2), int(match.group(3))))
        return done, calls


def fd_path(args):
    match = FD.match(args)
    return match.group(2) if match else ""


def check_order(what, calls, system, says):
    """The protocol's steps, by their index in the trace."""
    def index(predicate, start=0, last=False):
        found = [i for i, call in enumerate(calls) if i >= start and predicate(*call)]
        if not found:
            return None
        return found[-1] if last else found[0]

    record = os.path.join(system, "quorvel-cfg.pending")
    steps = {}
    steps["record written"] = index(lambda n, a, r: n == "write" and fd_path(a) == record + ".new")
    steps["record flushed"] = index(lambda n, a, r: n in ("fsync", "fdatasync")
                                    and fd_path(a) == record + ".new")
    # Names in calls are as the program spells them (relative); descriptors are resolved.
    steps["record in place"] = index(lambda n, a, r: n.startswith("rename") and r == 0
                                     and a.endswith('quorvel-cfg.pending"'))
    steps["folder flushed for it"] = index(lambda n, a, r: n == "fsync" and fd_path(a) == system,
                                           steps["record in place"] or 0)
    for name in ("config.dat", "config2.dat"):
        path = os.path.join(system, name)
        steps[f"{name} written"] = index(lambda n, a, r: n == "write" and fd_path(a) == path,
                                         last=True)
        steps[f"{name} flushed"] = index(lambda n, a, r: n in ("fsync", "fdatasync")
                                         and fd_path(a) == path, last=True)
        steps[f"{name} closed"] = index(lambda n, a, r: n == "close" and fd_path(a) == path,
                                        last=True)
    steps["record removed"] = index(lambda n, a, r: n.startswith("unlink") and r == 0
                                    and a.endswith('quorvel-cfg.pending"'), last=True)
    steps["folder flushed at the end"] = index(lambda n, a, r: n == "fsync"
                                               and fd_path(a) == system, last=True)
    steps["said"] = index(says)
    missing = [step for step, at in steps.items() if at is None]
    if missing:
        failures.append(what)
        print(f"  FAIL {what}: no {', '.join(missing)}")
        return
    order = [
        ("record written", "record flushed"), ("record flushed", "record in place"),
        ("record in place", "folder flushed for it"),
        ("folder flushed for it", "config.dat written"),
        ("folder flushed for it", "config2.dat written"),
        ("config.dat written", "config.dat flushed"), ("config.dat flushed", "config.dat closed"),
        ("config2.dat written", "config2.dat flushed"),
        ("config2.dat flushed", "config2.dat closed"),
        ("config.dat flushed", "record removed"), ("config2.dat flushed", "record removed"),
        ("record removed", "folder flushed at the end"), ("folder flushed at the end", "said"),
    ]
    wrong = [f"{a} after {b}" for a, b in order if steps[a] >= steps[b]]
    print(f"  {'FAIL' if wrong else 'ok  '} {what}" + (f": {'; '.join(wrong)}" if wrong else ""))
    if wrong:
        failures.append(what)


def game(with_files):
    root = tempfile.mkdtemp(prefix="qv-flush-")
    system = os.path.join(root, "system")
    os.makedirs(system)
    if with_files:
        subprocess.run([CFG, "--dir", root, "reset"], check=True, capture_output=True)
    return root, os.path.realpath(system)


def main():
    for with_files in (True, False):
        folder = "with both files" if with_files else "with neither file"
        root, system = game(with_files)
        try:
            done, calls = trace([CFG, "set", "FullScreen=1", "key.1.up=Z"], root)
            said = lambda n, a, r: n == "write" and a.startswith("1<") and "FullScreen" in a
            if done.returncode != 0:
                failures.append(folder)
                print(f"  FAIL set, {folder}: exit status {done.returncode}: {done.stderr}")
            else:
                check_order(f"set, {folder}", calls, system, said)
            done, calls = trace([WINDOW], root,
                                stdin="load\nact flag 1 1 1 0\nclose 0\nexit\n")
            said = lambda n, a, r: n == "write" and a.startswith("1<") and "closed" in a
            if "closed written=1" not in done.stdout:
                failures.append(folder)
                print(f"  FAIL window close, {folder}: {done.stdout!r}")
            else:
                check_order(f"window close, {folder}", calls, system, said)
        finally:
            shutil.rmtree(root, ignore_errors=True)
    if failures:
        sys.exit(1)


main()
