#!/bin/sh
# Configures and builds Lumora in ./build (or $LUMORA_BUILD).
set -e
cd "$(dirname "$0")/.."
build=${LUMORA_BUILD:-build}
jobs=$(nproc 2>/dev/null || echo 4)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" "$@"
