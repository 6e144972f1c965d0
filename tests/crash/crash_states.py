#!/usr/bin/env python3
"""Every crash state: what a power cut during a save may leave on disk, after the
manner of ALICE and CrashMonkey. The save (quorvel-cfg set and import, the window's
close save) is recorded once with strace; from the record, each state a POSIX file
system may hold after a cut at each point is built:

- any prefix of the save's calls;
- a file's data written since its last fsync (or fdatasync) may be on disk or not,
  each write on its own, each file on its own;
- a change of the system folder (a file made, renamed or removed) since the folder's
  last fsync may be on disk or not, each on its own; a rename is whole or not at all;
- and one write still in flight may be cut at a 512-byte sector boundary.

Each distinct folder (states that leave the same files are checked once) is made in
a temporary game folder, and our start-up is run on it: quorvel-cfg export and the
window's start load must report the old pair or the new one, byte for byte, and one
more save must leave a whole pair (crash_common.Judge).

Prints, for each save and folder, how many states each step of the save leaves and
how many of them were new and checked, then every anomaly with its state.
Exit status 1 on any anomaly.

usage: crash_states.py [--build DIR] [--case SAVE/FOLDER ...] [--steps] [--sector N] [--wine]
"""
import argparse
import itertools
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crash_common as cc  # noqa: E402

# A disk writes a sector whole or not at all; --sector asks what a disk that tears
# smaller pieces (or the game's own reads of a file half written) would leave.
SECTOR = 512
# More undecided operations than this at one point would make the states explode: a
# save that needs it is beyond what this explorer can bound, and says so.
MOST_UNDECIDED = 12


class Unsupported(cc.CaseFailure):
    pass


def flags_of(call):
    return set(next((a for a in call.args if a.startswith("O_")), "").split("|"))


def events_of(calls, game, initial):
    """The save's changes to the system folder, in order: ("create", name, ino),
    ("rename", src, dst, ino), ("unlink", name, ino), ("write", ino, offset, bytes),
    ("trunc", ino, length), ("fsync", ino), ("dirsync",), each with the index of its
    call. Inodes are the initial files' names or "new<N>"."""
    names = {name: name for name in initial}
    size = {name: len(data) for name, data in initial.items()}
    fds = {}
    events = []
    made = 0

    def name_of(call, i=0):
        return cc.ours(game, call.paths[i]) if len(call.paths) > i else None

    for c in calls:
        if c.ret is None or c.ret < 0:
            continue  # a failed call changed nothing; a killed one never ran
        n = c.name
        key = (c.pid, c.fd(0)[0]) if c.args else None
        add = lambda *e: events.append((c.index,) + e)  # noqa: E731
        if n in ("open", "openat", "creat"):
            name = name_of(c)
            if name is None:
                continue
            if name == "":
                fds[(c.pid, str(c.ret))] = ["dir"]
                continue
            flags = {"O_CREAT", "O_TRUNC"} if n == "creat" else flags_of(c)
            if name not in names:
                made += 1
                names[name] = f"new{made}"
                size[names[name]] = 0
                add("create", name, names[name])
            ino = names[name]
            if "O_TRUNC" in flags and size[ino]:
                size[ino] = 0
                add("trunc", ino, 0)
            fds[(c.pid, str(c.ret))] = ["file", ino, 0, "O_APPEND" in flags]
        elif n in ("rename", "renameat", "renameat2"):
            src, dst = name_of(c, 0), name_of(c, 1)
            if src is None and dst is None:
                continue
            if src is None or dst is None or "RENAME_EXCHANGE" in c.raw:
                raise Unsupported(cc.short(c, game))
            add("rename", src, dst, names[src])
            names[dst] = names.pop(src)
        elif n in ("unlink", "unlinkat"):
            name = name_of(c)
            if name is None:
                continue
            if name == "" or "AT_REMOVEDIR" in c.raw:
                raise Unsupported(cc.short(c, game))
            add("unlink", name, names.pop(name))
        elif key in fds or (key and len(c.paths) == 1 and name_of(c) is not None):
            # Under Wine the server opens the file and hands the program a descriptor:
            # it is the file the name leads to now, from its start.
            if key not in fds:
                name = name_of(c)
                if name != "" and name not in names:
                    raise Unsupported(cc.short(c, game) + ": a descriptor of no known file")
                fds[key] = ["dir"] if name == "" else ["file", names[name], 0, False]
            fd = fds[key]
            if n == "close":
                del fds[key]
            elif fd[0] == "dir":
                if n in ("fsync", "fdatasync"):
                    add("dirsync")
            elif n in ("write", "pwrite64"):
                data = c.string(1)[:c.ret]
                at = int(c.args[3]) if n == "pwrite64" else size[fd[1]] if fd[3] else fd[2]
                add("write", fd[1], at, data)
                size[fd[1]] = max(size[fd[1]], at + len(data))
                if n == "write":
                    fd[2] = at + len(data)
            elif n == "read":
                fd[2] += c.ret
            elif n == "lseek":
                fd[2] = c.ret
            elif n == "ftruncate":
                size[fd[1]] = int(c.args[1])
                add("trunc", fd[1], size[fd[1]])
            elif n in ("fsync", "fdatasync"):
                add("fsync", fd[1])
            elif n == "fallocate":
                # The room check: blocks for the coming write, no byte or length changed.
                if "FALLOC_FL_KEEP_SIZE" not in c.args[1]:
                    raise Unsupported(cc.short(c, game) + " " + c.args[1])
            elif n in ("writev", "pwritev", "pwritev2", "sync_file_range"):
                raise Unsupported(cc.short(c, game))
        elif n in ("truncate", "link", "linkat", "symlink", "symlinkat", "mkdir", "mkdirat",
                   "writev", "pwritev", "pwritev2"):
            if any(cc.ours(game, p) is not None for p in c.paths):
                raise Unsupported(cc.short(c, game))
    return events


def states_after(events, initial, sector=SECTOR):
    """Every folder (name -> bytes) a cut after `events` may leave, with how each was
    made: the events kept, a write cut short."""
    last_dirsync = max((i for i, e in enumerate(events) if e[1] == "dirsync"), default=-1)
    last_fsync = {}
    for i, e in enumerate(events):
        if e[1] == "fsync":
            last_fsync[e[2]] = i
    durable, undecided = [], []
    for i, e in enumerate(events):
        if e[1] in ("create", "rename", "unlink"):
            (durable if i < last_dirsync else undecided).append(i)
        elif e[1] in ("write", "trunc"):
            (durable if i < last_fsync.get(e[2], -1) else undecided).append(i)
    if len(undecided) > MOST_UNDECIDED:
        raise Unsupported(f"{len(undecided)} undecided operations at once")
    for keep in itertools.product((False, True), repeat=len(undecided)):
        kept = sorted(durable + [i for i, k in zip(undecided, keep) if k])
        yield materialise(events, kept, initial, None), kept, None
        # One write in flight cut at a sector boundary inside it.
        for i in kept:
            e = events[i]
            if i in undecided and e[1] == "write":
                for cut in range((e[3] // sector + 1) * sector, e[3] + len(e[4]), sector):
                    yield materialise(events, kept, initial, (i, cut - e[3])), kept, (i, cut)


def materialise(events, kept, initial, cut):
    names = {name: name for name in initial}
    data = {name: bytearray(b) for name, b in initial.items()}
    for i in kept:
        e = events[i]
        if e[1] == "create":
            names[e[2]] = e[3]
            data.setdefault(e[3], bytearray())
        elif e[1] == "rename":
            names[e[3]] = e[4]
            if names.get(e[2]) == e[4]:
                del names[e[2]]
        elif e[1] == "unlink":
            if names.get(e[2]) == e[3]:
                del names[e[2]]
        elif e[1] == "write":
            body = e[4][:cut[1]] if cut and cut[0] == i else e[4]
            block = data.setdefault(e[2], bytearray())
            if len(block) < e[3]:
                block.extend(bytes(e[3] - len(block)))
            block[e[3]:e[3] + len(body)] = body
        elif e[1] == "trunc":
            block = data.setdefault(e[2], bytearray())
            del block[e[3]:]
            block.extend(bytes(e[3] - len(block)))
    return {name: bytes(data.get(ino, b"")) for name, ino in names.items()}


def describe_state(files, old_files, new_files):
    parts = []
    for name in sorted(files):
        got = files[name]
        label = ("old" if old_files.get(name) == got else "new" if new_files.get(name) == got
                 else f"{len(got)} B")
        parts.append(f"{name}={label}")
    return " ".join(parts) or "(empty system folder)"


def explore(programs, case, scratch, show_steps, sector):
    work = os.path.join(scratch, case[0] + "-" + case[1])
    os.makedirs(work)
    old_files, new_files = cc.prepare_case(programs, case, work)
    judge = cc.Judge(programs, old_files, new_files, work)
    game = os.path.join(work, "game")
    trace = os.path.join(work, "trace")
    cc.make_folder(game, old_files)
    argv, stdin = programs.argv(game, case[0], work)
    calls = cc.record_with_server(programs, game, argv, stdin, trace)
    cc.resolve_paths(calls, game)
    if cc.system_files(game) != new_files:
        raise cc.CaseFailure("the save under strace left other files than without")
    events = events_of(calls, game, old_files)
    lock = cc.lock_point(calls, game)
    steps = [c for c in calls[lock + 1:] if c.name in cc.KILLABLE and cc.touches(game, c)]
    # The model's own check: all of the save kept must be what the save left.
    if materialise(events, range(len(events)), old_files, None) != new_files:
        raise cc.CaseFailure("the replayed record does not give the save's files")

    seen, rows, problems, cuts = set(), [], [], 0
    for step in [None] + steps:
        upto = -1 if step is None else step.index
        prefix = [e for e in events if e[0] <= upto]
        made = fresh = bad = 0
        for files, kept, cut in states_after(prefix, old_files, sector):
            made += 1
            key = tuple(sorted(files.items()))
            if key in seen:
                continue
            seen.add(key)
            fresh += 1
            cuts += cut is not None
            folder = os.path.join(work, "state")
            cc.make_folder(folder, files)
            export, window, after, anomalies = judge.judge(folder)
            if anomalies:
                bad += 1
                where = "before the save" if step is None else \
                    f"after #{step.index} {cc.short(step, game)}"
                problems.append(f"{cc.case_name(case)} {where}: "
                                f"{describe_state(files, old_files, new_files)}"
                                f"{f' (a write cut at byte {cut[1]})' if cut else ''}: "
                                + "; ".join(anomalies))
        rows.append(["start" if step is None else f"#{step.index}",
                     "(nothing yet)" if step is None else cc.short(step, game), made, fresh, bad])
    shutil.rmtree(work)
    if show_steps:
        print(f"\n{cc.case_name(case)}")
        print(cc.table(rows, ["after", "call", "states", "new, checked", "anomalies"]))
    return [cc.case_name(case), len(steps), sum(r[2] for r in rows), len(seen), cuts,
            len(problems)], problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(cc.ROOT, "build", "native"))
    parser.add_argument("--case", action="append",
                        help="SAVE/FOLDER, e.g. window/no-config (default: every one)")
    parser.add_argument("--steps", action="store_true",
                        help="a table per save: the states after each of its calls")
    parser.add_argument("--sector", type=int, default=SECTOR,
                        help=f"bytes a disk writes whole (default {SECTOR})")
    parser.add_argument("--wine", action="store_true",
                        help="the Windows build under Wine (--build build/windows, after "
                             "setup_wine of scripts/common.sh)")
    args = parser.parse_args()
    programs = cc.Programs(args.build, args.wine)
    cases = [tuple(c.split("/")) for c in args.case] if args.case else cc.CASES
    scratch = cc.new_scratch("qv-crash-states-")
    start = time.monotonic()
    rows, problems = [], []
    try:
        for case in cases:
            try:
                row, found = explore(programs, case, scratch, args.steps, args.sector)
            except Unsupported as e:
                row, found = [cc.case_name(case), "?", "?", "?", "?", 1], [
                    f"{cc.case_name(case)}: a call this explorer cannot model: {e}"]
            except cc.CaseFailure as e:
                row, found = [cc.case_name(case), "?", "?", "?", "?", 1], [
                    f"{cc.case_name(case)}: (not explored) {e}"]
            rows.append(row)
            problems += found
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print()
    print(cc.table(rows, ["save/folder", "calls", "states", "distinct, checked",
                          "of them cut writes", "anomalies"]))
    for p in problems:
        print("ANOMALY " + p)
    print(f"{sum(r[3] for r in rows if r[3] != '?')} distinct states checked, "
          f"{len(problems)} anomalies, {time.monotonic() - start:.1f} s")
    if programs.restarts:
        print(f"Wine ended {programs.restarts} start(s) before the program printed "
              "anything; each was started once more")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
