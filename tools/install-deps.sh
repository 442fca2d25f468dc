#!/usr/bin/env bash
# Installs the Debian packages Norvale needs, if any are missing:
#   tools/install-deps.sh           what building and running the program need
#   tools/install-deps.sh --tests   that, and what the tests, the checks of the desktop files,
#                                   the Debian package and fuzzing need
# Runs apt-get as root, through sudo when started as another user; with neither, prints the
# apt-get line to run as root (the update, then the install) and exits 1.
set -euo pipefail

# Building and running.
build_packages=(
  cmake ninja-build g++ pkgconf
  llvm # llvm-rc compiles the resource scripts
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libpng-dev
  # the X11 back end
  libxcb1-dev libxcb-shm0-dev libxcb-render0-dev libxcb-xkb-dev libxkbcommon-dev libxkbcommon-x11-dev
  libxcb-imdkit-dev # input methods
  libsystemd-dev # the accessibility bridge's D-Bus client (sd-bus), loaded at run time
  # the Wayland back end: the client library, the protocols' XML and wayland-scanner
  libwayland-dev wayland-protocols libwayland-bin
  fonts-dejavu-core fonts-dejavu-extra
  # the translations: message catalogs, the metainfo's translation rules, the manual page's
  gettext appstream po4a
)
# Tests, benchmarks and fuzzing (clang's libFuzzer), the end-to-end runs in Xvfb and Weston,
# and the validators of the desktop files and the Debian package.
test_packages=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format # fuzzing; the formatting check (clang-format 14)
  xvfb xdotool x11-apps x11-utils imagemagick weston xclip
  libxcb-damage0-dev libxdamage-dev # watching the window's drawings (X11 tests, bench)
  libdecor-0-plugin-1-cairo # the window's frame on Weston, for the Wayland run's frame buttons
  # the Wayland back end's tests on sway: keys, clipboard, screenshots
  sway wtype wl-clipboard grim
  python3 librsvg2-bin # the art checks (the signs are redrawn with rsvg-convert)
  desktop-file-utils man-db lintian dpkg-dev file fakeroot binutils gzip
  locales # glibc's locale sources, for the German locale the translation test makes
  # screen readers' view: the accessibility bus and its client library, on a bus of the test's own
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
)

packages=("${build_packages[@]}")
for arg in "$@"; do
  case $arg in
    --tests) packages+=("${test_packages[@]}") ;;
    -h | --help)
      echo "usage: tools/install-deps.sh [--tests]"
      exit 0
      ;;
    *)
      echo "install-deps.sh: unknown option $arg (try --help)" >&2
      exit 2
      ;;
  esac
done

# One dpkg-query for all: it prints a line for each package it knows, installed or not.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    {
      echo "install-deps.sh: these packages are missing, and installing them needs root; run as root"
      echo "(apt-get update first: a fresh system's package lists are empty or old):"
      echo "apt-get update && apt-get install --no-install-recommends ${missing[*]}"
    } >&2
    exit 1
  fi
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
