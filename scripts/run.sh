#!/bin/sh
# Installs what is missing, builds and starts Lumora.
set -e
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh --target lumora lumora_data
exec "${LUMORA_BUILD:-build}/bin/lumora" "$@"
