#!/usr/bin/env python3
"""What a durable save costs: a quorvel-cfg set, and the settings window's close save
(through tests/history's window driver, qv_history_window), timed on this machine's
disk for two native builds, in turn, so that the machine's load hits both alike.

usage: save_cost.py BUILD [BASE_BUILD] [--runs N] [--folder DIR]
BUILD and BASE_BUILD are native build folders (build/native); DIR is where the game
folder is made (default: a fresh one under the current directory, on its disk).
A benchmark, not a test: it prints medians and ranges, and asserts nothing.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def programs(build):
    build = os.path.abspath(build)
    return (os.path.join(build, "cli", "quorvel-cfg"),
            os.path.join(build, "tests", "history", "qv_history_window"))


def time_set(cfg, game, i):
    start = time.perf_counter()
    subprocess.run([cfg, "--dir", game, "set", f"FullScreen={i % 2}", f"key.1.up={'ZX'[i % 2]}"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1000


def time_close(driver, game, i):
    window = subprocess.Popen([driver], cwd=game, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              text=True, bufsize=1)

    def say(line):
        window.stdin.write(line + "\n")
        window.stdin.flush()
        return window.stdout.readline()

    say("load")
    say(f"act flag 1 1 1 {i % 2}")
    start = time.perf_counter()
    answer = say("close 0")
    took = (time.perf_counter() - start) * 1000
    say("exit")
    window.wait(10)
    if "written=1" not in answer:
        raise SystemExit(f"the close did not save: {answer.strip()}")
    return took


def row(name, figures):
    return (f"| {name} | {statistics.median(figures):.2f} | "
            f"{min(figures):.2f} – {max(figures):.2f} |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("builds", nargs="+")
    parser.add_argument("--runs", type=int, default=31)
    parser.add_argument("--folder", default=".")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="qv-save-cost-", dir=args.folder)
    try:
        game = os.path.join(work, "Game")
        os.makedirs(os.path.join(game, "system"))
        cfg, _ = programs(args.builds[0])
        subprocess.run([cfg, "--dir", game, "reset"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        sets = {b: [] for b in args.builds}
        closes = {b: [] for b in args.builds}
        for i in range(args.runs):
            for build in args.builds:
                cfg, driver = programs(build)
                sets[build].append(time_set(cfg, game, i))
                closes[build].append(time_close(driver, game, i))
        print("| build, what | median (ms) | range (ms) |")
        print("|---|---:|---:|")
        for build in args.builds:
            print(row(f"`{build}`, set", sets[build]))
            print(row(f"`{build}`, window close save", closes[build]))
        if len(args.builds) == 2:
            new, base = args.builds
            for name, figures in (("set", sets), ("window close save", closes)):
                ratio = statistics.median(figures[new]) / statistics.median(figures[base])
                print(f"{name}: {ratio:.2f}x of `{base}`")
    finally:
        shutil.rmtree(work, ignore_errors=True)


main()
