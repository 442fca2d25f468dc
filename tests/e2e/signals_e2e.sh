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

fail() { echo "FAIL: $*" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 77; }

# Background jobs started with job control on keep SIGINT as it is, instead of having it
# ignored; it is on only while starting them, so that no job notice reaps one before its wait.
spawn() {
  set -m
  "$@" &
  program=$!
  set +m
}

# The server picks a free display number itself and writes it to fd 3.
runtime=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$runtime/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 200); do grep -q '^[0-9]' "$runtime/display" 2>/dev/null && break; sleep 0.05; done
number=$(head -n 1 "$runtime/display")
[[ "$number" =~ ^[0-9]+$ ]] || fail "Xvfb gave no display number"
display=":$number"
program=""
cleanup() {
  [ -n "$program" ] && kill -KILL "$program" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$runtime"
}
trap cleanup EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
# A runtime folder of this test's own, so no other copy of the program counts as running.
export XDG_RUNTIME_DIR=$runtime

start() {
  spawn env NORVALE_SCALE=1 "$exe"
  window=$(xdotool search --sync --onlyvisible --name '^norvale$' | head -n 1)
  [ -n "$window" ] || fail "no window"
  sleep 0.3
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
  xdotool type --window "$window" --delay 5 "abcdefghijabcdefghij"
  press 5
  sleep 0.5
  signal_and_time "$sig"
  ended_promptly "during a slideshow"

  # "Morse" without a selected row opens "Must select one row".
  start
  press 4
  sleep 0.3
  signal_and_time "$sig"
  ended_promptly "with a box open"
done

# The window's close button with the notice open: the notice and the dialog close.
start
press 3
sleep 0.3
"$xclose" "$window"
await_end "closing the window with the notice open"
[ "$rc" -eq 0 ] || fail "closing the window with the notice open: exit status $rc"

# Started with standard output and error closed, in a locale that has no Compose file (a key
# makes xkbcommon say so on standard error): the line goes nowhere, not into the X connection,
# and the program still answers the close button.
spawn bash -c 'exec env LC_ALL=xx_XX.UTF-8 NORVALE_SCALE=1 "$1" >&- 2>&-' closed "$exe"
window=$(xdotool search --sync --onlyvisible --name '^norvale$' | head -n 1)
[ -n "$window" ] || fail "no window with the standard streams closed"
sleep 0.3
xdotool type --window "$window" --delay 20 "ab"
sleep 0.3
"$xclose" "$window"
await_end "with the standard streams closed"
[ "$rc" -eq 0 ] || fail "with the standard streams closed: exit status $rc"

if [ "$sanitized" != "ON" ]; then
  for limit in 300000 200000; do
    spawn bash -c 'ulimit -v "$1" && exec env NORVALE_SCALE=1 "$2"' limit "$limit" "$exe"
    window=$(xdotool search --sync --onlyvisible --name '^norvale$' | head -n 1)
    [ -n "$window" ] || fail "no window under ulimit -v $limit"
    sleep 0.3
    # A long text typed while the program is stopped reaches it all at once when it goes on,
    # each character's change pumping the next one nested inside it; the program then still
    # answers the close button.
    kill -STOP "$program"
    xdotool type --window "$window" --delay 0 "$(head -c 15000 /dev/zero | tr '\0' 'a')"
    kill -CONT "$program"
    sleep 0.5
    kill -0 "$program" 2>/dev/null || fail "under ulimit -v $limit the burst ended the program"
    "$xclose" "$window"
    await_end "under ulimit -v $limit"
    [ "$rc" -eq 0 ] || fail "under ulimit -v $limit: exit status $rc"
  done
fi
echo "signals end-to-end: passed"
