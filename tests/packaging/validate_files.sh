#!/usr/bin/env bash
# The desktop files as the desktop's own tools read them, and what ties them together:
#   validate_files.sh desktop  <packaging-dir> <version>   desktop-file-validate, the entry's fields
#   validate_files.sh metainfo <packaging-dir> <version>   appstreamcli validate --no-net, ids, release
#   validate_files.sh man      <packaging-dir> <version>   man --warnings, the version in the header
# A missing validator skips the check (exit 77) unless NORVALE_REQUIRE_VALIDATORS=1, as in CI.
set -euo pipefail
kind=$1
dir=$2
version=$3
id=org.example.Norvale
desktop=$dir/$id.desktop
metainfo=$dir/$id.metainfo.xml
man_page=$dir/norvale.1

fail() { echo "FAIL: $*" >&2; exit 1; }
need() {
  command -v "$1" >/dev/null && return 0
  if [ "${NORVALE_REQUIRE_VALIDATORS:-0}" = 1 ]; then fail "$1 is not installed"; fi
  echo "SKIP: $1 is not installed (tools/install-deps.sh --tests installs it)"
  exit 77
}
# The value of `key` in the desktop entry's main group.
entry() { sed -n "s/^$1=//p" "$desktop"; }

case $kind in
  desktop)
    need desktop-file-validate
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate has hints: $out"
    [ "$(entry Icon)" = "$id" ] || fail "Icon is '$(entry Icon)', not the application id"
    [ "$(entry StartupWMClass)" = norvale ] || fail "StartupWMClass must match the window's class"
    [ "$(entry Exec)" = norvale ] || fail "Exec is '$(entry Exec)'"
    [ -n "$(entry Keywords)" ] || fail "no Keywords"
    # Exactly one of the freedesktop.org main categories, so menus show it in one place.
    main=0
    IFS=';' read -ra categories <<<"$(entry Categories)"
    for c in "${categories[@]}"; do
      case $c in
        AudioVideo | Audio | Video | Development | Education | Game | Graphics | Network | Office | \
          Science | Settings | System | Utility) main=$((main + 1)) ;;
      esac
    done
    [ "$main" -eq 1 ] || fail "$main main categories in '$(entry Categories)'"
    ;;
  metainfo)
    need appstreamcli
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $out"
    grep -q "<id>$id</id>" "$metainfo" || fail "the component id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
      fail "the launchable is not $id.desktop"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version"
    ;;
  man)
    need man
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man_page" 2>&1 >/dev/null) ||
      fail "man failed: $out"
    [ -z "$out" ] || fail "man --warnings: $out"
    grep -q "^\.TH NORVALE 1 [^ ]* \"Norvale $version\"" "$man_page" ||
      fail "the header does not name version $version"
    ;;
  *)
    fail "unknown kind $kind"
    ;;
esac
echo "ok: $kind"
