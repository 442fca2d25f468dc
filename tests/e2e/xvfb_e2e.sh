#!/usr/bin/env bash
# The built program in a real X server: start it under Xvfb, type "sos" and press "Phonetic" with
# the keyboard, check the list on a screenshot, end it with the round ok; start it again and end
# it with the window's close button, then with SIGTERM; check the window's title, class and
# automatic scale, the screen following a resize, a second start, another client destroying the
# window, a system without fonts, and Ctrl+Q ending it; and check that without a display it fails
# at once with a clear message. Screenshots are left in $NORVALE_TEST_ARTIFACTS/e2e.
set -euo pipefail
exe=$1
xclose=$2
artifacts=${NORVALE_TEST_ARTIFACTS:-/tmp}/e2e
mkdir -p "$artifacts"
source "$(dirname "$0")/lib.sh"

# Reaps the program after an ordinary end, which must have exit status 0.
reap_ok() {
  local rc=0
  wait "$program" || rc=$?
  program=""
  [ "$rc" -eq 0 ] || fail "$1: exit status $rc, saying: $(cat "$work/err")"
}

# Without a display: one line on standard error and a non-zero exit, at once.
set +e
msg=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$exe" 2>&1 >/dev/null)
rc=$?
set -e
[ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || fail "without a display the program exited with $rc"
echo "$msg" | grep -q "^norvale: cannot open a display" || fail "unexpected message: $msg"
[ "$(echo "$msg" | wc -l)" -eq 1 ] || fail "more than one line: $msg"

need_tools Xvfb xdotool xdpyinfo xprop import convert
program=""
end_program() { [ -n "$program" ] && kill "$program" 2>/dev/null || true; }
e2e_cleanup=end_program
make_work
start_xvfb 1024x768x24

# Starts the program (at scale 2 unless NORVALE_SCALE is given), its standard error in $work/err.
start() {
  NORVALE_SCALE=${NORVALE_SCALE-2} "$exe" 2>"$work/err" &
  program=$!
  window=$(window_named '^Norvale$')
  [ -n "$window" ] || fail "no window"
  wait_painted "$window"
}

# The mean brightness (0..1) of a region of the window, given in device pixels.
brightness() {
  import -window "$window" "$artifacts/$1.png"
  convert "$artifacts/$1.png" -crop "$(( $4 * 2 ))x$(( $5 * 2 ))+$(( $2 * 2 ))+$(( $3 * 2 ))" \
    -colorspace gray -format '%[fx:mean]' info:
}
# Whether the region (name x y w h, as for brightness) is darker than the white it was
# (brightness $6) as rows are drawn into it; the brightness it has now in $after.
darker_than() {
  after=$(brightness "$1" "$2" "$3" "$4" "$5")
  awk -v b="$6" -v a="$after" 'BEGIN { exit !(b > 0.97 && a < b - 0.05) }'
}
# The pixel at (x, y) of a screenshot of the window, left in $artifacts/$1.png.
pixel_at() {
  import -window "$window" "$artifacts/$1.png"
  convert "$artifacts/$1.png" -format "%[pixel:p{$2,$3}]" info:
}

start
read -r width height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, a, "x"); print a[1], a[2]}')
[ "$width" -eq 480 ] && [ "$height" -eq 640 ] || fail "window is ${width}x${height}, not 480x640"

before=$(brightness 1-start 14 70 120 55)
xdotool type --window "$window" --delay 30 "sos"
# Tab to the list, Tab to "Phonetic", Space presses it.
xdotool key --window "$window" --delay 60 Tab Tab space
wait_until 5 darker_than 2-phonetic 14 70 120 55 "$before" ||
  fail "the list shows no rows after Phonetic (brightness $before, then $after)"
echo "list brightness before $before, after $after"

# The round ok at the right of the navigation bar ends the program.
xdotool mousemove --window "$window" $(( (240 - 16) * 2 )) $(( 13 * 2 )) click 1
wait_gone "$program" || fail "the ok button did not end the program"
reap_ok "after the ok button"

# The window's close button ends it too.
start
"$xclose" "$window"
wait_gone "$program" || fail "closing the window did not end the program"
reap_ok "after closing the window"

# The window carries the dialog's caption and the program's class; with no NORVALE_SCALE it opens
# at the largest factor that fits (2 on 1024 x 768, where 3 would take 960 lines).
NORVALE_SCALE= start
xprop -id "$window" WM_CLASS | grep -q '"norvale"' || fail "WM_CLASS is $(xprop -id "$window" WM_CLASS)"
read -r width height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, a, "x"); print a[1], a[2]}')
[ "$width" -eq 480 ] && [ "$height" -eq 640 ] || fail "automatic scale gave ${width}x${height}"

# A second start hands over to this one: exit status 255 and one line that says so.
set +e
second=$("$exe" 2>&1 >/dev/null)
rc=$?
set -e
[ "$rc" -eq 255 ] || fail "a second start exited with $rc"
[ "$second" = "norvale: Norvale is already running; asked the running Norvale to come to the front" ] ||
  fail "a second start said: $second"

# Resized by the user: the screen at the largest factor that fits, centred, and the mouse follows
# it there. 1000 x 700 holds it at 2, from (260, 30): the round ok is at (260 + 448, 30 + 26).
xdotool windowsize "$window" 1000 700
# The border shows once the program has drawn the screen at its new place.
resized() { [ "$(pixel_at 3-resized 10 10)" = "srgb(32,32,32)" ]; }
wait_until 5 resized || true
corner=$(convert "$artifacts/3-resized.png" -format '%[pixel:p{10,10}]' info:)
nav=$(convert "$artifacts/3-resized.png" -format '%[pixel:p{262,31}]' info:)
echo "resized: border $corner, navigation bar $nav"
[ "$corner" = "srgb(32,32,32)" ] || fail "the border around a resized screen is $corner"
[ "$nav" != "$corner" ] || fail "the screen is not centred in the resized window"
xdotool mousemove --window "$window" $(( 260 + 448 )) $(( 30 + 26 )) click 1
wait_gone "$program" || fail "the ok button of the resized window did not end the program"
reap_ok "after the ok button of the resized window"

# Another client destroys the window: one clear line and exit status 1, not Xlib's report.
start
"$xclose" --destroy "$window"
wait_gone "$program" || fail "the program kept running without its window"
set +e
wait "$program"
rc=$?
set -e
program=""
[ "$rc" -eq 1 ] || fail "without its window the program exited with $rc"
[ "$(cat "$work/err")" = "norvale: the window was destroyed by another program" ] ||
  fail "without its window the program said: $(cat "$work/err")"

# No font at all: the built-in letters still show; the first character that needs an installed
# font brings one line naming the package to install, and the program keeps running.
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>$work/cache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE="$work/fonts.conf" start
before=$(brightness 4-no-fonts 14 70 120 55)
xdotool type --window "$window" --delay 30 "a€b€"
# Phonetic after the text: once its rows show, every character typed before has been taken.
xdotool key --window "$window" --delay 60 Tab Tab space
wait_until 5 darker_than 5-no-fonts-listed 14 70 120 55 "$before" ||
  fail "without fonts the list shows no rows after Phonetic"
kill -0 "$program" 2>/dev/null || fail "the program ended without fonts"
grep -q "^norvale: no usable font .*fonts-dejavu-core" "$work/err" ||
  fail "no warning without fonts: $(cat "$work/err")"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "not one line without fonts: $(cat "$work/err")"
kill -TERM "$program"
reap_ok "SIGTERM without fonts"

# So does SIGTERM, as a desktop session sends it when it ends. (SIGINT cannot be tried here: a
# script starts its background jobs with SIGINT ignored.)
start
kill -TERM "$program"
wait_gone "$program" || fail "SIGTERM did not end the program"
reap_ok "after SIGTERM"

# Ctrl+Q ends it as the close button does, with the focus in the text box.
start
# The window may be gone before xdotool sends the release, which it then reports and gives up;
# the keys are released afterwards, or the next start would find them held (SDL2 replays keys
# held when its window gets the focus).
xdotool key --window "$window" ctrl+q 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
xdotool keyup q keyup ctrl
kill -0 "$program" 2>/dev/null && fail "Ctrl+Q did not end the program"
reap_ok "after Ctrl+Q"
echo "end-to-end: passed"
