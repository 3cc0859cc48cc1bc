#!/usr/bin/env bash
# Builds tarnix64 and runs the demonstration.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh demo
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTARNIX_TESTS=OFF -DTARNIX_BENCH=OFF
cmake --build build/release -j"$(nproc)"
./build/release/demo/tarnix_demo
