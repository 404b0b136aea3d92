#!/bin/sh
# The browser build: compiles the game with Debian's Emscripten into build-web/
# (runewald.html, runewald.js, runewald.wasm and runewald.data, the packed game
# data), then plays every replay under tests/replays/ in headless Chromium and
# compares its trace with the desktop tool's byte for byte, and the screenshots.
#
#   scripts/web.sh          everything
#   scripts/web.sh build    only the page
#   scripts/web.sh test     only the browser tests (builds what is missing)
#
# Installs what is missing from Debian: emscripten, chromium, chromium-driver.
# Emscripten brings its own SDL 1.2 layer (video, events, sound through the
# browser, image loading, the box and rectangle primitives). The C libraries it
# lacks, zlib, libpng and libxml2, are built from Debian's source packages,
# fetched with `apt-get source` through a private apt state under build-web/apt
# (a deb-src line for this machine's release), so the machine's apt setup is not
# changed. They are built once and kept in build-web/deps.
set -eu
cd "$(dirname "$0")/.."
top=$(pwd)
what=${1:-all}
work=$top/build-web
deps=$work/deps
jobs=2
# Emscripten's JavaScript tools use Debian's node modules (acorn), which a Node.js
# from elsewhere does not look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

scripts/install-deps.sh emscripten chromium chromium-driver

# Debian's source packages of the libraries, unpacked under build-web/src.
source_packages="zlib libpng1.6 libxml2"
fetch_sources() {
    state=$work/apt
    release=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/etc" "$work/src"
    : > "$state/status"
    echo "deb-src http://deb.debian.org/debian $release main" > "$state/etc/sources.list"
    apt_private() {
        apt-get -o Dir::State="$state" -o Dir::State::Lists="$state/lists" \
            -o Dir::State::status="$state/status" -o Dir::Cache="$state/cache" \
            -o Dir::Etc::SourceList="$state/etc/sources.list" \
            -o Dir::Etc::SourceParts=/nonexistent -o Debug::NoLocking=true "$@"
    }
    apt_private -q update
    # shellcheck disable=SC2086
    (cd "$work/src" && apt_private -q source --download-only $source_packages)
    for dsc in "$work"/src/*.dsc; do
        dir=$work/src/$(basename "$dsc" .dsc | sed 's/_.*//')
        rm -rf "$dir"
        dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
    done
}

# Each library lands in $deps with headers, a static archive and a .pc file.
build_deps() {
    mkdir -p "$deps"
    if [ ! -f "$deps/.zlib" ]; then
        (cd "$work/src/zlib" && emconfigure ./configure --static --prefix="$deps" >/dev/null &&
            emmake make -j$jobs libz.a >/dev/null && emmake make install >/dev/null)
        touch "$deps/.zlib"
    fi
    if [ ! -f "$deps/.libpng" ]; then
        rm -rf "$work/src/libpng1.6/_build"
        emcmake cmake -S "$work/src/libpng1.6" -B "$work/src/libpng1.6/_build" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps" \
            -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
            -DZLIB_INCLUDE_DIR="$deps/include" -DZLIB_LIBRARY="$deps/lib/libz.a" >/dev/null
        cmake --build "$work/src/libpng1.6/_build" -j$jobs
        cmake --install "$work/src/libpng1.6/_build" >/dev/null
        # Static linking: libpng's users also need zlib.
        sed -i 's/^Libs: .*/& -lz/' "$deps/lib/pkgconfig/libpng16.pc"
        touch "$deps/.libpng"
    fi
    if [ ! -f "$deps/.libxml2" ]; then
        src=$work/src/libxml2
        (cd "$src" && emconfigure ./configure --prefix="$deps" --host=wasm32-unknown-none \
            --disable-shared --enable-static --without-python --without-threads \
            --without-thread-alloc --without-http --without-ftp --without-lzma --without-zlib \
            --without-modules --without-debug --without-catalog --without-schematron \
            --without-xinclude --without-xptr --without-valid --without-c14n --without-iconv \
            --without-icu --without-readline --without-history >/dev/null)
        # Debian's patches touch Makefile.am (tests, documentation); the shipped
        # Makefile.in serves the library, so automake is not run again.
        noauto="ACLOCAL=true AUTOMAKE=true AUTOCONF=true AUTOHEADER=true"
        # shellcheck disable=SC2086
        emmake make -C "$src" $noauto -j$jobs libxml2.la >/dev/null
        # shellcheck disable=SC2086
        emmake make -C "$src" $noauto install-libLTLIBRARIES install-pkgconfigDATA >/dev/null
        # shellcheck disable=SC2086
        emmake make -C "$src/include" $noauto install >/dev/null
        touch "$deps/.libxml2"
    fi
    # Emscripten's own SDL 1.2 layer needs no library, only its headers' folder;
    # images are decoded in the program (stb_image), sound goes through the browser.
    sysroot=$(em-config CACHE)/sysroot
    cat > "$deps/lib/pkgconfig/sdl.pc" <<EOF
Name: sdl
Description: Emscripten's SDL 1.2 layer
Version: 1.2.15
Cflags: -I$sysroot/include/SDL
Libs:
EOF
    for name in SDL_image SDL_mixer SDL_gfx; do
        cat > "$deps/lib/pkgconfig/$name.pc" <<EOF
Name: $name
Description: part of Emscripten's SDL 1.2 layer
Version: 1.2.12
Requires: sdl
Libs:
EOF
    done
}

case "$what" in
all | build | test) ;;
*)
    echo "usage: scripts/web.sh [build|test]" >&2
    exit 2
    ;;
esac

if [ "$what" = all ] || [ "$what" = build ] || [ ! -f "$work/runewald.html" ]; then
    if [ ! -f "$deps/.libxml2" ]; then
        [ -d "$work/src/libxml2" ] || fetch_sources
    fi
    build_deps
fi

build_page() {
    PKG_CONFIG_PATH=$deps/lib/pkgconfig emcmake cmake -S . -B "$work/cmake" \
        -DCMAKE_BUILD_TYPE=Release -DRUNEWALD_TESTS=OFF -DRUNEWALD_WEB_OUTPUT="$work" \
        -DCMAKE_FIND_ROOT_PATH="$deps" >/dev/null
    cmake --build "$work/cmake" -j$jobs --target runewald-web
}

if [ "$what" = all ] || [ "$what" = build ] || [ ! -f "$work/runewald.html" ]; then
    build_page
fi

if [ "$what" = all ] || [ "$what" = test ]; then
    # The desktop's tool makes the traces and pictures to compare with.
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j$jobs --target runewald-tool
    /usr/bin/python3 tests/web/browser_test.py --tool build/runewald-tool --web "$work"
fi
