#!/usr/bin/env bash
# The translations' templates, made from the sources, and merged into each translation so a
# translator sees what is new or changed (untranslated or marked fuzzy):
#   po/update.sh           writes po/norvale.pot and po/man/norvale.pot, merges po/*.po, po/man/*.po
#   po/update.sh --check   changes nothing; fails when a template is behind the sources or a
#                          translation lacks a text or has a fuzzy one (a packaging test runs it)
# norvale.pot holds the program's desktop-facing lines (the C++ calls below) and the desktop
# entry's and the metainfo's texts; man/norvale.pot the manual page's paragraphs (po4a).
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = --check ] && check=1
out=po
if [ $check = 1 ]; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  mkdir -p "$out/man"
fi

# The calls whose literal is a line the program says: Tr() marks texts; Say() and the back ends'
# failure helpers take lines whose start the catalog translates (win/Translate.h).
mapfile -t sources < <(git ls-files 'platform/*.cpp' | LC_ALL=C sort)
[ ${#sources[@]} -gt 0 ] || { echo "update.sh: no sources (not a git checkout?)" >&2; exit 77; }
xgettext --from-code=UTF-8 --language=C++ --keyword= --keyword=Tr --keyword=Say --keyword=End \
  --keyword=EndWith --keyword=fail --keyword=SetError:2 --keyword=Unchecked --keyword=Refuse:3 \
  --package-name=norvale --sort-by-file \
  --add-location=file --output="$out/program.pot" "${sources[@]}"
xgettext --from-code=UTF-8 --sort-by-file --add-location=file --output="$out/desktop.pot" \
  packaging/norvale.desktop.in packaging/norvale.metainfo.xml.in
msgcat --use-first --sort-by-file --add-location=file --output-file="$out/norvale.pot" \
  "$out/program.pot" "$out/desktop.pot"
rm -f "$out/program.pot" "$out/desktop.pot"
po4a-updatepo --format man --master packaging/norvale.1.in --master-charset UTF-8 \
  --porefs noline --po "$out/man/norvale.pot" --package-name norvale 2>/dev/null >/dev/null
# Without dates (and with file names but no line numbers) a template changes only when a text
# does, so translations seldom clash when sources change.
sed -i '/^"POT-Creation-Date:/d' "$out/norvale.pot" "$out/man/norvale.pot"
rm -f "$out"/man/*~

mapfile -t languages < <(grep -E '^[a-zA-Z_@]+$' po/LINGUAS)
if [ $check = 1 ]; then
  failed=0
  # The texts alone: references move with every edit of a source.
  texts() { msgattrib --no-location --sort-output "$1" | grep -v '^#'; }
  for pot in norvale.pot man/norvale.pot; do
    if ! diff <(texts "po/$pot") <(texts "$out/$pot") >/dev/null; then
      echo "FAIL: po/$pot is behind the sources: run po/update.sh and translate what is new" >&2
      diff <(texts "po/$pot") <(texts "$out/$pot") | grep '^[<>] msgid' | head -n 20 >&2 || true
      failed=1
    fi
  done
  for lang in "${languages[@]}"; do
    for pair in "po/$lang.po:$out/norvale.pot" "po/man/$lang.po:$out/man/norvale.pot"; do
      po=${pair%%:*}
      # msgcmp: every text of the template is in the translation, translated.
      if ! msgcmp "$po" "${pair#*:}" 2>"$out/msgcmp.log"; then
        echo "FAIL: $po lacks texts of the template:" >&2
        head -n 20 "$out/msgcmp.log" >&2
        failed=1
      fi
      fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$po" | grep -c '^msgid' || true)
      [ "$fuzzy" = 0 ] || { echo "FAIL: $po has $fuzzy fuzzy texts" >&2; failed=1; }
    done
  done
  [ $failed = 0 ] && echo "ok: the templates are up to date and every translation is complete"
  exit $failed
fi

for lang in "${languages[@]}"; do
  if [ -f "po/$lang.po" ]; then
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --add-location=file \
      "po/$lang.po" po/norvale.pot
  else
    msginit --no-translator --locale="$lang" --input=po/norvale.pot --output-file="po/$lang.po"
  fi
  po4a-updatepo --format man --master packaging/norvale.1.in --master-charset UTF-8 \
    --porefs noline --po "po/man/$lang.po" 2>/dev/null >/dev/null
  rm -f po/man/*~
done
# Without dates a translation changes only when a text does.
sed -i '/^"POT-Creation-Date:/d' po/*.po po/man/*.po
