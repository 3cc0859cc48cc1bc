#!/usr/bin/env bash
# Builds tarnix64 and runs the demonstration: an arc edit on a mesh made in
# memory, drawn into an SVG file.
#   bash scripts/demo.sh [picture.svg]   (default: arc_edit.svg in the current folder)
set -euo pipefail
out="${1:-arc_edit.svg}"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh demo
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTARNIX_TESTS=OFF -DTARNIX_BENCH=OFF
cmake --build build/release -j"$(nproc)"
./build/release/demo/tarnix_demo "$out"
