#!/usr/bin/env bash
# Installs the Debian packages listed in debian-packages.txt that are missing, and the
# comma-decimal locale the tests run under. Does nothing when all is there already.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/debian-packages.txt" "$@")

missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$pkg")
done

sudo_=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_=(sudo)
fi

if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo_[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}"
fi

# The locale tests switch the C library to a comma-decimal locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    echo "Generating the de_DE.UTF-8 locale"
    "${sudo_[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
