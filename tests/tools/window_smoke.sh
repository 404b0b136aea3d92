#!/bin/sh
# Runs the game in a real X window (a virtual X server) for 30 frames on its
# first level and checks that it ends well and leaves its screenshot behind.
# Usage: window_smoke.sh TOOL OUTPUT_DIR, run in the game's data directory.
# Exits 77 (skipped) when xvfb-run is not installed.
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 TOOL OUTPUT_DIR" >&2
    exit 2
fi
tool=$1
out=$2

if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed; skipping the window test" >&2
    exit 77
fi

mkdir -p "$out" || exit 1
shot="$out/window.png"
rm -f "$shot"

# The real X11 video driver, whatever the caller's environment chose; no sound
# card is needed. A 24-bit virtual screen, since xvfb-run's default is 8-bit.
unset SDL_VIDEODRIVER
SDL_AUDIODRIVER=dummy
export SDL_AUDIODRIVER
# In sanitizer builds, libX11's own leftovers are not the game's leaks.
here=$(cd "$(dirname "$0")" && pwd)
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/window_smoke.supp"
export LSAN_OPTIONS

# xvfb-run -a can hand two servers started at the same moment the same display
# number; one of them dies, or the client meets the other's server and is
# turned away. Runs that failed that way are tried again.
attempt=1
while :; do
    rm -f "$out/xvfb.log"
    xvfb-run -a -e "$out/xvfb.log" -s "-screen 0 800x600x24" \
        "$tool" run --window --frames 30 --start-level 0 --shot "29:$shot" \
        >"$out/run.log" 2>&1
    status=$?
    cat "$out/run.log" >&2
    if [ "$status" -eq 0 ] || [ "$attempt" -ge 5 ]; then
        break
    fi
    if ! grep -q "Server is already active" "$out/xvfb.log" 2>/dev/null &&
        ! grep -q "Couldn't open X11 display" "$out/run.log"; then
        break
    fi
    echo "the virtual X server lost a race for its display; trying again" >&2
    attempt=$((attempt + 1))
    sleep "$attempt"
done
if [ "$status" -ne 0 ]; then
    echo "the windowed run ended with status $status" >&2
    exit 1
fi
if [ ! -s "$shot" ]; then
    echo "no screenshot at $shot" >&2
    exit 1
fi
signature=$(head -c 8 "$shot" | od -An -tx1 | tr -d ' \n')
if [ "$signature" != "89504e470d0a1a0a" ]; then
    echo "$shot is not a PNG file" >&2
    exit 1
fi
echo "window run ok: $shot"
