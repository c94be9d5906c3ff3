#!/usr/bin/env bash
# Installs the build into a staging directory and checks what a user's machine gets: the
# program, the delivered parameter file, a valid desktop entry, the icon, and a launcher
# that gives the program a working directory of the user's own.
set -euo pipefail
build=$1
source=$2
prefix=$3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

DESTDIR="$tmp/stage" cmake --install "$build" >/dev/null
root="$tmp/stage$prefix"

[ -x "$root/bin/tramvelo" ] || fail "bin/tramvelo missing"
[ -x "$root/bin/tramvelo-launch" ] || fail "bin/tramvelo-launch missing"
cmp "$root/share/tramvelo/default.txt" "$source/assets/default.txt" ||
    fail "delivered default.txt differs"
[ -s "$root/share/icons/hicolor/scalable/apps/tramvelo.svg" ] || fail "icon missing"
desktop="$root/share/applications/tramvelo.desktop"
[ -f "$desktop" ] || fail "desktop entry missing"
command -v desktop-file-validate >/dev/null ||
    fail "desktop-file-validate missing: run tools/install-deps.sh"
desktop-file-validate "$desktop" || fail "desktop entry invalid"
grep -qx "Exec=$prefix/bin/tramvelo-launch" "$desktop" || fail "Exec does not run the launcher"
grep -qx "Icon=tramvelo" "$desktop" || fail "Icon is not tramvelo"

# The launcher, with the program replaced by a stand-in that reports where it runs.
cat >"$root/bin/tramvelo" <<STUB
#!/bin/sh
pwd >"$tmp/ran-in"
STUB
chmod +x "$root/bin/tramvelo"

XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/home" "$root/bin/tramvelo-launch"
[ "$(cat "$tmp/ran-in")" = "$tmp/xdg/tramvelo" ] || fail "launcher ran in $(cat "$tmp/ran-in")"
cmp "$tmp/xdg/tramvelo/default.txt" "$source/assets/default.txt" || fail "not seeded"

# A user's own values survive the next start.
printf '1,2,3\r\n4,5\r\n' >"$tmp/xdg/tramvelo/default.txt"
XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/home" "$root/bin/tramvelo-launch"
[ "$(cat "$tmp/xdg/tramvelo/default.txt")" = "$(printf '1,2,3\r\n4,5\r\n')" ] ||
    fail "launcher replaced the user's file"

# Without XDG_DATA_HOME the directory is under ~/.local/share.
env -u XDG_DATA_HOME HOME="$tmp/home" "$root/bin/tramvelo-launch"
[ "$(cat "$tmp/ran-in")" = "$tmp/home/.local/share/tramvelo" ] || fail "no default XDG directory"
[ -f "$tmp/home/.local/share/tramvelo/default.txt" ] || fail "not seeded under HOME"

echo "install check passed"
