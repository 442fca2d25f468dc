#!/usr/bin/env bash
# Short fuzzing runs for CI, after the tests: each fuzz target for 30 s (or the time given),
# starting from the seeds alone each time. Exits non-zero on any finding; see tools/fuzz-long.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

corpus=build-fuzz/corpus-short
rm -rf "$corpus"
NORVALE_FUZZ_CORPUS=$corpus exec tools/fuzz-long.sh "${1:-30}"
