#!/usr/bin/env python3
"""Every crash point: each save (quorvel-cfg set and import, the window's close save)
is killed with SIGKILL on entering each of its system calls, in turn, that touch the
settings files, the pending record or the system folder once it holds the folder's
write lock (strace -e inject), until it runs to its end. After each kill our readers
must report the old pair or the new one, byte for byte, and one more save must leave
a whole pair on disk (crash_common.Judge).

Prints one row per save and folder: the calls killed at, how often the readers then
saw the old pair and the new one, and the anomalies, each then named with its call.
Exit status 1 on any anomaly.

usage: crash_points.py [--build DIR] [--case SAVE/FOLDER ...] [--verbose] [--wine]
"""
import argparse
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crash_common as cc  # noqa: E402


def same_call(a, b):
    return a.name == b.name and a.nth_watched == b.nth_watched and a.paths == b.paths


def explore(programs, case, scratch, verbose):
    work = os.path.join(scratch, case[0] + "-" + case[1])
    os.makedirs(work)
    old_files, new_files = cc.prepare_case(programs, case, work)
    judge = cc.Judge(programs, old_files, new_files, work)
    game = os.path.join(work, "game")
    trace = os.path.join(work, "trace")
    cc.make_folder(game, old_files)
    argv, stdin = programs.argv(game, case[0], work)
    cc.record_save(programs, game, argv, stdin, trace)
    calls = cc.parse_record(trace)
    cc.resolve_paths(calls, game)
    if cc.system_files(game) != new_files:
        raise cc.CaseFailure("the save under strace left other files than without")
    # Killed by the count of the calls strace watches: the save's own calls only, and
    # the same count whatever else the program (or Wine) does before.
    watch = cc.watch_list(calls, game)
    cc.number_touching(calls, game)
    lock = cc.lock_point(calls, game)
    points = [c for c in calls[lock + 1:] if c.name in cc.KILLABLE and cc.touches(game, c)]

    seen = {"old": 0, "new": 0}
    problems = []
    for point in points + [None]:
        cc.make_folder(game, old_files)
        where = "the end (not killed)" if point is None else \
            f"#{point.index} {cc.short(point, game)}"
        if point is None:
            done = programs.run(argv, game, stdin)
            if done.returncode != 0:
                problems.append(f"{where}: exit {done.returncode} {done.stderr.strip()}")
        else:
            cc.record_save(programs, game, argv, stdin, trace, (point.name, point.nth_watched),
                           watch)
            killed = cc.parse_record(trace)
            cc.resolve_paths(killed, game)
            cc.number_touching(killed, game)
            last = next((c for c in killed if c.ret is None), None)
            if last is None or not same_call(last, point) or \
                    any(c.pid == last.pid for c in killed[last.index + 1:]):
                # The run took another path than the recorded one: the kill fell
                # elsewhere, and what it shows proves nothing about this call.
                problems.append(f"{where}: the kill fell at "
                                f"{cc.short(last, game) if last else 'nothing'} instead")
                continue
        export, window, after, anomalies = judge.judge(game)
        if export in seen and point is not None:
            seen[export] += 1
        if verbose:
            print(f"  {cc.case_name(case):18} {where:40} export {export or 'neither'} "
                  f"window {window or 'neither'} settled {after or 'neither'}")
        if anomalies:
            problems.append(f"{where}: " + "; ".join(anomalies))
    shutil.rmtree(work)
    return [cc.case_name(case), len(points), seen["old"], seen["new"], len(problems)], problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(cc.ROOT, "build", "native"))
    parser.add_argument("--case", action="append",
                        help="SAVE/FOLDER, e.g. set/long (default: every one)")
    parser.add_argument("--verbose", action="store_true", help="a line per kill")
    parser.add_argument("--wine", action="store_true",
                        help="the Windows build under Wine (--build build/windows, after "
                             "setup_wine of scripts/common.sh)")
    args = parser.parse_args()
    programs = cc.Programs(args.build, args.wine)
    cases = [tuple(c.split("/")) for c in args.case] if args.case else cc.CASES
    scratch = cc.new_scratch("qv-crash-points-")
    start = time.monotonic()
    rows, problems = [], []
    try:
        for case in cases:
            try:
                row, found = explore(programs, case, scratch, args.verbose)
                found = [f"{row[0]} killed at {p}" for p in found]
            except cc.CaseFailure as e:
                row, found = [cc.case_name(case), "?", "?", "?", 1], [
                    f"{cc.case_name(case)}: (not explored) {e}"]
            rows.append(row)
            problems += found
            print(f"{row[0]}: {row[1]} kills, {row[4]} with anomalies", flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(cc.table(rows, ["save/folder", "calls killed at", "old seen", "new seen",
                          "anomalies"]))
    for p in problems:
        print("ANOMALY " + p)
    print(f"{sum(r[1] for r in rows if r[1] != '?')} kills, {len(problems)} anomalies, "
          f"{time.monotonic() - start:.1f} s")
    if programs.restarts:
        print(f"Wine ended {programs.restarts} start(s) before the program printed "
              "anything; each was started once more")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
