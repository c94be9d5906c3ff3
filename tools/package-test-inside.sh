#!/usr/bin/env bash
# The package test proper, run as root on the system that gets the package: a fresh root
# (MODE root) or the machine itself (MODE host). Installs DEB with apt, checks that it
# pulled in no development package, runs what the package carries, opens the window from
# the desktop entry on Xvfb as an ordinary user, and removes the package with apt.
#   usage: package-test-inside.sh DEB root|host
set -euo pipefail
deb=${1:?package file}
mode=${2:?root or host}
export DEBIAN_FRONTEND=noninteractive
app=org.tramvelo.Tramvelo
desktop=/usr/share/applications/$app.desktop
title='Tramvelo (parametric programming)'
fail() { echo "FAIL: $*"; exit 1; }

# wait_for and start_virtual_display, copied in beside this script.
source "$(dirname "$0")/virtual-display.sh"

# The window, as the user who runs this: started the way the menu starts it, from the
# desktop entry's Exec line, on a display of its own. Checks the window's class against the
# entry's StartupWMClass and that the user's data folder was seeded.
open_window() {
    local tmp wid pid exec_line wm_class
    tmp=$(mktemp -d)
    local xvfb_pid xvfb_display
    start_virtual_display "$tmp" || fail "no virtual display"
    trap 'kill $xvfb_pid 2>/dev/null || true' RETURN
    export DISPLAY="$xvfb_display" QT_QPA_PLATFORM=xcb
    unset XDG_DATA_HOME
    exec_line=$(sed -n 's/^Exec=//p' "$desktop")
    $exec_line >"$tmp/app.log" 2>&1 &
    local launcher=$!
    found() { wid=$(xdotool search --onlyvisible --name "^${title//[()]/\\&}\$" 2>/dev/null | head -n1); [ -n "$wid" ]; }
    wait_for 30 found || { cat "$tmp/app.log"; fail "no window '$title' from '$exec_line'"; }
    wm_class=$(xprop -id "$wid" WM_CLASS)
    echo "window $wid: $wm_class"
    grep -Fq "\"$(sed -n 's/^StartupWMClass=//p' "$desktop")\"" <<<"$wm_class" ||
        fail "WM_CLASS does not match StartupWMClass"
    cmp "$HOME/.local/share/tramvelo/default.txt" /usr/share/tramvelo/default.txt ||
        fail "the data folder was not seeded with the delivered values"
    pid=$(xdotool getwindowpid "$wid" 2>/dev/null || true)
    kill "$launcher" $pid 2>/dev/null || true
    wait "$launcher" 2>/dev/null || true
    rm -rf "$tmp"
}
if [ "$mode" = window ]; then
    open_window
    exit 0
fi

echo "== apt-get install $(basename "$deb")"
dpkg-query -W -f='${Package}\n' | sort >/tmp/before
apt-get install -y -q "$deb" >/tmp/apt-install.log || { cat /tmp/apt-install.log; fail "apt-get install"; }
dpkg-query -W -f='${Package}\n' | sort >/tmp/after
pulled=$(comm -13 /tmp/before /tmp/after | grep -vx tramvelo || true)
echo "pulled in $(wc -w <<<"$pulled") packages: $(tr '\n' ' ' <<<"$pulled")"
if grep -E -- '-dev$|^(gcc|g\+\+|cpp|make|cmake)(-[0-9]+)?$' <<<"$pulled"; then
    fail "a build tool or development package came with it"
fi

# What the menu needs: the entry, valid, and its icon in the hicolor theme.
[ -f "$desktop" ] || fail "no desktop entry"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16x16 32x32 48x48 256x256 scalable; do
    ls /usr/share/icons/hicolor/$size/apps/"$icon".* >/dev/null || fail "no $size icon $icon"
done
[ -f "/usr/share/man/man1/tramvelo.1.gz" ] || fail "no manual page"

echo "== the batch command"
version=$(dpkg-query -W -f='${Version}' tramvelo)
# Not through `tee /dev/stderr`: tee truncates what it opens, and with standard error
# redirected to a log file that would empty the log.
said=$(tramvelo-sections --version) || fail "tramvelo-sections --version failed"
echo "$said"
[[ "$said" == *"$version"* ]] || fail "tramvelo-sections --version does not say $version: $said"
sweep=$(tramvelo-sections --vary As=1000:4000:500 --base 300,500,1500,400,30) ||
    fail "tramvelo-sections sweep"
# A header and the seven values of As; 1500 gives the window's 276.47.
[ "$(printf '%s\n' "$sweep" | wc -l)" -eq 8 ] || fail "the sweep has not 7 rows: $sweep"
printf '%s\n' "$sweep" | grep -q '^300,500,1500,400,30,.*,276.47,' ||
    fail "the sweep does not give 276.47 for As = 1500: $sweep"
[ -f /usr/share/man/man1/tramvelo-sections.1.gz ] || fail "no tramvelo-sections(1)"

echo "== the window, started from the desktop entry on Xvfb"
apt-get install -y -q --no-install-recommends xvfb xauth xdotool x11-utils >/tmp/apt-x.log ||
    { cat /tmp/apt-x.log; fail "installing Xvfb"; }
if [ "$mode" = root ]; then
    id tester >/dev/null 2>&1 || useradd --create-home tester
    runuser -u tester -- env HOME=/home/tester PATH=/usr/local/bin:/usr/bin:/bin \
        bash "$0" "$deb" window
else
    home=$(mktemp -d)
    HOME=$home bash "$0" "$deb" window
    rm -rf "$home"
fi

echo "== apt-get remove tramvelo"
dpkg -L tramvelo | while read -r f; do [ -f "$f" ] || [ -L "$f" ] && echo "$f"; done >/tmp/files
apt-get remove -y -q tramvelo >/tmp/apt-remove.log || { cat /tmp/apt-remove.log; fail "apt-get remove"; }
status=$(dpkg-query -W -f='${db:Status-Status}' tramvelo 2>/dev/null || echo not-installed)
[ "$status" = not-installed ] || fail "after removal the package is '$status'"
while read -r f; do
    [ ! -e "$f" ] && [ ! -L "$f" ] || fail "$f is left after removal"
done </tmp/files
echo "removed: $(wc -l </tmp/files) files gone, nothing left"
