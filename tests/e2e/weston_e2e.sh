#!/usr/bin/env bash
# The built program on Wayland: a Weston compositor nested in Xvfb, and the program started with
# DISPLAY unset so only Wayland is there, through the back end the second argument names
# (wayland, the native one, by default; or sdl2). It must open (at the automatic scale, 2 on the
# 1366 x 768 output), take text typed on the keyboard, show the phonetic rows after Tab Tab Space,
# copy and paste, end cleanly with the round ok, on SIGTERM and (where libdecor draws a frame)
# with the close button, and letterbox the screen when maximised; a compositor that is not there
# gives a reason, never an empty one. Typing and clicks go through xdotool into Weston's own X11 window,
# which passes them to the program's Wayland surface. Screenshots are left in
# $NORVALE_TEST_ARTIFACTS/e2e-weston.
set -euo pipefail
exe=$1
backend=${2:-wayland}
artifacts=${NORVALE_TEST_ARTIFACTS:-/tmp}/e2e-weston-$backend
mkdir -p "$artifacts"

source "$(dirname "$0")/lib.sh"

for tool in Xvfb weston xdotool import convert; do
  command -v "$tool" >/dev/null ||
    { echo "$tool is not installed: the Wayland test is skipped"; exit 77; }
done

work=$(mktemp -d)
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
socket=wayland-norvale
display=":$((500 + $$ % 400))"
xvfb=""
weston=""
program=""
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  [ -n "$weston" ] && kill "$weston" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The X screen is a little larger than Weston's 1366 x 768 output, so the pointer can leave
# Weston's window and come back: Weston follows the pointer only once it has entered.
Xvfb "$display" -screen 0 1400x800x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
DISPLAY=$display xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
DISPLAY=$display weston --backend=x11-backend.so --use-pixman --socket="$socket" \
  --width=1366 --height=768 >"$work/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || { cat "$work/weston.log" >&2; fail "weston did not start"; }
sleep 1  # the desktop shell draws its panel and background

# Only for the tools that drive and look at Weston's window; the program never sees it.
export DISPLAY=$display
xdotool mousemove 1390 790
sleep 0.1
xdotool mousemove 683 384
sleep 0.1

# The program as on a Wayland session: no DISPLAY, the compositor's socket. In a sanitizer build
# LeakSanitizer stays off here: the Wayland client libraries, libdecor and the GL drivers SDL
# loads and unloads again leave allocations at exit that have no symbols to suppress them by,
# and would turn every normal end into exit status 1. The program's own code is leak-checked by
# the unit tests and the X11 runs.
start() {
  env -u DISPLAY -u NORVALE_SCALE NORVALE_BACKEND="$backend" WAYLAND_DISPLAY="$socket" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@" "$exe" 2>"$work/err" &
  program=$!
}

# The navigation bar's top rows are the only pixels of their colour (40, 90, 215) on the screen:
# their bounding box gives where the window is (x, y) and how wide it is (bar), or fails after a
# while.
find_window() {
  for _ in $(seq 50); do
    import -window root "$artifacts/$1.png"
    local box
    box=$(convert "$artifacts/$1.png" -fill black +opaque '#285AD7' -format '%@' info: 2>/dev/null || true)
    if [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -gt 0 ]; then
      bar=${BASH_REMATCH[1]}
      x=${BASH_REMATCH[3]}
      y=${BASH_REMATCH[4]}
      return
    fi
    kill -0 "$program" 2>/dev/null || fail "the program ended: $(cat "$work/err")"
    sleep 0.1
  done
  fail "the window did not appear: $(cat "$work/err")"
}

# The mean brightness (0..1) of a region given in device pixels, on a screenshot, at scale 2.
brightness() {
  import -window root "$artifacts/$1.png"
  convert "$artifacts/$1.png" -crop "$(( $4 * 2 ))x$(( $5 * 2 ))+$(( x + $2 * 2 ))+$(( y + $3 * 2 ))" \
    -colorspace gray -format '%[fx:mean]' info:
}

# Waits up to 5 s for a region of the white list (name x y w h, as for brightness) to darken
# from `before` (its 6th argument) as rows are drawn into it: a loaded machine may take a while
# to pass keys through Weston and paint. Prints the last brightness; fails when it never did.
darkens() {
  local now=""
  for _ in $(seq 25); do
    now=$(brightness "$1" "$2" "$3" "$4" "$5")
    awk -v b="$6" -v a="$now" 'BEGIN { exit !(b > 0.97 && a < b - 0.05) }' && { echo "$now"; return 0; }
    sleep 0.2
  done
  echo "$now"
  return 1
}

# A click at root coordinates (Weston's window is at the root's origin). The pointer moves twice,
# with a pause, before the button goes down: a click that came with the first move could land
# where Weston still had the pointer.
tap() {
  xdotool mousemove $(( $1 - 1 )) "$2"
  sleep 0.1
  xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool click 1
}

# Waits up to 5 s for the program to end; its exit status in rc.
wait_end() {
  for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program" 2>/dev/null && fail "$1 did not end the program"
  set +e
  wait "$program"
  rc=$?
  set -e
  program=""
}

# A compositor that is not there: the program says why, in one line with a reason.
set +e
msg=$(env -u DISPLAY NORVALE_BACKEND="$backend" WAYLAND_DISPLAY=wayland-none timeout 10 "$exe" 2>&1 >/dev/null)
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "without a compositor the program exited with $rc"
echo "$msg" | grep -Eq '^norvale: cannot open a (display|window): .*[^ :]$' ||
  fail "without a compositor the program said: $msg"

start
find_window 1-start
echo "window at $x, $y, $bar wide"
# The automatic scale on a 1366 x 768 output is 2: the bar is 480 pixels wide.
[ "$bar" -eq 480 ] || fail "the window is $bar wide, not 480"
# The native back end draws through shared memory alone: nothing of SDL2, EGL, GL or Mesa is
# mapped into the program.
if [ "$backend" = wayland ]; then
  mapped=$(grep -oE '[^/ ]*(SDL2|EGL|libGL|gbm|mesa|dri|LLVM)[^/ ]*$' "/proc/$program/maps" | sort -u || true)
  [ -z "$mapped" ] || fail "the native Wayland back end maps $mapped"
fi

# A click on the edit box gives the window the keyboard; then type and press Phonetic.
tap $(( x + 120 * 2 )) $(( y + 40 * 2 ))
sleep 0.5
before=$(brightness 2-typed 14 70 120 55)
xdotool type --delay 40 "sos"
xdotool key --delay 80 Tab Tab space
after=$(darkens 3-phonetic 14 70 120 55 "$before") ||
  fail "the list shows no rows after Phonetic (brightness $before, then $after)"
echo "list brightness before $before, after $after"

# Copy and paste on Wayland (the back end's data device): the text copied with Ctrl+C and pasted after
# itself with Ctrl+V becomes "sossos", whose six rows reach the list's fourth row, empty with
# three.
fourth_before=$(brightness 4-three-rows 16 100 100 8)
tap $(( x + 120 * 2 )) $(( y + 40 * 2 ))
xdotool key --delay 80 End shift+Home ctrl+c End ctrl+v Tab Tab space
fourth_after=$(darkens 5-six-rows 16 100 100 8 "$fourth_before") ||
  fail "copy and paste did not double the text (fourth row $fourth_before, then $fourth_after)"
echo "fourth row brightness with three rows $fourth_before, with six $fourth_after"

# The round ok at the right of the navigation bar ends the program, with status 0.
tap $(( x + (240 - 16) * 2 )) $(( y + 13 * 2 ))
wait_end "the ok button"
[ "$rc" -eq 0 ] || fail "after the ok the program exited with $rc: $(cat "$work/err")"
# Nothing of the program's own on standard error (libdecor may note a missing plugin).
grep -q '^norvale:' "$work/err" && fail "the program said: $(cat "$work/err")"

# SIGTERM, as a session sends it when it ends.
start
find_window 6-again
kill -TERM "$program"
wait_end "SIGTERM"

# Weston draws no frames: the native back end draws its own, SDL2 one through libdecor's plugin.
# The title bar drawn by the program:
# its maximise button resizes the window, where the screen is then centred and the ok still
# answers the mouse; its close button ends the program. Without the plugin there is no frame,
# and SDL 2.26 with libdecor 0.1 on Weston leaves some windows without one too (a bare SDL
# window as well), so a start without a frame is tried again a few times.
framed=""
for _ in $(seq 5); do
  start
  find_window 7-framed
  # The frame may come a moment after the first frame of the window's contents.
  for _ in $(seq 10); do
    import -window root "$artifacts/7-framed.png"
    bar_pixel=$(convert "$artifacts/7-framed.png" -format "%[pixel:p{$(( x + 20 )),$(( y - 10 ))}]" info:)
    # The frame's colour when the window is active, and when it is not.
    case $bar_pixel in "srgb(8,7,6)" | "srgb(48,48,48)") framed=yes; break ;; esac
    sleep 0.1
  done
  [ -n "$framed" ] && break
  kill -TERM "$program"
  wait_end "SIGTERM"
done
if [ -n "$framed" ]; then
  tap $(( x + 120 * 2 )) $(( y + 250 * 2 ))  # an empty part of the dialog: the window is active
  tap $(( x + 480 - 48 )) $(( y - 12 ))      # maximise
  sleep 0.8
  find_window 8-maximised
  echo "maximised: screen at $x, $y, $bar wide"
  [ "$bar" -eq 480 ] || fail "the maximised window shows the screen $bar wide"
  [ "$x" -eq $(( (1366 - 480) / 2 )) ] || fail "the screen is not centred across: at $x"
  border=$(convert "$artifacts/8-maximised.png" -format "%[pixel:p{20,$(( y + 100 ))}]" info:)
  [ "$border" = "srgb(32,32,32)" ] || fail "the border around the maximised screen is $border"
  tap $(( x + (240 - 16) * 2 )) $(( y + 13 * 2 ))
  wait_end "the ok button of the maximised window"
  [ "$rc" -eq 0 ] || fail "after the ok the maximised program exited with $rc"

  start
  find_window 9-to-close
  tap $(( x + 480 - 16 )) $(( y - 12 ))  # close
  wait_end "the title bar's close button"
  [ "$rc" -eq 0 ] || fail "after the close button the program exited with $rc"
else
  echo "no window frame (libdecor's plugin missing, or none drawn): maximise and close not tried"
fi
echo "end-to-end on Wayland ($backend): passed"
