#!/bin/sh
# Installs what is missing, builds and runs the whole test suite, then the
# same suite built with the sanitizers in build-asan (LUMORA_SANITIZERS=0
# skips that second run).
set -e
cd "$(dirname "$0")/.."
start=$(date +%s)
scripts/install-deps.sh
scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 4)
[ "$jobs" -gt 8 ] && jobs=8
ctest --test-dir "${LUMORA_BUILD:-build}" --output-on-failure --no-tests=error -j "$jobs" "$@"
echo "test: build and suite took $(( $(date +%s) - start )) s"
if [ "${LUMORA_SANITIZERS:-1}" != 0 ]; then
  middle=$(date +%s)
  scripts/test-sanitizers.sh "$@"
  echo "test: sanitizer build and suite took $(( $(date +%s) - middle )) s"
fi
