#!/usr/bin/env bash
# The desktop files as the desktop's own tools read them, and what ties them together:
#   validate_files.sh desktop  <built-dir> <version> <app-id> <source-dir>
#       desktop-file-validate, the entry's fields
#   validate_files.sh metainfo <built-dir> <version> <app-id> <source-dir>
#       appstreamcli validate --pedantic --no-net, ids, release, addresses, the screenshot
#   validate_files.sh man      <built-dir> <version> <app-id> <source-dir>
#       man --warnings, the version in the header
# <built-dir> holds the files the build made from packaging/*.in. A missing validator skips the
# check (exit 77) unless NORVALE_REQUIRE_VALIDATORS=1, as in CI.
set -euo pipefail
kind=$1
dir=$2
version=$3
id=$4
source_dir=$5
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
    # SingleMainWindow came with version 1.5 of the desktop entry format; desktop-file-utils
    # before 0.27 (Debian 12 has 0.26) calls it an unknown key. Such a validator checks the entry
    # without that one line, which is checked here instead.
    checked=$desktop
    known=$(dpkg-query -W -f='${Version}' desktop-file-utils 2>/dev/null || echo 0.27)
    if dpkg --compare-versions "$known" lt 0.27 2>/dev/null; then
      scratch=$(mktemp -d)
      trap 'rm -rf "$scratch"' EXIT
      checked=$scratch/$id.desktop
      grep -v '^SingleMainWindow=' "$desktop" >"$checked"
    fi
    out=$(desktop-file-validate "$checked" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate has hints: $out"
    [ "$(entry Icon)" = "$id" ] || fail "Icon is '$(entry Icon)', not the application id"
    [ "$(entry StartupWMClass)" = norvale ] || fail "StartupWMClass must match the window's class"
    [ "$(entry Exec)" = norvale ] || fail "Exec is '$(entry Exec)'"
    [ "$(entry SingleMainWindow)" = true ] || fail "SingleMainWindow is not true"
    # Both native back ends end the launcher's startup notification (X11's startup id, Wayland's
    # activation token), so the entry may ask for it.
    [ "$(entry StartupNotify)" = true ] || fail "StartupNotify is not true"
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
    # Pedantic, and clean: a note of any level is a finding.
    out=$(appstreamcli validate --pedantic --no-net --no-color "$metainfo" 2>&1) ||
      fail "appstreamcli: $out"
    notes=$(echo "$out" | grep -E '^[EWIP]: ' || true)
    [ -z "$notes" ] || fail "appstreamcli has notes: $notes"
    grep -q "<id>$id</id>" "$metainfo" || fail "the component id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
      fail "the launchable is not $id.desktop"
    grep -q "<release version=\"$version\"" "$metainfo" || fail "no release $version"
    for type in homepage bugtracker vcs-browser; do
      grep -q "<url type=\"$type\">https\?://" "$metainfo" || fail "no $type address"
    done
    # The screenshot is the README's, under the configured address, with its real size.
    image=$(grep -o '<image type="source"[^<]*</image>' "$metainfo") || fail "no screenshot"
    case $image in
      *"/docs/screenshot.png</image>") ;;
      *) fail "the screenshot is not docs/screenshot.png: $image" ;;
    esac
    png=$source_dir/docs/screenshot.png
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
      awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
    [[ $image == *"width=\"$w\" height=\"$h\""* ]] ||
      fail "the screenshot is ${w}x$h, the metainfo says: $image"
    # The addresses come from the top-level options alone: no template writes one out.
    written=$(grep -l 'example\.org' "$source_dir"/packaging/*.in "$source_dir"/cmake/NorvalePackaging.cmake || true)
    [ -z "$written" ] || fail "an address is written out instead of configured in: $written"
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
