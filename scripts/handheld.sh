#!/bin/sh
# The handheld build: cross-builds the game, its tool and its tests for Debian's
# armel (32-bit ARM, soft-float), runs the whole test suite under qemu's user
# mode, then plays every replay under tests/replays/ with both the ARM build and
# this machine's build and compares their traces byte for byte.
#
#   scripts/handheld.sh            everything
#   scripts/handheld.sh replays    only the replay comparison (builds what is missing)
#   scripts/handheld.sh tool       only the ARM runewald-tool (scripts/bench.sh --handheld)
#
# Installs what is missing: the host build's packages, Debian's armel cross
# compiler and qemu-user. The armel libraries the game links are downloaded as
# Debian packages and unpacked below build-handheld/armel-root; the machine's
# own packages are not changed.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
what=${1:-all}

# The cross compiler and the emulator, beside what the desktop build needs.
scripts/install-deps.sh crossbuild-essential-armel qemu-user

# The armel libraries, unpacked from Debian's packages with a private apt state,
# so that neither the machine's package lists nor its installed packages change.
armel_packages="libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev
libxml2-dev libpng-dev libgtest-dev"
work=$top/build-handheld
root=$work/armel-root
state=$work/apt
stamp=$root/.unpacked
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$(echo $armel_packages)" ]; then
    rm -rf "$root" "$state"
    mkdir -p "$root" "$state/lists/partial" "$state/cache/archives/partial" "$state/debs"
    : > "$state/status"
    apt_armel() {
        apt-get -o Dir::State="$state" -o Dir::State::Lists="$state/lists" \
            -o Dir::State::status="$state/status" -o Dir::Cache="$state/cache" \
            -o APT::Architecture=armel -o APT::Architectures::=armel \
            -o Debug::NoLocking=true "$@"
    }
    apt_armel -q update
    # Everything the packages need on an empty armel system, less what the cross
    # compiler brings itself (its C and C++ libraries, whose linker scripts name
    # absolute paths).
    apt_armel -s --no-install-recommends install $armel_packages |
        awk '/^Inst /{ v=$3; gsub(/[()]/, "", v); print $2 "=" v }' |
        grep -Ev '^(libc6|libc6-dev|libc-dev-bin|libgcc-s1|libstdc\+\+6|libstdc\+\+-[0-9]+-dev|libgcc-[0-9]+-dev|linux-libc-dev|libcrypt1|libcrypt-dev|gcc-[0-9]+-base)=' \
        > "$state/plan.txt"
    # shellcheck disable=SC2046
    (cd "$state/debs" && apt_armel -q download $(cat "$state/plan.txt"))
    for deb in "$state"/debs/*.deb; do
        dpkg-deb -x "$deb" "$root"
    done
    # Absolute links inside the packages point into the armel system: keep them there.
    find "$root" -type l | while read -r link; do
        target=$(readlink "$link")
        case "$target" in
            /*) ln -sfn "$root$target" "$link" ;;
        esac
    done
    echo $armel_packages > "$stamp"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/armel-toolchain.cmake" \
    -DRUNEWALD_ARMEL_ROOT="$root" -DRUNEWALD_HANDHELD=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    >/dev/null
if [ "$what" = all ]; then
    cmake --build "$work/build" -j "$jobs"
else
    cmake --build "$work/build" -j "$jobs" --target runewald-tool
fi
[ "$what" != tool ] || exit 0

if [ "$what" = all ]; then
    echo "== tests on ARM (qemu) ==" >&2
    (cd "$work/build" && ctest --output-on-failure -j "$jobs" --timeout 600)
fi

# The same replays on both machines must give the same traces.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target runewald-tool
armel_libs=$root/usr/lib/arm-linux-gnueabi:$root/usr/lib/arm-linux-gnueabi/pulseaudio:$root/lib/arm-linux-gnueabi
traces=$work/traces
rm -rf "$traces"
mkdir -p "$traces"
compared=0
differ=0
for replay in tests/replays/*.txt; do
    [ -f "$replay" ] || continue
    name=$(basename "$replay" .txt)
    # The replay's own comment names its level: "... run --start-level N ...";
    # the whole-game replay starts on the start page and names none.
    level=$(sed -n 's/^#.*--start-level \([0-9][0-9]*\).*/\1/p' "$replay" | head -n 1)
    frames=$(sed -n 's/^#.*--frames \([0-9][0-9]*\).*/\1/p' "$replay" | head -n 1)
    frames=${frames:-600}
    if [ -n "$level" ]; then
        set -- run --start-level "$level" --frames "$frames" --input "$top/$replay"
    elif [ "$name" = game ]; then
        set -- run --frames "$frames" --input "$top/$replay"
    else
        echo "$replay: names no --start-level in a comment; not compared" >&2
        differ=$((differ + 1))
        continue
    fi
    (cd game && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$top/build/runewald-tool" "$@" --trace "$traces/$name.x86-64.jsonl" 2>/dev/null)
    (cd game && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        qemu-arm -L /usr/arm-linux-gnueabi -E "LD_LIBRARY_PATH=$armel_libs" \
        "$work/build/runewald-tool" "$@" --trace "$traces/$name.armel.jsonl" 2>/dev/null)
    compared=$((compared + 1))
    if cmp "$traces/$name.x86-64.jsonl" "$traces/$name.armel.jsonl"; then
        echo "$name: $(wc -l < "$traces/$name.armel.jsonl") frames, traces identical" >&2
    else
        echo "$name: traces differ (see $traces)" >&2
        differ=$((differ + 1))
    fi
done
echo "replays: $compared compared, $differ differ" >&2
[ "$differ" -eq 0 ]
