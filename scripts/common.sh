# Shared by scripts/test and scripts/run: packages, the Wine prefix, the X display.
# Sourced, not run.

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

QV_PACKAGES=(
    cmake ninja-build g++ python3
    googletest libgtest-dev
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine wine64 libsdl2-2.0-0 xvfb xauth fonts-ipafont-gothic xdotool imagemagick
    libcli11-dev nlohmann-json3-dev
    clang libclang-rt-14-dev valgrind strace
)

log() { printf '\n== %s\n' "$*"; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=()
    for p in "${QV_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        log "installing: ${missing[*]}"
        as_root apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
    fi
}

# Wine writes a window's X title (WM_NAME) and reads Unix file names in the encoding
# of the locale. Under C, POSIX or no LANG at all that is ASCII: a box titled 警告 gets
# the title "??", which no search by name finds, and a game folder with a Japanese
# name cannot be opened. So Wine, and the X tools that look for its windows, run
# under a UTF-8 locale: the caller's when it is one, else C.UTF-8 (always there).
use_utf8_locale() {
    if [ "$(locale charmap 2>/dev/null)" != "UTF-8" ]; then
        export LC_ALL=C.UTF-8
    fi
}

# A private, quiet Wine prefix of the project's own; Japanese UI fonts mapped to
# IPAGothic so screenshots are readable whatever fonts Wine ships.
setup_wine() {
    use_utf8_locale
    export WINEPREFIX="${QV_WINEPREFIX:-$ROOT/build/wineprefix}"
    export WINEDEBUG=-all
    # No Mono or Gecko installer prompts; the caller's own overrides come after ours.
    export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
    export WINEARCH=win64
    make_wineprefix "$WINEPREFIX" "$ROOT/scripts/wine.reg" || true
    # A warm, persistent server that does not hold our pipes open. It fails when the
    # prefix's server runs already (scripts/test has one when a step starts scripts/run),
    # which is just as good.
    wineserver -p </dev/null >/dev/null 2>&1 || true
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# Makes the Wine prefix PREFIX unless it exists, with the registry file REG imported
# when one is given. Without REG it is a prefix as a player's own: the Windows face names
# map to whatever Wine finds (no Japanese face for "MS UI Gothic").
make_wineprefix() {
    local prefix="$1" reg="${2:-}"
    [ -f "$prefix/system.reg" ] && return 0
    log "creating Wine prefix $prefix"
    mkdir -p "$prefix"
    (
        export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=-all
        export WINEDLLOVERRIDES="mscoree,mshtml="
        wineboot -i </dev/null >/dev/null 2>&1 || true
        wineserver -w </dev/null >/dev/null 2>&1 || true
        if [ -n "$reg" ]; then
            wine regedit "$reg" </dev/null >/dev/null 2>&1 || true
            wineserver -w </dev/null >/dev/null 2>&1 || true
        fi
    )
    [ -f "$prefix/system.reg" ]
}

# A copy of the Wine prefix BASE at COPY (on the same file system) for a run that changes
# its registry (a scale) or runs its own wineserver (other services): hard links keep it
# cheap, and the registry files are copied for real. The server saves a registry file by
# writing a new one and renaming it, and nothing else in a prefix is written in place by
# a test run. Stop COPY's server first.
copy_wineprefix() {
    local base="$1" copy="$2" reg
    rm -rf "$copy"
    cp -al "$base" "$copy"
    for reg in "$copy"/*.reg; do
        cp --remove-destination "$base/$(basename "$reg")" "$reg"
    done
}

stop_wine() {
    wineserver -k </dev/null >/dev/null 2>&1 || true
}

# Our own X server when there is no display (or when asked for a private one).
XVFB_PID=""
start_display() {
    if [ -n "${DISPLAY:-}" ] && [ -z "${QV_PRIVATE_DISPLAY:-}" ]; then return; fi
    # -displayfd lets the server pick a free display number itself, so runs side by
    # side (several checkouts, CI jobs) never end up sharing one display.
    local fifo n=""
    fifo="$(mktemp -u)"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    read -r -t 20 n <"$fifo" || true
    rm -f "$fifo"
    if [ -z "$n" ] || ! kill -0 "$XVFB_PID" 2>/dev/null; then
        echo "cannot start Xvfb" >&2
        return 1
    fi
    export DISPLAY=":$n"
}

stop_display() {
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
