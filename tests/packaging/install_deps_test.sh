#!/usr/bin/env bash
# tools/install-deps.sh against fake system tools: a PATH holding only fake `id`, `dpkg-query`,
# `apt-get` and (in some cases) `sudo`, so the script sees a machine with the packages, user and
# sudo each case asks for, and nothing is installed for real.
#   install_deps_test.sh <path-to-install-deps.sh>
set -euo pipefail
script=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Fake tools. Each records its call in $tmp/calls.
mkdir -p "$tmp/bin" "$tmp/bin-sudo"
cat >"$tmp/bin/id" <<'FAKE'
#!/bin/bash
[ "$1" = -u ] && echo "$FAKE_UID"
FAKE
# Answers as dpkg-query -W -f='${Package} ${Status}\n' does: a line for each package it knows.
cat >"$tmp/bin/dpkg-query" <<'FAKE'
#!/bin/bash
shift 2
for p in "$@"; do
  if [ "$FAKE_INSTALLED" = all ] || [[ " $FAKE_INSTALLED " == *" $p "* ]]; then
    echo "$p install ok installed"
  fi
done
FAKE
cat >"$tmp/bin/apt-get" <<'FAKE'
#!/bin/bash
echo "apt-get $*" >>"$FAKE_CALLS"
FAKE
cat >"$tmp/bin-sudo/sudo" <<'FAKE'
#!/bin/bash
echo "sudo $*" >>"$FAKE_CALLS"
FAKE
chmod +x "$tmp"/bin/* "$tmp"/bin-sudo/*

# run <uid> <sudo: yes|no> <installed packages|all> [args...]: sets rc, out, err, calls.
run() {
  local uid=$1 sudo=$2 installed=$3
  shift 3
  local path=$tmp/bin
  [ "$sudo" = yes ] && path=$tmp/bin-sudo:$path
  : >"$tmp/calls"
  set +e
  env -i PATH="$path" FAKE_UID="$uid" FAKE_INSTALLED="$installed" FAKE_CALLS="$tmp/calls" \
    "$BASH" "$script" "$@" >"$tmp/out" 2>"$tmp/err"
  rc=$?
  set -e
  out=$(cat "$tmp/out")
  err=$(cat "$tmp/err")
  calls=$(cat "$tmp/calls")
}
has() { [[ " $1 " == *" $2 "* ]]; }

# Without root and without sudo: the one apt-get line on standard error, nothing run, exit 1.
for case in "default|" "tests|--tests" "cmake-installed|"; do
  IFS='|' read -r name arg <<<"$case"
  installed=""
  [ "$name" = cmake-installed ] && installed="cmake g++"
  # shellcheck disable=SC2086
  run 1000 no "$installed" $arg
  [ "$rc" -eq 1 ] || fail "$name: exit $rc, not 1 ($err)"
  [ -z "$calls" ] || fail "$name: ran $calls"
  [ -z "$out" ] || fail "$name: wrote to standard output: $out"
  line=$(grep 'apt-get install' <<<"$err" || true)
  [ "$(grep -c . <<<"$line")" -eq 1 ] || fail "$name: not one apt-get line: $err"
  # Run as it is on a fresh system, the line must update the package lists first.
  [[ $line == "apt-get update && apt-get install "* ]] || fail "$name: no update first: $line"
  has "$line" --no-install-recommends || fail "$name: $line"
  for p in ninja-build llvm libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev \
    fonts-dejavu-core; do
    has "$line" "$p" || fail "$name: $p missing from $line"
  done
  if [ "$name" = cmake-installed ]; then
    ! has "$line" cmake && ! has "$line" g++ || fail "$name: installed packages listed: $line"
  else
    has "$line" cmake || fail "$name: cmake missing from $line"
  fi
  for p in googletest libgtest-dev xvfb lintian desktop-file-utils locales; do
    if [ "$name" = tests ]; then
      has "$line" "$p" || fail "$name: $p missing from $line"
    else
      ! has "$line" "$p" || fail "$name: the test package $p is listed without --tests"
    fi
  done
done

# Another user with sudo: apt-get through sudo, only for what is missing.
run 1000 yes "cmake" --tests
[ "$rc" -eq 0 ] || fail "with sudo: exit $rc ($err)"
[ "$(grep -c '^sudo apt-get update' <<<"$calls")" -eq 1 ] || fail "with sudo: $calls"
install=$(grep '^sudo apt-get install' <<<"$calls") || fail "with sudo, no install: $calls"
has "$install" googletest && has "$install" libsdl2-dev && ! has "$install" cmake ||
  fail "with sudo: $install"
! grep -q '^apt-get' <<<"$calls" || fail "with sudo, apt-get ran without it: $calls"

# Root: apt-get itself, even when sudo is there.
run 0 yes ""
[ "$rc" -eq 0 ] || fail "as root: exit $rc ($err)"
grep -q '^apt-get install .*libsdl2-dev' <<<"$calls" || fail "as root: $calls"
! grep -q '^sudo' <<<"$calls" || fail "as root, sudo was used: $calls"

# Nothing missing: nothing run, not even for another user without sudo.
run 1000 no all --tests
[ "$rc" -eq 0 ] && [ -z "$calls" ] && [ -z "$err" ] || fail "all installed: exit $rc, $calls $err"

# A wrong option: exit 2 before anything else.
run 1000 no "" --test
[ "$rc" -eq 2 ] && [ -z "$calls" ] || fail "bad option: exit $rc, $calls"
grep -q "unknown option --test" <<<"$err" || fail "bad option: $err"
echo "ok: install-deps.sh"
