#!/usr/bin/env bash
# Installs the package that `make package` built in BUILD_DIR the way a user does, and
# removes it again: in a fresh Debian 12 root made by mmdebstrap (variant minbase) from
# this machine's own Debian sources, where the machine can make one; otherwise, or with
# PACKAGE_TEST_HOST=1, on this machine itself. The steps are in package-test-inside.sh.
# PACKAGE_TEST_MIRROR replaces the sources (any mirror argument mmdebstrap takes).
#   usage: tools/package-test.sh BUILD_DIR
set -euo pipefail
build=${1:?build directory}
here=$(cd "$(dirname "$0")" && pwd)
shopt -s nullglob
debs=("$build"/tramvelo_*.deb)
[ "${#debs[@]}" -eq 1 ] || { echo "expected one tramvelo_*.deb in $build, found ${#debs[@]}"; exit 1; }
deb=$(readlink -f "${debs[0]}")
started=$SECONDS

can_make_root() {
    command -v mmdebstrap >/dev/null || return 1
    [ "$(id -u)" -eq 0 ] || unshare --user --map-root-user true 2>/dev/null
}

# The machine's Debian sources, so that the root is made from the same mirror as the
# machine; third-party sources are left out, their keys are not in a fresh root.
debian_sources() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && grep -Eq '^[[:space:]]*(deb|URIs:)[[:space:]].*/debian' "$f" && echo "$f"
    done
}

if [ -z "${PACKAGE_TEST_HOST:-}" ] && can_make_root; then
    if [ -n "${PACKAGE_TEST_MIRROR:-}" ]; then
        mirrors=("$PACKAGE_TEST_MIRROR")
    else
        mapfile -t mirrors < <(debian_sources)
    fi
    echo "== a fresh Debian 12 root (mmdebstrap minbase) from: ${mirrors[*]:-deb.debian.org}"
    # The root lives in a temporary directory for the hooks' run only (target /dev/null).
    mmdebstrap --variant=minbase --quiet \
        --customize-hook="copy-in '$deb' '$here/package-test-inside.sh' '$here/virtual-display.sh' /tmp" \
        --customize-hook="chroot \"\$1\" bash /tmp/package-test-inside.sh /tmp/$(basename "$deb") root" \
        bookworm /dev/null "${mirrors[@]}"
else
    echo "== no fresh root can be made here: installing on this machine itself"
    sudo_=()
    [ "$(id -u)" -eq 0 ] || sudo_=(sudo)
    "${sudo_[@]}" bash "$here/package-test-inside.sh" "$deb" host
fi
echo "package test passed in $((SECONDS - started)) s"
