#!/usr/bin/env bash
# The single-instance check of the built program in a real X server (Xvfb): a copy that is
# closing during a slideshow no longer counts, so a start made at once opens a window; a copy
# on SDL's invisible dummy driver holds nothing back; a stopped copy is handed over to at once
# and comes to the front when it continues. Each copy has a runtime folder of its own test.
set -euo pipefail
exe=$1
xclose=$2

source "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xdpyinfo xwininfo xlogo import convert
pids=()
end_copies() {
  for pid in "${pids[@]}"; do kill -CONT "$pid" 2>/dev/null || true; kill -KILL "$pid" 2>/dev/null || true; done
}
e2e_cleanup=end_copies
make_work
start_xvfb 1024x768x24

unset SDL_VIDEODRIVER NORVALE_BACKEND

# Starts a copy in the background; its pid in $started.
launch() {
  "$@" &
  started=$!
  pids+=("$started")
}
# Waits up to $2 seconds (default 5) for process $1 to end; its exit status in $status.
ended() {
  wait_gone "$1" "${2:-5}" || return 1
  set +e; wait "$1"; status=$?; set -e
}
# Whether process $1 has started its second thread: it is past its single-instance check.
past_check() { [ "$(awk '/^Threads:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0)" -ge 2 ]; }
# The windows on the screen from top to bottom, as xwininfo lists X's stacking order.
stacking() { xwininfo -root -children | awk '/^ +0x/ {print $1}'; }

# 1. Closing during a slideshow: the copy plays on, a new start opens a window of its own.
launch env NORVALE_SCALE=2 "$exe"
first=$started
window=$(window_of "$first")
[ -n "$window" ] || fail "the first copy shows no window"
wait_painted "$window"
xdotool type --window "$window" --delay 20 "sossossossossossos"
# Tab to the list, "Phonetic", "?", "Morse", "Sign"; Space presses it: 18 pictures of 600 ms,
# long enough for a loaded machine to start the next copy meanwhile.
unlit=$(region_digest "$window" 80x80+316+176)  # the lamp, where the signs show
xdotool key --window "$window" --delay 40 Tab Tab Tab Tab Tab space
wait_changed "$window" 80x80+316+176 "$unlit" || fail "the slideshow did not start"
first_sign=$(region_digest "$window" 80x80+316+176)
"$xclose" "$window"
# The slideshow takes its messages, the close among them, as it turns to the next sign.
wait_changed "$window" 80x80+316+176 "$first_sign" || fail "the slideshow stopped at the close"
kill -0 "$first" 2>/dev/null || fail "the slideshow did not keep the closing copy running"
launch env NORVALE_SCALE=2 "$exe"
again=$started
[ -n "$(window_of "$again")" ] || fail "a start while the first copy was closing showed no window"
kill -0 "$first" 2>/dev/null || fail "the closing copy ended before the test could look"
ended "$first" 20 || fail "the closing copy did not end"
kill -0 "$again" 2>/dev/null || fail "the new copy ended with its predecessor"
kill "$again"; ended "$again" || fail "SIGTERM did not end the new copy"

# 2. An invisible copy on SDL's dummy driver, once past its start-up check, holds nothing back.
launch env NORVALE_BACKEND=sdl2 SDL_VIDEODRIVER=dummy "$exe"
invisible=$started
wait_until 5 past_check "$invisible" || true
kill -0 "$invisible" 2>/dev/null || fail "the dummy-driver copy did not start"
launch env NORVALE_SCALE=2 "$exe"
visible=$started
[ -n "$(window_of "$visible")" ] || fail "a copy on the dummy driver kept an ordinary start from opening"
# And a second invisible copy does not hand over to the first either.
launch env NORVALE_BACKEND=sdl2 SDL_VIDEODRIVER=dummy "$exe"
wait_until 5 past_check "$started" || true
kill -0 "$started" 2>/dev/null || fail "a second dummy-driver copy ended at once"
kill -KILL "$started" "$invisible"

# 3. A stopped copy: the next start hands over at once, and the copy comes up once it continues.
window=$(window_of "$visible")
launch xlogo -geometry 400x400+0+0
# xlogo does not name its process on its window; its class does.
xlogo_shown() { xdotool search --onlyvisible --class '^xlogo$' >/dev/null 2>&1; }
wait_until 5 xlogo_shown || true
cover_window=$(xdotool search --onlyvisible --class '^xlogo$' | head -n 1 || true)
[ -n "$cover_window" ] || fail "the covering window did not show"
printf -v window_hex '0x%x' "$window"
printf -v cover_hex '0x%x' "$cover_window"
top() { stacking | grep -x -e "$window_hex" -e "$cover_hex" | head -n 1; }
[ "$(top)" = "$cover_hex" ] || fail "the covering window is not above the program's"
kill -STOP "$visible"
begin=$(date +%s%N)
set +e; timeout 10 env NORVALE_SCALE=2 "$exe"; status=$?; set -e
took=$(( ($(date +%s%N) - begin) / 1000000 ))
echo "a start against a stopped copy ended with $status after $took ms"
[ "$status" -eq 255 ] || fail "a start against a stopped copy ended with $status, not 255"
[ "$took" -lt 1000 ] || fail "a start against a stopped copy took $took ms"
kill -CONT "$visible"
on_top() { [ "$(top)" = "$window_hex" ]; }
wait_until 5 on_top || true
[ "$(top)" = "$window_hex" ] || fail "the stopped copy did not come to the front once it continued"
echo "single instance end-to-end: passed"
