#!/usr/bin/env bash
# The install step into a scratch prefix, as the README's install line runs it (--strip): the
# program, stripped, its SDL2 back-end module (which it finds there), and every file the desktop
# needs, under the GNU directories; the manifest names exactly what was installed, and the
# README's uninstall line removes it all.
#   install_test.sh <build-dir> <scratch-dir> <app-id>
set -euo pipefail
build=$1
scratch=$2
id=$3
prefix=$scratch/prefix

fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$scratch"
rm -rf "$prefix"
# Installing rewrites the build folder's manifest, which may be the user's own install's: it is
# put back afterwards.
manifest=$build/install_manifest.txt
saved=$scratch/install_manifest.saved
rm -f "$saved"
if [ -f "$manifest" ]; then cp "$manifest" "$saved"; fi
restore() { if [ -f "$saved" ]; then mv "$saved" "$manifest"; else rm -f "$manifest"; fi; }
trap restore EXIT
cmake --install "$build" --strip --prefix "$prefix" >/dev/null

expected=(
  bin/norvale
  "share/applications/$id.desktop"
  "share/metainfo/$id.metainfo.xml"
  share/man/man1/norvale.1.gz
  share/doc/norvale/copyright
  share/doc/norvale/changelog.gz
)
for size in 16 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
expected+=("share/icons/hicolor/scalable/apps/$id.svg")
# The German translations: the program's messages and the manual page.
expected+=(share/locale/de/LC_MESSAGES/norvale.mo share/man/de/man1/norvale.1.gz)
# The SDL2 and Wayland back ends' modules, in the private folder under the library directory.
for name in sdl2 wayland; do
  module=$(cd "$prefix" && find . -path "*/norvale/backends/norvale-$name.so" | sed 's|^\./||')
  [ -n "$module" ] || fail "not installed: the $name back end's module"
  expected+=("$module")
done
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
# The installed program finds it: without a display the SDL2 back end itself says why.
set +e
said=$(env -u DISPLAY -u WAYLAND_DISPLAY NORVALE_BACKEND=sdl2 "$prefix/bin/norvale" 2>&1)
set -e
case $said in
  *"cannot be loaded"* | *"is damaged"* | "") fail "the installed program said: $said" ;;
esac
[ -x "$prefix/bin/norvale" ] || fail "the program is not executable"
if readelf -S "$prefix/bin/norvale" | grep -q '\.symtab'; then
  fail "the installed program is not stripped"
fi
gzip -t "$prefix/share/man/man1/norvale.1.gz" || fail "the manual page is no gzip file"

# Everything installed is in the manifest, which uninstalling reads.
installed=$(cd "$prefix" && find . -type f | sed "s|^\.|$prefix|" | sort)
listed=$(sort "$manifest")
[ "$installed" = "$listed" ] || fail "the manifest and the installed files differ:
$(diff <(echo "$installed") <(echo "$listed"))"
[ "$(echo "$installed" | wc -l)" -eq "${#expected[@]}" ] || fail "unexpected files: $installed"

# The README's uninstall line leaves no file behind.
xargs -d '\n' rm -f <"$manifest"
left=$(find "$prefix" -type f)
[ -z "$left" ] || fail "left after uninstalling: $left"
echo "ok: install"
