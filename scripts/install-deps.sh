#!/bin/sh
# Installs the Debian packages the game, its tools and its tests need.
# Runs apt-get only when something is missing, so repeated runs are quick.
# Packages named as arguments are installed too (the browser and handheld builds
# name their own).
# clang and its runtime build the fuzz targets (scripts/fuzz.sh); vorbis-tools
# gives tools/make_music.py its Ogg Vorbis encoder.
set -eu

packages="cmake g++ make pkg-config
libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libsdl-gfx1.2-dev
libxml2-dev libpng-dev libgtest-dev xvfb xauth
python3 python3-pil fonts-dejavu-core vorbis-tools
clang libclang-rt-dev
dpkg-dev desktop-file-utils man-db
valgrind
$*"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
else
    SUDO=
fi
echo "Installing:$missing" >&2
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
