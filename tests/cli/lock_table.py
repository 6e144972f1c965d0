#!/usr/bin/env python3
"""One lock for every way of reaching a game folder, as a table.

Each row starts a writer that takes the folder's lock, reads the record, changes
key.1.up and then holds (qv_lock_holder), and a second writer, quorvel-cfg set
FullScreen=1, reaching the same folder another way: through a symbolic link or
the real path, as C:\\ or Z:\\, from another Wine prefix, natively or as the
Windows program. The second must wait while the first holds, and afterwards
both changes must be in the files. Without one lock the second writes at once
and the first then writes its stale record over it.

In the last rows the lock file is removed (as a clean-up job would, or a player
following the message for an odd lock file) or replaced by another file while the
first writer holds it. The second then locks the new file and cannot wait; the
first must see at its save that its lock is no longer the folder's, take the new
one and make its change again on what the second wrote, so both changes survive.
There a native first writer is the real quorvel-cfg set, stopped by a preloaded
library (PauseAtSave.c) as its save opens config2.dat, before it looks at its lock;
that it started over shows as a second opening of config2.dat. A Windows first writer
is qv_lock_holder, which runs the same session code in a loop of its own: under Wine the
files are opened by the wineserver, where no preloaded library sees it.

usage: lock_table.py ROOT PREFIX2 WORK   (WINEPREFIX is the first prefix)
"""
import os
import select
import shutil
import subprocess
import sys
import time

ROOT, PREFIX2, WORK = sys.argv[1:4]
PREFIX1 = os.environ["WINEPREFIX"]
NATIVE = {"cfg": f"{ROOT}/build/native/cli/quorvel-cfg",
          "hold": f"{ROOT}/build/native/tests/cli/qv_lock_holder"}
PAUSE_LIBRARY = f"{ROOT}/build/native/tests/cli/libqv_pause_at_save.so"
WINDOWS = {"cfg": f"{ROOT}/build/windows/cli/quorvel-cfg.exe",
           "hold": f"{ROOT}/build/windows/tests/cli/qv_lock_holder.exe"}

# The game folder lies in the first prefix's drive C:, so that C:\ reaches it there.
GAME = f"{PREFIX1}/drive_c/qv-lock-table/Game"
LINK = f"{WORK}/linked-game"
HOLD_SECONDS = 4


def windows_path(unix_path):
    return "Z:" + unix_path.replace("/", "\\")


# How a run reaches the folder: (build, Wine prefix or None, --dir text).
WAYS = {
    "native, real path": ("native", None, GAME),
    "native, symlink": ("native", None, LINK),
    "Windows, Z: real path": ("windows", PREFIX1, windows_path(GAME)),
    "Windows, Z: symlink": ("windows", PREFIX1, windows_path(LINK)),
    "Windows, C:": ("windows", PREFIX1, "C:\\qv-lock-table\\Game"),
    "Windows, second prefix, Z: real path": ("windows", PREFIX2, windows_path(GAME)),
    "Windows, second prefix, Z: symlink": ("windows", PREFIX2, windows_path(LINK)),
}

# Held writer, second writer, what happens to the lock file while the first holds it.
ROWS = [
    ("native, real path", "native, symlink", None),
    ("native, symlink", "native, real path", None),
    ("Windows, Z: real path", "Windows, Z: symlink", None),
    ("Windows, Z: symlink", "Windows, C:", None),
    ("Windows, C:", "Windows, Z: real path", None),
    ("Windows, Z: real path", "Windows, second prefix, Z: real path", None),
    ("Windows, second prefix, Z: symlink", "Windows, C:", None),
    ("native, real path", "Windows, C:", None),
    ("Windows, C:", "native, symlink", None),
    ("Windows, second prefix, Z: real path", "native, real path", None),
    ("native, symlink", "Windows, second prefix, Z: symlink", None),
    ("native, real path", "native, symlink", "removed"),
    ("native, symlink", "native, real path", "replaced"),
    ("Windows, Z: real path", "Windows, C:", "removed"),
    ("Windows, C:", "Windows, Z: symlink", "replaced"),
    ("native, real path", "Windows, C:", "replaced"),
    ("Windows, second prefix, Z: real path", "native, real path", "removed"),
]
LOCK = f"{GAME}/system/quorvel-cfg.lock"


def remove_lock():
    os.remove(LOCK)


def replace_lock():
    # Another file moved over the name, as an editor or a sync tool saves one.
    with open(f"{LOCK}.new", "wb"):
        pass
    os.replace(f"{LOCK}.new", LOCK)


DISTURB = {None: lambda: None, "removed": remove_lock, "replaced": replace_lock}


def command(way, program, *args):
    build, prefix, folder = WAYS[way]
    if build == "native":
        return [NATIVE[program], *args_with_dir(program, folder, args)], os.environ.copy()
    env = dict(os.environ, WINEPREFIX=prefix)
    return ["wine", WINDOWS[program], *args_with_dir(program, folder, args)], env


def args_with_dir(program, folder, args):
    return [folder, *args] if program == "hold" else ["--dir", folder, *args]


def read_line(stream, seconds):
    ready, _, _ = select.select([stream], [], [], seconds)
    return stream.readline().decode(errors="replace") if ready else ""


def fresh_folder():
    shutil.rmtree(os.path.dirname(GAME), ignore_errors=True)
    os.makedirs(f"{GAME}/system")
    if os.path.lexists(LINK):
        os.remove(LINK)
    os.symlink(GAME, LINK)
    subprocess.run([NATIVE["cfg"], "--dir", GAME, "reset"], check=True, capture_output=True)


def get(name):
    return subprocess.run([NATIVE["cfg"], "--dir", GAME, "get", name], capture_output=True,
                          text=True).stdout.strip()


def wait_for(path, seconds):
    end = time.monotonic() + seconds
    while not os.path.exists(path):
        if time.monotonic() > end:
            return False
        time.sleep(0.02)
    return True


def run_row(held_way, second_way, disturbance):
    fresh_folder()
    real = disturbance is not None and WAYS[held_way][0] == "native"
    if real:
        pause = f"{WORK}/pause"
        for suffix in (".paused", ".go", ".opens"):
            if os.path.exists(pause + suffix):
                os.remove(pause + suffix)
        cmd, env = command(held_way, "cfg", "set", "key.1.up=F1")
        env.update(QV_PAUSE_AT_SAVE=pause, LD_PRELOAD=PAUSE_LIBRARY)
    else:
        cmd, env = command(held_way, "hold", "key.1.up=F1")
    holder = subprocess.Popen(cmd, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL)
    problems = []
    held = wait_for(f"{pause}.paused", 30) if real else \
        read_line(holder.stdout, 30).strip() == "held"
    if not held:
        holder.kill()
        return ["the held writer did not take the lock"]
    DISTURB[disturbance]()
    cmd, env = command(second_way, "cfg", "set", "FullScreen=1")
    # Files, not pipes: a Wine prefix's services, started by a first run, would
    # inherit a pipe and keep it open.
    second_err = open(f"{WORK}/second.err", "w+b")
    second = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=second_err)
    if disturbance:
        # Nothing names the held lock any more: the second goes first.
        second.wait(30)
    else:
        time.sleep(HOLD_SECONDS)
        if second.poll() is not None:
            problems.append("the second writer did not wait for the held one")
    if real:
        open(f"{pause}.go", "w").close()
    else:
        holder.stdin.write(b"\n")
        holder.stdin.close()
    if disturbance and not real:
        said = read_line(holder.stdout, 30).strip()
        if said != "lock lost: again":
            problems.append(f"the held writer did not see its lock file {disturbance}: {said!r}")
    if holder.wait(30) != 0:
        problems.append(f"held writer: exit {holder.returncode}")
    if real:
        with open(f"{pause}.opens") as opens:
            saves = len(opens.readlines())
        if saves != 2:
            problems.append(f"the held writer did not start over once its lock file was "
                            f"{disturbance}: config2.dat opened for writing {saves} times")
    if second.wait(30) != 0:
        second_err.seek(0)
        problems.append(f"second writer: exit {second.returncode}: "
                        f"{second_err.read().decode(errors='replace')}")
    second_err.close()
    if get("key.1.up") != "0x70 F1":
        problems.append(f"the held writer's change is lost: key.1.up = {get('key.1.up')}")
    if get("FullScreen") != "1":
        problems.append(f"the second writer's change is lost: FullScreen = {get('FullScreen')}")
    return problems


def main():
    failed = 0
    for held_way, second_way, disturbance in ROWS:
        problems = run_row(held_way, second_way, disturbance)
        verdict = "ok" if not problems else "FAILED: " + "; ".join(problems)
        lock = f"lock {disturbance}" if disturbance else ""
        print(f"   held: {held_way:38} second: {second_way:38} {lock:13} {verdict}", flush=True)
        failed += bool(problems)
    shutil.rmtree(os.path.dirname(GAME), ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
