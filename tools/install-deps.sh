#!/usr/bin/env bash
# Installs the Debian packages of the named lists in tools/packages/ that are missing:
#   tools/install-deps.sh run           building and running the program
#   tools/install-deps.sh run test      ... and the test suite, with the de_DE.UTF-8 locale
#   tools/install-deps.sh run bench     ... and the benchmarks, fuzzing and sanitizers
# Does nothing when all is there already.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ "$#" -gt 0 ] || set -- run

lists=()
for name in "$@"; do
    list="$here/packages/$name.txt"
    [ -f "$list" ] || { echo "install-deps: no package list $list" >&2; exit 2; }
    lists+=("$list")
done
mapfile -t wanted < <(grep -h -v -E '^\s*(#|$)' "${lists[@]}")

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
for name in "$@"; do
    if [ "$name" = test ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
        echo "Generating the de_DE.UTF-8 locale"
        "${sudo_[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
    fi
done
