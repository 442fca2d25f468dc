#!/usr/bin/env bash
# The built program's command line and start-up messages, without any display: --help and
# --version on standard output with exit 0, an unknown option on standard error with exit 2, an
# unusable NORVALE_SCALE warned about in one line, a DISPLAY that does not answer named with
# why, a missing SDL2 module with the folders searched.
set -uo pipefail
exe=$1
version=$2
source "$(dirname "$0")/lib.sh"
make_work

# Runs the program with no display at all and a time limit; sets rc, out and err.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$exe" "$@" >"$work/out" 2>"$work/err"
  rc=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

run --version
[ "$rc" -eq 0 ] || fail "--version exited with $rc"
[ "$out" = "norvale $version" ] || fail "--version printed '$out'"
[ -z "$err" ] || fail "--version wrote to standard error: $err"

run --help
[ "$rc" -eq 0 ] || fail "--help exited with $rc"
echo "$out" | head -n 1 | grep -q '^Usage: norvale' || fail "--help printed: $out"
[ -z "$err" ] || fail "--help wrote to standard error: $err"

for bad in -h --bogus word "--help=x"; do
  run "$bad"
  [ "$rc" -eq 2 ] || fail "'$bad' exited with $rc"
  [ -z "$out" ] || fail "'$bad' wrote to standard output: $out"
  [ "$(echo "$err" | sed -n 1p)" = "norvale: unknown option '$bad'" ] || fail "'$bad' said: $err"
  [ "$(echo "$err" | sed -n 2p)" = "Try 'norvale --help' for more information." ] ||
    fail "'$bad' gave no hint: $err"
done

# No arguments: the program tries to start, and without a display says so in one line.
run
[ "$rc" -eq 1 ] || fail "without a display the program exited with $rc"
[ "$(echo "$err" | wc -l)" -eq 1 ] || fail "more than one line without a display: $err"

# DISPLAY naming an X server that does not answer, and no Wayland compositor either: the line
# names that display and why, not what the SDL2 fallback found missing on the way.
env -u WAYLAND_DISPLAY -u NORVALE_BACKEND DISPLAY=:4999 timeout 10 "$exe" >/dev/null 2>"$work/err"
rc=$?
# Only the program's own lines: a sanitized build adds LeakSanitizer's list of suppressions.
err=$(grep '^norvale:' "$work/err" || true)
[ "$rc" -eq 1 ] || fail "with an unanswered DISPLAY the program exited with $rc"
[ "$err" = "norvale: cannot open a display: cannot connect to X display :4999: Connection refused" ] ||
  fail "with an unanswered DISPLAY the program said: $(cat "$work/err")"

# A copy of the program without the SDL2 module beside it: the line names the folders searched,
# all of them the program's own or the install's, never one of the environment's.
mkdir "$work/bin"
cp "$exe" "$work/bin/norvale"
env -u WAYLAND_DISPLAY NORVALE_BACKEND=sdl2 DISPLAY=:4999 timeout 10 "$work/bin/norvale" \
  >/dev/null 2>"$work/err"
rc=$?
err=$(grep '^norvale:' "$work/err" || true)
[ "$rc" -eq 1 ] || fail "without its SDL2 module the program exited with $rc"
case $err in
  "norvale: cannot open a display: the SDL2 back end cannot be loaded (norvale-sdl2.so is not in $work/bin/, "*) ;;
  *) fail "without its SDL2 module the program said: $(cat "$work/err")" ;;
esac

# An unusable NORVALE_SCALE: one warning line, then the same start.
NORVALE_SCALE=12 run
[ "$rc" -eq 1 ] || fail "with NORVALE_SCALE=12 the program exited with $rc"
echo "$err" | sed -n 1p | grep -q "^norvale: NORVALE_SCALE=12 .*1 to 8" ||
  fail "no warning for NORVALE_SCALE=12: $err"
[ "$(echo "$err" | wc -l)" -eq 2 ] || fail "not one warning and one error: $err"

echo "command line: passed"
