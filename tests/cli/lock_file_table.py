#!/usr/bin/env python3
"""What both builds of quorvel-cfg do with a hostile game folder, as a table.

For the lock file in each odd state (a FIFO, a folder, links to a FIFO, to
/dev/null, to a regular file and to nowhere), get and set, natively and as the Windows program under Wine:
exit status 1 within seconds, one line that names the lock file in words (never a
bare Windows error number), nothing written, nothing made outside the game folder.
The settings pair as one file (a hard or symbolic link, or a dangling link that
the first open would make whole): every set refuses with one line, nothing written.
An upper-case lock file alone is the one both builds lock. Then, natively, a
file-size limit: a save and an export fail with one line and exit status 1, and a
settings file the save made is removed again; and, where a small file system can be
mounted (root), a first save through a dangling link onto a full disk removes the
file it made in both builds, and leaves the link; and a set on a small disk without
room for what the files must grow by (one empty file on a full disk, or two empty
files and room for one) writes neither, in both builds; and a first save refused by a
file-size limit removes the config.dat it made, never one that another program put
under the name meanwhile.

Last, Ctrl+C (SIGINT, which Wine hands the Windows program as a console event) while
a set waits for another writer's turn: the run ends at once with a status that is
not 0, in both builds, and writes nothing.

usage: lock_file_table.py ROOT WORK   (WINEPREFIX is set)
"""
import os
import resource
import shutil
import signal
import subprocess
import sys
import time

ROOT, WORK = sys.argv[1:3]
BUILDS = {
    "native": [f"{ROOT}/build/native/cli/quorvel-cfg"],
    "windows": ["wine", f"{ROOT}/build/windows/cli/quorvel-cfg.exe"],
}
GAME = f"{WORK}/hostile/Game"
OUTSIDE = f"{WORK}/hostile/outside"
LOCK = f"{GAME}/system/quorvel-cfg.lock"
failures = []


def fresh_folder():
    shutil.rmtree(f"{WORK}/hostile", ignore_errors=True)
    os.makedirs(f"{GAME}/system")
    os.makedirs(OUTSIDE)
    with open(f"{GAME}/system/config.dat", "wb") as f:
        f.write(bytes(192))
    with open(f"{GAME}/system/config2.dat", "wb") as f:
        f.write((995).to_bytes(4, "little") + bytes(24))


def disk():
    found = {}
    for name in ("config.dat", "config2.dat"):
        path = f"{GAME}/system/{name}"
        found[name] = open(path, "rb").read() if os.path.isfile(path) else None
    return found


def run(build, *args, preexec=None, stdout=subprocess.PIPE):
    try:
        done = subprocess.run(BUILDS[build] + ["--dir", GAME, *args], stdin=subprocess.DEVNULL,
                              stdout=stdout, stderr=subprocess.PIPE, timeout=30,
                              preexec_fn=preexec)
    except subprocess.TimeoutExpired:
        return None, "", "timed out: it waited"
    out = done.stdout.decode("utf-8", "replace") if done.stdout else ""
    return done.returncode, out, done.stderr.decode("utf-8", "replace")


def check(row, ok, detail):
    print(f"  {'ok  ' if ok else 'FAIL'} {row}" + ("" if ok else f": {detail}"))
    if not ok:
        failures.append(row)


LOCK_STATES = {
    "a FIFO": lambda: os.mkfifo(LOCK),
    "a link to a FIFO": lambda: (os.mkfifo(f"{OUTSIDE}/fifo"), os.symlink(f"{OUTSIDE}/fifo", LOCK)),
    "a link to /dev/null": lambda: os.symlink("/dev/null", LOCK),
    "a dangling link": lambda: os.symlink(f"{OUTSIDE}/made", LOCK),
    "a folder": lambda: os.mkdir(LOCK),
    "a link to a regular file": lambda: (open(f"{OUTSIDE}/file", "wb").close(),
                                         os.symlink(f"{OUTSIDE}/file", LOCK)),
}


def lock_states():
    print("the lock file in odd states")
    for build in BUILDS:
        for state, make in LOCK_STATES.items():
            for args in (["get", "FullScreen"], ["set", "FullScreen=1"]):
                fresh_folder()
                make()
                before = disk()
                status, out, err = run(build, *args)
                lines = err.splitlines()
                ok = (status == 1 and out == "" and len(lines) == 1
                      and "system/quorvel-cfg.lock" in err and "not a regular file" in err
                      and ("link" in err or "link" not in state)
                      and "Windows error" not in err
                      and disk() == before and not os.path.exists(f"{OUTSIDE}/made"))
                check(f"{build}, {state}, {args[0]}", ok, f"status {status}, err {err!r}")


PAIR_STATES = {
    "config2.dat a dangling link to config.dat": lambda system: os.symlink("config.dat", f"{system}/config2.dat"),
    "config.dat a dangling link to config2.dat": lambda system: os.symlink("config2.dat", f"{system}/config.dat"),
    "config2.dat a symbolic link to config.dat": lambda system: (
        open(f"{system}/config.dat", "wb").write(bytes(192)), os.symlink("config.dat", f"{system}/config2.dat")),
    "config.dat a hard link to config2.dat": lambda system: (
        open(f"{system}/config2.dat", "wb").write((995).to_bytes(4, "little") + bytes(24)),
        os.link(f"{system}/config2.dat", f"{system}/config.dat")),
}


def folder_state(system):
    return {name: (os.readlink(f"{system}/{name}") if os.path.islink(f"{system}/{name}")
                   else open(f"{system}/{name}", "rb").read())
            for name in os.listdir(system) if name != "quorvel-cfg.lock"}


def linked_pairs():
    """The two names one file, or to be one file by the first open (a dangling link):
    every writer of both builds compares the two open files before it writes either."""
    print("config.dat and config2.dat one file")
    system = f"{GAME}/system"
    for build in BUILDS:
        for state, make in PAIR_STATES.items():
            fresh_folder()
            os.remove(f"{system}/config.dat")
            os.remove(f"{system}/config2.dat")
            make(system)
            before = folder_state(system)
            status, out, err = run(build, "set", "key.1.up=Z")
            check(f"{build}, {state}",
                  status == 2 and out == "" and len(err.splitlines()) == 1 and "are one file" in err
                  and "nothing written" in err and folder_state(system) == before,
                  f"status {status}, err {err!r}, {sorted(os.listdir(system))}")


def upper_case_lock():
    print("an upper-case lock file alone")
    for build in BUILDS:
        fresh_folder()
        open(f"{GAME}/system/QUORVEL-CFG.LOCK", "wb").close()
        status, out, err = run(build, "set", "FullScreen=1")
        names = sorted(os.listdir(f"{GAME}/system"))
        check(f"{build}", status == 0 and "quorvel-cfg.lock" not in names,
              f"status {status}, {names}, {err!r}")


def names_in_any_case():
    """Names differing only in case, no exact one: both builds take the same file,
    the one Wine takes (the first in the folder's own order), for the system
    folder, the settings files and the lock."""
    print("names in any case: both builds take the same one")
    for rounds in range(4):
        shutil.rmtree(f"{WORK}/hostile", ignore_errors=True)
        os.makedirs(OUTSIDE)
        key = 0x41
        folders = ["SYSTEM", "System", "sYSTEM"][: 1 + rounds % 3]
        for folder in folders:
            os.makedirs(f"{WORK}/hostile/Game/{folder}")
            for name in ["CONFIG.DAT", "cONFIG.DAT", "Config.dat", "config.DAT"][: 2 + rounds % 3]:
                with open(f"{WORK}/hostile/Game/{folder}/{name}", "wb") as f:
                    f.write(key.to_bytes(4, "little") + bytes(188))
                key += 1
        seen = {build: run(build, "get", "key.1.up")[1] for build in BUILDS}
        check(f"{len(folders)} folders, round {rounds}", len(set(seen.values())) == 1 and seen["native"],
              f"{seen}")
        # And a writer: both builds lock the same lock file.
        for build in BUILDS:
            run(build, "set", "FullScreen=1")
        locks = [p for folder in folders for p in os.listdir(f"{WORK}/hostile/Game/{folder}")
                 if p.lower() == "quorvel-cfg.lock"]
        check(f"{len(folders)} folders, round {rounds}: one lock file", len(locks) == 1, f"{locks}")


def no_file_size(limit_bytes):
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit_bytes, limit_bytes))
    return limit


def file_size_limit():
    print("a file-size limit (ulimit -f 0), natively")
    fresh_folder()
    os.remove(f"{GAME}/system/config2.dat")
    before = disk()
    status, out, err = run("native", "set", "FullScreen=1", preexec=no_file_size(0))
    # The limit refuses every write, so both saves fail: each says so in its line.
    check("set with config2.dat missing",
          status == 1 and out == "" and "えらー: ファイル、system/config2.dat" in err
          and disk() == before and not os.path.exists(f"{GAME}/system/config2.dat"),
          f"status {status}, err {err!r}, {os.listdir(f'{GAME}/system')}")
    fresh_folder()
    with open(f"{WORK}/export.json", "wb") as target:
        status, out, err = run("native", "export", preexec=no_file_size(0), stdout=target)
    check("export > FILE", status == 1 and len(err.splitlines()) == 1
          and "cannot write to standard output: File too large" in err,
          f"status {status}, err {err!r}")


def refused_first_save_spares_a_file_put_in_its_place():
    print("a refused first save removes only the file it made, natively")
    library = f"{ROOT}/build/native/tests/cli/libqv_pause_at_save.so"
    pause = f"{WORK}/pause-refused"
    # Natively only: under Wine the files are opened by wineserver, where no preload
    # stops the save, and the Windows program removes what it made through its own
    # handle (a delete disposition), never by the name.
    for build in ("native",):
        fresh_folder()
        os.remove(f"{GAME}/system/config.dat")
        for suffix in (".paused", ".go", ".opens"):
            if os.path.exists(pause + suffix):
                os.remove(pause + suffix)
        env = dict(os.environ, QV_PAUSE_AT_SAVE=pause, LD_PRELOAD=library)
        # config.dat is made by the set's open; while it opens config2.dat, another
        # program (the game saving, a backup put back) puts its own config.dat there,
        # and the file-size limit then refuses the save.
        with open(f"{WORK}/refused.err", "w+b") as err:
            run_ = subprocess.Popen(BUILDS[build] + ["--dir", GAME, "set", "FullScreen=1"],
                                    stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=err, env=env, preexec_fn=no_file_size(100))
            for _ in range(1500):
                if os.path.exists(pause + ".paused") or run_.poll() is not None:
                    break
                time.sleep(0.02)
            theirs = bytes(range(192))
            with open(f"{GAME}/system/theirs", "wb") as f:
                f.write(theirs)
            os.rename(f"{GAME}/system/theirs", f"{GAME}/system/config.dat")
            open(pause + ".go", "w").close()
            try:
                status = run_.wait(30)
            except subprocess.TimeoutExpired:
                run_.kill()
                status = "none: it hung"
            err.seek(0)
            said = err.read().decode("utf-8", "replace")
        kept = open(f"{GAME}/system/config.dat", "rb").read() \
            if os.path.exists(f"{GAME}/system/config.dat") else None
        paused = os.path.exists(pause + ".paused")
        check(build, paused and status == 1 and kept == theirs,
              f"paused {paused}, exit status {status}, "
              f"config.dat {'gone' if kept is None else len(kept)} bytes, {said!r}")


def small_disk(folder):
    """A 64 KB file system mounted on `folder` (root only); said when there is none."""
    if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs",
                                            folder], stderr=subprocess.DEVNULL).returncode != 0:
        print("  skipped: no small file system can be mounted here")
        return False
    return True


def fill_up(folder):
    """Fills the file system of `folder` to its last block (`folder`/fill)."""
    try:
        with open(f"{folder}/fill", "wb") as fill:
            while True:
                fill.write(bytes(4096))
                fill.flush()
    except OSError:
        pass  # full


def full_disk_through_dangling_link():
    print("a first save through a dangling link onto a full disk")
    full = f"{WORK}/full"
    os.makedirs(full, exist_ok=True)
    if not small_disk(full):
        return
    try:
        fill_up(full)
        for build in BUILDS:
            fresh_folder()
            os.remove(f"{GAME}/system/config2.dat")
            os.symlink(f"{full}/target", f"{GAME}/system/config2.dat")
            status, out, err = run(build, "set", "FullScreen=1")
            check(f"{build}", status == 1 and not os.path.exists(f"{full}/target")
                  and os.path.islink(f"{GAME}/system/config2.dat"),
                  f"status {status}, {os.listdir(full)}, err {err!r}")
    finally:
        subprocess.run(["umount", full])


CONFIG = bytes(192)
CONFIG2 = (995).to_bytes(4, "little") + bytes(24)
# A small disk's rows: the two files' bytes (a number: a file of that length without
# blocks), the pages left free, the files of which
# the line must name one (either file of a pair that cannot both grow is the one
# without room). One empty file on a full disk needs a block the disk has not got; two
# empty files with one free page each fit alone, but not both (the first write would
# take the page the second needs).
TIGHT_DISKS = [
    ("config.dat empty, disk full", b"", CONFIG2, 0, ["config.dat"]),
    ("config2.dat empty, disk full", CONFIG, b"", 0, ["config2.dat"]),
    ("both empty, room for one file only", b"", b"", 1, ["config.dat", "config2.dat"]),
    # Full length, but no blocks: a write into the holes needs blocks all the same.
    ("config.dat full length without blocks, disk full", 192, CONFIG2, 0, ["config.dat"]),
    ("config2.dat full length without blocks, disk full", CONFIG, 28, 0, ["config2.dat"]),
]


def leave_free(folder, pages):
    """Fills the file system of `folder`, then frees `pages` pages of the filling."""
    fill_up(folder)
    if pages:
        fill = f"{folder}/fill"
        os.truncate(fill, max(0, os.path.getsize(fill) - pages * 4096))


def full_disk_with_files_to_grow():
    """A small disk without room for what the files must grow by: a set must fail
    before it writes either, with one line that says why, in both builds (the Windows
    program cannot reserve clusters under Wine and must see the lack of room by other
    means, for the pair at once)."""
    print("a small disk without room for the files to grow")
    game = f"{WORK}/tight/Game"
    system = f"{game}/system"
    os.makedirs(system, exist_ok=True)
    if not small_disk(system):
        return
    try:
        for build in BUILDS:
            for row, config, config2, free, named in TIGHT_DISKS:
                for name in os.listdir(system):
                    os.remove(f"{system}/{name}")
                for name, content in (("config.dat", config), ("config2.dat", config2)):
                    with open(f"{system}/{name}", "wb") as f:
                        if isinstance(content, int):
                            f.truncate(content)  # that length, as a hole
                        else:
                            f.write(content)
                open(f"{system}/quorvel-cfg.lock", "wb").close()  # made before the disk fills
                leave_free(system, free)
                before = {n: open(f"{system}/{n}", "rb").read() for n in ("config.dat", "config2.dat")}
                done = subprocess.run(BUILDS[build] + ["--dir", game, "set", "pad.1.A=7", "LogInfo=1"],
                                      stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
                err = done.stderr.decode("utf-8", "replace")
                after = {n: open(f"{system}/{n}", "rb").read() for n in ("config.dat", "config2.dat")}
                check(f"{build}, {row}",
                      done.returncode == 1 and after == before and len(err.splitlines()) == 1
                      and "nothing written" in err and any(f"system/{n}" in err for n in named),
                      f"status {done.returncode}, err {err!r}, "
                      f"sizes {[len(after[n]) for n in after]}")
    finally:
        subprocess.run(["umount", system])


def default_ctrl_c():
    signal.signal(signal.SIGINT, signal.SIG_DFL)


def ctrl_c_while_waiting():
    print("Ctrl+C while a set waits for its turn")
    for build in BUILDS:
        fresh_folder()
        before = run("native", "get", "FullScreen")[1]
        holder = subprocess.Popen([f"{ROOT}/build/native/tests/cli/qv_lock_holder", GAME,
                                   "key.1.up=F1"], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        if holder.stdout.readline().strip() != b"held":
            check(build, False, "the holder did not take the lock")
            holder.kill()
            continue
        # A file, not a pipe: a Wine prefix's services would keep a pipe open.
        with open(f"{WORK}/ctrl-c.err", "w+b") as err:
            # The run is given Ctrl+C's own disposition: a caller that ignores SIGINT
            # (`cmd &` in a script, nohup) passes that on, and a run that ignores it is
            # right to go on.
            waiting = subprocess.Popen(BUILDS[build] + ["--dir", GAME, "set", "FullScreen=1"],
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=err, preexec_fn=default_ctrl_c)
            time.sleep(3)
            running = waiting.poll() is None
            waiting.send_signal(signal.SIGINT)
            # The turn comes a second after Ctrl+C: a set that went on waiting would take
            # it and write its FullScreen=1 after the holder's change.
            time.sleep(1)
            holder.stdin.write(b"\n")
            holder.stdin.close()
            holder.wait(30)
            try:
                status = waiting.wait(10)
            except subprocess.TimeoutExpired:
                waiting.kill()
                status = "none: it went on waiting"
        after = run("native", "get", "FullScreen")[1]
        check(build, running and status != 0 and after == before,
              f"waited {running}, exit status {status}, FullScreen {before!r} then {after!r}")


def main():
    lock_states()
    linked_pairs()
    upper_case_lock()
    names_in_any_case()
    file_size_limit()
    refused_first_save_spares_a_file_put_in_its_place()
    full_disk_through_dangling_link()
    full_disk_with_files_to_grow()
    ctrl_c_while_waiting()
    if failures:
        print(f"{len(failures)} rows failed", file=sys.stderr)
        sys.exit(1)


main()
