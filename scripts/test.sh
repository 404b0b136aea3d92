#!/bin/sh
# Installs what is missing, builds the game twice (plain, and with AddressSanitizer
# and UndefinedBehaviorSanitizer) and runs every test in both builds.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DRUNEWALD_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== tests with sanitizers =="
(cd build-sanitize && ctest --output-on-failure -j "$jobs")
echo "== tests =="
(cd build && ctest --output-on-failure -j "$jobs")
