"""What the two crash explorers share (crash_points.py: a SIGKILL at each of a save's
system calls; crash_states.py: each file-system state a power cut may leave): the
game folders they start from, the saves they cut, the strace record of a save and
the judge of a folder after the cut.

A folder after a cut is judged as a player meets it next: our readers (quorvel-cfg
export and the window's start load) must report the pair as it was before the save
(old) or as the save meant it (new), byte for byte, and one more ordinary save (a
`set` that changes nothing) must leave on disk exactly what that save leaves after a
save that was never cut, of old or of new: the pair the readers reported, with
nothing else of ours left beside it. The game itself reads the files raw and may meet
a mix in between; that is the pending record's price and not judged here.
"""
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LOCK_NAME = "quorvel-cfg.lock"
RUN_TIMEOUT = 30

# The calls a save can change the folder with, and the ones that move a descriptor's
# offset, so that a write() lands where it did. Everything else is left out of the
# record (an injection counts only the calls of its own name anyway).
TRACED = ("open,openat,creat,write,pwrite64,writev,pwritev,pwritev2,fsync,fdatasync,"
          "sync_file_range,rename,renameat,renameat2,unlink,unlinkat,close,ftruncate,"
          "truncate,fallocate,link,linkat,symlink,symlinkat,mkdir,mkdirat,fcntl,lseek,"
          "read,pread64,chdir,fchdir")
# The calls a save is killed at: every one that can move the pair, the record or the
# folder one step further.
KILLABLE = {"open", "openat", "creat", "write", "pwrite64", "writev", "pwritev",
            "pwritev2", "fsync", "fdatasync", "rename", "renameat", "renameat2", "unlink",
            "unlinkat", "close", "ftruncate"}
CHANGING = {"write", "pwrite64", "writev", "pwritev", "pwritev2", "rename", "renameat",
            "renameat2", "unlink", "unlinkat", "ftruncate", "truncate", "fallocate"}


class CaseFailure(Exception):
    """A case that cannot be explored as it stands: an anomaly of its own."""


# ---- the crafted pairs ------------------------------------------------------------

def config_bytes(keys, pads, players):
    return struct.pack("<16I24i8i", *keys, *pads, *players)


def config2_bytes(flags1, flags2, extra):
    return struct.pack("<7I", 995, flags1, flags2, *extra, 0)


# Nothing here is a default, so a file read as missing or damaged shows.
OLD_CONFIG = config_bytes(
    [0x51, 0x57, 0x45, 0x52, 0x54, 0x59, 0x55, 0x49, 0x4F, 0x50, 0x41, 0x53, 0x44, 0x46,
     0x47, 0x48],
    [(5 * i + 3) % 12 for i in range(24)], [1, 0, 2, 3, 4, 5, 0, 1])
OLD_CONFIG2 = config2_bytes(
    (30 << 11) | (5 << 23) | (1 << 27) | (1 << 18) | (3 << 20) | (1 << 4) | (1 << 2)
    | (1 << 9), 0xABCD0000 | (2 << 1) | (1 << 3), (0x11111111, 0x22222222, 0x33333333))
# Bytes past the formats' lengths: the game's, and a save leaves them as they are.
# Long enough that config.dat spans two 512-byte sectors.
CONFIG_TAIL = bytes((7 * i + 1) & 0xFF for i in range(700))
CONFIG2_TAIL = bytes((11 * i + 5) & 0xFF for i in range(40))

# A save killed after its pending record was made durable: the record holds a third
# pair (key.2.up X, LogInfo off), which every reader must take and the next save must
# write out before its own change.
PENDING_NAME = "quorvel-cfg.pending"


def pending_record(config, config2, old_config, old_config2):
    """The record of a save of `config` and `config2` over files that held `old_config`
    and `old_config2` (their first 192 and 28 bytes count)."""
    old_config, old_config2 = old_config[:192], old_config2[:28]
    body = (b"QVPEND1\n" + config[:192] + config2[:28]
            + struct.pack("<I", len(old_config)) + old_config.ljust(192, b"\0")
            + struct.pack("<I", len(old_config2)) + old_config2.ljust(28, b"\0"))
    return body + struct.pack("<I", zlib.crc32(body))


PENDING_CONFIG = OLD_CONFIG[:4] + struct.pack("<I", 0x58) + OLD_CONFIG[8:]
PENDING_CONFIG2 = OLD_CONFIG2[:8] + struct.pack(
    "<I", struct.unpack_from("<I", OLD_CONFIG2, 8)[0] & ~(1 << 3)) + OLD_CONFIG2[12:]

# One more save that changes nothing, the lightest real writer: SettingC is 5 in
# every old and new pair here and no save below touches it.
SETTLE = ["set", "SettingC=5"]

# The saves cut: a command line's `set` and `import` and the window's close (its
# start load, the player's acts, the close save and the exit, through the history
# checker's driver). Each changes both files.
SAVES = {
    "set": ("cli", ["set", "key.1.up=Z", "FullScreen=1"]),
    "import": ("cli", ["import", "@new.json"]),
    "window": ("window", "load\nact key 6 0x5A\nact pad 5 9\nact flag 1 1 1 1\n"
                         "act flag 2 3 1 0\nclose 0\nexit\n"),
}
# The folders they start from: the plain old pair, config.dat missing (the save makes
# it), both files longer than their formats, a record a killed save left (the save
# first rolls it forward), and the pair as a finished save of ours leaves it, with
# whatever that save leaves beside it (made by SETTLE on the plain pair): the folder
# every save but a player's first meets; and that folder after the player removed
# config.dat (to have the default keys back), so the save makes it beside a record.
FOLDERS = {
    "pair": {"config.dat": OLD_CONFIG, "config2.dat": OLD_CONFIG2},
    "no-config": {"config2.dat": OLD_CONFIG2},
    "long": {"config.dat": OLD_CONFIG + CONFIG_TAIL, "config2.dat": OLD_CONFIG2 + CONFIG2_TAIL},
    "pending": {"config.dat": OLD_CONFIG, "config2.dat": OLD_CONFIG2,
                PENDING_NAME: pending_record(PENDING_CONFIG, PENDING_CONFIG2, OLD_CONFIG,
                                             OLD_CONFIG2)},
    "saved": None,
    "saved-no-config": None,
}
CASES = [("set", "pair"), ("set", "no-config"), ("set", "long"), ("set", "pending"),
         ("set", "saved"), ("set", "saved-no-config"), ("import", "pair"), ("window", "pair"),
         ("window", "no-config"), ("window", "long"), ("window", "pending"), ("window", "saved")]


def case_name(case):
    return f"{case[0]}/{case[1]}"


# The record `import` writes: the old pair with a change in each file.
IMPORT_CHANGES = {"key.2.D": 0x70, "pad.3.C": 7, "player.pad6": 3, "FullScreen": 1,
                  "LogWarning": 1}


# ---- the programs -----------------------------------------------------------------

class Programs:
    """The programs a case runs: natively, or the Windows build under Wine (in the
    prefix and locale scripts/common.sh's setup_wine gives the environment)."""

    def __init__(self, build, wine=False):
        exe = ".exe" if wine else ""
        build = os.path.abspath(build)  # the programs run in the game folder
        paths = [os.path.join(build, "cli", "quorvel-cfg" + exe),
                 os.path.join(build, "tests", "history", "qv_history_window" + exe)]
        for path in paths:
            if not os.path.isfile(path):
                sys.exit(f"{path} is missing: cmake --build --preset "
                         f"{'windows' if wine else 'native'} "
                         "--target quorvel-cfg qv_history_window")
        launcher = ["wine"] if wine else []
        self.wine = wine
        self.restarts = 0
        self.cfg = launcher + paths[:1]
        self.window = launcher + paths[1:]
        self.env = dict(os.environ)
        self.env.pop("QUORVEL_CONFIG_LANG", None)
        # A turn another run holds is not waited out for ten seconds.
        self.env["QV_TEST_PATIENCE_MS"] = "2000"

    def argv(self, game, save, work):
        """The command line and standard input of `save` run on `game`."""
        kind, what = SAVES[save]
        if kind == "window":
            return self.window, what
        return self.cfg + ["--dir", game] + [
            os.path.join(work, a[1:]) if a.startswith("@") else a for a in what], None

    def run(self, argv, game, stdin=None, prefix=()):
        """The finished run; one that hangs is ended and reported as exit status None.
        Under Wine, a start that failed before the program printed anything on either
        stream (Wine 8 now and then ends so within milliseconds; every run of ours
        prints) is made once more, as cmake/wine-test-launcher.sh does, and counted
        in `restarts`. A run under strace is never started again: a kill prints
        nothing either."""
        for attempt in (1, 2):
            try:
                done = subprocess.run(list(prefix) + argv, cwd=game, env=self.env, input=stdin,
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      text=True, timeout=RUN_TIMEOUT * (4 if self.wine else 1))
            except subprocess.TimeoutExpired as e:
                out = e.stdout.decode(errors="replace") if isinstance(e.stdout, bytes) else ""
                return subprocess.CompletedProcess(argv, None, out,
                                                   f"still running after {RUN_TIMEOUT} s")
            if (not self.wine or prefix or done.returncode == 0 or done.stdout or done.stderr
                    or attempt == 2):
                return done
            self.restarts += 1


def make_folder(game, files):
    """A game folder holding `files` (name -> bytes) in its system folder, and nothing else."""
    if os.path.exists(game):
        shutil.rmtree(game)
    os.makedirs(os.path.join(game, "system"))
    for name, data in files.items():
        with open(os.path.join(game, "system", name), "wb") as f:
            f.write(data)


def system_files(game):
    """The system folder's files but the lock file, name -> bytes."""
    folder = os.path.join(game, "system")
    found = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if name == LOCK_NAME:
            continue
        if os.path.islink(path) or not os.path.isfile(path):
            found[name] = "<not a regular file>"
        else:
            with open(path, "rb") as f:
                found[name] = f.read()
    return found


# ---- the judge --------------------------------------------------------------------

def window_words(line):
    """The window load's record words, or None when it did not answer `loaded`."""
    for text in line.splitlines():
        if text.startswith("loaded "):
            return text.split("|")[0].split()[1:]
    return None


def describe_files(files, refs):
    """Which of the references each pair file matches, as words."""
    pieces = []
    for name in ("config.dat", "config2.dat"):
        got = files.get(name)
        which = [label for label, ref in refs.items() if ref.get(name) == got]
        pieces.append(f"{name} " + ("/".join(which) if which else
                                   "missing" if got is None else f"{len(got)} B of neither"))
    # Our own other files (the record) follow the pair; one no reference has is news.
    extra = sorted(name for name in set(files) - {"config.dat", "config2.dat"}
                   if all(name not in ref for ref in refs.values()))
    if extra:
        pieces.append("also there: " + ", ".join(extra))
    return ", ".join(pieces)


def split_export(text):
    """An export's members of config.dat and of config2.dat."""
    record = json.loads(text)
    first = {k: v for k, v in record.items()
             if k.startswith(("key.", "pad.", "player.")) or k == "ConfigLoaded"}
    return first, {k: v for k, v in record.items() if k not in first}


def describe_export(text, refs):
    try:
        halves = split_export(text)
    except ValueError:
        return "no JSON"
    pieces = []
    for i, name in enumerate(("config.dat", "config2.dat")):
        which = [label for label, ref in refs.items() if split_export(ref)[i] == halves[i]]
        pieces.append(f"{name} " + ("/".join(which) if which else "neither"))
    return ", ".join(pieces)


def describe_words(words, refs):
    if words is None:
        return "no answer"
    pieces = []
    # Words 0 and 1 are the two load results, 2..49 config.dat's, 50..54 config2.dat's.
    for name, pick in (("config.dat", lambda w: [w[0]] + w[2:50]),
                       ("config2.dat", lambda w: [w[1]] + w[50:55])):
        which = [label for label, ref in refs.items() if pick(ref) == pick(words)]
        pieces.append(f"{name} " + ("/".join(which) if which else "neither"))
    return ", ".join(pieces)


class Judge:
    """Old and new, as each reader reports them and as the settling save leaves them.
    Made from the untouched folder and from the save's result on it."""

    def __init__(self, programs, old_files, new_files, scratch):
        self.programs = programs
        self.refs = {}
        for label, files in (("old", old_files), ("new", new_files)):
            game = os.path.join(scratch, "ref-" + label)
            make_folder(game, files)
            seen = self.look(game)
            if seen["export_rc"] != 0 or seen["words"] is None:
                raise CaseFailure(f"the reader fails on the {label} pair: {seen}")
            settled, rc, err = self.settle(game)
            if rc != 0:
                raise CaseFailure(f"the settling save fails on the {label} pair: {err}")
            self.refs[label] = {"export": seen["export"], "words": seen["words"],
                                "settled": settled}
        if self.refs["old"]["export"] == self.refs["new"]["export"]:
            raise CaseFailure("the save changes nothing our readers show: nothing to tell apart")

    def look(self, game):
        exported = self.programs.run(self.programs.cfg + ["--dir", game, "export"], game)
        loaded = self.programs.run(self.programs.window, game, "load\nexit\n")
        return {"export": exported.stdout, "export_rc": exported.returncode,
                "export_err": exported.stderr.strip(), "words": window_words(loaded.stdout)}

    def settle(self, game):
        done = self.programs.run(self.programs.cfg + ["--dir", game] + SETTLE, game)
        return system_files(game), done.returncode, done.stderr.strip()

    def judge(self, game):
        """(export verdict, window verdict, settled verdict, anomalies) for the folder
        after a cut; it is changed by the settling save."""
        seen = self.look(game)
        export = next((l for l, r in self.refs.items() if r["export"] == seen["export"]), None)
        window = next((l for l, r in self.refs.items() if r["words"] == seen["words"]), None)
        settled, rc, err = self.settle(game)
        after = next((l for l, r in self.refs.items() if r["settled"] == settled), None)
        anomalies = []
        if seen["export_rc"] != 0:
            anomalies.append(f"export exit {seen['export_rc']}: {seen['export_err']}")
        if export is None:
            anomalies.append("export saw " + describe_export(
                seen["export"], {l: r["export"] for l, r in self.refs.items()}))
        if window is None:
            anomalies.append("window load saw " + describe_words(
                seen["words"], {l: r["words"] for l, r in self.refs.items()}))
        if rc != 0:
            anomalies.append(f"settling save exit {rc}: {err}")
        if after is None:
            anomalies.append("after one more save: " + describe_files(
                settled, {l: r["settled"] for l, r in self.refs.items()}))
        # What a reader showed once is what the pair is: no later save may turn it
        # into the other.
        if export and after and export != after:
            anomalies.append(f"export saw {export}, one more save left {after}")
        if export and window and export != window:
            anomalies.append(f"export saw {export}, the window's load {window}")
        return export, window, after, anomalies


def prepare_case(programs, case, work):
    """The untouched folder's files and the files the save leaves when it is not cut.
    Writes the import's JSON into `work`."""
    save, folder = case
    if FOLDERS[folder] is None:
        game = os.path.join(work, "saved")
        make_folder(game, FOLDERS["pair"])
        if programs.run(programs.cfg + ["--dir", game] + SETTLE, game).returncode != 0:
            raise CaseFailure("the save that makes the folder fails")
        old_files = system_files(game)
        if folder == "saved-no-config":
            del old_files["config.dat"]
    else:
        old_files = dict(FOLDERS[folder])
    if save == "import":
        game = os.path.join(work, "import-source")
        make_folder(game, old_files)
        record = json.loads(programs.run(programs.cfg + ["--dir", game, "export"], game).stdout)
        record.update(IMPORT_CHANGES)
        with open(os.path.join(work, "new.json"), "w") as f:
            json.dump(record, f, indent=2)
    game = os.path.join(work, "new")
    make_folder(game, old_files)
    argv, stdin = programs.argv(game, save, work)
    done = programs.run(argv, game, stdin)
    if done.returncode != 0 or (stdin and "written=1" not in done.stdout):
        raise CaseFailure(f"the save itself fails: {done.stdout}{done.stderr}".strip())
    return old_files, system_files(game)


# ---- the strace record ------------------------------------------------------------

def unhex(text):
    return bytes(int(h, 16) for h in re.findall(r"\\x([0-9a-f]{2})", text))


def split_args(text):
    """Top-level arguments of a strace call, as written."""
    args, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in "{[<(":
            depth += 1
        elif c in "}]>)":
            depth -= 1
        elif c == "," and depth == 0:
            args.append(text[start:i].strip())
            start = i + 1
    if text[start:].strip():
        args.append(text[start:].strip())
    return args


class Call:
    def __init__(self, pid, name, args, result, raw):
        self.pid, self.name, self.args, self.raw = pid, name, args, raw
        self.ret = parse_result(result)
        self.index = 0   # place in the record
        self.ts = 0.0
        self.paths = []  # the absolute paths it names or uses, in argument order
        self.named, self.dirs = [], []  # see resolve_paths
        self.nth_watched = None  # see number_touching

    def fd(self, i):
        m = re.match(r"(-?\d+|AT_FDCWD)(?:<(.*)>)?$", self.args[i])
        if not m:
            return None, None
        return m.group(1), unhex(m.group(2)).decode(errors="replace") if m.group(2) else None

    def string(self, i):
        return unhex(self.args[i])


def parse_result(text):
    """A call's return value; None for a call that never returned ("?")."""
    m = re.match(r"\s*(-?\d+|0x[0-9a-f]+)", text)
    return int(m.group(1), 0) if m else None


LINE = re.compile(r"^(\d+) +(?:(\d+\.\d+) +)?(?:(\w+)\((.*)|<\.\.\. (\w+) resumed>(.*))$")


def parse_record(path):
    """Every call in the record, in the order they began. A call whose task was killed
    on entering it has `ret` None; `ts` is when it began, where strace wrote it."""
    calls, pending = [], {}
    with open(path, encoding="ascii", errors="replace") as f:
        for line in f:
            m = LINE.match(line.rstrip("\n"))
            if not m:
                continue
            pid = int(m.group(1))
            if m.group(3):
                name, rest, slot, ts = m.group(3), m.group(4), len(calls), m.group(2)
                calls.append(None)
                if rest.endswith("<unfinished ...>"):
                    pending[pid] = (name, rest[:-len("<unfinished ...>")], slot, ts)
                    continue
            else:
                name, first, slot, ts = pending.pop(pid)
                rest = first.rstrip() + m.group(6)
            body, _, result = rest.rpartition(") = ")
            calls[slot] = Call(pid, name, split_args(body), result, line)
            calls[slot].ts = float(ts or 0)
    for pid, (name, first, slot, ts) in pending.items():
        calls[slot] = Call(pid, name, split_args(first.rstrip().rstrip(",")), "?", first)
        calls[slot].ts = float(ts or 0)
    calls = [c for c in calls if c is not None]
    for i, call in enumerate(calls):
        call.index = i
    return calls


def record_save(programs, game, argv, stdin, trace, inject=None, watch=(), stamped=False):
    """Runs the save under strace into `trace`. With `watch` (paths), only the calls
    that name or use one of them are recorded and counted; with `inject` (name, nth)
    the save is killed on entering the nth such call of that name, before the call
    does anything. A killed task's last call ends "= ?" in the record."""
    prefix = ["strace", "-f", "-q", "-o", trace, "-y", "-xx", "-s", "65536",
              "-e", "trace=" + TRACED, "-e", "signal=none"] + (["-ttt"] if stamped else [])
    for path in watch:
        prefix += ["-P", path]
    if inject:
        prefix += ["-e", f"inject={inject[0]}:signal=SIGKILL:when={inject[1]}"]
    return programs.run(argv, game, stdin, prefix=prefix)


def wineserver_pid():
    """The server of the Wine prefix in use, which setup_wine keeps running: under
    Wine it is the server that makes, renames and removes files for the program."""
    prefix = os.path.realpath(os.environ.get("WINEPREFIX", os.path.expanduser("~/.wine")))
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/comm") as f:
                if not f.read().startswith("wineserver"):
                    continue
            with open(f"/proc/{pid}/environ", "rb") as f:
                env = dict(v.split(b"=", 1) for v in f.read().split(b"\0") if b"=" in v)
        except OSError:
            continue
        if os.path.realpath(env.get(b"WINEPREFIX", b"").decode()) == prefix:
            return int(pid)
    sys.exit(f"no wineserver for {prefix}: source scripts/common.sh; setup_wine")


def tracer_of(pid):
    with open(f"/proc/{pid}/status") as f:
        return int(next(l for l in f if l.startswith("TracerPid:")).split()[1])


def record_with_server(programs, game, argv, stdin, trace):
    """record_save, and under Wine the server's calls too, in one record ordered by
    when each call began: a server call the program waits for began before the
    program's next call did."""
    server = wineserver_pid() if programs.wine else None
    if server is None:
        record_save(programs, game, argv, stdin, trace)
        return parse_record(trace)
    watcher = subprocess.Popen(["strace", "-f", "-q", "-ttt", "-o", trace + ".server", "-y",
                                "-xx", "-s", "65536", "-e", "trace=" + TRACED,
                                "-e", "signal=none", "-p", str(server)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(500):
            if tracer_of(server) == watcher.pid:
                break
            time.sleep(0.01)
        else:
            sys.exit("strace could not attach to the wineserver")
        record_save(programs, game, argv, stdin, trace, stamped=True)
        time.sleep(0.3)  # the server's last answers to the program's last requests
    finally:
        watcher.send_signal(signal.SIGINT)  # detaches, the server runs on
        watcher.wait()
    calls = sorted(parse_record(trace) + parse_record(trace + ".server"), key=lambda c: c.ts)
    for i, call in enumerate(calls):
        call.index = i
    return calls


def resolve_paths(calls, start_cwd):
    """Fills each call's `paths`: what it names, made absolute with its folder or the
    task's current folder, and the file behind each descriptor; `named`: the names as
    the call wrote them; `dirs`: the folders of its descriptor arguments. A folder is
    taken through its links (Wine names files through its dosdevices links), a last
    name never."""
    cwd = {}

    def absolute(c, dirpath, name):
        c.named.append(name)
        if not name.startswith("/"):
            name = os.path.join(dirpath or cwd.get(c.pid, start_cwd), name)
        name = os.path.normpath(name)
        return os.path.join(os.path.realpath(os.path.dirname(name)), os.path.basename(name))

    def text(c, i):
        return c.string(i).decode(errors="replace")

    for c in calls:
        n, paths, c.named, c.dirs = c.name, [], [], []
        try:
            if n in ("open", "creat", "truncate", "chdir", "mkdir", "unlink"):
                paths = [absolute(c, None, text(c, 0))]
            elif n == "symlink":
                paths = [absolute(c, None, text(c, 1))]
            elif n in ("rename", "link"):
                paths = [absolute(c, None, text(c, i)) for i in (0, 1)]
            elif n in ("openat", "mkdirat", "unlinkat", "renameat", "renameat2", "linkat",
                       "symlinkat"):
                pairs = [(0, 1), (2, 3)] if n in ("renameat", "renameat2", "linkat") else \
                    [(1, 2)] if n == "symlinkat" else [(0, 1)]
                for fd_at, name_at in pairs:
                    dirpath = c.fd(fd_at)[1]
                    if dirpath:
                        c.dirs.append(dirpath)
                    paths.append(absolute(c, dirpath, text(c, name_at)))
            elif c.args:
                path = c.fd(0)[1]
                if path:
                    paths = [path.replace(" (deleted)", "")]
        except (IndexError, ValueError):
            paths = []
        c.paths = paths
        if n in ("chdir", "fchdir") and c.ret == 0 and paths:
            cwd[c.pid] = paths[0]


def ours(game, path):
    """The name in the system folder that `path` is ("" for the folder itself), or
    None for anything else, the lock file included."""
    folder = os.path.join(game, "system")
    if path == folder:
        return ""
    if os.path.dirname(path) == folder and os.path.basename(path) != LOCK_NAME:
        return os.path.basename(path)
    return None


def touches(game, call):
    return any(ours(game, p) is not None for p in call.paths) or \
        os.path.join(game, "system") in call.dirs


def watch_list(calls, game):
    """What strace -P is given so that it sees exactly the calls `touches` finds: the
    system folder's real paths, and every spelling the save used for them."""
    folder = os.path.join(game, "system")
    watch = {folder} | {os.path.join(folder, n) for n in
                        ("config.dat", "config2.dat", PENDING_NAME, PENDING_NAME + ".new")}
    for c in calls:
        for named, path in zip(c.named, c.paths):
            if ours(game, path) is not None:
                watch |= {named, path}
    return sorted(watch)


def number_touching(calls, game):
    """Numbers each call that touches ours, per task and name, from 1, as strace
    counts them under watch_list: `c.nth_watched`."""
    counts = {}
    for c in calls:
        if touches(game, c):
            counts[(c.pid, c.name)] = counts.get((c.pid, c.name), 0) + 1
            c.nth_watched = counts[(c.pid, c.name)]


def lock_point(calls, game):
    """Index of the write lock the save holds: the last one taken before the first
    call that changes anything of ours. -1 when no lock shows: under Wine the
    server takes it, out of sight."""
    first_change = next((c.index for c in calls
                         if (c.name in CHANGING or (c.name in ("open", "openat", "creat")
                                                    and "O_CREAT" in c.raw))
                         and c.ret is not None and c.ret >= 0 and touches(game, c)),
                        len(calls))
    locks = [c.index for c in calls[:first_change]
             if c.name == "fcntl" and "F_WRLCK" in c.raw and "SETLK" in c.raw and c.ret == 0]
    return locks[-1] if locks else -1


def short(call, game):
    """A call in a few words: its name and the system folder's names it uses."""
    names = []
    for p in call.paths:
        name = ours(game, p)
        names.append("system/" if name == "" else name if name is not None
                     else os.path.basename(p))
    size = f" {call.ret} B" if call.name in ("write", "pwrite64") and call.ret else ""
    return f"{call.name}({', '.join(names)}{size})"


def new_scratch(prefix):
    """A folder for the game folders. The states are built, never waited for on a
    disk, so a memory file system (where a flush costs nothing) is used when there is
    one: under other work's disk traffic each flush of a save can take long.
    QV_CRASH_DIR chooses another place."""
    where = os.environ.get("QV_CRASH_DIR")
    if not where and os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK):
        where = "/dev/shm"
    return tempfile.mkdtemp(prefix=prefix, dir=where)


def table(rows, header):
    widths = [max(len(str(r[i])) for r in [header] + rows) for i in range(len(header))]
    out = ["  ".join(str(h).ljust(w) for h, w in zip(header, widths))]
    out.append("  ".join("-" * w for w in widths))
    for r in rows:
        out.append("  ".join(str(v).ljust(w) for v, w in zip(r, widths)))
    return "\n".join(out)
