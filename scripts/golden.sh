#!/bin/sh
# Rewrites the golden traces in tests/golden/ from the plain build's runewald-tool
# (see tools/golden.py). Run it when a change alters play, the menus, the editor or
# what they draw on purpose, and say in the commit message what changed and why.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target runewald-tool
exec /usr/bin/python3 tools/golden.py update --tool build/runewald-tool
