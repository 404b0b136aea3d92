#!/bin/sh
# Installs what is missing, builds the game and starts it on its bundled data.
# Extra arguments go to the game (for example: --lvledit level1.xml).
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target runewald runewald-tool
cd game
exec ../build/runewald "$@"
