#!/usr/bin/env bash
# Builds and runs every test: the Linux build, the same tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer, two minutes of the fuzz
# harness, and (where the cross build exists) the Windows DLL and its tests
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
# Installs what is missing, and stops here with a message naming each
# command (of every step, the Windows one too) that is still missing.
bash scripts/install-deps.sh test
jobs="$(nproc)"
start=$SECONDS

step() { printf '\n=== %s (%ds)\n' "$1" $((SECONDS - start)); }

# run_ctest (CTest without its closing list of the tests that did not run),
# skip_reasons (each reason tests skipped for, once, with its count) and
# print_skips.
source scripts/ctest_skips.sh

step "Linux build and tests"
cmake -S . -B build/linux -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/linux -j"$jobs"
run_ctest --test-dir build/linux --output-on-failure -j"$jobs"
linux_skips="$(skip_reasons build/linux/Testing/Temporary/LastTest.log)"
print_skips "Skipped on Linux (each test's output: build/linux/Testing/Temporary/LastTest.log):" "$linux_skips"

step "Sanitizer build and tests"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTARNIX_SANITIZE=ON
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest --test-dir build/asan --output-on-failure -j"$jobs"
asan_skips="$(skip_reasons build/asan/Testing/Temporary/LastTest.log)"
if [ -n "$asan_skips" ] && [ "$asan_skips" = "$linux_skips" ]; then
  echo "Skipped with the sanitizers: as many tests for the same reasons as on Linux"
else
  print_skips "Skipped with the sanitizers (each test's output: build/asan/Testing/Temporary/LastTest.log):" "$asan_skips"
fi

step "Fuzz harness (clang libFuzzer with ASan and UBSan, 2 minutes)"
CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNIX_FUZZ=ON -DTARNIX_BENCH=OFF
cmake --build build/fuzz -j"$jobs" --target tarnix_fuzz
# The seeds are copied: the run adds what it finds to its own corpus, and
# writes a crashing input (with its Base64 in the log) next to it.
fuzz_home="$(mktemp -d)"
mkdir "$fuzz_home/corpus"
cp tests/fuzz/corpus/*.bin "$fuzz_home/corpus/"
fuzz_workers=$(( jobs > 8 ? 4 : (jobs > 2 ? jobs / 2 : 1) ))
if ! build/fuzz/tests/fuzz/tarnix_fuzz -fork="$fuzz_workers" -max_total_time=120 -timeout=30 -max_len=2048 \
    -print_final_stats=1 -artifact_prefix="$fuzz_home/" "$fuzz_home/corpus" > "$fuzz_home/log.txt" 2>&1; then
  grep -v '^ *NEW_FUNC' "$fuzz_home/log.txt" | tail -80
  echo "the fuzz harness found a crash: $(ls "$fuzz_home" | grep -v -e '^corpus$' -e '^log.txt$' | tr '\n' ' ')"
  exit 1
fi
grep -E '^#[0-9]+: cov' "$fuzz_home/log.txt" | tail -1 || true
rm -rf "$fuzz_home"

step "Windows DLL (MinGW-w64 cross build) and tests under Wine"
cmake -S . -B build/windows -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build build/windows -j"$jobs"
# Wine keeps its prefix in this run's own temporary folder; creating it
# once, before the tests start in parallel, takes a few seconds.
wine_home="$(mktemp -d)"
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$wine_home"' EXIT
export WINEPREFIX="$wine_home/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# One Wine server for the whole run, started before the prefix is made:
# without it the server exits whenever no test program is running and the
# next ones start it again.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1 || true
if ! run_ctest --test-dir build/windows --output-on-failure -j"$jobs"; then
  # A Wine program that exits at once without a word, seen once in a few
  # hundred starts, is Wine's own; a suite's real fault fails again here.
  echo "rerunning under Wine the suites that failed above, one at a time:"
  cp build/windows/Testing/Temporary/LastTest.log "$wine_home/first-run.log"
  run_ctest --test-dir build/windows --output-on-failure --rerun-failed
fi
# CTest runs each GoogleTest suite as one test here and shows a suite as
# skipped only when all of its tests skipped; the reasons count every test
# that skipped, also those of suites where others ran.
first_log=build/windows/Testing/Temporary/LastTest.log
[ -f "$wine_home/first-run.log" ] && first_log="$wine_home/first-run.log"
print_skips "Skipped under Wine (each suite's output: build/windows/Testing/Temporary/LastTest.log):" "$(skip_reasons "$first_log")"

step "done"
