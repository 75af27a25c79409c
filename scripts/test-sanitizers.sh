#!/bin/sh
# Builds Lumora with AddressSanitizer and UndefinedBehaviorSanitizer in
# ./build-asan (or $LUMORA_ASAN_BUILD) and runs the whole test suite there.
# Any report of the sanitizers fails its test; tests/sanitizers lists what
# the libraries we build on report about themselves.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${LUMORA_ASAN_BUILD:-build-asan}
jobs=$(nproc 2>/dev/null || echo 4)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMORA_SANITIZE=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" "$@"
