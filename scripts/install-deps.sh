#!/usr/bin/env bash
# Installs what the build needs on Debian 12 with apt-get, then checks that
# every command the build and the tests call is there.
#   install-deps.sh demo   compiler and CMake
#   install-deps.sh test   also GoogleTest, Google Benchmark, the MinGW-w64
#                          cross compiler and Wine for the Windows DLL, and
#                          clang with its libFuzzer and sanitizer runtimes
#                          for the fuzz harness
# Commands of Debian's essential packages (bash, coreutils, grep, dpkg) are
# on every Debian system and are not listed.
set -euo pipefail

# Each command the scripts, CMake or CTest call, with its package.
commands=(cmake:cmake ctest:cmake make:make c++:g++ g++:g++ ar:binutils)
packages=(cmake make g++ binutils)
if [ "${1:-demo}" = test ]; then
  # Wine: wine64 holds only the 64-bit loader; the wine package holds the
  # commands the toolchain file and the tests call.
  commands+=(clang++:clang
             x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix
             x86_64-w64-mingw32-gcc-posix:gcc-mingw-w64-x86-64-posix
             x86_64-w64-mingw32-objdump:binutils-mingw-w64-x86-64
             x86_64-w64-mingw32-ar:binutils-mingw-w64-x86-64
             wine:wine wineboot:wine wineserver:wine)
  packages+=(libgtest-dev googletest libbenchmark-dev g++-mingw-w64-x86-64-posix
             gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 clang libclang-rt-14-dev)
fi

# apt-get without questions (as root, or through sudo). Its standard error
# leaves out debconf's note that it delays the packages' configuration where
# apt-utils is not installed: nothing asks a question here, so the note
# tells the user nothing.
as_root=()
apt_get() {
  { "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>&1 1>&3 3>&- |
      { grep -v -x 'debconf: delaying package configuration, since apt-utils is not installed' || true; } >&2; } 3>&1
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "install-deps.sh: missing packages: ${missing[*]}" >&2
      echo "install-deps.sh: sudo is not installed: run this script as root" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  apt_get update -q
  apt_get install -y -q --no-install-recommends "${missing[@]}"
fi

absent=()
for c in "${commands[@]}"; do
  command -v "${c%%:*}" >/dev/null 2>&1 || absent+=("${c%%:*} (package ${c#*:})")
done
[ -f /usr/src/googletest/CMakeLists.txt ] || [ "${1:-demo}" != test ] ||
  absent+=("/usr/src/googletest (package googletest)")
if [ ${#absent[@]} -gt 0 ]; then
  echo "install-deps.sh: commands the build or the tests call are missing:" >&2
  printf '  %s\n' "${absent[@]}" >&2
  echo "install-deps.sh: install (or reinstall) the packages named, as root: apt-get install PACKAGE" >&2
  exit 1
fi
