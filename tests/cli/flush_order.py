#!/usr/bin/env python3
"""A save is on the disk before it is reported: quorvel-cfg set and the settings
window's close save (its store calls, through tests/history's driver), each traced
with strace in a game folder with and without the files. In each trace:

- the record of the save is written and flushed before the first byte of either
  settings file is written (and, the first time, the folder flushed after it was made);
- each settings file is flushed after its last write and before its close;
- the record is marked finished after both files are flushed (that mark needs no
  flush of its own: a record whose mark is lost stands only over files as its save
  left them), and the folder flushed where a settings file was made;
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
    # LeakSanitizer stops a program it finds under ptrace: the sanitizer build's leak
    # check is left to its other tests.
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    with tempfile.NamedTemporaryFile("r", suffix=".trace") as log:
        done = subprocess.run(["strace", "-f", "-y", "-qq", "-o", log.name, "-e",
                               "trace=openat,write,pwrite64,fsync,fdatasync,close"] + argv,
                              cwd=cwd, input=stdin, capture_output=True, text=True, timeout=60,
                              env=env)
        calls = []
        for line in log.read().splitlines():
            match = CALL.match(line)
            if match:
                calls.append((match.group(1), match.group(2), int(match.group(3))))
        return done, calls


def fd_path(args):
    match = FD.match(args)
    return match.group(2) if match else ""


def check_order(what, calls, system, says, made):
    """The protocol's steps, by their index in the trace."""
    def index(predicate, start=0, last=False):
        found = [i for i, call in enumerate(calls) if i >= start and predicate(*call)]
        if not found:
            return None
        return found[-1] if last else found[0]

    record = os.path.join(system, "quorvel-cfg.pending")
    flush = ("fsync", "fdatasync")
    steps = {}
    steps["record written"] = index(lambda n, a, r: n.startswith("pwrite") and fd_path(a) == record)
    steps["record flushed"] = index(lambda n, a, r: n in flush and fd_path(a) == record)
    for name in ("config.dat", "config2.dat"):
        path = os.path.join(system, name)
        steps[f"{name} first written"] = index(lambda n, a, r: n == "write"
                                               and fd_path(a) == path)
        steps[f"{name} written"] = index(lambda n, a, r: n == "write" and fd_path(a) == path,
                                         last=True)
        steps[f"{name} flushed"] = index(lambda n, a, r: n in flush and fd_path(a) == path,
                                         last=True)
        steps[f"{name} closed"] = index(lambda n, a, r: n == "close" and fd_path(a) == path,
                                        last=True)
    steps["record finished"] = index(lambda n, a, r: n.startswith("pwrite") and fd_path(a) == record
                                     and "QVDONE1" in a, last=True)
    if made:
        steps["record's folder flushed"] = index(
            lambda n, a, r: n == "fsync" and fd_path(a) == system)
        steps["folder flushed for the files"] = index(
            lambda n, a, r: n == "fsync" and fd_path(a) == system, last=True)
    steps["said"] = index(says)
    missing = [step for step, at in steps.items() if at is None]
    if missing:
        failures.append(what)
        print(f"  FAIL {what}: no {', '.join(missing)}")
        return
    order = [
        ("record written", "record flushed"), ("record flushed", "config.dat first written"),
        ("record flushed", "config2.dat first written"),
        ("config.dat written", "config.dat flushed"), ("config.dat flushed", "config.dat closed"),
        ("config2.dat written", "config2.dat flushed"),
        ("config2.dat flushed", "config2.dat closed"),
        ("config.dat flushed", "record finished"), ("config2.dat flushed", "record finished"),
        ("record finished", "said"),
    ]
    if made:
        order += [("record's folder flushed", "config.dat first written"),
                  ("config2.dat flushed", "folder flushed for the files"),
                  ("folder flushed for the files", "said")]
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


RUNS = {
    "set": (lambda: [CFG, "set", "FullScreen=1", "key.1.up=Z"], None,
            lambda n, a, r: n == "write" and a.startswith("1<") and "FullScreen" in a),
    "window close": (lambda: [WINDOW], "load\nact flag 1 1 1 0\nclose 0\nexit\n",
                     lambda n, a, r: n == "write" and a.startswith("1<") and "closed" in a),
}


def main():
    for with_files in (True, False):
        folder = "with both files" if with_files else "with neither file"
        for what, (argv, stdin, said) in RUNS.items():
            root, system = game(with_files)
            try:
                done, calls = trace(argv(), root, stdin)
                if done.returncode != 0 or (stdin and "closed written=1" not in done.stdout):
                    failures.append(f"{what}, {folder}")
                    print(f"  FAIL {what}, {folder}: exit status {done.returncode}: "
                          f"{done.stdout!r} {done.stderr!r}")
                else:
                    check_order(f"{what}, {folder}", calls, system, said, not with_files)
            finally:
                shutil.rmtree(root, ignore_errors=True)
    if failures:
        sys.exit(1)


main()
