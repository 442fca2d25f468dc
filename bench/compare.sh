#!/usr/bin/env bash
# Two or more builds of the program side by side: start-up to the window first visible, to the
# first pixels the program drew, the CPU used until then, the first screen complete, and peak
# memory, each measured with norvale_firstframe (the whole window watched) under an
# Xvfb of its own, the programs interleaved run by run, medians, and ratios to the first one.
#
#   bench/compare.sh [-n RUNS] [-f FIRSTFRAME] NAME=PROGRAM [NAME=PROGRAM ...]
#
# e.g. bench/compare.sh before=/tmp/old/app/norvale after=build-bench/app/norvale
# FIRSTFRAME defaults to build-bench/bench/norvale_firstframe. Raw lines go to standard error.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
runs=20
firstframe=$root/build-bench/bench/norvale_firstframe
while getopts "n:f:" opt; do
  case $opt in
    n) runs=$OPTARG ;;
    f) firstframe=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "usage: $0 [-n RUNS] [-f FIRSTFRAME] NAME=PROGRAM ..." >&2; exit 2; }
[ -x "$firstframe" ] || { echo "compare: no $firstframe (build norvale_firstframe)" >&2; exit 1; }

names=()
programs=()
for arg in "$@"; do
  names+=("${arg%%=*}")
  programs+=("${arg#*=}")
done

out=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$out"
}
trap cleanup EXIT
for n in $(seq 90 190); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1280x1024x24 -noreset -nolisten tcp -br >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$n"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

measure() { NORVALE_SCALE=2 "$firstframe" -- "$1" 2>>"$out/errors"; }
# One unrecorded start each warms the caches; then the programs take turns.
for p in "${programs[@]}"; do measure "$p" >/dev/null || true; done
for i in $(seq "$runs"); do
  for k in "${!programs[@]}"; do
    if line=$(measure "${programs[$k]}"); then
      echo "${names[$k]} $i $line" | tee -a "$out/all" >&2
    fi
  done
done

median() {
  sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "nan"; exit }
    if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
figure() { awk -v p="$1" '$1 == p' "$out/all" | sed -n "s/.*\<$2=\([^ ]*\).*/\1/p" | median; }

printf "%-12s %10s %10s %10s %10s %10s   (medians of %d interleaved runs; ratio to %s)\n" \
  program visible_ms own_ms cpu_ms complete_ms rss_mb "$runs" "${names[0]}"
base_visible=$(figure "${names[0]}" first_visible_ms)
base_first=$(figure "${names[0]}" first_frame_ms)
base_cpu=$(figure "${names[0]}" start_cpu_ms)
base_settled=$(figure "${names[0]}" settled_ms)
base_rss=$(figure "${names[0]}" maxrss_kb)
for name in "${names[@]}"; do
  visible=$(figure "$name" first_visible_ms)
  first=$(figure "$name" first_frame_ms)
  cpu=$(figure "$name" start_cpu_ms)
  settled=$(figure "$name" settled_ms)
  rss=$(figure "$name" maxrss_kb)
  awk -v n="$name" -v v="$visible" -v f="$first" -v c="$cpu" -v s="$settled" -v r="$rss" \
    -v bv="$base_visible" -v bf="$base_first" -v bc="$base_cpu" -v bs="$base_settled" \
    -v br="$base_rss" 'BEGIN {
      printf "%-12s %10.1f %10.1f %10.1f %10.1f %10.2f\n", n, v, f, c, s, r / 1024
      printf "%-12s %9.2fx %9.2fx %9.2fx %9.2fx %9.2fx\n", "  ratio", v / bv, f / bf, c / bc, s / bs,
        r / br }'
done
