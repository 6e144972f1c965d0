#!/usr/bin/env bash
# cmake/wine-test-launcher.sh against stand-ins for wine: which starts it makes again,
# what it passes through, and what is left when a hung program is ended.
#   launcher_test.sh LAUNCHER
set -u
launcher="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# A stand-in "wine" on PATH: each start appends a line to $work/starts, then its N-th start
# (N counted from 1) runs the N-th shell snippet given, or the last one given.
make_wine() {
    mkdir -p "$work/bin"
    {
        echo '#!/usr/bin/env bash'
        echo "echo start >>'$work/starts'"
        echo "n=\$(wc -l <'$work/starts')"
        local i=1 snippet
        for snippet in "$@"; do
            echo "if [ \"\$n\" -le $i ] || [ $i -eq $# ]; then $snippet; fi"
            i=$((i + 1))
        done
    } >"$work/bin/wine"
    chmod +x "$work/bin/wine"
    rm -f "$work/starts" "$work/reruns"
}

run() {
    PATH="$work/bin:$PATH" QV_WINE_RERUN_LOG="$work/reruns" \
        bash "$launcher" wine prog.exe --gtest_filter=X >"$work/out" 2>"$work/err"
    echo $? >"$work/status"
}

starts() { [ -f "$work/starts" ] && wc -l <"$work/starts" || echo 0; }
reruns() { [ -f "$work/reruns" ] && wc -l <"$work/reruns" || echo 0; }

# name | snippets for the first start and the second | starts | status | reruns | in stdout | in stderr
while IFS='|' read -r name first second want_starts want_status want_reruns want_out want_err; do
    [ -n "$name" ] || continue
    make_wine "$first" "$second"
    run
    [ "$(starts)" -eq "$want_starts" ] || fail "$name: started $(starts) times, expected $want_starts"
    [ "$(cat "$work/status")" -eq "$want_status" ] ||
        fail "$name: status $(cat "$work/status"), expected $want_status"
    [ "$(reruns)" -eq "$want_reruns" ] || fail "$name: $(reruns) re-runs logged, expected $want_reruns"
    [ -z "$want_out" ] || grep -qF -- "$want_out" "$work/out" || fail "$name: stdout lacks '$want_out': $(cat "$work/out")"
    if [ -z "$want_err" ]; then
        [ ! -s "$work/err" ] || fail "$name: stderr not empty: $(cat "$work/err")"
    fi
    [ -z "$want_err" ] || grep -qF -- "$want_err" "$work/err" || fail "$name: stderr lacks '$want_err': $(cat "$work/err")"
    if [ "$want_reruns" -eq 0 ] && grep -q "starting it again" "$work/err"; then
        fail "$name: says it started again"
    fi
done <<'TABLE'
fails with only stderr|echo 'assertion failed' >&2; exit 3|exit 0|1|3|0||assertion failed
fails with only stdout|echo '[  FAILED  ] X'; exit 1|exit 0|1|1|0|[  FAILED  ] X|
passes silently|exit 0|exit 1|1|0|0||
silent failure, then runs|exit 5|echo 'Running main()'; exit 0|2|0|1|Running main()|starting it again
silent failure twice|exit 5|exit 6|2|6|1||starting it again
arguments reach the program|echo "args: $*"; exit 0|exit 1|1|0|0|args: prog.exe --gtest_filter=X|
TABLE

# A hung program: what it printed stays after its whole process group is killed, as
# ctest's time-out kills a test.
make_wine "echo '[ RUN      ] Suite.HangsHere'; exec sleep 60"
PATH="$work/bin:$PATH" setsid bash "$launcher" wine prog.exe >"$work/out" 2>&1 &
group=$!
for _ in $(seq 50); do
    grep -q HangsHere "$work/out" && break
    sleep 0.1
done
kill -KILL -- "-$group" 2>/dev/null
wait "$group" 2>/dev/null
grep -q 'Suite.HangsHere' "$work/out" || fail "hung program: its test name is gone: $(cat "$work/out")"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures" >&2
    exit 1
fi
echo "launcher: all cases passed"
