#!/usr/bin/env bash
# Installs what the build needs on Debian 12 with apt-get.
#   install-deps.sh demo   compiler and CMake
#   install-deps.sh test   also GoogleTest, Google Benchmark, the MinGW-w64
#                          cross compiler and Wine for the Windows DLL, and
#                          clang with its libFuzzer and sanitizer runtimes
#                          for the fuzz harness
set -euo pipefail
packages=(cmake g++ make)
if [ "${1:-demo}" = test ]; then
  packages+=(libgtest-dev googletest libbenchmark-dev g++-mingw-w64-x86-64-posix
             binutils-mingw-w64-x86-64 wine64 clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
