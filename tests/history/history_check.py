#!/usr/bin/env python3
"""A history checker for the settings pair: every change whole or refused, whatever
the folder holds.

Each history starts from a seed: a game folder with a crafted pair, then, at once and
in an order the seed picks, quorvel-cfg runs (set, reset, import, get, show, export)
as child processes, window sessions (tests/history/WindowDriver.cpp: the window's own
start, close and exit calls) and faults: SIGKILL and SIGTERM, the lock file removed or
replaced by a file, a folder, a FIFO or a link (dangling or not), a settings file
removed, emptied, cut short, given another version or made a link to the other one
(hard, symbolic, dangling), a read-only system folder with writable files, a
file-size limit, few descriptors and, as root, a small full tmpfs or one without a
free inode. Everything each actor did is recorded with the checker's clock around it,
and the whole history is checked against history_model.py:

1. no reader saw, and no file holds, a pair no model state produced;
2. every acknowledged change is there unless a later writer changed the same field;
3. a run that exits non-zero changed no byte of either file (but for writing out a
   whole pending record another run left);
4. exit 0 means the change is there, and every refusal says why in one line.

The pair is what every program of ours reads: the files, or, while a whole pending
record is there (system/quorvel-cfg.pending), the record's two images over them. A
pair that is a mix of two saves is an anomaly, whatever ended the writer.

A history that fails is run again with operations and faults left out while it still
fails the same way; the seed and what is kept are printed as a command that runs it
again.

usage: history_check.py [--seconds N | --seed N [--keep I,J,...]] [--wine] [options]
Exit status 1 when any history failed.
"""
import argparse
import json
import os
import random
import re
import resource
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import history_model as m  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
IS_ROOT = os.geteuid() == 0
ACTOR_ID = 65534  # as root the actors run as this user, so a read-only folder binds them
PATIENCE_MS = 1500

FAULTS = ("kill", "term", "lock-remove", "lock-file", "lock-dir", "lock-fifo", "lock-link",
          "lock-dangling", "file-remove", "file-empty", "file-cut", "file-version",
          "file-hardlink", "file-symlink", "file-dangling", "folder-ro", "fsize", "nofile",
          "disk-full", "no-inode", "slow-write")


def now():
    return time.monotonic_ns()


# ---- what a history is made of ----------------------------------------------------------

SET_FLAGS = {  # setting -> (values quorvel-cfg takes, the stored bits of each)
    "FullScreen": ([0, 1], lambda v: v), "SmallScreen": ([0, 1], lambda v: v),
    "UseDirectSound": ([0, 1], lambda v: 1 - v), "UseDirectInput": ([0, 1], lambda v: 1 - v),
    "LogInfo": ([0, 1], lambda v: v), "LogOutput": ([0, 1], lambda v: v),
    "IgnoreErrors": ([0, 1], lambda v: v), "ScreenshotFormat": (range(4), lambda v: v),
    "SettingB": (range(8), lambda v: v), "NumberSetting": (range(20, 100), lambda v: v),
}


def random_words(rng):
    words = [rng.choice([0x41 + rng.randrange(26), 0x30 + rng.randrange(10), 0x26])
             for _ in range(16)]
    words += [rng.randrange(12) for _ in range(24)] + [rng.randrange(6) for _ in range(8)]
    words += [rng.getrandbits(32) for _ in range(5)]
    return words


def random_change(rng):
    """One setting for `set`: its argument and the change it makes to the record."""
    what = rng.choice(["key", "key", "pad", "player", "flag", "flag"])
    if what == "key":
        i, code = rng.randrange(16), 0x41 + rng.randrange(26)
        return f"{m.key_name(i)}=0x{code:02X}", ("key", i, code)
    if what == "pad":
        i, button = rng.randrange(24), 1 + rng.randrange(12)
        return f"{m.pad_name(i)}={button}", ("pad", i, button - 1)
    if what == "player":
        i, player = rng.randrange(8), 1 + rng.randrange(6)
        return f"{m.player_name(i)}={player}", ("player", i, player - 1)
    name = rng.choice(sorted(SET_FLAGS))
    values, stored = SET_FLAGS[name]
    value = rng.choice(list(values))
    word, shift, mask, _, _ = m.FLAG_FIELDS[name]
    return f"{name}={value}", ("flag", word, shift, mask, stored(value))


def random_act(rng):
    """A player's act: a control or dialog row set to one of two values (the one that
    differs from what the window shows is taken), or a reset button."""
    what = rng.choice(["key", "key", "pad", "player", "flag", "flag", "reset"])
    if what == "reset":
        return ["reset", rng.choice(["keys", "all"])]
    if what == "key":
        return ["key", rng.randrange(16), [0x41 + rng.randrange(26), 0x30 + rng.randrange(10)]]
    if what == "pad":
        return ["pad", rng.randrange(24), rng.sample(range(12), 2)]
    if what == "player":
        return ["player", rng.randrange(8), rng.sample(range(6), 2)]
    name = rng.choice(["FullScreen", "UseDirectSound", "LogInfo", "IgnoreErrors",
                       "ScreenshotFormat", "ShowSearchResults"])
    word, shift, mask, _, _ = m.FLAG_FIELDS[name]
    return ["flag", word, shift, mask, rng.sample(range(mask + 1), 2)]


def initial_file(rng, name, words):
    shape = rng.choices(["whole", "tail", "missing", "short", "other-version"],
                        [6, 2, 1, 1, 1 if name == m.CONFIG2 else 0])[0]
    data = m.config_bytes(words) if name == m.CONFIG else m.config2_bytes(words)
    if shape == "tail":
        return data + bytes(rng.randrange(256) for _ in range(rng.randrange(1, 16)))
    if shape == "missing":
        return None
    if shape == "short":
        return data[:rng.randrange(len(data))]
    if shape == "other-version":
        return struct.pack("<I", 994) + data[4:]
    return data


def make_plan(seed, wine, enabled):
    """Everything a history does, from its seed alone: the folder at the start and
    the timed items (each run, each window session, each fault) the shrinking may
    leave out."""
    rng = random.Random(seed)
    on = lambda fault: fault in enabled  # noqa: E731
    span = rng.randrange(800, 2000) if not wine else rng.randrange(2500, 5000)
    tmpfs = None
    if IS_ROOT and (on("disk-full") or on("no-inode")) and rng.random() < (0.5 if wine else 0.3):
        tmpfs = rng.choice([k for k in ("disk-full", "no-inode") if on(k)])
    start = {}
    for name in (m.CONFIG, m.CONFIG2):
        start[name] = initial_file(rng, name, random_words(rng))
    items = []
    windows = []
    for _ in range(rng.randrange(0, 3) if not wine else rng.randrange(0, 2)):
        t = rng.randrange(0, span // 2)
        close = t + rng.randrange(200, 900 if not wine else 2500)
        item = {"type": "window", "t": t, "slow": on("slow-write") and not wine and rng.random() < 0.3, "acts": [random_act(rng) for _ in range(rng.randrange(1, 4))],
                "act_at": t + rng.randrange(50, 150), "close_at": close,
                "exit_at": close + rng.randrange(0, 400), "pause": rng.choice([300, 1000, 3000]),
                "kill": None}
        if rng.random() < 0.2 and (on("kill") or on("term")):
            sig = rng.choice([s for s, k in (("KILL", "kill"), ("TERM", "term")) if on(k)])
            item["kill"] = [sig, rng.randrange(t, item["exit_at"] + 100)]
        windows.append(item)
        items.append(item)
    verbs = ["set"] * 7 + ["reset"] * 2 + ["import"] * 2 + ["get", "show", "export", "export"]
    for _ in range(rng.randrange(5, 13) if not wine else rng.randrange(3, 7)):
        verb = rng.choice(verbs)
        item = {"type": "cli", "t": rng.randrange(0, span), "verb": verb, "kill": None,
                "fsize": None, "nofile": None}
        if verb == "set":
            pairs = [random_change(rng) for _ in range(rng.randrange(1, 4))]
            item["args"] = ["set"] + [p[0] for p in pairs]
            item["changes"] = [p[1] for p in pairs]
        elif verb == "reset":
            part = rng.choice(["all", "keys", "pads", "players", "flags"])
            item["args"] = ["reset", part]
            item["changes"] = [("reset", part)]
        elif verb == "import":
            item["words"] = random_words(rng)
            item["args"] = ["import"]
        elif verb == "get":
            item["args"] = ["get", rng.choice([m.key_name(rng.randrange(16)),
                                               m.pad_name(rng.randrange(24)),
                                               m.player_name(rng.randrange(8)),
                                               rng.choice(sorted(m.FLAG_FIELDS))])]
        elif verb == "show":
            item["args"] = ["show", "--json"]
        else:
            item["args"] = ["export"]
        if rng.random() < 0.15 and (on("kill") or on("term")):
            sig = rng.choice([s for s, k in (("KILL", "kill"), ("TERM", "term")) if on(k)])
            item["kill"] = [sig, rng.randrange(0, 40 if not wine else 800)]
        item["slow"] = on("slow-write") and not wine and rng.random() < 0.3
        if on("fsize") and rng.random() < 0.1:
            item["fsize"] = rng.choice([0, 27, 100, 191, 192, 4096])
            if wine:
                # A file-size limit ends the Windows program at once, in the middle of
                # a write too, as README says: nothing to check there.
                item["fsize"] = None
        if on("nofile") and not wine and rng.random() < 0.1:
            item["nofile"] = rng.choice([4, 5, 6, 7, 8, 10])
        items.append(item)
    kinds = [f for f in enabled if f not in ("kill", "term", "fsize", "nofile", "slow-write")]
    if tmpfs is None:
        kinds = [f for f in kinds if f not in ("disk-full", "no-inode")]
    else:
        kinds = [f for f in kinds if f not in ("disk-full", "no-inode") or f == tmpfs]
    if wine and IS_ROOT:
        kinds = [f for f in kinds if f != "folder-ro"]  # the actors are root there
    for _ in range(rng.randrange(1, 5) if kinds else 0):
        kind = rng.choice(kinds)
        if windows and kind.startswith("file-") and rng.random() < 0.7:
            w = rng.choice(windows)
            t = rng.randrange(w["t"] + 30, w["close_at"])
        else:
            t = rng.randrange(0, span)
        item = {"type": "fault", "t": t, "kind": kind,
                "name": rng.choice([m.CONFIG, m.CONFIG2]), "n": rng.randrange(1 << 16),
                "until": t + rng.randrange(150, 900) if rng.random() < 0.7 else None}
        items.append(item)
    items.sort(key=lambda i: i["t"])
    return {"seed": seed, "wine": wine, "tmpfs": tmpfs, "start": start, "items": items}


def describe(item):
    if item["type"] == "cli":
        extra = "".join([f" killed({item['kill'][0]} at +{item['kill'][1]} ms)" if item["kill"] else "",
                         f" ulimit -f {item['fsize']}B" if item["fsize"] is not None else "",
                         f" ulimit -n {item['nofile']}" if item["nofile"] is not None else "",
                         " (slow writes)" if item.get("slow") else ""])
        return f"{item['t']:5d} ms  quorvel-cfg {' '.join(item['args'])}{extra}"
    if item["type"] == "window":
        kill = f" killed({item['kill'][0]} at {item['kill'][1]} ms)" if item["kill"] else ""
        kill += " (slow writes)" if item.get("slow") else ""
        return (f"{item['t']:5d} ms  window: load, acts {item['acts']} at {item['act_at']}, close "
                f"at {item['close_at']} (pause {item['pause']} ms), exit at {item['exit_at']}{kill}")
    until = f", undone at {item['until']} ms" if item["until"] is not None and item["kind"] in (
        "folder-ro", "disk-full", "no-inode") or item["kind"].startswith("lock-") and item["until"] else ""
    name = f" {item['name']}" if item["kind"].startswith("file-") else ""
    return f"{item['t']:5d} ms  fault {item['kind']}{name}{until}"


# ---- running a history ---------------------------------------------------------------

class Folder:
    """The history's game folder, and the faults the checker makes in it. Each step
    that changes what the model follows becomes an operation of its own."""

    def __init__(self, base, plan, as_user):
        self.game = os.path.join(base, "Game")
        self.system = os.path.join(self.game, "system")
        self.outside = os.path.join(base, "outside")
        self.as_user = as_user
        self.mounted = False
        self.fillers = []
        os.makedirs(self.system)
        os.makedirs(self.outside)
        if plan["tmpfs"]:
            opts = "size=64k" if plan["tmpfs"] == "disk-full" else "nr_inodes=12"
            owner = f",uid={ACTOR_ID},gid={ACTOR_ID}" if as_user else ""
            self.mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"{opts},mode=0755{owner}",
                                           "qvhistory", self.system],
                                          stderr=subprocess.DEVNULL).returncode == 0
        for name, data in plan["start"].items():
            if data is not None:
                self.place(os.path.join(self.system, name), data)
        if as_user:
            for path in (base, self.game, self.system, self.outside):
                os.chown(path, ACTOR_ID, ACTOR_ID)
        self.start = self.model_state()

    def own(self, path):
        if self.as_user:
            os.lchown(path, ACTOR_ID, ACTOR_ID)

    def place(self, path, data):
        with open(path, "wb") as f:
            f.write(data)
        self.own(path)

    def path(self, name):
        return os.path.join(self.system, name)

    def model_state(self):
        """The folder as the model sees it, read from the disk (before anything runs
        and at the end): the pair, the lock file, the pending record (whose link, if it
        is one, nothing of ours follows) and the names links of the pair lead to."""
        entries, inodes, by_inode = {}, {}, {}
        names = [m.CONFIG, m.CONFIG2, m.LOCK, m.PENDING]
        i = 0
        while i < len(names):
            name = names[i]
            i += 1
            try:
                info = os.lstat(self.path(name))
            except FileNotFoundError:
                continue
            if stat.S_ISLNK(info.st_mode):
                target = os.readlink(self.path(name))
                entries[name] = ("sym", target)
                if "/" not in target and target not in names and name != m.PENDING:
                    names.append(target)
            elif stat.S_ISREG(info.st_mode):
                number = by_inode.setdefault(info.st_ino, len(by_inode) + 1)
                with open(self.path(name), "rb") as f:
                    inodes[number] = f.read()
                entries[name] = ("reg", number)
            else:
                entries[name] = ("other", "fifo" if stat.S_ISFIFO(info.st_mode) else "folder")
        return m.make_state(entries, inodes)

    def replace(self, name, make):
        """`name` replaced at once by what `make(tmp)` made: True when it worked."""
        tmp = os.path.join(self.system, f".qvh-{name}")
        try:
            make(tmp)
            if os.path.lexists(tmp):
                self.own(tmp)
            os.rename(tmp, self.path(name))
            return True
        except OSError:
            if os.path.lexists(tmp):
                os.unlink(tmp)
            return False

    def remove(self, name):
        try:
            if os.path.isdir(self.path(name)) and not os.path.islink(self.path(name)):
                os.rmdir(self.path(name))
            else:
                os.unlink(self.path(name))
            return True
        except OSError:
            return False

    def fill(self, inodes):
        """Fills the tmpfs: with one file to the last byte, or with empty files to the
        last inode. Returns what the lock file is afterwards."""
        n = 0
        while True:
            path = os.path.join(self.system, f".qvh-fill-{n}")
            try:
                if inodes:
                    open(path, "wb").close()
                else:
                    with open(path, "wb") as f:
                        while True:
                            f.write(b"\xAA" * 4096)
                            f.flush()
            except OSError:
                if os.path.exists(path):
                    self.fillers.append(path)
                if not inodes or n > 64:
                    break
            else:
                self.fillers.append(path)
                n += 1
                if not inodes:
                    break
                continue
            if inodes:
                break
        if not inodes:
            # The last few bytes of the last page, too.
            try:
                with open(os.path.join(self.system, ".qvh-fill-z"), "wb") as f:
                    self.fillers.append(f.name)
                    while True:
                        f.write(b"\xAA")
                        f.flush()
            except OSError:
                pass

    def unfill(self):
        for path in self.fillers:
            try:
                os.unlink(path)
            except OSError:
                pass
        self.fillers = []

    def lock_kind(self):
        try:
            info = os.lstat(self.path(m.LOCK))
        except FileNotFoundError:
            return None
        if stat.S_ISLNK(info.st_mode):
            return ("sym", os.readlink(self.path(m.LOCK)))
        return ("reg", None) if stat.S_ISREG(info.st_mode) else ("other", "x")

    def cleanup(self):
        try:
            os.chmod(self.system, 0o755)
        except OSError:
            pass
        self.unfill()
        if self.mounted:
            subprocess.run(["umount", "-l", self.system], stderr=subprocess.DEVNULL)


class Actor:
    """A child process with its output collected and its end timed by a thread."""

    def __init__(self, argv, cwd, preexec, env, stdin=subprocess.DEVNULL):
        self.inv = now()
        self.proc = subprocess.Popen(argv, cwd=cwd, preexec_fn=preexec, env=env, stdin=stdin,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.lines = []  # (time read, line) of standard output
        self.err = b""
        self.ret = None
        self.killed = None
        self.thread = threading.Thread(target=self._collect, daemon=True)
        self.thread.start()

    def _collect(self):
        errs = []
        t = threading.Thread(target=lambda: errs.append(self.proc.stderr.read()), daemon=True)
        t.start()
        for raw in self.proc.stdout:
            self.lines.append((now(), raw.decode("utf-8", "replace").rstrip("\r\n")))
        t.join()
        self.proc.wait()
        self.ret = now()
        self.err = errs[0] if errs else b""

    def send(self, line):
        try:
            self.proc.stdin.write((line + "\n").encode())
            self.proc.stdin.flush()
            return True
        except (OSError, ValueError):
            return False

    def kill(self, sig):
        if self.proc.poll() is None:
            try:
                self.proc.send_signal(signal.SIGKILL if sig == "KILL" else signal.SIGTERM)
                self.killed = sig
            except ProcessLookupError:
                pass

    def out(self):
        return "\n".join(line for _, line in self.lines)


def preexec_for(as_user, fsize=None, nofile=None):
    def run():
        os.setsid()
        if fsize is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (fsize, fsize))
        if nofile is not None:
            resource.setrlimit(resource.RLIMIT_NOFILE, (nofile, nofile))
        if as_user:
            os.setgroups([])
            os.setgid(ACTOR_ID)
            os.setuid(ACTOR_ID)
    return run


class Run:
    """One history carried out: the plan's items at their times."""

    def __init__(self, plan, keep, programs):
        self.plan = plan
        self.items = [item for i, item in enumerate(plan["items"]) if keep is None or i in keep]
        self.programs = programs
        self.as_user = IS_ROOT and not plan["wine"]
        self.base = tempfile.mkdtemp(prefix="qv-history-")
        os.chmod(self.base, 0o755)
        self.folder = Folder(self.base, plan, self.as_user)
        self.ops = []
        self.actors = []   # (item, Actor, extra)
        self.counts = {"operations": 0, "faults": 0}
        self.notes = []

    def env(self, item):
        env = dict(os.environ, QV_TEST_PATIENCE_MS=str(PATIENCE_MS), QUORVEL_CONFIG_LANG="en")
        if item.get("slow"):
            env["LD_PRELOAD"] = self.programs["slow"]
        return env

    def op(self, kind, inv, ret, outcome, label, **data):
        op = m.Op(len(self.ops), kind, inv, ret, outcome, label, **data)
        self.ops.append(op)
        return op

    def fault_op(self, label, t0, apply):
        self.op("fault", t0, now(), "ok", label, apply=apply)

    # -- the faults ----------------------------------------------------------------

    def do_fault(self, item, undo=False):
        f, kind, name = self.folder, item["kind"], item["name"]
        other = m.CONFIG2 if name == m.CONFIG else m.CONFIG
        self.counts["faults"] += 0 if undo else 1
        t0 = now()
        if kind.startswith("lock-"):
            if undo or kind == "lock-remove":
                f.remove(m.LOCK)
                self.fault_op("lock file removed", t0, m.fault_unlink(m.LOCK, True))
                return
            if kind == "lock-dir":
                f.remove(m.LOCK)
                try:
                    os.mkdir(f.path(m.LOCK))
                    f.own(f.path(m.LOCK))
                except OSError:
                    pass
            else:
                makers = {
                    "lock-file": lambda tmp: (open(tmp, "wb").close(), os.chmod(tmp, 0o666)),
                    "lock-fifo": lambda tmp: os.mkfifo(tmp, 0o666),
                    "lock-link": lambda tmp: os.symlink(os.path.join(f.outside, "lock-target"), tmp),
                    "lock-dangling": lambda tmp: os.symlink(os.path.join(f.outside, "nowhere"), tmp),
                }
                if kind == "lock-link":
                    f.place(os.path.join(f.outside, "lock-target"), b"")
                f.replace(m.LOCK, makers[kind])
            there = f.lock_kind()
            apply = m.fault_put(m.LOCK, there[0], there[1]) if there else m.fault_unlink(m.LOCK, True)
            what = {None: "gone", "reg": "a file", "sym": "a link", "other": "a FIFO or folder"}
            self.fault_op(f"lock file {kind[5:]}: now {what[there[0] if there else None]}", t0, apply)
            return
        if kind == "folder-ro":
            if undo:
                os.chmod(f.system, 0o755)
                self.fault_op("system folder writable again", t0, m.fault_folder(read_only=False))
                return
            # The lock file goes first, so that no run can hold one; files stay writable.
            if IS_ROOT:
                os.chmod(f.system, 0o555)
                f.remove(m.LOCK)
            else:
                f.remove(m.LOCK)
                os.chmod(f.system, 0o555)
            there = f.lock_kind()
            lock = m.fault_put(m.LOCK, there[0], there[1]) if there else m.fault_unlink(m.LOCK, True)
            self.fault_op("system folder read-only, its files writable", t0,
                          lambda s: m.fault_folder(read_only=True)(lock(s)))
            return
        if kind in ("disk-full", "no-inode"):
            if undo:
                f.unfill()
                self.fault_op(f"{kind} undone", t0, m.fault_folder(no_inode=False))
                return
            f.fill(kind == "no-inode")
            there = f.lock_kind()
            lock = m.fault_put(m.LOCK, there[0], there[1]) if there else m.fault_unlink(m.LOCK, True)
            # A full disk still takes an empty lock file; no inode takes none.
            self.fault_op(f"{kind}", t0, (lambda s: m.fault_folder(no_inode=True)(lock(s)))
                          if kind == "no-inode" else lock)
            return
        path = f.path(name)
        if kind == "file-remove":
            worked = f.remove(name)
            self.fault_op(f"{name} removed", t0, m.fault_unlink(name, worked))
        elif kind in ("file-empty", "file-cut"):
            full = m.CONFIG_LENGTH if name == m.CONFIG else m.CONFIG2_LENGTH
            length = 0 if kind == "file-empty" else 1 + item["n"] % (full - 1)
            try:
                os.truncate(path, length)
                worked = True
            except OSError:
                worked = False
            self.fault_op(f"{name} cut to {length} bytes", t0, m.fault_truncate(name, length, worked))
        elif kind == "file-version":
            # config2.dat's version word, or config.dat given config2.dat's bytes.
            data = struct.pack("<I", 994 + 2 * (item["n"] % 2)) if name == m.CONFIG2 else \
                m.config2_bytes([0] * m.WORDS)
            try:
                fd = os.open(path, os.O_WRONLY)
                os.pwrite(fd, data, 0)
                os.close(fd)
                worked = True
            except OSError:
                worked = False
            self.fault_op(f"{name} given other bytes at 0: {data[:4].hex()}", t0,
                          m.fault_overwrite(name, 0, data, worked))
        elif kind == "file-hardlink":
            worked = f.replace(name, lambda tmp: os.link(f.path(other), tmp, follow_symlinks=False))
            self.fault_op(f"{name} made a hard link to {other}", t0,
                          m.fault_put(name, "hard", other, worked=worked))
        elif kind == "file-symlink":
            worked = f.replace(name, lambda tmp: os.symlink(other, tmp))
            self.fault_op(f"{name} made a symbolic link to {other}", t0,
                          m.fault_put(name, "sym", other, worked=worked))
        elif kind == "file-dangling":
            worked = f.remove(other)
            self.fault_op(f"{other} removed", t0, m.fault_unlink(other, worked))
            t0 = now()
            worked = f.replace(name, lambda tmp: os.symlink(other, tmp))
            self.fault_op(f"{name} made a link to the missing {other}", t0,
                          m.fault_put(name, "sym", other, worked=worked))

    # -- the actors --------------------------------------------------------------------

    def start_cli(self, item):
        args = list(item["args"])
        if item["verb"] == "import":
            path = os.path.join(self.base, f"import-{item['t']}-{id(item)}.json")
            record = (1, 1, tuple(item["words"]))
            with open(path, "w") as f:
                json.dump(m.export_numbers(record), f)
            os.chmod(path, 0o644)
            args.append(path)
        argv = self.programs["cfg"] + ["--dir", self.folder.game] + args
        actor = Actor(argv, self.base, preexec_for(self.as_user, item["fsize"], item["nofile"]), self.env(item))
        self.actors.append((item, actor, {}))
        self.counts["operations"] += 1
        self.counts["faults"] += sum(item[k] is not None for k in ("kill", "fsize", "nofile"))
        return actor

    def start_window(self, item):
        actor = Actor(self.programs["window"], self.folder.game, preexec_for(self.as_user), self.env(item),
                      stdin=subprocess.PIPE)
        self.actors.append((item, actor, {"sent": {}}))
        self.counts["operations"] += 1
        self.counts["faults"] += item["kill"] is not None
        return actor

    def window_send(self, item, actor, extra, phase):
        if phase == "acts":
            shown = self.window_shown(actor)
            done = []
            for act in item["acts"]:
                if act[0] == "reset":
                    line = f"act reset {act[1]}"
                    done.append(("reset", act[1]))
                else:
                    choices = act[-1]
                    value = choices[0]
                    if shown is not None:
                        now_value = self.current_value(shown[2], act)
                        value = choices[1] if now_value == choices[0] else choices[0]
                    line = "act " + " ".join(str(v) for v in act[:-1]) + f" {value}"
                    done.append(tuple(act[:-1]) + (value,))
                extra["sent"].setdefault("acts", now())
                if not actor.send(line):
                    return
                extra.setdefault("acts", []).append(done[-1])
            return
        extra["sent"][phase] = now()
        actor.send({"load": "load", "close": f"close {item['pause']}", "exit": "exit"}[phase])

    @staticmethod
    def current_value(words, act):
        if act[0] == "flag":
            return m.get_field(words, act[1], act[2], act[3])
        base = {"key": m.KEYS, "pad": m.PADS, "player": m.PLAYERS}[act[0]]
        return words[base + act[1]]

    @staticmethod
    def window_shown(actor):
        for _, line in actor.lines:
            if line.startswith("loaded "):
                fields = line.split("|")[0].split()[1:]
                return (int(fields[0]), int(fields[1]), tuple(int(w, 16) for w in fields[2:]))
        return None

    def carry_out(self):
        schedule = []
        for item in self.items:
            if item["type"] == "cli":
                schedule.append((item["t"], "start", item))
                if item["kill"]:
                    schedule.append((item["t"] + item["kill"][1], "kill", item))
            elif item["type"] == "window":
                schedule += [(item["t"], "start", item), (item["t"], "load", item),
                             (item["act_at"], "acts", item), (item["close_at"], "close", item),
                             (item["exit_at"], "exit", item)]
                if item["kill"]:
                    schedule.append((item["kill"][1], "kill", item))
            else:
                schedule.append((item["t"], "fault", item))
                if item["until"] is not None and (item["kind"] in ("folder-ro", "disk-full", "no-inode")
                                                  or item["kind"].startswith("lock-")):
                    schedule.append((item["until"], "undo", item))
        schedule.sort(key=lambda s: s[0])
        started = {}
        t_start = now()
        for t, what, item in schedule:
            delay = t_start + t * 1_000_000 - now()
            if delay > 0:
                time.sleep(delay / 1e9)
            if what == "start":
                started[id(item)] = (self.start_cli(item) if item["type"] == "cli"
                                     else self.start_window(item))
            elif what == "kill":
                started[id(item)].kill(item["kill"][0])
            elif what in ("load", "acts", "close", "exit"):
                actor = started[id(item)]
                extra = next(e for i, a, e in self.actors if a is actor)
                if what == "acts":
                    # The player acts on what the window shows: wait for the start load.
                    limit = now() + 3_000_000_000
                    while self.window_shown(actor) is None and actor.ret is None and now() < limit:
                        time.sleep(0.005)
                self.window_send(item, actor, extra, what)
            elif what == "fault":
                self.do_fault(item)
            else:
                self.do_fault(item, undo=True)
        deadline = now() + 30_000_000_000
        hung = []
        for item, actor, _ in self.actors:
            actor.thread.join(max(0, (deadline - now()) / 1e9))
            if actor.thread.is_alive():
                hung.append(item)
                actor.kill("KILL")
                actor.thread.join()
        self.final = self.folder.model_state()
        return hung

    # -- from what happened to operations -------------------------------------------------

    def collect(self):
        problems = []
        for item, actor, extra in self.actors:
            code = actor.proc.returncode
            if item["type"] == "cli":
                label = f"quorvel-cfg {' '.join(item['args'])}" + "".join(
                    [f" (ulimit -f {item['fsize']}B)" if item["fsize"] is not None else "",
                     f" (ulimit -n {item['nofile']})" if item["nofile"] is not None else ""])
                outcome = "ok" if code == 0 else ("unknown" if code < 0 else "refused")
                sudden = actor.killed == "KILL" or bool(self.plan["wine"] and actor.killed)
                err = actor.err.decode("utf-8", "replace")
                extra["label"] = f"{label} -> exit {code}" + (f" ({actor.killed})" if code < 0 else "")
                if code > 0:
                    problem = refusal_problem(err)
                    if problem:
                        problems.append(("refusal-without-reason", f"{label}: exit {code}, {problem}"))
                op_kind = item["verb"] if item["verb"] in ("set", "reset", "import") else "read"
                if op_kind == "read":
                    if code != 0:
                        continue
                    seen = reader_seen(item, actor.out())
                    if seen is None:
                        problems.append(("reader-output", f"{label}: cannot read its output"))
                        continue
                    self.op("read", actor.inv, actor.ret, "observed", extra["label"], seen=seen)
                else:
                    data = {"changes": item.get("changes", []), "words": item.get("words")}
                    self.op(op_kind, actor.inv, actor.ret, outcome, extra["label"],
                            signal=actor.killed, sudden=sudden, **data)
                    if outcome == "refused":
                        self.roll_op(actor.inv, actor.ret, extra["label"])
                continue
            # A window session: its start load, its close, its exit (which writes nothing).
            replies = {line.split()[0]: (t, line) for t, line in actor.lines if line}
            shown = self.window_shown(actor)
            sent = extra["sent"]
            if "load" in sent:
                # Its start finishes a record another run left, where it can lock for
                # writing.
                self.roll_op(sent["load"], replies["loaded"][0] if "loaded" in replies else actor.ret,
                             "window start")
            if shown is not None and "load" in sent:
                notes = replies["loaded"][1]
                under_lock = "busy=0" in notes and "lock=-" in notes
                if under_lock:
                    self.op("read", sent["load"], replies["loaded"][0], "observed", "window start load",
                            seen=m.export_numbers(shown))
            if "close" not in sent or shown is None:
                continue
            closed = replies.get("closed")
            if closed:
                outcome = "ok" if "written=1" in closed[1] else "refused"
                ret = closed[0]
                label = f"window close: {closed[1][7:]}"
            else:
                outcome, ret, label = "unknown", actor.ret, f"window close, killed ({actor.killed})"
                if ret < sent["close"]:
                    continue  # ended before it was told to close
            killed = actor.killed if not closed else None
            close = self.op("close", sent["close"], ret, outcome, label, shown=shown,
                            acts=extra.get("acts", []), signal=killed,
                            sudden=killed == "KILL" or bool(self.plan["wine"] and killed))
            if outcome == "refused":
                self.roll_op(sent["close"], ret, label)
            if outcome != "refused" and "exit" in sent:
                exited = replies.get("exited")
                ret = exited[0] if exited else actor.ret
                if ret >= sent["exit"]:
                    self.op("exit-write", sent["exit"], ret, "unknown", "window exit",
                            close=close.oid)
        self.split_around_faults()
        return problems

    def roll_op(self, inv, ret, label):
        """A load under the write lock that may have written out a whole pending record
        another run left, by a run, window close or window start that saved nothing of
        its own."""
        self.op("roll", inv, ret, "unknown", f"{label} (may write out a pending record)")

    def split_around_faults(self):
        """The checker's faults take no lock: a run that read while one struck may have
        read config.dat before it and config2.dat after, or loaded before it and
        written after. Such a reader's two files are checked each at its own moment,
        and such a writer loads at one moment, writes config.dat (and opens config2.dat)
        at a later one and config2.dat at a later one still."""
        faults = [op for op in self.ops if op.kind == "fault"]
        for op in list(self.ops):
            if not any(f.inv <= op.ret and op.inv <= f.ret for f in faults):
                continue
            if op.kind == "read":
                op.data["part"] = m.CONFIG
                self.op("read", op.inv, op.ret, op.outcome, op.label + " (config2.dat)",
                        seen=op.data["seen"], part=m.CONFIG2)
            elif op.kind in m.WRITERS:
                op.data["split"] = True
                self.op("load-part", op.inv, op.ret, "unknown", op.label + " (its load)",
                        writer=op.oid)
                if op.outcome != "refused":
                    # Each file is one write, but a fault may fall between the two.
                    op.data["rest"] = True
                    self.ops.append(m.WriteRest(len(self.ops), op))


def refusal_problem(err):
    """What is wrong with a refusal's standard error, or None: it must say why in one
    line (one per settings file for a save that failed on both); a load warning may
    come before."""
    lines = [l for l in err.splitlines() if l.strip() and "警告:" not in l and "warning:" not in l]
    if not lines:
        return "nothing on standard error"
    if len(lines) > 2:
        return f"{len(lines)} lines: {lines!r}"
    for line in lines:
        if re.search(r"(の保存に失敗しました|failed to save [^ ]+)\s*$", line):
            return f"no reason given: {line!r}"
    return None


def reader_seen(item, out):
    """What a reader printed, as setting name -> the number export would print."""
    try:
        if item["verb"] == "export":
            return json.loads(out)
        if item["verb"] == "show":
            texts = json.loads(out)
            return {name: text_number(name, text) for name, text in texts.items()
                    if name not in ("flags1", "flags2")}
        name = item["args"][1]
        return {name: text_number(name, out.strip())}
    except (ValueError, KeyError, IndexError):
        return None


def text_number(name, text):
    """The number export would print for a setting, from the text show and get print."""
    first = text.split()[0]
    if name.startswith("key.") or name in m.PASS_THROUGH:
        return int(first, 16)
    if first == "Button":
        return int(text.split()[1])
    if first.startswith("PLAYER"):
        return int(first[6:])
    return int(first)


# ---- judging a history -------------------------------------------------------------------

KINDS = {
    "refusal-without-reason": "4: a refusal that does not say why in one line",
    "reader-output": "a reader's output that could not be read",
    "hang": "a run that had not ended 30 s after the history",
    "refused-run-wrote": "3: a run that exited non-zero changed the files",
    "one-file-written": "1: the pair written as one file (one name leads to the other)",
    "wrote-without-lock": "2/3: written where no writer can hold the lock",
    "exit-wrote": "2: the window's exit wrote config2.dat (it only lets go of the lock)",
    "close-rule": "2: the window's close did not keep the file's fields / the player's acts",
    "acknowledged-lost": "2/4: an acknowledged change is not there",
    "killed-torn": "1: a killed save left the pair a mix (config.dat new, config2.dat old) with no "
                   "whole pending record",
    "killed-mid-file": "1: a killed save left a file half written",
    "reader-saw-unproduced": "1: a reader saw a record no state of the pair gives",
    "unproduced-state": "1: a pair no model state produced",
    "search-too-large": "not an anomaly: too many writers at once for the search to decide",
}


def relaxations(ops):
    """Each way one operation may have broken the model, as (kind, op, change, undo,
    what it says): the diagnosis tries them to name what went wrong."""
    def flip(attr, on, off):
        return (lambda op: setattr(op, attr, on)), (lambda op: setattr(op, attr, off))

    found = []
    writers = [op for op in ops if op.kind in m.WRITERS]
    for op in writers:
        if op.outcome == "unknown" and op.data.get("signal"):
            found.append(("killed-torn", op, *flip("torn_ok", True, False),
                          "its end left config.dat new and config2.dat old, with no whole "
                          "pending record"))
            found.append(("killed-mid-file", op, *flip("mid_file", True, False),
                          "its end left a file part new, part old"))
    for op in writers:
        if op.outcome == "refused":
            found.append(("refused-run-wrote", op,
                          lambda o: (setattr(o, "outcome", "unknown"), setattr(o, "any_subset", True)),
                          lambda o: (setattr(o, "outcome", "refused"), setattr(o, "any_subset", False)),
                          "it changed the files"))
    acked = [op for op in writers if op.outcome == "ok"]
    for kind, attr, text in (("one-file-written", "one_file_ok", "it wrote the two names as one file"),
                             ("wrote-without-lock", "ignore_lock", "it wrote where no lock could be had")):
        for op in acked:
            found.append((kind, op, *flip(attr, True, False), text))
    for op in ops:
        if op.kind == "exit-write":
            found.append(("exit-wrote", op, *flip("exit_anyway", True, False),
                          "it wrote config2.dat again as its close wrote it"))
    for op in acked:
        if op.kind == "close":
            found.append(("close-rule", op, *flip("old_close_rule", True, False),
                          "it wrote what differs from its start load, over defaults where a file "
                          "failed to load"))
    for op in acked:
        found.append(("acknowledged-lost", op, *flip("outcome", "unknown", "ok"),
                      "its change is not there"))
    for op in ops:
        if op.kind == "read" and op.outcome == "observed":
            found.append(("reader-saw-unproduced", op, *flip("outcome", "none", "observed"),
                          "it saw a record no state of the pair gives"))
    # The same fault in several operations at once (two windows that both broke a rule).
    for kind in ("one-file-written", "wrote-without-lock", "exit-wrote", "close-rule"):
        group = [c for c in found if c[0] == kind]
        if len(group) > 1:
            found.append((kind, Several(c[1] for c in group),
                          lambda ops_, g=group: [c[2](c[1]) for c in g],
                          lambda ops_, g=group: [c[3](c[1]) for c in g], group[0][4]))
    # Where several explain a history, the one a program claimed most about is named:
    # a writer that reported a save before one that reported a refusal.
    order = ["one-file-written", "wrote-without-lock", "exit-wrote", "close-rule",
             "killed-torn", "killed-mid-file", "refused-run-wrote", "acknowledged-lost", "reader-saw-unproduced"]
    return sorted(found, key=lambda c: order.index(c[0]))


class Several(list):
    """Operations a relaxation changes together."""

    @property
    def label(self):
        return " and ".join(op.label for op in self)


def judge(run, problems):
    """The history's verdict: ("ok" | "anomaly" | "undecided", [(kind, detail)...]).
    Where the model fails, single changes to it are tried (greedily, up to three) to
    name what broke; what none explains is a pair no model state produced."""
    found = list(problems)
    ops = list(run.ops)
    start, final = run.folder.start, m.observable(run.final)
    fine, why = m.check(ops, start, final)
    if fine:
        return ("anomaly" if found else "ok"), found
    if why[0].startswith("search too large") and not found:
        # Too many writers at once for the search to decide: neither a pass nor a
        # fault. Counted and printed apart, never hidden; the diagnosis below would
        # take minutes on it.
        return "undecided", [("search-too-large", f"{why[0]} {why[1].label}")]
    strict = why
    candidates = relaxations(ops)
    applied, named = [], []
    verdict = None
    for _ in range(3):
        best = None
        for candidate in candidates:
            kind, op, change, undo, text = candidate
            change(op)
            passed, got = m.check(ops, start, final)
            undo(op)
            if passed:
                named.append((kind, f"{op.label}: {text}"))
                verdict = "anomaly"
                break
            if got[2] > why[2] and (best is None or got[2] > best[1][2]):
                best = (candidate, got)
        if verdict or best is None:
            break
        candidate, why = best
        candidate[2](candidate[1])
        applied.append(candidate)
        candidates.remove(candidate)
        named.append((candidate[0], f"{candidate[1].label}: {candidate[4]}"))
    for kind, op, change, undo, text in applied:
        undo(op)
    if verdict:
        return "anomaly", found + named
    where = f"{strict[0]} {strict[1].label}" if strict[1] is not None else strict[0]
    found.append(("unproduced-state", f"{where}; files at the end: {describe_files(final)}"))
    return "anomaly", found


def describe_files(final):
    seen, same = final
    parts = []
    for name, kind, what in seen:
        if kind == "reg":
            head = struct.unpack("<I", what[:4])[0] if len(what) >= 4 else None
            parts.append(f"{name}: {len(what)} bytes, first word {head}")
        else:
            parts.append(f"{name}: {kind} {what or ''}".strip())
    return "; ".join(parts) + ("; one inode" if same else "")


# ---- histories, shrinking, the report --------------------------------------------------

def history(plan, keep, programs):
    """One history carried out and judged: (run, verdict, [(kind, detail)...])."""
    run = Run(plan, keep, programs)
    try:
        hung = run.carry_out()
    finally:
        run.folder.cleanup()
        shutil.rmtree(run.base, ignore_errors=True)
    problems = run.collect()
    if hung:
        problems.insert(0, ("hang", "; ".join(describe(i) for i in hung)))
    run.verdict, run.found = judge(run, problems)
    return run


def same_failure(plan, keep, programs, kind, tries=3):
    """A run of the plan that fails with `kind`, within a few tries (timing varies)."""
    for _ in range(tries):
        run = history(plan, keep, programs)
        if any(k == kind for k, _ in run.found):
            return run
    return None


def shrink(plan, programs, kind, seconds):
    """Items left out while the history still fails the same way: halves first, then
    one by one, then the kills and limits of the runs kept."""
    keep = list(range(len(plan["items"])))
    deadline = time.monotonic() + seconds
    chunk = max(1, len(keep) // 2)
    while chunk >= 1 and time.monotonic() < deadline:
        i = 0
        while i < len(keep) and time.monotonic() < deadline:
            trial = keep[:i] + keep[i + chunk:]
            if trial and same_failure(plan, set(trial), programs, kind, tries=2):
                keep = trial
            else:
                i += chunk
        chunk //= 2
    for i in keep:
        item = plan["items"][i]
        for attr in ("kill", "fsize", "nofile", "until", "slow"):
            if time.monotonic() >= deadline or item.get(attr) in (None, False):
                continue
            saved, item[attr] = item[attr], None
            if not same_failure(plan, set(keep), programs, kind, tries=2):
                item[attr] = saved
    return keep


def show_history(run):
    """What happened, in the order of the checker's clock."""
    t0 = min((op.inv for op in run.ops), default=0)
    lines = []
    for op in sorted(run.ops, key=lambda o: o.inv):
        if op.kind == "roll":
            continue  # the same run's line says it
        lines.append(f"  {(op.inv - t0) / 1e6:8.1f} .. {(op.ret - t0) / 1e6:8.1f} ms  {op.label}"
                     + ("" if op.outcome in ("ok", "observed") else f"  [{op.outcome}]"))
    for item, actor, extra in run.actors:
        if item["type"] == "cli" and actor.proc.returncode not in (0, None):
            err = actor.err.decode("utf-8", "replace").strip().replace("\n", " / ")
            if err:
                lines.append(f"  stderr of {extra.get('label', '')}: {err}")
    return "\n".join(lines)


def loop(args, enabled, programs):
    figures = {"histories": 0, "operations": 0, "faults": 0, "anomalies": 0, "undecided": 0}
    kinds = {}
    failures = 0
    shrunk = set()
    master = random.Random(args.seed if args.seed is not None else time.time_ns())
    keep = None
    if args.keep is not None:
        keep = {int(i) for i in args.keep.split(",") if i}
    started = time.monotonic()
    while True:
        if figures["histories"] and (args.seed is not None
                                     or time.monotonic() - started >= args.seconds):
            break
        seed = args.seed if args.seed is not None else master.randrange(1 << 31)
        plan = make_plan(seed, args.wine, enabled)
        run = history(plan, keep, programs)
        figures["histories"] += 1
        figures["operations"] += run.counts["operations"]
        figures["faults"] += run.counts["faults"]
        if args.verbose or run.verdict != "ok":
            print(f"history {seed}: {run.verdict}"
                  + "".join(f"\n  {kind}: {detail}" for kind, detail in run.found), flush=True)
        if run.verdict == "undecided":
            figures["undecided"] += 1
        if run.verdict == "anomaly":
            figures["anomalies"] += 1
            failures += 1
            for kind in {k for k, _ in run.found}:
                kinds[kind] = kinds.get(kind, 0) + 1
            fresh = [k for k, _ in run.found if k not in shrunk]
            if args.want:
                fresh = [k for k in fresh if k == args.want]
                if not fresh and args.seed is None:
                    continue
            if fresh or keep is not None or args.seed is not None:
                kind = fresh[0] if fresh else run.found[0][0]
                shrunk.add(kind)
                report(plan, run, kind, keep, programs, args)
            if failures >= args.stop_after or (args.want and args.want in shrunk):
                break
    print(f"history_check: {figures['histories']} histories, {figures['operations']} operations, "
          f"{figures['faults']} faults, {figures['anomalies']} anomalies"
          + (f" ({', '.join(f'{k}: {n}' for k, n in sorted(kinds.items()))})" if kinds else "")
          + f"; {figures['undecided']} too large to decide; {time.monotonic() - started:.0f} s")
    return 1 if failures else 0


def report(plan, run, kind, keep, programs, args):
    """The shortest history found that fails with `kind`, what it reported, and the
    command that runs it again."""
    shrunk_keep = keep
    shown = run
    print(f"  {kind}: {KINDS[kind]}", flush=True)
    if args.shrink_seconds > 0 and keep is None:
        print("  shrinking ...", flush=True)
        shrunk_keep = shrink(plan, programs, kind, args.shrink_seconds)
        again = same_failure(plan, set(shrunk_keep), programs, kind, tries=3)
        if again:
            shown = again
        else:
            shrunk_keep = None
    items = [item for i, item in enumerate(plan["items"]) if shrunk_keep is None or i in shrunk_keep]
    print(f"  history ({len(items)} of {len(plan['items'])} items; folder at the start: "
          + ", ".join(f"{n} {('missing' if d is None else f'{len(d)} bytes')}" for n, d in plan["start"].items())
          + (f"; system folder a tmpfs for {plan['tmpfs']}" if plan["tmpfs"] else "") + "):")
    for item in items:
        print("    " + describe(item))
    for got, detail in shown.found:
        print(f"  it reported: {got}: {detail}")
    print(f"  files at the end: {describe_files(m.observable(shown.final))}")
    print("  what happened:")
    print(show_history(shown))
    again = f" --keep {','.join(map(str, sorted(shrunk_keep)))}" if shrunk_keep is not None else ""
    wine = " --wine" if plan["wine"] else ""
    print(f"  again: tests/history/history_check.py --seed {plan['seed']}{again}{wine}"
          + (f" --faults {args.faults}" if set(args.faults.split(",")) != set(FAULTS) else ""), flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--seconds", type=float, default=60, help="time for histories (default 60)")
    parser.add_argument("--seed", type=int, help="run this one history")
    parser.add_argument("--keep", help="with --seed: only these items (as a shrunk history printed)")
    parser.add_argument("--wine", action="store_true", help="the Windows programs under Wine")
    parser.add_argument("--faults", default=",".join(FAULTS), help="the faults to inject")
    parser.add_argument("--shrink-seconds", type=float, default=120)
    parser.add_argument("--stop-after", type=int, default=1, help="stop after this many failed histories")
    parser.add_argument("--want", choices=sorted(KINDS),
                        help="go on until a history fails this way, and shrink that one")
    parser.add_argument("--build", default=None, help="build folder (build/native or build/windows)")
    parser.add_argument("-v", "--verbose", action="store_true")
    args = parser.parse_args()
    # Ended from outside, a history still cleans up (its tmpfs, its folder).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    enabled = [f for f in args.faults.split(",") if f]
    for f in enabled:
        if f not in FAULTS:
            parser.error(f"no fault {f}; the faults: {', '.join(FAULTS)}")
    if args.wine:
        build = args.build or os.path.join(ROOT, "build", "windows")
        programs = {"cfg": ["wine", os.path.join(build, "cli", "quorvel-cfg.exe")],
                    "window": ["wine", os.path.join(build, "tests", "history", "qv_history_window.exe")]}
    else:
        build = args.build or os.path.join(ROOT, "build", "native")
        programs = {"cfg": [os.path.join(build, "cli", "quorvel-cfg")],
                    "window": [os.path.join(build, "tests", "history", "qv_history_window")],
                    "slow": os.path.join(build, "tests", "history", "libqv_history_slow_write.so")}
    for argv in programs.values():
        path = argv if isinstance(argv, str) else argv[-1]
        if not os.path.exists(path):
            sys.exit(f"history_check: {path} is missing: build it first")
    skipped = []
    if not IS_ROOT:
        skipped.append("a small full tmpfs and no free inode (they need root to mount)")
    if args.wine and IS_ROOT:
        skipped.append("the read-only system folder (the Wine actors run as root, whom it binds not)")
    if args.wine:
        skipped.append("few descriptors (Wine itself does not start under them)")
    for note in skipped:
        print(f"history_check: not injected: {note}")
    print("history_check: not injected: a settings file held open (a Windows sharing mode, "
          "which nothing here makes)")
    return loop(args, enabled, programs)


if __name__ == "__main__":
    sys.exit(main())
