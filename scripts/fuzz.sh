#!/bin/sh
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs one of them, or all one after another, for RUNS executions each:
#
#   scripts/fuzz.sh TARGET|all RUNS [libFuzzer options...]
#
# Targets: config (game.xml reader with its templates), level (level loader with
# the bundled game.xml), script (input-script parser), roundtrip (a level that
# loads saves and loads back identically). Each target's corpus grows in
# build-fuzz/corpus/TARGET; it starts from the bundled data, the test fixtures
# and the inputs that once failed (tests/fixtures/fuzz/TARGET). A failing input
# is written to build-fuzz/artifacts/ and the script exits non-zero.
set -eu
cd "$(dirname "$0")/.."
# The targets work in a scratch directory of their own: every path is absolute.
top=$(pwd)

if [ $# -lt 2 ]; then
    echo "usage: scripts/fuzz.sh config|level|script|roundtrip|all RUNS [libFuzzer options]" >&2
    exit 2
fi
target=$1
runs=$2
shift 2
case "$target" in
    all) targets="config level script roundtrip" ;;
    config|level|script|roundtrip) targets=$target ;;
    *) echo "fuzz.sh: unknown target '$target'" >&2; exit 2 ;;
esac

scripts/install-deps.sh
export CC=clang CXX=clang++
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUNEWALD_FUZZ=ON \
    -DRUNEWALD_TESTS=OFF >/dev/null
jobs=$(nproc 2>/dev/null || echo 2)
for t in $targets; do
    cmake --build build-fuzz -j "$jobs" --target "fuzz_$t"
done

# Seeds of each target (directories and files).
seeds() {
    case "$1" in
        config) echo game/game.xml ;;
        level|roundtrip) echo game/data/levels tests/fixtures/levels ;;
        script) echo fuzz/seeds/script; [ -d tests/replays ] && echo tests/replays || true ;;
    esac
}

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build-fuzz/artifacts
for t in $targets; do
    corpus=$top/build-fuzz/corpus/$t
    mkdir -p "$corpus"
    # libFuzzer reads directories only: single seed files are copied in.
    for seed in $(seeds "$t"); do
        if [ -f "$seed" ]; then
            cp "$seed" "$corpus/"
        fi
    done
    dirs=""
    for seed in $(seeds "$t") "tests/fixtures/fuzz/$t"; do
        if [ -d "$seed" ]; then
            dirs="$dirs $top/$seed"
        fi
    done
    echo "== fuzz $t: $runs runs ==" >&2
    # The game's own messages go nowhere (-close_fd_mask); libFuzzer's reports stay.
    # shellcheck disable=SC2086
    build-fuzz/fuzz/fuzz_$t -runs="$runs" -dict="$top/fuzz/runewald.dict" -close_fd_mask=3 \
        -timeout=10 -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 \
        -artifact_prefix="$top/build-fuzz/artifacts/$t-" "$@" "$corpus" $dirs
done
