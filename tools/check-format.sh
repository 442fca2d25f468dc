#!/usr/bin/env bash
# Checks that every C and C++ file git tracks is laid out as .clang-format says, with Debian 12's
# clang-format 14 (another version lays out the same code differently): lists the files that
# are not and exits 1 (77 when clang-format 14 is missing). Nothing is changed; `clang-format -i
# FILE` fixes one.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
# Without the pinned version the check cannot be made: 77 tells ctest to count it as skipped,
# while CI, which installs it, fails on anything but a clean check.
if [ -z "$format" ]; then
  echo "check-format.sh: clang-format is missing: run tools/install-deps.sh --tests" >&2
  exit 77
fi
version=$("$format" --version)
case $version in
  *" version 14."*) ;;
  *)
    echo "check-format.sh: $format is not version 14 ($version)" >&2
    exit 77
    ;;
esac
mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
"$format" --dry-run -Werror "${files[@]}"
