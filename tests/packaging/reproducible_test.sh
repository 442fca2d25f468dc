#!/usr/bin/env bash
# The Debian package made by `cpack -G DEB` is the same file when made again a second later:
# with SOURCE_DATE_EPOCH set, every time stamp in it (the archive's members, every file and
# folder in it) is that time, not the time of packing. (CI builds the whole package twice from
# two build folders: packaging/check-reproducible.sh.)
#   reproducible_test.sh <build-dir> <scratch-dir>
set -euo pipefail
build=$1
scratch=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in cpack dpkg-shlibdeps dpkg-deb ar; do
  if ! command -v $tool >/dev/null; then
    [ "${NORVALE_REQUIRE_VALIDATORS:-0}" = 1 ] && fail "$tool is not installed"
    echo "SKIP: $tool is not installed (tools/install-deps.sh --tests installs it)"
    exit 77
  fi
done
rm -rf "$scratch"
mkdir -p "$scratch"
# cpack's install step rewrites the build folder's install manifest, which may be the user's
# own install's: it is put back afterwards.
manifest=$build/install_manifest.txt
saved=$scratch/install_manifest.saved
if [ -f "$manifest" ]; then cp "$manifest" "$saved"; fi
restore() { if [ -f "$saved" ]; then mv "$saved" "$manifest"; else rm -f "$manifest"; fi; }
trap restore EXIT

export SOURCE_DATE_EPOCH=1700000000 # 2023-11-14 22:13:20 UTC, long before any build
umask 022
pack() {
  cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/$1" >"$scratch/$1.log" 2>&1 ||
    fail "cpack failed: $(cat "$scratch/$1.log")"
  find "$scratch/$1" -maxdepth 1 -name 'norvale_*.deb'
}
one=$(pack one)
sleep 1
two=$(pack two)
[ -n "$one" ] && [ -n "$two" ] || fail "cpack made no package"
cmp -s "$one" "$two" || fail "two packages of the same build differ"

# Every time stamp is SOURCE_DATE_EPOCH's.
while read -r mode owner size month day time year name; do
  stamp=$(date -u -d "$month $day $time $year" +%s)
  # ar shows local minutes only: compare to the minute.
  [ $((stamp / 60)) -eq $((SOURCE_DATE_EPOCH / 60)) ] || fail "the member $name is dated $month $day $time $year"
  : "$mode $owner $size"
done < <(TZ=UTC ar tv "$one")
times=$(dpkg-deb --fsys-tarfile "$one" | tar tv --full-time --utc | awk '{ print $4 " " $5 }' | sort -u)
[ "$times" = "2023-11-14 22:13:20" ] || fail "the files are dated: $times"
echo "ok: reproducible"
