# shellcheck shell=bash
# What the end-to-end scripts share: failing and skipping, a scratch folder with a runtime folder
# of its own, an X server on a display it picks itself, and waiting for what a step needs (a
# condition, a window, its first frame, a process's end) instead of for a fixed time.
#
# Sourced after `set -euo pipefail`; it sets the EXIT trap that ends the X server and removes the
# scratch folder. A script that starts processes of its own sets e2e_cleanup to the name of a
# function that ends them, which that trap calls first.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Skips the test (ctest's SKIP_RETURN_CODE 77) when one of the tools is missing.
need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || {
      echo "$tool is not installed: the test is skipped"
      exit 77
    }
  done
}

# Polls every 50 ms, for at most $1 seconds, until the command after it succeeds.
wait_until() {
  local seconds=$1 tries
  shift
  for ((tries = seconds * 20; tries > 0; tries--)); do
    "$@" && return 0
    sleep 0.05
  done
  "$@"
}

# Waits at most $2 seconds (default 5) for process $1 to end; does not reap it.
wait_gone() {
  wait_until "${2:-5}" e2e_gone "$1"
}
e2e_gone() { ! kill -0 "$1" 2>/dev/null; }

e2e_cleanup=""
e2e_xvfb=""
e2e_finish() {
  [ -n "$e2e_cleanup" ] && "$e2e_cleanup"
  [ -n "$e2e_xvfb" ] && kill "$e2e_xvfb" 2>/dev/null
  [ -n "${work:-}" ] && rm -rf "$work"
  return 0
}
trap e2e_finish EXIT

# Makes the scratch folder ($work), removed at the end, with a runtime folder of the test's own
# ($work/run, as XDG_RUNTIME_DIR): a copy of the program another test has running does not count
# as this one's.
make_work() {
  work=$(mktemp -d)
  mkdir -m 700 "$work/run"
  export XDG_RUNTIME_DIR=$work/run
}

# Starts Xvfb (after make_work) with one screen of the given size (WxHxD) and exports DISPLAY
# naming it once it answers. The server picks a free display number itself and writes it to a
# pipe: a number made up here could be one another test's server holds, whose end would then end
# this program too.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1" -noreset -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  e2e_xvfb=$!
  wait_until 10 grep -q '^[0-9]' "$work/display" 2>/dev/null || fail "Xvfb gave no display number"
  local number
  number=$(head -n 1 "$work/display")
  [[ "$number" =~ ^[0-9]+$ ]] || fail "Xvfb gave no display number"
  export DISPLAY=":$number"
  wait_until 5 e2e_answers || fail "Xvfb did not start"
}
e2e_answers() { xdpyinfo >/dev/null 2>&1; }

# The visible window named $1 (an extended regular expression), waited for at most 10 s; the
# first one's id is printed, nothing when none came.
window_named() {
  timeout 10 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true
}

# The visible window of process $1, waited for at most 10 s; printed, or nothing when the
# process ended without one.
window_of() {
  local w tries
  for ((tries = 200; tries > 0; tries--)); do
    w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && {
      echo "$w"
      return 0
    }
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.05
  done
}

# The colour of pixel (x, y) of window $1 as ImageMagick writes it ("srgb(r,g,b)").
pixel_of() {
  import -window "$1" png:- 2>/dev/null | convert - -format "%[pixel:p{$2,$3}]" info: 2>/dev/null
}

# A digest of the region WxH+X+Y of window $1, to tell when it changes.
region_digest() {
  import -window "$1" png:- 2>/dev/null | convert - -crop "$2" +repage rgb:- 2>/dev/null | md5sum
}

# Whether pixel (x, y) of window $1 is the deep blue of a caption or the navigation bar.
deep_blue_at() {
  [[ "$(pixel_of "$1" "$2" "$3")" =~ ^srgb\(([0-9]+),([0-9]+),([0-9]+)\)$ ]] &&
    [ "${BASH_REMATCH[1]}" -lt 100 ] && [ "${BASH_REMATCH[2]}" -lt 150 ] &&
    [ "${BASH_REMATCH[3]}" -gt 120 ]
}

# Waits at most 5 s for window $1 to show the program's screen: the navigation bar's blue at
# its top left, which the first frame puts there once the program waits for input.
wait_painted() {
  wait_until 5 deep_blue_at "$1" 4 4 || fail "window $1 shows no screen"
}

# Waits at most 5 s for the region WxH+X+Y of window $1 to differ from what region_digest gave
# before ($3).
wait_changed() {
  wait_until 5 e2e_changed "$1" "$2" "$3"
}
e2e_changed() { [ "$(region_digest "$1" "$2")" != "$3" ]; }
