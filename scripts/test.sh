#!/usr/bin/env bash
# Builds and runs every test: the Linux build, the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, and (where the cross
# build exists) the Windows DLL and its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test
jobs="$(nproc)"
start=$SECONDS

step() { printf '\n=== %s (%ds)\n' "$1" $((SECONDS - start)); }

step "Linux build and tests"
cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/linux -j"$jobs"
ctest --test-dir build/linux --output-on-failure -j"$jobs"

step "Sanitizer build and tests"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTARNIX_SANITIZE=ON
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs"

step "Windows DLL (MinGW-w64 cross build) and tests under Wine"
cmake -S . -B build/windows -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build build/windows -j"$jobs"
# Wine keeps its prefix in this run's own temporary folder; creating it
# once, before the tests start in parallel, takes a few seconds.
wine_home="$(mktemp -d)"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$wine_home"' EXIT
export WINEPREFIX="$wine_home/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1 || true
ctest --test-dir build/windows --output-on-failure -j"$jobs"

step "done"
