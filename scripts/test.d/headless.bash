# Sourced by the test steps that run scripts/run headless (not a step itself): the
# run under LANG=C without a display, and what a first start must leave behind.

fail() { echo "FAIL: $*" >&2; exit 1; }

# scripts/run GAME_DIR as a fresh server or container has it: LANG=C, no LC_*, no
# DISPLAY. Extra VAR=value arguments go into its environment.
run_headless() {
    local game="$1"
    shift
    env -u DISPLAY -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANGUAGE LANG=C "$@" \
        bash "$ROOT/scripts/run" "$game"
}

# The settings files the store writes from its defaults, made by the native quorvel-cfg
# (the same store code) in a folder of its own.
DEFAULTS=""
make_default_files() {
    DEFAULTS="$(mktemp -d)"
    mkdir "$DEFAULTS/system"
    "$ROOT/build/native/cli/quorvel-cfg" --dir "$DEFAULTS" reset 2>/dev/null ||
        fail "quorvel-cfg could not write the default files"
}

# A first start in an empty game folder: both load warnings answered (their screenshots
# prove each was found by its Japanese title), the window's screenshot, and both files
# with their default bytes.
expect_first_start() {
    local game="$1" shot="$2"
    for png in "$shot" "${shot%.png}-warning-1.png" "${shot%.png}-warning-2.png"; do
        [ "$(head -c 8 "$png" 2>/dev/null | xxd -p)" = "89504e470d0a1a0a" ] || fail "no PNG at $png"
    done
    local colours
    colours="$(identify -format '%k' "$shot")"
    [ "$colours" -gt 8 ] || fail "the screenshot $shot is nearly blank ($colours colours)"
    # Version 995, flags1 with its defaults, the rest 0.
    [ "$(xxd -p -c 64 "$game/system/config2.dat")" = "e303000000e22582$(printf '0%.0s' {1..40})" ] ||
        fail "config2.dat: $(xxd -p -c 64 "$game/system/config2.dat")"
    [ -n "$DEFAULTS" ] || make_default_files
    cmp "$DEFAULTS/system/config.dat" "$game/system/config.dat" || fail "config.dat is not the defaults"
    cmp "$DEFAULTS/system/config2.dat" "$game/system/config2.dat" || fail "config2.dat is not the defaults"
}
