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
#
#   scripts/bench.sh --handheld [bench options]
#
# measures the handheld instead: the ARM build of scripts/handheld.sh plays every
# bundled level with its replay under qemu's user mode, and the qemu plugin of
# tools/armcount (built here) counts the ARM instructions of each frame's update,
# drawing and SDL's own blits of the same images (the floor); the mean and the
# worst frame of each. BENCH_PROFILE=FILE also writes there the instructions
# counted in each function, the largest first.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
handheld=no
if [ "${1:-}" = --handheld ]; then
    handheld=yes
    shift
    scripts/handheld.sh tool
fi
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "$handheld" = yes ]; then
    cmake --build build -j2 --target armcount >/dev/null
else
    cmake --build build -j2 --target runewald-tool >/dev/null
fi

# Each replay's own comment names its level: "... run --start-level N ..." (from 0).
replays=""
for script in tests/replays/level*.txt; do
    level=$(sed -n 's/^#.*--start-level \([0-9][0-9]*\).*/\1/p' "$script" | head -n 1)
    [ -n "$level" ] || continue
    replays="$replays --replay $level:$top/$script"
done

out=$top/build/bench
mkdir -p "$out"
cd game
if [ "$handheld" = yes ]; then
    root=$top/build-handheld/armel-root
    armel_libs=$root/usr/lib/arm-linux-gnueabi:$root/usr/lib/arm-linux-gnueabi/pulseaudio:$root/lib/arm-linux-gnueabi
    # shellcheck disable=SC2086
    if ! qemu-arm -L /usr/arm-linux-gnueabi -E "LD_LIBRARY_PATH=$armel_libs" \
            -plugin "$top/build/armcount.so,out=$out/armcount.txt${BENCH_PROFILE:+,profile=$BENCH_PROFILE}" \
            "$top/build-handheld/build/runewald-tool" bench --count-file "$out/armcount.txt" \
            $replays "$@" 2>"$out/stderr.txt"; then
        tail -n 20 "$out/stderr.txt" >&2
        exit 1
    fi
    exit 0
fi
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
