#!/usr/bin/env bash
# The release packages as a player gets them: scripts/package makes both; the zip holds
# exactly the two programs and a read-me Notepad opens right, and on its own, unpacked
# into an empty game folder, it runs under Wine (the window shows, closing it writes
# the files; quorvel-cfg.exe reads them). The tarball's quorvel-cfg needs only glibc.
set -euo pipefail
source "$(dirname "$0")/../common.sh"
source "$(dirname "$0")/headless.bash"
cd "$ROOT"

bash scripts/package

VERSION="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/native/CMakeCache.txt)"
[ -n "$VERSION" ] || fail "no project version in build/native/CMakeCache.txt"
ZIP="build/package/quorvel_config-$VERSION-win64.zip"
TGZ="build/package/quorvel-cfg-$VERSION-linux-x86_64.tar.gz"
for f in "$ZIP" "$TGZ"; do
    [ -f "$f" ] || fail "missing $f"
    (cd "$(dirname "$f")" && sha256sum -c "$(basename "$f").sha256" >/dev/null) || fail "$f.sha256 does not match"
done

work="$(mktemp -d)"
trap 'rm -rf "$work" "$DEFAULTS"; stop_wine' EXIT

log "zip: contents and read-me"
python3 - "$ZIP" "$VERSION" <<'PY' || fail "zip contents"
import sys, zipfile
zip_path, version = sys.argv[1], sys.argv[2]
names = sorted(zipfile.ZipFile(zip_path).namelist())
want = ["quorvel-cfg.exe", "quorvel_config.exe", "quorvel_config_readme.txt"]
if names != want:
    sys.exit(f"{zip_path} holds {names}, not {want}")
raw = zipfile.ZipFile(zip_path).read("quorvel_config_readme.txt")
problems = []
if not raw.startswith(b"\xef\xbb\xbf"):
    problems.append("no UTF-8 byte order mark")
if raw.replace(b"\r\n", b"").count(b"\n") or raw.replace(b"\r\n", b"").count(b"\r"):
    problems.append("a line end that is not CRLF")
if not raw.endswith(b"\r\n"):
    problems.append("no line end at the end")
text = raw[3:].decode("utf-8")  # raises on bytes that are not UTF-8
for needle in ("quorvel_config " + version, "ダブルクリック", "Double-click", "Wine", "Proton",
               "VirtualStore", "自分のフォルダ", "a folder of your own"):
    if needle not in text:
        problems.append(f"no '{needle}'")
if problems:
    sys.exit("read-me: " + "; ".join(problems))
PY

log "tarball: contents and dependencies"
top="quorvel-cfg-$VERSION-linux-x86_64"
listing="$(tar tzf "$TGZ" | sort | tr '\n' ' ')"
[ "$listing" = "$top/quorvel-cfg " ] || fail "tarball holds: $listing"
tar xzf "$TGZ" -C "$work"
needed="$(readelf -d "$work/$top/quorvel-cfg" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')"
for lib in $needed; do
    case "$lib" in
    libc.so.6 | libm.so.6 | libpthread.so.0 | libdl.so.2 | librt.so.1 | ld-linux-x86-64.so.2) ;;
    *) fail "quorvel-cfg needs $lib (only glibc is allowed): $needed" ;;
    esac
done
[ "$("$work/$top/quorvel-cfg" --version)" = "quorvel-cfg $VERSION" ] || fail "tarball quorvel-cfg --version"

log "zip: unpacked into an empty game folder, started from there under Wine"
game="$work/game"
mkdir -p "$game/system"
cmake -E chdir "$game" cmake -E tar xf "$ROOT/$ZIP"
run_headless "$game" QV_PROGRAM="$game/quorvel_config.exe" QV_SCREENSHOT="$work/zip.png" ||
    fail "scripts/run of the zip's quorvel_config.exe exited with $?"
expect_first_start "$game" "$work/zip.png"
setup_wine
(cd "$game" && [ "$(wine quorvel-cfg.exe --version </dev/null 2>/dev/null | tr -d '\r')" = "quorvel-cfg $VERSION" ]) ||
    fail "the zip's quorvel-cfg.exe --version"
(cd "$game" && [ "$(wine quorvel-cfg.exe get FullScreen </dev/null 2>/dev/null | tr -d '\r')" = "0" ]) ||
    fail "the zip's quorvel-cfg.exe cannot read the files the window wrote"

log "package checks passed"
