#!/usr/bin/env bash
# Checks that the Debian package is reproducible: builds it twice with packaging/build-deb.sh, the
# program alone (no tests, no benchmarks), from two clean build folders at different paths and
# under different umasks, and compares the two packages byte for byte. On a difference it says
# which member of the package and which file in it differs.
#   packaging/check-reproducible.sh [work-dir]      (default build-repro; removed first)
set -euo pipefail
cd "$(dirname "$0")/.."
work=${1:-build-repro}
rm -rf "$work"
mkdir -p "$work"
# Both builds are dated by the same commit, even if one is made while the checkout moves on.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
fi
export SOURCE_DATE_EPOCH
export NORVALE_DEB_CMAKE_OPTIONS="-DNORVALE_TESTS=OFF -DNORVALE_BENCH=OFF ${NORVALE_DEB_CMAKE_OPTIONS:-}"
(umask 022 && packaging/build-deb.sh "$work/first")
(umask 007 && packaging/build-deb.sh "$work/second/deeper")
one=$(find "$work/first" -maxdepth 1 -name 'norvale_*.deb')
two=$(find "$work/second/deeper" -maxdepth 1 -name 'norvale_*.deb')
if cmp "$one" "$two"; then
  echo "check-reproducible.sh: the two packages are the same: $(sha256sum <"$one" | cut -d' ' -f1)"
  exit 0
fi
echo "check-reproducible.sh: $one and $two differ" >&2
diff <(ar tv "$one") <(ar tv "$two") >&2 || true
diff <(dpkg-deb --info "$one") <(dpkg-deb --info "$two") >&2 || true
diff <(dpkg-deb --contents "$one") <(dpkg-deb --contents "$two") >&2 || true
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$one" "$unpacked/first"
dpkg-deb -x "$two" "$unpacked/second"
diff -rq "$unpacked/first" "$unpacked/second" >&2 || true
exit 1
