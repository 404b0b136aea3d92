#!/bin/sh
# Measures the game against what the libraries it stands on cost alone:
# `runewald-tool bench` on the bundled levels (each played with its replay from
# tests/replays), on a generated crowd and on a generated 1 MB level, under
# valgrind's callgrind so that every figure is a count of instructions, the same
# on every run and whatever else the machine does. One line per figure:
#
#   NAME: VALUE UNIT, floor FLOOR UNIT, ratio R
#
#   scripts/bench.sh [bench options]     e.g. --crowd-frames 3
#
# BENCH_VALGRIND=no runs without valgrind: the figures are then median times.
# Either way the last line is loading's processor time (user plus system, the
# median of 21 loads, from a run without valgrind): what a player waits for,
# system calls and page faults included. It varies by some per cent from run to
# run on a busy machine.
# The build is build/ (RelWithDebInfo); callgrind's output goes to build/bench/.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target runewald-tool >/dev/null

# tests/replays/levelN.txt plays level N of game.xml (counted from 1).
replays=""
for script in tests/replays/level*.txt; do
    number=$(basename "$script" .txt | sed 's/^level//')
    replays="$replays --replay $((number - 1)):$top/$script"
done

out=$top/build/bench
mkdir -p "$out"
cd game
if [ "${BENCH_VALGRIND:-yes}" = no ]; then
    # shellcheck disable=SC2086
    exec "$top/build/runewald-tool" bench $replays --load-repeat 21 "$@" 2>"$out/stderr.txt"
fi
rm -f "$out"/callgrind.out*
# shellcheck disable=SC2086
if ! valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/callgrind.out" \
        "$top/build/runewald-tool" bench --callgrind-out "$out/callgrind.out" $replays "$@" \
        2>"$out/stderr.txt"; then
    tail -n 20 "$out/stderr.txt" >&2
    exit 1
fi
# Valgrind's own processor time would say nothing: loading is timed again alone.
if ! "$top/build/runewald-tool" bench --loading-only --load-repeat 21 "$@" \
        >"$out/loading-time.txt" 2>>"$out/stderr.txt"; then
    tail -n 20 "$out/stderr.txt" >&2
    exit 1
fi
grep 'processor time' "$out/loading-time.txt"
