#!/usr/bin/env bash
# The desktop icons made at build time: each the size its name says, the 16 and 32 pixel ones the
# icon resource's own images (two different images), and the larger ones whole-factor
# enlargements of them, pixel for pixel (ImageMagick's -sample repeats each pixel); the scalable
# one, rendered by librsvg at 32 and 256 pixels, the same as the 32 and 256 pixel icons.
#   icons_test.sh <icon-dir> <icon-name>
set -euo pipefail
dir=$1
name=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in convert compare identify rsvg-convert; do
  if ! command -v $tool >/dev/null; then
    [ "${NORVALE_REQUIRE_VALIDATORS:-0}" = 1 ] && fail "$tool is not installed"
    echo "SKIP: $tool is not installed (tools/install-deps.sh --tests installs it)"
    exit 77
  fi
done
# Differing pixels of two images, alpha included.
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

for size in 16 32 48 64 128 256; do
  [ -f "$dir/$name-$size.png" ] || fail "no $size pixel icon"
  got=$(identify -format '%wx%h' "$dir/$name-$size.png")
  [ "$got" = "${size}x${size}" ] || fail "the $size pixel icon is $got"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
convert "$dir/$name-16.png" -sample 200% "$tmp/16x2.png"
[ "$(differ "$tmp/16x2.png" "$dir/$name-32.png")" != 0 ] ||
  fail "the 32 pixel icon is the 16 pixel one doubled, not the resource's own 32 pixel image"
for case in "48 16 300" "64 32 200" "128 32 400" "256 32 800"; do
  read -r size source factor <<<"$case"
  convert "$dir/$name-$source.png" -sample "$factor%" "$tmp/expected.png"
  n=$(differ "$tmp/expected.png" "$dir/$name-$size.png")
  [ "$n" = 0 ] || fail "the $size pixel icon differs from the $source pixel one x$((factor / 100)) in $n pixels"
done
# The scalable icon: crisp squares, so a renderer at a whole factor gives the pixels enlarged.
svg=$dir/$name.svg
[ -f "$svg" ] || fail "no scalable icon"
grep -q 'shape-rendering="crispEdges"' "$svg" || fail "the scalable icon is not drawn with crisp edges"
for size in 32 256; do
  rsvg-convert -w "$size" -h "$size" -o "$tmp/svg-$size.png" "$svg"
  n=$(differ "$tmp/svg-$size.png" "$dir/$name-$size.png")
  [ "$n" = 0 ] || fail "the scalable icon at $size pixels differs from the $size pixel icon in $n pixels"
done
# The art is not blank: more than one colour survives the enlargement.
colours=$(identify -format '%k' "$dir/$name-256.png")
[ "$colours" -gt 2 ] || fail "the 256 pixel icon has $colours colours"
echo "ok: icons"
