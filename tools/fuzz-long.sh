#!/usr/bin/env bash
# Long fuzzing runs: builds the libFuzzer targets in build-fuzz (clang, ASan, UBSan), makes the
# seeds, and runs each target for the given time (default 600 s) on a corpus that persists in
# build-fuzz/corpus/<target>. Exits non-zero when any target found something; each finding is
# left in build-fuzz/findings/<target>/ (copy it into tests/fuzz/regressions/<target>/).
#
#   tools/fuzz-long.sh [seconds-per-target] [target...]
#
# NORVALE_FUZZ_CORPUS overrides the corpus folder (tools/fuzz-short.sh starts from an empty
# one each time). Only the fuzz targets and what they link are built.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-600}
shift || true
targets=("$@")
case "$seconds" in
  '' | *[!0-9]*) echo "fuzz: the time must be a number of seconds, not '$seconds'" >&2; exit 2 ;;
esac

build=build-fuzz
corpus=${NORVALE_FUZZ_CORPUS:-$build/corpus}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DNORVALE_FUZZ=ON -DNORVALE_TESTS=OFF -DNORVALE_BENCH=OFF "-DNORVALE_WERROR=${NORVALE_WERROR:-OFF}" \
  >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets <"$build/tests/fuzz/fuzz-targets.txt"
fi
cmake --build "$build" --target norvale_fuzz_seed_files "${targets[@]}"

# A sanitizer report stops the run and counts as a crash; leaks are looked for after each input.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}

failed=()
for target in "${targets[@]}"; do
  mkdir -p "$corpus/$target" "$build/findings/$target"
  # The first folder receives what the run learns; the others are only read: the seeds made at
  # build time and the saved findings, which are so run again first.
  seeds=("$build/tests/fuzz/seeds/$target")
  if [ -d "tests/fuzz/regressions/$target" ]; then seeds+=("tests/fuzz/regressions/$target"); fi
  echo "fuzz: $target for ${seconds} s"
  if ! "$build/tests/fuzz/$target" "$corpus/$target" "${seeds[@]}" \
      -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
      -artifact_prefix="$build/findings/$target/" -print_final_stats=1 \
      >"$build/findings/$target.log" 2>&1; then
    failed+=("$target")
    echo "fuzz: $target FOUND A FAULT; the log is $build/findings/$target.log:" >&2
    grep -E "ERROR|runtime error|fuzz check failed|Test unit written" \
      "$build/findings/$target.log" | head -n 20 >&2 || true
  else
    grep -E "^stat::number_of_executed_units|^Done" "$build/findings/$target.log" || true
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in: ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: nothing found"
