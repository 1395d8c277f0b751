#!/usr/bin/env bash
# Installs what is missing, builds everything (incrementally) and runs the whole
# test suite headless.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps --test
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
