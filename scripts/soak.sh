#!/bin/sh
# Long random play through the real game. For every level of game.xml it runs
# `runewald-tool run --random-input` twice — started on that level, and in the
# editor on its file — for FRAMES frames each (default 1000000), with
# --ignore-quit so that the menus' Quit and escape do not end the run early:
#
#   scripts/soak.sh [FRAMES [SEED]]
#
# SOAK_MODES chooses the runs ("play edit" by default), SOAK_BUILDS the builds
# ("sanitize plain" by default), SOAK_LEVELS the level files (every level of
# game.xml by default, e.g. SOAK_LEVELS=level2.xml):
# - sanitize: AddressSanitizer + UndefinedBehaviorSanitizer (leaks included);
#   any report ends the run with a failure.
# - plain: the resident memory of the process is read every second and the
#   number of objects is traced every 100000 frames; both are summed up per run
#   so that growth can be set against the objects the game keeps (placed in the
#   editor, thrown in play).
# Traces and memory samples are kept in build/soak/.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
frames=${1:-1000000}
seed=${2:-1}
builds=${SOAK_BUILDS:-sanitize plain}
modes=${SOAK_MODES:-play edit}
for mode in $modes; do
    case "$mode" in
        play|edit) ;;
        *) echo "soak.sh: unknown mode '$mode' (play or edit)" >&2; exit 2 ;;
    esac
done

scripts/install-deps.sh
for build in $builds; do
    case "$build" in
        sanitize) cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DRUNEWALD_SANITIZE=ON \
                      >/dev/null
                  cmake --build build-sanitize -j2 --target runewald-tool ;;
        plain) cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
               cmake --build build -j2 --target runewald-tool ;;
        *) echo "soak.sh: unknown build '$build' (sanitize or plain)" >&2; exit 2 ;;
    esac
done

out=$top/build/soak
mkdir -p "$out"
levels=$(sed -n 's:.*<level>\(.*\)</level>.*:\1:p' game/game.xml)
chosen=${SOAK_LEVELS:-$levels}
for level in $chosen; do
    case " $(echo $levels) " in
        *" $level "*) ;;
        *) echo "soak.sh: '$level' is not a level of game/game.xml" >&2; exit 2 ;;
    esac
done
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Prints "MB" of a kB figure.
megabytes() {
    awk -v kb="$1" 'BEGIN { printf "%.1f MB", kb / 1024 }'
}

# run BUILD NAME ARGUMENTS...: one soak run in game/, its summary on stdout.
run() {
    build=$1
    name=$2
    shift 2
    tool=$top/build/runewald-tool
    [ "$build" = sanitize ] && tool=$top/build-sanitize/runewald-tool
    trace=$out/$name-$build.jsonl
    samples=$out/$name-$build.rss
    : >"$samples"
    start=$(date +%s)
    (cd game && exec "$tool" run "$@" --random-input "$seed" --frames "$frames" --ignore-quit \
        --trace "$trace" --trace-every 100000) 2>"$out/$name-$build.err" &
    pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null >>"$samples" || true
        sleep 1
    done
    status=0
    wait "$pid" || status=$?
    seconds=$(($(date +%s) - start))
    if [ "$status" -ne 0 ] || grep -q "Sanitizer\|runtime error" "$out/$name-$build.err"; then
        echo "$name ($build): FAILED with status $status after $seconds s; see $out/$name-$build.err"
        return 1
    fi
    last=$(tail -n 1 "$trace")
    ran=$(($(echo "$last" | sed 's/^{"frame":\([0-9]*\).*/\1/') + 1))
    # Objects of the level in play, or of the edited level (the editor's own
    # count comes first in its lines).
    count() {
        if [ "$name" = "${name#edit-}" ]; then
            grep -o '"objects":[0-9]*' | tail -n 1 | cut -d: -f2
        else
            grep -o '"objects":[0-9]*' | head -n 1 | cut -d: -f2
        fi
    }
    first=$(head -n 1 "$trace" | count)
    final=$(echo "$last" | count)
    line="$name ($build): $ran frames in $seconds s, objects $first at the start, $final at the end"
    if [ "$build" = plain ] && [ -s "$samples" ]; then
        early=$(sed -n '3p' "$samples")
        [ -n "$early" ] || early=$(head -n 1 "$samples")
        most=$(sort -n "$samples" | tail -n 1)
        line="$line; resident memory $(megabytes "$early") after 3 s,"
        line="$line $(megabytes "$(tail -n 1 "$samples")") at the end, at most $(megabytes "$most")"
    fi
    echo "$line"
}

failed=0
index=0
for level in $levels; do
    case " $(echo $chosen) " in
        *" $level "*) ;;
        *) index=$((index + 1)); continue ;;
    esac
    for build in $builds; do
        for mode in $modes; do
            if [ "$mode" = play ]; then
                run "$build" "play-$level" --start-level "$index" || failed=1
            else
                run "$build" "edit-$level" --lvledit "$level" || failed=1
            fi
        done
    done
    index=$((index + 1))
done
exit $failed
