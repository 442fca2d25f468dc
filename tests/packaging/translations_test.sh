#!/usr/bin/env bash
# The desktop-facing texts in German, as a user with that locale sees them, and in English under
# the C locale; the device's own texts are not the desktop's and are not looked at here.
#   translations_test.sh <build-dir> <app-id> <source-dir>
# The de_DE.UTF-8 locale is made here, in a scratch folder (a fresh Debian has none, and glibc
# ignores LANGUAGE under the C locale). Skips (77) without localedef or glibc's locale sources,
# unless NORVALE_REQUIRE_VALIDATORS=1.
set -euo pipefail
build=$1
id=$2
source_dir=$3
exe=$build/app/norvale
built=$build/packaging

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() {
  [ "${NORVALE_REQUIRE_VALIDATORS:-0}" = 1 ] && fail "$1"
  echo "SKIP: $1 (tools/install-deps.sh --tests installs it)"
  exit 77
}

# The templates and translations are complete and up to date.
if command -v git >/dev/null && git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  "$source_dir/po/update.sh" --check || fail "po/ is not up to date (see above)"
fi

# The desktop entry carries the German texts of po/de.po.
german() { msgattrib --translated --no-wrap "$source_dir/po/de.po" | grep -A1 "^msgid \"$1\"" | sed -n 's/^msgstr "\(.*\)"$/\1/p'; }
for key in Name GenericName Comment Keywords; do
  english=$(sed -n "s/^$key=//p" "$built/$id.desktop")
  want=$(german "$english")
  [ -n "$want" ] || fail "po/de.po has no German for the desktop entry's $key '$english'"
  got=$(sed -n "s/^$key\[de\]=//p" "$built/$id.desktop")
  [ "$got" = "$want" ] || fail "$key[de] is '$got', not '$want'"
done
# The metainfo's summary and description, in German beside the English.
metainfo=$built/$id.metainfo.xml
summary=$(german "$(sed -n 's|^ *<summary>\(.*\)</summary>$|\1|p' "$metainfo" | head -n 1)")
grep -qF "<summary xml:lang=\"de\">$summary</summary>" "$metainfo" || fail "no German summary"
grep -q '<p xml:lang="de">Norvale ist' "$metainfo" || fail "no German description"
grep -q '<li xml:lang="de">' "$metainfo" || fail "the description's list is not in German"

# The German manual page: as clean as the English one, and German.
command -v man >/dev/null || skip "man is not installed"
page=$built/norvale.de.1
out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
  fail "man failed on the German page: $out"
[ -z "$out" ] || fail "man --warnings on the German page: $out"
grep -q '^\.SH BESCHREIBUNG' "$page" || fail "the German page has no BESCHREIBUNG"
grep -q '@NORVALE_' "$page" && fail "the German page has addresses left unfilled"

# The program, in a German locale made here.
command -v localedef >/dev/null || skip "localedef is not installed"
[ -f /usr/share/i18n/locales/de_DE ] || skip "glibc's locale sources are not installed (locales)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
localedef -i de_DE -f UTF-8 "$scratch/de_DE.UTF-8" 2>/dev/null ||
  [ -d "$scratch/de_DE.UTF-8" ] || fail "localedef could not make de_DE.UTF-8"
in_german() { env -u LANGUAGE -u LC_MESSAGES -u LANG LOCPATH="$scratch" LC_ALL=de_DE.UTF-8 "$@"; }

help=$(in_german "$exe" --help)
[[ $help == "Aufruf: norvale [--help | --version]"* ]] || fail "--help in German says: $help"
grep -q "Rückgabewert" <<<"$help" || fail "--help is not German throughout: $help"
help=$(LC_ALL=C "$exe" --help)
[[ $help == "Usage: norvale [--help | --version]"* ]] || fail "--help under LC_ALL=C says: $help"
# The version line is the same in every language: scripts read it.
[ "$(in_german "$exe" --version)" = "$(LC_ALL=C "$exe" --version)" ] ||
  fail "--version in German says: $(in_german "$exe" --version)"
# LANGUAGE picks the language too, once the locale is not C.
help=$(env LOCPATH="$scratch" LC_ALL=de_DE.UTF-8 LANGUAGE=en "$exe" --help)
[[ $help == "Usage:"* ]] || fail "LANGUAGE=en did not give English: $help"

set +e
said=$(in_german "$exe" --frobnicate 2>&1 >/dev/null)
rc=$?
set -e
[ "$rc" = 2 ] || fail "an unknown option exited with $rc"
[ "$said" = "norvale: unbekannte Option „--frobnicate“
„norvale --help“ gibt weitere Informationen." ] || fail "an unknown option in German says: $said"

# A line on standard error: its fixed start in German, its details as they are.
said=$(in_german env -u DISPLAY -u WAYLAND_DISPLAY NORVALE_BACKEND=x11 "$exe" 2>&1 || true)
[ "$said" = "norvale: kann keine Anzeige öffnen: DISPLAY ist nicht gesetzt" ] ||
  fail "without a display, in German: $said"
# A warning whose value stands inside the line: the value as it was given, the rest German.
said=$(in_german env -u DISPLAY -u WAYLAND_DISPLAY NORVALE_BACKEND=x11 NORVALE_SCALE=9 "$exe" 2>&1 || true)
[ "$(head -n 1 <<<"$said")" = "norvale: NORVALE_SCALE=9 ist keine ganze Zahl von 1 bis 8; die Vergrößerung wird automatisch gewählt" ] ||
  fail "a bad NORVALE_SCALE, in German: $said"
said=$(LC_ALL=C env -u DISPLAY -u WAYLAND_DISPLAY NORVALE_BACKEND=x11 "$exe" 2>&1 || true)
[ "$said" = "norvale: cannot open a display: DISPLAY is not set" ] ||
  fail "without a display, under LC_ALL=C: $said"
echo "ok: translations"
