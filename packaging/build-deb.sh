#!/usr/bin/env bash
# Builds the Debian package as a distribution would: Debian's compiler and linker flags
# (dpkg-buildflags: fortify, stack protector, format checks, RELRO), the system's shared C++
# runtime, the tests built and run, then `cpack -G DEB` and lintian on the result. The package is
# reproducible: the same commit gives the same bytes, whatever the build folder or umask.
#   packaging/build-deb.sh [build-dir]       (default build-deb; extra cmake options in
#                                             NORVALE_DEB_CMAKE_OPTIONS, e.g. -DNORVALE_WERROR=ON)
# Exits non-zero when the build or a test fails or lintian reports an error.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-deb}

for tool in dpkg-buildflags dpkg-shlibdeps lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "build-deb.sh: $tool is missing: run tools/install-deps.sh --tests" >&2
    exit 1
  fi
done

# A reproducible package: every time stamp in it (the archive members, the compressed files, any
# date the compiler is asked for) is the last commit's, so the same commit gives the same file.
# Outside a git checkout the changelog's date stands in.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null ||
    date -d "$(sed -n 's/^ -- .*>  //p' packaging/changelog.in | head -n 1)" +%s)
fi
export SOURCE_DATE_EPOCH

# CMake reads no CPPFLAGS; Debian's own CMake helper passes them with the compiler flags.
# dpkg-buildflags maps the source folder's path to "."; the build folder's own path (where the
# generated sources are) is mapped to a fixed name too, so no path of this machine reaches the
# program (a stripped program keeps its build id, which is a hash over them).
mkdir -p "$build"
build_path=$(cd "$build" && pwd -P)
cppflags="$(dpkg-buildflags --get CPPFLAGS) -ffile-prefix-map=$build_path=build"
export CFLAGS="$(dpkg-buildflags --get CFLAGS) $cppflags"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $cppflags"
export ASMFLAGS="$CFLAGS"
export LDFLAGS=$(dpkg-buildflags --get LDFLAGS)

# The prefix /usr gives Debian's own directories (the multiarch library folder for the SDL2
# back end's module), and the module's full path compiled into the program is the packaged one.
# shellcheck disable=SC2086  # the options are words on purpose
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DNORVALE_STATIC_RUNTIME=OFF \
  -DNORVALE_BENCH=OFF ${NORVALE_DEB_CMAKE_OPTIONS:-}
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure
# The archive's members are written to disk first and ar records their modes, so cpack runs
# under the usual umask, whatever the caller's.
(cd "$build" && umask 022 && cpack -G DEB)

deb=$(find "$build" -maxdepth 1 -name 'norvale_*.deb' -newer "$build/CMakeCache.txt" | head -n 1)
if [ -z "$deb" ]; then
  echo "build-deb.sh: cpack made no package" >&2
  exit 1
fi
echo "Package: $deb"
dpkg-deb --info "$deb"

# The packaged program runs from the unpacked tree: its libraries resolve, it names its version,
# and it finds its SDL2 module beside it (without a display the module itself gives the reason).
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
version=$("$unpacked/usr/bin/norvale" --version)
echo "$version"
[ "$version" = "norvale $(dpkg-deb -f "$deb" Version)" ] || {
  echo "build-deb.sh: the packaged program says '$version'" >&2
  exit 1
}
# (In English, whatever the caller's language: the words looked for are the English ones.)
said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u LANGUAGE LC_ALL=C.UTF-8 NORVALE_BACKEND=sdl2 \
  "$unpacked/usr/bin/norvale" 2>&1 || true)
case $said in
  *"cannot be loaded"* | *"is damaged"* | "")
    echo "build-deb.sh: the packaged program said: $said" >&2
    exit 1
    ;;
esac
# lintian's exit status: non-zero for errors (and for warnings only with --fail-on warning).
lintian --fail-on error --info "$deb"
