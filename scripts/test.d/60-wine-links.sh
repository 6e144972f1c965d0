#!/usr/bin/env bash
# Settings files that are symbolic links, as players make them to keep their
# settings in a synced folder, under the Windows program: a save writes through a
# link to an existing file and creates the missing target of a dangling one, and
# the link stays a link. (The native side: tests/store's SettingsFiles tests.)
set -euo pipefail
source "$(dirname "$0")/../common.sh"
source "$(dirname "$0")/headless.bash"
cd "$ROOT"

work="$(mktemp -d)"
trap 'stop_wine; rm -rf "$work"' EXIT
setup_wine
cfg_exe="$ROOT/build/windows/cli/quorvel-cfg.exe"
cfg="$ROOT/build/native/cli/quorvel-cfg"

log "settings files as symbolic links, under Wine"
for target in existing missing; do
    for form in relative absolute; do
        game="$work/$target-$form"
        mkdir -p "$game/system" "$game/synced"
        for file in config.dat config2.dat; do
            if [ "$target" = existing ]; then
                head -c 300 /dev/zero | tr '\0' '\167' >"$game/synced/$file"
            fi
            if [ "$form" = relative ]; then
                ln -s "../synced/$file" "$game/system/$file"
            else
                ln -s "$game/synced/$file" "$game/system/$file"
            fi
        done
        wine "$cfg_exe" --dir "$game" set FullScreen=1 key.1.up=F1 >"$work/out" 2>"$work/err" ||
            fail "$target target, $form link: exit $?: $(cat "$work/err")"
        for file in config.dat config2.dat; do
            [ -L "$game/system/$file" ] || fail "$target target, $form link: $file is no link any more"
            [ -f "$game/synced/$file" ] || fail "$target target, $form link: $file's target is missing"
        done
        want_config=192 want_config2=28
        if [ "$target" = existing ]; then want_config=300 want_config2=300; fi
        [ "$(stat -c %s "$game/synced/config.dat")" -eq "$want_config" ] &&
            [ "$(stat -c %s "$game/synced/config2.dat")" -eq "$want_config2" ] ||
            fail "$target target, $form link: sizes $(stat -c %s "$game"/synced/*)"
        [ "$("$cfg" --dir "$game" get key.1.up)" = "0x70 F1" ] &&
            [ "$("$cfg" --dir "$game" get FullScreen)" = "1" ] ||
            fail "$target target, $form link: the change did not reach the targets"
        echo "   $target target, $form link: ok"
    done
done
