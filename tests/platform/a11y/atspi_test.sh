#!/usr/bin/env bash
# The program as screen readers see it, through their own client library (pyatspi), on a
# session bus and accessibility bus of the test's own (dbus-run-session, at-spi-bus-launcher),
# the program on the X11 back end in Xvfb, keys typed with xdotool. Also: with a session bus but
# no accessibility bus the program runs and says nothing.
set -euo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xdotool xdpyinfo dbus-run-session dbus-send; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
[ -n "$launcher" ] || skip "at-spi-bus-launcher (at-spi2-core) is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "pyatspi (python3-pyatspi) is not installed"

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 200); do grep -q '^[0-9]' "$work/display" 2>/dev/null && break; sleep 0.05; done
number=$(head -n 1 "$work/display")
[[ "$number" =~ ^[0-9]+$ ]] || fail "Xvfb gave no display number"
export DISPLAY=":$number"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"
mkdir -m 700 "$work/run"
export XDG_RUNTIME_DIR=$work/run
export NORVALE_BACKEND=x11 NORVALE_SCALE=2
# The launcher's settings come from a memory store, not the machine's.
export GSETTINGS_BACKEND=memory

# A session bus without an accessibility bus: the program runs as it would without any bus.
dbus-run-session -- bash -c '
  "$1" 2>"$2/err" & program=$!
  xdotool search --sync --onlyvisible --name "^Norvale$" >/dev/null
  sleep 0.5
  kill -TERM "$program"; wait "$program" || true' _ "$exe" "$work" 2>/dev/null
# LeakSanitizer's report, where the tests are built with it, is not the program's saying.
grep -v -e '^==' -e '^$' -e 'LeakSanitizer' -e 'Suppressions' -e '^-----' -e '^leak:' \
  -e 'SUMMARY' "$work/err" | grep -q . && fail "without an accessibility bus it said: $(cat "$work/err")"

dbus-run-session -- /usr/bin/python3 "$here/atspi_test.py" "$exe" "$launcher"
