#!/usr/bin/env bash
# Signals and close requests against the built program in a real X server (Xvfb): SIGTERM and
# SIGINT end it within 100 ms with status 0, during a long slideshow and while a message box is
# open; the window's close button with a message box open ends it too (the box closes with the
# dialog); started with its standard streams closed, and under a tight address-space limit, it
# still opens and closes normally.
set -euo pipefail
exe=$1
xclose=$2
sanitized=${3:-OFF}  # the sanitizers reserve terabytes of address space: no ulimit -v then
# How soon a signal must end the program. A sanitized process takes longer to tear down its
# shadow memory; what is checked there is only that nothing waits for the playback (12 s).
limit_ms=100
[ "$sanitized" = "ON" ] && limit_ms=1000

source "$(dirname "$0")/lib.sh"
need_tools Xvfb xdotool xdpyinfo import convert

# Background jobs started with job control on keep SIGINT as it is, instead of having it
# ignored; it is on only while starting them, so that no job notice reaps one before its wait.
spawn() {
  set -m
  "$@" &
  program=$!
  set +m
}

program=""
end_program() { [ -n "$program" ] && kill -KILL "$program" 2>/dev/null || true; }
e2e_cleanup=end_program
make_work
start_xvfb 1024x768x24

start() {
  spawn env NORVALE_SCALE=1 "$exe"
  window=$(window_named '^norvale$')
  [ -n "$window" ] || fail "no window"
  wait_painted "$window"
}

# Waits for the program to end (at most 5 s); sets rc to its exit status.
await_end() {
  local waited=0
  while kill -0 "$program" 2>/dev/null && [ "$waited" -lt 500 ]; do sleep 0.01; waited=$((waited + 1)); done
  kill -0 "$program" 2>/dev/null && fail "$1: the program is still running"
  set +e
  wait "$program"
  rc=$?
  set -e
  program=""
}

# Sends a signal and measures, in ms, until the program has ended; sets rc and elapsed.
signal_and_time() {
  local t0 t1 guard
  # Should the program not end, it is killed after 5 s (and the status tells).
  guard=$( (sleep 5; kill -KILL "$program" 2>/dev/null) >/dev/null 2>&1 & echo $!)
  t0=$(date +%s%N)
  set +e
  kill "-$1" "$program"
  wait "$program" 2>/dev/null
  rc=$?
  set -e
  t1=$(date +%s%N)
  kill "$guard" 2>/dev/null || true
  program=""
  elapsed=$(( (t1 - t0) / 1000000 ))
}

# At scale 1: the lamp's picture, where a slideshow shows its signs; a point of the caption of
# "Must select one row", and of the notice's.
lamp=40x40+160+88
# Waits for the slideshow's first sign to replace the lamp ($1: the lamp's digest before).
slideshow_shown() { wait_changed "$window" "$lamp" "$1" || fail "no slideshow"; }
box_shown() { wait_until 5 deep_blue_at "$window" 120 116 || fail "no box"; }
notice_shown() { wait_until 5 deep_blue_at "$window" 120 60 || fail "no notice"; }

# Tab order from the edit: the list, "Phonetic", "?", "Morse", "Sign".
press() { xdotool key --window "$window" --delay 20 $(printf 'Tab %.0s' $(seq "$1")) space; }

# The last signal_and_time ($sig, $elapsed, $rc) ended the program with status 0, no later than
# the limit beyond what the machine itself took ($base); $1 says when it was sent.
ended_promptly() {
  echo "SIG$sig $1: ended after $elapsed ms (the machine's own: $base ms) with status $rc"
  [ "$rc" -eq 0 ] || fail "SIG$sig $1: exit status $rc"
  [ "$elapsed" -le $((limit_ms + base)) ] || fail "SIG$sig $1: ended only after $elapsed ms"
}

for sig in TERM INT; do
  # The same signal to a process that its default action ends at once: what the machine itself
  # takes from the signal to the end of the wait, which the program's time is counted beyond.
  spawn sleep 30
  signal_and_time "$sig"
  base=$elapsed

  # A slideshow of 20 letters takes 12 s.
  start
  unlit=$(region_digest "$window" "$lamp")
  xdotool type --window "$window" --delay 5 "abcdefghijabcdefghij"
  press 5
  slideshow_shown "$unlit"
  signal_and_time "$sig"
  ended_promptly "during a slideshow"

  # "Morse" without a selected row opens "Must select one row".
  start
  press 4
  box_shown
  signal_and_time "$sig"
  ended_promptly "with a box open"
done

# The window's close button with the notice open: the notice and the dialog close.
start
press 3
notice_shown
"$xclose" "$window"
await_end "closing the window with the notice open"
[ "$rc" -eq 0 ] || fail "closing the window with the notice open: exit status $rc"

# Started with standard output and error closed, in a locale that has no Compose file (a key
# makes xkbcommon say so on standard error): the line goes nowhere, not into the X connection,
# and the program still answers the close button.
spawn bash -c 'exec env LC_ALL=xx_XX.UTF-8 NORVALE_SCALE=1 "$1" >&- 2>&-' closed "$exe"
window=$(window_named '^norvale$')
[ -n "$window" ] || fail "no window with the standard streams closed"
wait_painted "$window"
edit=$(region_digest "$window" 100x10+14+40)
xdotool type --window "$window" --delay 20 "ab"
wait_changed "$window" 100x10+14+40 "$edit" || fail "the keys did not reach the text box"
"$xclose" "$window"
await_end "with the standard streams closed"
[ "$rc" -eq 0 ] || fail "with the standard streams closed: exit status $rc"

if [ "$sanitized" != "ON" ]; then
  for limit in 300000 200000; do
    spawn bash -c 'ulimit -v "$1" && exec env NORVALE_SCALE=1 "$2"' limit "$limit" "$exe"
    window=$(window_named '^norvale$')
    [ -n "$window" ] || fail "no window under ulimit -v $limit"
    wait_painted "$window"
    # A long text typed while the program is stopped reaches it all at once when it goes on,
    # each character's change pumping the next one nested inside it; the program then still
    # answers the close button.
    kill -STOP "$program"
    xdotool type --window "$window" --delay 0 "$(head -c 15000 /dev/zero | tr '\0' 'a')"
    kill -CONT "$program"
    # How far the program has got through the burst shows nowhere outside it: half a second
    # is long enough for the nesting to have run out of stack, were it going to.
    sleep 0.5
    kill -0 "$program" 2>/dev/null || fail "under ulimit -v $limit the burst ended the program"
    "$xclose" "$window"
    await_end "under ulimit -v $limit"
    [ "$rc" -eq 0 ] || fail "under ulimit -v $limit: exit status $rc"
  done
fi
echo "signals end-to-end: passed"
