#!/usr/bin/env bash
# Checks the Debian package that `make package` built in BUILD_DIR: its control data (name,
# version, section, dependencies without any -dev package), lintian (no error; warnings are
# printed), the AppStream metainfo (appstreamcli validate --no-net) and the manual pages
# (groff -ww and man -l print nothing).
#   usage: tools/check-package.sh BUILD_DIR
set -euo pipefail
build=${1:?build directory}
shopt -s nullglob
debs=("$build"/tramvelo_*.deb)
[ "${#debs[@]}" -eq 1 ] || { echo "expected one tramvelo_*.deb in $build, found ${#debs[@]}"; exit 1; }
deb=${debs[0]}
fail() { echo "FAIL: $*"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "tramvelo_${version}_${arch}.deb" ] || fail "file name $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Section)" = science ] || fail "section is not science"
depends=$(dpkg-deb -f "$deb" Depends)
echo "== $(basename "$deb"): Depends: $depends"
grep -Eq -- '-dev([ ,(]|$)' <<<"$depends" && fail "depends on a -dev package"

echo "== lintian"
lintian --fail-on error --display-info "$deb" | tee "$tmp/lintian.txt" || fail "lintian errors"
[ -s "$tmp/lintian.txt" ] || echo "(no tags)"

dpkg-deb -x "$deb" "$tmp/root"
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net --explain "$tmp"/root/usr/share/metainfo/*.metainfo.xml ||
    fail "metainfo does not validate"

# Every page built, also those of programs this build does not install.
echo "== manual pages"
for page in "$build"/packaging/*.1; do
    out=$(groff -man -ww -Tutf8 -z "$page" 2>&1)
    [ -z "$out" ] || fail "$(basename "$page"): $out"
    out=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
    [ -z "$out" ] || fail "man -l $(basename "$page"): $out"
    echo "$(basename "$page"): no warnings"
done
echo "package check passed"
