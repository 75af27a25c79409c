#!/bin/sh
# Installs what is missing, builds and runs the whole test suite.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 4)
[ "$jobs" -gt 8 ] && jobs=8
ctest --test-dir "${LUMORA_BUILD:-build}" --output-on-failure --no-tests=error -j "$jobs" "$@"
