#!/usr/bin/env bash
# Builds what the benchmarks need and prints one table, each Norvale figure next to its peer
# measured in the same run: start-up and peak memory under Xvfb and on Weston, the Morse lamp's
# real timing, the phonetic list on 30,000 characters, and CPU used while idle.
#
#   bench/run.sh [build-dir]        (default: build-bench, configured as Release if new)
#
# Environment: NORVALE_BENCH_RUNS (start-ups per program, default 30), NORVALE_BENCH_MEMORY_RUNS
# (start-ups at each factor for peak memory, default 5), NORVALE_BENCH_LAMP_REPEAT
# (playbacks of each character, default 8), NORVALE_BENCH_IDLE_MS (default 10000). Raw outputs
# are kept in <build-dir>/bench-results/, with the table as table.txt; NORVALE_BENCH_TABLE_ONLY=1
# prints the table again from them without building or measuring.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
runs=${NORVALE_BENCH_RUNS:-30}
memory_runs=${NORVALE_BENCH_MEMORY_RUNS:-5}
lamp_repeat=${NORVALE_BENCH_LAMP_REPEAT:-8}
idle_ms=${NORVALE_BENCH_IDLE_MS:-10000}
cores=$(nproc)
measure=1
[ -n "${NORVALE_BENCH_TABLE_ONLY:-}" ] && measure=0
load_at_start=$(cut -d' ' -f1-3 /proc/loadavg)
# How much of the last minute some runnable task waited for a CPU: near 0 on an idle machine.
cpu_pressure() { sed -n 's/^some avg10=[0-9.]* avg60=\([0-9.]*\).*/\1%/p' /proc/pressure/cpu 2>/dev/null || true; }
pressure_at_start=$(cpu_pressure)

say() { echo "bench: $*" >&2; }

# --- Build ---------------------------------------------------------------------------------
if [ "$measure" = 0 ]; then
  :
elif [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVALE_TESTS=OFF \
    -DNORVALE_BENCH=ON >/dev/null
else
  cmake -S "$root" -B "$build" -DNORVALE_BENCH=ON >/dev/null
fi
if [ "$measure" = 1 ]; then
  known=$(cmake --build "$build" --target help 2>/dev/null | sed -E 's/^(\.\.\. )?//; s/[: ].*//')
  wanted=(norvale minimal_sdl raw_xcb norvale_firstframe norvale_wlfirstframe norvale_bench_lamp
    norvale_bench_phonetic)
  targets=()
  for t in "${wanted[@]}"; do
    if grep -qx "$t" <<<"$known"; then targets+=("$t"); else say "target $t is not part of this build"; fi
  done
  cmake --build "$build" --target "${targets[@]}" >&2
fi

out=$build/bench-results
mkdir -p "$out"
norvale=$build/app/norvale
minimal=$build/bench/peers/minimal_sdl
raw=$build/bench/peers/raw_xcb
firstframe=$build/bench/norvale_firstframe
wlfirstframe=$build/bench/norvale_wlfirstframe
lamp=$build/bench/norvale_bench_lamp
phonetic=$build/bench/norvale_bench_phonetic
have() { [ -x "$1" ]; }

# --- Helpers -------------------------------------------------------------------------------
# The median of the numbers on standard input (mean of the middle two for an even count).
median() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan"; exit }
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
# The value of key=value in a line of firstframe's or the lamp benchmark's output.
field() { sed -n "s/.*\<$1=\([^ ]*\).*/\1/p"; }
calc() { awk "BEGIN { printf \"%.${2:-2}f\", $1 }"; }
yes_no() { awk "BEGIN { print (($1) ? \"yes\" : \"NO\") }"; }

rows=()
# Cells are kept apart by tabs: the figures' names hold "|".
row() { rows+=("$1"$'\t'"$2"$'\t'"$3"$'\t'"$4"$'\t'"$5"$'\t'"$6"); }
missing_row() { row "$1" "-" "-" "-" "$2" "not measured ($3)"; }

# --- An X server of our own ----------------------------------------------------------------
xvfb_pid=""
busy_pids=()
weston_pid=""
cleanup() {
  for p in "${busy_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  if [ -n "$weston_pid" ]; then kill "$weston_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

start_xvfb() {
  local n
  for n in $(seq 90 190); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  # -br: a black root, so a window that has not drawn yet reads as black; -noreset: the server
  # keeps its state when the last client leaves between two runs.
  Xvfb ":$n" -screen 0 1280x1024x24 -noreset -nolisten tcp -br >"$out/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  say "Xvfb did not start (see $out/xvfb.log)"
  return 1
}

x_ok=0
if [ "$measure" = 1 ] && have "$firstframe" && command -v Xvfb >/dev/null && start_xvfb; then x_ok=1; fi

# --- 1. Start-up and peak memory -----------------------------------------------------------
# Each program is started and its first window watched as a whole: grabbed after every drawing
# the server reports and every millisecond, until it has not changed for 500 ms. Timed: the
# window first visible (for most, the background the server paints at the map), the first
# pixels the program drew itself (the window no longer one colour), and the first screen
# complete (the first grab equal to the last one); then the program is ended and its peak
# resident memory read from wait4. The programs are interleaved, so any drift of the machine
# falls on all alike; one unrecorded start each warms the caches first. Norvale runs on each back
# end: X11 (its default on X, "norvale") and SDL2 ("norvale_sdl2"); "norvale_checked" is the X11
# run again with the frame-hash log on, and every distinct picture its window showed is looked up
# among the frames the program presented whole. raw_xcb is the limit: one XCB window and one
# shared-memory put of a picture that is not one colour.
# A new program: a name in `peers`, its command in command_of, extra watcher options (if any) in
# watch_args_of, its rows in the table below.
frame_log=$out/frames.log
peers=()
have "$norvale" && peers+=(norvale norvale_checked norvale_sdl2)
have "$minimal" && peers+=(minimal)
command -v xmessage >/dev/null && peers+=(xmessage)
have "$raw" && peers+=(raw)
# Accessibility: the program on a session bus of its own with the accessibility bus running, a
# screen reader off ("norvale_a11y_off": the bridge reads the status only) and on
# ("norvale_a11y_on": it connects, embeds and keeps the copy of the tree); the rows above run
# with no session bus at all.
declare -A a11y_bus=()
a11y_launcher=""
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && a11y_launcher=$candidate && break
done
start_a11y_bus() {
  local lines address pid owned
  lines=$(dbus-daemon --session --fork --print-address=1 --print-pid=1) || return 1
  address=$(sed -n 1p <<<"$lines")
  pid=$(sed -n 2p <<<"$lines")
  busy_pids+=("$pid")
  # A runtime folder of its own: the launcher names the accessibility bus's socket by the
  # display, which both buses share.
  DBUS_SESSION_BUS_ADDRESS=$address GSETTINGS_BACKEND=memory XDG_RUNTIME_DIR=$(mktemp -d -p "$out") \
    "$a11y_launcher" --launch-immediately >/dev/null 2>&1 &
  busy_pids+=("$!")
  for _ in $(seq 100); do
    owned=$(DBUS_SESSION_BUS_ADDRESS=$address dbus-send --session --print-reply \
      --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null)
    [[ "$owned" == *true* ]] && break
    sleep 0.05
  done
  DBUS_SESSION_BUS_ADDRESS=$address dbus-send --session --print-reply --dest=org.a11y.Bus \
    /org/a11y/bus org.freedesktop.DBus.Properties.Set string:org.a11y.Status \
    string:ScreenReaderEnabled "variant:boolean:$([ "$1" = on ] && echo true || echo false)" \
    >/dev/null || return 1
  a11y_bus[$1]=$address
}
if [ "$measure" = 1 ] && have "$norvale" && [ -n "$a11y_launcher" ] &&
  command -v dbus-daemon >/dev/null && command -v dbus-send >/dev/null; then
  if start_a11y_bus off && start_a11y_bus on; then
    peers+=(norvale_a11y_off norvale_a11y_on)
  else
    say "no accessibility bus could be started: its rows are not measured"
  fi
fi
command_of() {
  case $1 in
    norvale) echo "env NORVALE_BACKEND=x11 NORVALE_SCALE=2 $norvale" ;;
    norvale_checked) echo "env NORVALE_BACKEND=x11 NORVALE_SCALE=2 NORVALE_FRAME_HASH_LOG=$frame_log $norvale" ;;
    norvale_a11y_off | norvale_a11y_on)
      echo "env DBUS_SESSION_BUS_ADDRESS=${a11y_bus[${1#norvale_a11y_}]} NORVALE_BACKEND=x11 NORVALE_SCALE=2 $norvale" ;;
    norvale_sdl2) echo "env NORVALE_BACKEND=sdl2 NORVALE_SCALE=2 $norvale" ;;
    minimal) echo "$minimal --wait" ;;
    xmessage) echo "xmessage Norvale" ;;
    raw) echo "$raw" ;;
  esac
}
watch_args_of() {
  case $1 in
    norvale_checked) echo "--frame-log $frame_log" ;;
    *) echo "" ;;
  esac
}
if [ "$x_ok" = 1 ]; then
  : >"$out/startup.txt"
  say "start-up: $runs rounds of ${peers[*]}"
  for p in "${peers[@]}"; do
    # shellcheck disable=SC2046  # the options and the command are split into words on purpose
    "$firstframe" $(watch_args_of "$p") -- $(command_of "$p") >/dev/null 2>>"$out/startup.err" || true
  done
  for i in $(seq "$runs"); do
    for p in "${peers[@]}"; do
      # shellcheck disable=SC2046
      if line=$("$firstframe" $(watch_args_of "$p") -- $(command_of "$p") 2>>"$out/startup.err"); then
        echo "$p $i $line" >>"$out/startup.txt"
      else
        say "start-up run $i of $p failed"
      fi
    done
  done
fi
startup_list() { awk -v p="$1" '$1 == p' "$out/startup.txt" | field "$2"; }
startup_median() { startup_list "$1" "$2" | median; }
# The value below which nine tenths of the runs lie.
p90() {
  sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "nan"; exit }
    i = int(0.9 * NR + 0.999999); if (i < 1) i = 1; print v[i] }'
}
startup_sum() { startup_list "$1" "$2" | awk '{ s += $1 } END { print s + 0 }'; }

# Peak memory by the factor the screen is enlarged by: the program alone (no watcher grabbing a
# window up to 1920 x 2560), its window shown for a second, then ended; and how much more the X
# server holds resident meanwhile.
scales=(1 2 4 8)
if [ "$x_ok" = 1 ] && have "$norvale"; then
  : >"$out/memory.txt"
  say "peak memory: $memory_runs runs at each of the factors ${scales[*]}"
  for i in $(seq "$memory_runs"); do
    for k in "${scales[@]}"; do
      if line=$("$firstframe" --memory-only --settle-ms 1000 --server-pid "$xvfb_pid" -- \
        env NORVALE_BACKEND=x11 NORVALE_SCALE="$k" "$norvale" 2>>"$out/memory.err"); then
        echo "scale$k $i $line" >>"$out/memory.txt"
      else
        say "memory run $i at factor $k failed"
      fi
    done
  done
fi
memory_median() { awk -v p="scale$1" '$1 == p' "$out/memory.txt" | field "$2" | median; }

# --- 2. The Morse lamp on the real clock ---------------------------------------------------
# The conditions: an idle machine, presenting on the headless screen and, under Xvfb, through
# the real SDL window and the X11 back end's window too; every other core busy with a spinning process in a session of its
# own (other programs: each session is its own scheduling group); and every core busy with
# spinners in the program's own session, where they compete with it directly.
lamp_conditions=(idle window x11window loaded crowded)
lamp_args() {
  case $1 in
    idle) echo "" ;;
    window) echo "--window" ;;
    x11window) echo "--x11-window" ;;
    loaded) echo "--load $((cores > 1 ? cores - 1 : 1)) --load-session" ;;
    crowded) echo "--load $cores" ;;
  esac
}
lamp_label() {
  case $1 in
    idle) echo "idle" ;;
    window) echo "idle, SDL window" ;;
    x11window) echo "idle, X11 window" ;;
    loaded) echo "$((cores > 1 ? cores - 1 : 1)) other cores busy" ;;
    crowded) echo "all $cores cores busy, same session" ;;
  esac
}
if [ "$measure" = 1 ] && have "$lamp"; then
  for c in "${lamp_conditions[@]}"; do
    { [ "$c" = window ] || [ "$c" = x11window ]; } && [ "$x_ok" != 1 ] && continue
    say "lamp: $lamp_repeat playbacks of '0' and 's', $(lamp_label "$c")"
    # shellcheck disable=SC2046  # the options are split into their words on purpose
    NORVALE_SCALE=2 "$lamp" --repeat "$lamp_repeat" --label "$c" $(lamp_args "$c") >"$out/lamp-$c.txt" \
      2>"$out/lamp-$c.err" || say "the lamp benchmark failed ($c; see $out/lamp-$c.err)"
    # The peer: the same Sleep calls on the same clock under the same load, without the program.
    { [ "$c" = window ] || [ "$c" = x11window ]; } && continue
    # shellcheck disable=SC2046
    "$lamp" --bare --repeat "$lamp_repeat" --label "$c-bare" $(lamp_args "$c") \
      >"$out/lamp-$c-bare.txt" 2>"$out/lamp-$c-bare.err" || say "the bare sleeps failed ($c)"
  done
fi
lamp_value() { sed -n "s/^lamp\.$1\.$2=//p" "$out/lamp-$1.txt"; }

# --- 3. The phonetic list ------------------------------------------------------------------
phonetic_ok=0
[ "$measure" = 0 ] && [ -s "$out/phonetic.csv" ] && phonetic_ok=1
if [ "$measure" = 1 ] && have "$phonetic"; then
  say "phonetic list: Google Benchmark, 5 repetitions"
  if "$phonetic" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$out/phonetic.csv" --benchmark_out_format=csv >"$out/phonetic.txt" 2>&1; then
    phonetic_ok=1
  else
    say "the phonetic benchmark failed (see $out/phonetic.txt)"
  fi
fi
# The median of a benchmark's repetitions, in ms.
bench_ms() {
  awk -F, -v n="$1_median" '{ gsub(/"/, "") } $1 == n {
    f = ($5 == "ns") ? 1e-6 : ($5 == "us") ? 1e-3 : ($5 == "s") ? 1e3 : 1
    printf "%.4f", $3 * f }' "$out/phonetic.csv"
}

# --- 4. CPU while idle ---------------------------------------------------------------------
if [ "$x_ok" = 1 ]; then
  : >"$out/idle.txt"
  say "idle: $((idle_ms / 1000)) s each, norvale and minimal_sdl"
  for p in norvale minimal; do
    [[ " ${peers[*]} " == *" $p "* ]] || continue
    # shellcheck disable=SC2046
    if line=$("$firstframe" --settle-ms 1000 --idle-ms "$idle_ms" -- $(command_of "$p") \
      2>>"$out/idle.err"); then
      echo "$p $line" >>"$out/idle.txt"
    else
      say "idle run of $p failed"
    fi
  done
fi
idle_of() { awk -v p="$1" '$1 == p' "$out/idle.txt" | field "$2"; }

# --- 5. On Wayland -------------------------------------------------------------------------
# A Weston of our own on its headless back end (pixman, so it reads every buffer as a screen
# would), a 1366 x 768 output. Norvale's native back end, weston-simple-shm (Weston's own wl_shm
# client, the limit) and Norvale through SDL2 are started interleaved, each timed from exec to
# its first wl_surface.commit of a buffer (libwayland's request log), its peak memory and shared
# memory read just before it is ended after 500 ms.
wl_peers=()
wl_command_of() {
  case $1 in
    norvale_wl) echo "env NORVALE_BACKEND=wayland NORVALE_SCALE=2 $norvale" ;;
    simple_shm) echo "weston-simple-shm" ;;
    norvale_wl_sdl2) echo "env NORVALE_BACKEND=sdl2 NORVALE_SCALE=2 $norvale" ;;
  esac
}
if [ "$measure" = 1 ] && have "$wlfirstframe" && have "$norvale" && command -v weston >/dev/null &&
  command -v weston-simple-shm >/dev/null; then
  wl_dir=$(mktemp -d)
  chmod 700 "$wl_dir"
  XDG_RUNTIME_DIR=$wl_dir weston --backend=headless-backend.so --use-pixman --socket=wayland-bench \
    --width=1366 --height=768 --idle-time=0 >"$out/weston.log" 2>&1 &
  weston_pid=$!
  for _ in $(seq 100); do [ -S "$wl_dir/wayland-bench" ] && break; sleep 0.05; done
  if [ -S "$wl_dir/wayland-bench" ]; then
    sleep 0.5  # the desktop shell's own clients start
    wl_peers=(norvale_wl simple_shm norvale_wl_sdl2)
    : >"$out/wayland.txt"
    say "Wayland start-up: $runs runs of ${wl_peers[*]}"
    for i in $(seq 0 "$runs"); do
      for p in "${wl_peers[@]}"; do
        # shellcheck disable=SC2046  # the command is split into its words on purpose
        if line=$(env -u DISPLAY XDG_RUNTIME_DIR="$wl_dir" WAYLAND_DISPLAY=wayland-bench \
          "$wlfirstframe" --timeout-ms 5000 -- $(wl_command_of "$p") 2>>"$out/wayland.err"); then
          [ "$i" = 0 ] || echo "$p $i $line" >>"$out/wayland.txt"  # round 0 warms the caches
        else
          # SDL2 draws through EGL, which a headless Weston without a GPU may not offer: a peer
          # that fails its warm-up round is left out rather than waited for in every round.
          say "Wayland start-up run $i of $p failed"
          [ "$i" = 0 ] && mapfile -t wl_peers < <(printf '%s\n' "${wl_peers[@]}" | grep -vx "$p")
        fi
      done
    done
    # The lamp presenting into the Wayland back end's window on the same compositor.
    if have "$lamp"; then
      say "lamp: $lamp_repeat playbacks of '0' and 's', idle, Wayland window"
      env -u DISPLAY XDG_RUNTIME_DIR="$wl_dir" WAYLAND_DISPLAY=wayland-bench NORVALE_SCALE=2 \
        "$lamp" --repeat "$lamp_repeat" --label waylandwindow --wayland-window \
        >"$out/lamp-waylandwindow.txt" 2>"$out/lamp-waylandwindow.err" ||
        say "the lamp benchmark failed (Wayland window; see $out/lamp-waylandwindow.err)"
    fi
  else
    say "weston did not start (see $out/weston.log)"
  fi
  kill "$weston_pid" 2>/dev/null || true
  wait "$weston_pid" 2>/dev/null || true
  weston_pid=""
  rm -rf "$wl_dir"
fi
wayland_median() { awk -v p="$1" '$1 == p' "$out/wayland.txt" | field "$2" | median; }

# --- The table -----------------------------------------------------------------------------
if [ -s "$out/startup.txt" ] && [[ " ${peers[*]} " == *" norvale "* ]]; then
  nv=$(startup_median norvale first_visible_ms)
  rv=$(startup_median raw first_visible_ms)
  n=$(startup_median norvale first_frame_ms)
  r=$(startup_median raw first_frame_ms)
  x=$(startup_median xmessage first_frame_ms)
  d=$(startup_median norvale_sdl2 first_frame_ms)
  m=$(startup_median minimal first_frame_ms)
  row "start-up to the window first visible, median of $runs (ms)" "$(calc "$nv" 1)" \
    "raw_xcb $(calc "$rv" 1)" "$(calc "$nv / $rv")x" "-" "-"
  row "start-up to the first own pixels, median of $runs (ms)" "$(calc "$n" 1)" "raw_xcb $(calc "$r" 1)" \
    "$(calc "$n / $r")x" "<= 1.1x" "$(yes_no "$n <= 1.1 * $r")"
  row "start-up to the first own pixels, median of $runs (ms)" "$(calc "$n" 1)" "xmessage $(calc "$x" 1)" \
    "$(calc "$n / $x")x" "-" "-"
  ns=$(startup_median norvale settled_ms)
  rs=$(startup_median raw settled_ms)
  xs=$(startup_median xmessage settled_ms)
  row "start-up to the first screen complete, median (ms)" "$(calc "$ns" 1)" "raw_xcb $(calc "$rs" 1)" \
    "$(calc "$ns / $rs")x" "<= 1.25x" "$(yes_no "$ns <= 1.25 * $rs")"
  row "start-up to the first screen complete, p90 (ms)" "$(calc "$(startup_list norvale settled_ms | p90)" 1)" \
    "raw_xcb $(calc "$(startup_list raw settled_ms | p90)" 1); xmessage $(calc "$xs" 1) (median)" "-" "-" "-"
  row "start-up to the first own pixels, SDL2 back end (ms)" "$(calc "$d" 1)" "minimal_sdl $(calc "$m" 1)" \
    "$(calc "$d / $m")x" "<= 1.2x" "$(yes_no "$d <= 1.2 * $m")"
  nc=$(startup_median norvale start_cpu_ms)
  rc=$(startup_median raw start_cpu_ms)
  dc=$(startup_median norvale_sdl2 start_cpu_ms)
  row "CPU used until the first own pixels, median (ms)" "$(calc "$nc" 1)" \
    "raw_xcb $(calc "$rc" 1); SDL2 back end $(calc "$dc" 1)" "$(calc "$nc / $rc")x" "-" "-"
  if [ -n "$(startup_list norvale_checked frames_unknown)" ]; then
    seen=$(startup_sum norvale_checked frames_seen)
    unknown=$(startup_sum norvale_checked frames_unknown)
    logged=$(startup_sum norvale_checked frames_logged)
    row "pictures seen in the window that were not a frame presented whole" "$unknown of $seen" \
      "frames presented: $logged" "-" "0" "$(yes_no "$unknown == 0")"
  fi
  nm=$(startup_median norvale maxrss_kb)
  rm_=$(startup_median raw maxrss_kb)
  xm=$(startup_median xmessage maxrss_kb)
  dm=$(startup_median norvale_sdl2 maxrss_kb)
  mm=$(startup_median minimal maxrss_kb)
  row "peak memory, max RSS, factor 2 (MB)" "$(calc "$nm / 1024" 2)" "raw_xcb $(calc "$rm_ / 1024" 2)" \
    "$(calc "$nm / $rm_")x" "<= 1.35x" "$(yes_no "$nm <= 1.35 * $rm_")"
  row "peak memory, max RSS, factor 2 (MB)" "$(calc "$nm / 1024" 2)" "xmessage $(calc "$xm / 1024" 2)" \
    "$(calc "$nm / $xm")x" "-" "-"
  row "peak memory, SDL2 back end (MB)" "$(calc "$dm / 1024" 2)" "minimal_sdl $(calc "$mm / 1024" 2)" \
    "$(calc "$dm / $mm")x" "<= 1.25x" "$(yes_no "$dm <= 1.25 * $mm")"
  if [[ " ${peers[*]} " == *" norvale_a11y_on "* ]]; then
    af=$(startup_median norvale_a11y_off first_frame_ms)
    an=$(startup_median norvale_a11y_on first_frame_ms)
    am=$(startup_median norvale_a11y_off maxrss_kb)
    ao=$(startup_median norvale_a11y_on maxrss_kb)
    row "start-up to first frame, accessibility off | on (ms)" "$(calc "$af" 1) | $(calc "$an" 1)" \
      "no session bus $(calc "$n" 1)" "$(calc "$af / $n")x | $(calc "$an / $n")x" "<= 1.1x" \
      "$(yes_no "$af <= 1.1 * $n && $an <= 1.1 * $n")"
    row "peak memory, accessibility off | on (MB)" \
      "$(calc "$am / 1024" 1) | $(calc "$ao / 1024" 1)" "no session bus $(calc "$nm / 1024" 1)" \
      "+$(calc "($am - $nm) / 1024" 2) | +$(calc "($ao - $nm) / 1024" 2) MB" "+0 | <= +1 MB" \
      "$(yes_no "$am - $nm <= 64 && $ao - $nm <= 1024")"
  fi
else
  reason="no program or no Xvfb"
  have "$norvale" || reason="build/app/norvale not built"
  missing_row "start-up to the first own pixels (ms)" "<= 1.1x raw_xcb" "$reason"
  missing_row "peak memory, max RSS (MB)" "<= 1.35x raw_xcb" "$reason"
fi
if [ -s "$out/memory.txt" ]; then
  m2=$(memory_median 2 maxrss_kb)
  for k in "${scales[@]}"; do
    mk=$(memory_median "$k" maxrss_kb)
    sk=$(memory_median "$k" server_rss_growth_kb)
    if [ "$k" = 8 ]; then
      row "peak memory by factor, window shown 1 s: factor $k (MB)" "$(calc "$mk / 1024" 2)" \
        "factor 2 $(calc "$m2 / 1024" 2)" "$(calc "$mk / $m2")x" "<= 1.2x" "$(yes_no "$mk <= 1.2 * $m2")"
    else
      row "peak memory by factor, window shown 1 s: factor $k (MB)" "$(calc "$mk / 1024" 2)" "-" "-" "-" "-"
    fi
    row "X server's resident growth while it shows, factor $k (MB)" "$(calc "$sk / 1024" 2)" "-" "-" "-" "-"
  done
fi

lamp_rows=0
for c in "${lamp_conditions[@]}"; do
  [ -s "$out/lamp-$c.txt" ] || continue
  lamp_rows=1
  k=$(lamp_value "$c" intervals)
  bad=$(lamp_value "$c" mismatched)
  label=$(lamp_label "$c")
  # The peer of each figure: the bare sleeps under the same condition (the window's is idle's).
  b="$c-bare"
  { [ "$c" = window ] || [ "$c" = x11window ]; } && b=idle-bare
  bare() {
    if [ -s "$out/lamp-$b.txt" ]; then echo "bare sleeps $(lamp_value "$b" "$1")${2:-}"; else echo "-"; fi
  }
  row "lamp |error|, median, $label (ms)" "$(lamp_value "$c" median_abs_ms)" "$(bare median_abs_ms)" \
    "-" "-" "-"
  p99=$(lamp_value "$c" p99_abs_ms)
  late=$(lamp_value "$c" worst_late_ms)
  over="$(lamp_value "$c" over_1ms) of $k"
  [ -s "$out/lamp-$b.txt" ] && over="$over (bare: $(lamp_value "$b" over_1ms))"
  if [ "$c" = idle ] || [ "$c" = window ] || [ "$c" = x11window ]; then
    row "lamp |error|, p99 of $k intervals, $label (ms)" "$p99" "$(bare p99_abs_ms)" "-" "<= 1 ms" \
      "$(yes_no "$p99 <= 1.0 && $bad == 0")"
    row "lamp intervals off by over 1 ms, $label" "$over" "-" "-" "-" "-"
    row "lamp worst late, $label (ms)" "$late" "$(bare worst_late_ms)" "-" "-" "-"
  else
    row "lamp |error|, p99 of $k intervals, $label (ms)" "$p99" "$(bare p99_abs_ms)" "-" "-" "-"
    row "lamp worst late, $label (ms)" "$late" "$(bare worst_late_ms)" "-" "<= 16.7 ms" \
      "$(yes_no "$late <= 16.7 && $bad == 0")"
  fi
  s=$(lamp_value "$c" setimage_max_ms)
  row "STM_SETIMAGE to frame presented, max, $label (ms)" "$s" \
    "(median $(lamp_value "$c" setimage_median_ms))" "-" "<= 2 ms" "$(yes_no "$s <= 2.0")"
done
if [ "$lamp_rows" = 0 ]; then
  missing_row "lamp interval error (ms)" "p99 <= 1 ms idle" "lamp benchmark not run"
fi

if [ "$phonetic_ok" = 1 ]; then
  fill=$(bench_ms BM_PhoneticFill/30000)
  show=$(bench_ms BM_PhoneticFillAndShow/30000)
  p10=$(bench_ms BM_ListPaint/10)
  p30=$(bench_ms BM_ListPaint/30000)
  s10=$(bench_ms BM_ListPaintScrolled/10)
  s30=$(bench_ms BM_ListPaintScrolled/30000)
  row "Phonetic: fill 30,000 rows (ms)" "$(calc "$fill" 2)" "-" "-" "< 50 ms" "$(yes_no "$fill < 50")"
  row "Phonetic: fill 30,000 rows, paint, present (ms)" "$(calc "$show" 2)" "-" "-" "-" "-"
  row "paint the list, 30,000 vs 10 rows (us)" "$(calc "$p30 * 1000" 1)" "10 rows $(calc "$p10 * 1000" 1)" \
    "$(calc "$p30 / $p10")x" "no growth (<= 1.2x)" "$(yes_no "$p30 <= 1.2 * $p10")"
  row "paint the list scrolled to the end (us)" "$(calc "$s30 * 1000" 1)" "10 rows $(calc "$s10 * 1000" 1)" \
    "$(calc "$s30 / $s10")x" "no growth (<= 1.2x)" "$(yes_no "$s30 <= 1.2 * $s10")"
else
  missing_row "Phonetic: fill 30,000 rows (ms)" "< 50 ms" "benchmark not run"
fi

if [ -s "$out/idle.txt" ] && grep -q '^norvale ' "$out/idle.txt"; then
  c=$(idle_of norvale idle_cpu_ms)
  t=$(idle_of norvale idle_ticks)
  w=$(idle_of norvale idle_switches)
  pc=$(idle_of minimal idle_cpu_ms)
  pw=$(idle_of minimal idle_switches)
  row "CPU while idle $((idle_ms / 1000)) s (ms; wake-ups)" "$c; $w" "minimal_sdl ${pc:--}; ${pw:--}" "-" \
    "nil (0 ticks)" "$(yes_no "$t == 0 && $c < 1")"
else
  missing_row "CPU while idle (ms)" "nil" "build/app/norvale not built or no Xvfb"
fi

if [ -s "$out/wayland.txt" ] && grep -q '^norvale_wl ' "$out/wayland.txt"; then
  n=$(wayland_median norvale_wl first_frame_ms)
  w=$(wayland_median simple_shm first_frame_ms)
  row "Wayland (Weston): start-up to first frame, median of $runs (ms)" "$(calc "$n" 1)" \
    "weston-simple-shm $(calc "$w" 1)" "$(calc "$n / $w")x" "<= 1.5x" "$(yes_no "$n <= 1.5 * $w")"
  nh=$(wayland_median norvale_wl hwm_kb)
  ns=$(wayland_median norvale_wl shmem_kb)
  wh=$(wayland_median simple_shm hwm_kb)
  row "Wayland: peak memory, VmHWM (MB; of it shared buffers)" \
    "$(calc "$nh / 1024" 1); $(calc "$ns / 1024" 1)" "weston-simple-shm $(calc "$wh / 1024" 1)" \
    "$(calc "$nh / $wh")x" "<= 7 MB" "$(yes_no "$nh <= 7 * 1024")"
  libs=$(awk '$1 == "norvale_wl"' "$out/wayland.txt" | field libs | tail -n 1)
  tr ',' '\n' <<<"$libs" >"$out/wayland-libs.txt"
  gl=$(grep -cE 'SDL2|EGL|libGL|gbm|mesa|dri|LLVM' "$out/wayland-libs.txt" || true)
  row "Wayland: libraries mapped (SDL2, EGL, GL, Mesa among them)" \
    "$(wc -l <"$out/wayland-libs.txt"); $gl" "-" "-" "none of SDL2, EGL, Mesa" "$(yes_no "$gl == 0")"
  row "Wayland: threads" "$(wayland_median norvale_wl threads)" \
    "weston-simple-shm $(wayland_median simple_shm threads)" "-" "-" "-"
  if grep -q '^norvale_wl_sdl2 ' "$out/wayland.txt"; then
    d=$(wayland_median norvale_wl_sdl2 first_frame_ms)
    dh=$(wayland_median norvale_wl_sdl2 hwm_kb)
    row "Wayland: SDL2 back end, first frame (ms); peak memory (MB)" \
      "$(calc "$d" 1); $(calc "$dh / 1024" 1)" "native back end $(calc "$n" 1); $(calc "$nh / 1024" 1)" \
      "$(calc "$d / $n")x; $(calc "$dh / $nh")x" "-" "-"
  fi
  if [ -s "$out/lamp-waylandwindow.txt" ]; then
    k=$(lamp_value waylandwindow intervals)
    p99=$(lamp_value waylandwindow p99_abs_ms)
    bad=$(lamp_value waylandwindow mismatched)
    bare_p99="-"
    [ -s "$out/lamp-idle-bare.txt" ] && bare_p99="bare sleeps $(lamp_value idle-bare p99_abs_ms)"
    row "lamp |error|, p99 of $k intervals, idle, Wayland window (ms)" "$p99" "$bare_p99" "-" \
      "<= 1 ms" "$(yes_no "$p99 <= 1.0 && $bad == 0")"
    s=$(lamp_value waylandwindow setimage_max_ms)
    row "STM_SETIMAGE to frame presented, max, idle, Wayland window (ms)" "$s" \
      "(median $(lamp_value waylandwindow setimage_median_ms))" "-" "<= 2 ms" "$(yes_no "$s <= 2.0")"
  fi
else
  missing_row "Wayland (Weston): start-up to first frame (ms)" "<= 1.5x weston-simple-shm" \
    "no weston, weston-simple-shm or norvale_wlfirstframe"
fi

if [ "$measure" = 1 ]; then
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $cores cores ($(sed -n 's/^model name\s*: //p' /proc/cpuinfo | head -n 1)), load average $load_at_start at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end; CPU pressure (share of the last minute some task waited for a core) ${pressure_at_start:-?} at the start, $(cpu_pressure) at the end." >"$out/header.txt"
fi
{
  cat "$out/header.txt" 2>/dev/null || echo "(no record of when these were measured)"
  echo
  printf '%s\n' "figure"$'\t'"Norvale"$'\t'"peer(s)"$'\t'"ratio"$'\t'"target"$'\t'"met?" "${rows[@]}" |
    awk -F'\t' '
      { n = NR; for (i = 1; i <= NF; i++) { cell[n, i] = $i; if (length($i) > w[i]) w[i] = length($i) } }
      END {
        for (r = 1; r <= n; r++) {
          line = ""
          for (i = 1; i <= 5; i++) line = line sprintf(i == 1 ? "%-*s" : " | %-*s", w[i], cell[r, i])
          line = line " | " cell[r, 6]
          print line
          if (r == 1) { line = ""; for (i = 1; i <= 6; i++) { d = sprintf("%*s", w[i], ""); gsub(/ /, "-", d); line = line (i == 1 ? d : "-|-" d) } print line }
        }
      }'
} | tee "$out/table.txt"
