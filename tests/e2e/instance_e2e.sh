#!/usr/bin/env bash
# The single-instance check of the built program in a real X server (Xvfb): a copy that is
# closing during a slideshow no longer counts, so a start made at once opens a window; a copy
# on SDL's invisible dummy driver holds nothing back; a stopped copy is handed over to at once
# and comes to the front when it continues. Each copy has a runtime folder of its own test.
set -euo pipefail
exe=$1
xclose=$2

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }

work=$(mktemp -d)
display=":$((1000 + $$ % 1000))"
Xvfb "$display" -screen 0 1024x768x24 -noreset -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -CONT "$pid" 2>/dev/null || true; kill -KILL "$pid" 2>/dev/null || true; done
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

export XDG_RUNTIME_DIR=$work/run
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset SDL_VIDEODRIVER NORVALE_BACKEND

# Starts a copy in the background; its pid in $started.
launch() {
  "$@" &
  started=$!
  pids+=("$started")
}
# The visible window of process $1, waited for up to 10 s; empty when it ended without one.
window_of() {
  for _ in $(seq 200); do
    local w
    w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && { echo "$w"; return; }
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
}
# Waits up to $2 seconds (default 5) for process $1 to end; its exit status in $status.
ended() {
  for _ in $(seq $(( ${2:-5} * 20 ))); do kill -0 "$1" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$1" 2>/dev/null && return 1
  set +e; wait "$1"; status=$?; set -e
}
# The windows on the screen from top to bottom, as xwininfo lists X's stacking order.
stacking() { xwininfo -root -children | awk '/^ +0x/ {print $1}'; }

# 1. Closing during a slideshow: the copy plays on, a new start opens a window of its own.
launch env NORVALE_SCALE=2 "$exe"
first=$started
window=$(window_of "$first")
[ -n "$window" ] || fail "the first copy shows no window"
sleep 0.3
xdotool type --window "$window" --delay 20 "sossossossossossos"
# Tab to the list, "Phonetic", "?", "Morse", "Sign"; Space presses it: 18 pictures of 600 ms,
# long enough for a loaded machine to start the next copy meanwhile.
xdotool key --window "$window" --delay 40 Tab Tab Tab Tab Tab space
sleep 0.5
"$xclose" "$window"
sleep 0.2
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
for _ in $(seq 100); do
  [ "$(awk '/^Threads:/ {print $2}' "/proc/$invisible/status" 2>/dev/null || echo 0)" -ge 2 ] && break
  sleep 0.05
done
kill -0 "$invisible" 2>/dev/null || fail "the dummy-driver copy did not start"
launch env NORVALE_SCALE=2 "$exe"
visible=$started
[ -n "$(window_of "$visible")" ] || fail "a copy on the dummy driver kept an ordinary start from opening"
# And a second invisible copy does not hand over to the first either.
launch env NORVALE_BACKEND=sdl2 SDL_VIDEODRIVER=dummy "$exe"
sleep 0.5
kill -0 "$started" 2>/dev/null || fail "a second dummy-driver copy ended at once"
kill -KILL "$started" "$invisible"

# 3. A stopped copy: the next start hands over at once, and the copy comes up once it continues.
window=$(window_of "$visible")
launch xlogo -geometry 400x400+0+0
# xlogo does not name its process on its window; its class does.
for _ in $(seq 100); do xdotool search --onlyvisible --class '^xlogo$' >/dev/null 2>&1 && break; sleep 0.05; done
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
for _ in $(seq 100); do [ "$(top)" = "$window_hex" ] && break; sleep 0.05; done
[ "$(top)" = "$window_hex" ] || fail "the stopped copy did not come to the front once it continued"
echo "single instance end-to-end: passed"
