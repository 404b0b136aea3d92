#!/bin/sh
# Builds the Debian package from the build tree, installs it into the machine,
# checks the installed game and runs it briefly headless from the installed
# files, and removes the package again.
# Usage: package_test.sh BUILD_DIR SCRATCH_DIR
# Exit 77 (skipped) when packages cannot be installed here: not root and no
# password-less sudo, or a runewald package is installed already (it is not
# ours to remove).
set -eu
build=$1
scratch=$2

if [ "$(id -u)" -eq 0 ]; then
    as_root=
elif sudo -n true 2>/dev/null; then
    as_root="sudo -n"
else
    echo "skipped: installing a package needs root or password-less sudo"
    exit 77
fi
if dpkg-query -W -f='${Status}' runewald 2>/dev/null | grep -q "installed"; then
    echo "skipped: a runewald package is installed already"
    exit 77
fi

fail() {
    echo "package test: $*" >&2
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch/elsewhere"
timeout 240 cpack -G DEB -B "$scratch" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/runewald_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for library in libsdl1.2debian libsdl-image1.2 libsdl-mixer1.2 libsdl-gfx1.2 libxml2 libpng; do
    case "$depends" in
        *"$library"*) ;;
        *) fail "the package does not depend on $library" ;;
    esac
done

trap '$as_root dpkg -r runewald >/dev/null' EXIT
$as_root dpkg -i "$deb" >"$scratch/dpkg.log" 2>&1 || { cat "$scratch/dpkg.log" >&2; fail "dpkg -i failed"; }

prefix=/usr
data=$prefix/share/runewald
for file in $prefix/bin/runewald $prefix/bin/runewald-tool $data/game.xml \
    $data/data/levels/level1.xml $prefix/share/applications/runewald.desktop \
    $prefix/share/icons/hicolor/48x48/apps/runewald.png \
    $prefix/share/doc/runewald/level-design.md; do
    [ -f "$file" ] || fail "$file is not installed"
done
desktop-file-validate $prefix/share/applications/runewald.desktop || fail "desktop entry"
for page in runewald runewald-tool; do
    warnings=$(MANWIDTH=80 man --warnings -P cat -l $prefix/share/man/man6/$page.6 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
    MANWIDTH=80 man -P cat -l $prefix/share/man/man6/$page.6 | grep -q "^NAME" || fail "man page $page"
done

# The installed tool on the installed game.
(cd $data && timeout -s KILL 60 runewald-tool check --strict) >"$scratch/check.out" 2>"$scratch/check.err" ||
    { cat "$scratch/check.out" "$scratch/check.err" >&2; fail "check of the installed game"; }
cat "$scratch/check.out"
(cd $data && timeout -s KILL 60 runewald-tool run --start-level 0 --frames 60 --trace "$scratch/trace.jsonl") \
    2>"$scratch/run.err" || { cat "$scratch/run.err" >&2; fail "headless run"; }
[ "$(wc -l <"$scratch/trace.jsonl")" -eq 60 ] || fail "the run did not play 60 frames"

# The runewald command plays the installed game from a directory without one.
# The game only stops when asked from its menu, so once it has read the game
# and shows the start page (its music started, or said why not) it is killed
# (status 128 + 9). It has a minute to get there, however slow the machine.
cd "$scratch/elsewhere"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy runewald >"$scratch/game.err" 2>&1 &
game=$!
waited=0
until grep -q -e "Playing music" -e "song is NULL" "$scratch/game.err"; do
    kill -0 $game 2>/dev/null || break
    [ $waited -lt 600 ] || break
    sleep 0.1
    waited=$((waited + 1))
done
kill -KILL $game 2>/dev/null || true
status=0
wait $game || status=$?
[ "$status" -eq 137 ] || { cat "$scratch/game.err" >&2; fail "runewald ended with $status"; }
grep -q -e "Playing music" -e "song is NULL" "$scratch/game.err" ||
    { cat "$scratch/game.err" >&2; fail "runewald did not reach its start page in a minute"; }
grep -q "Loading global templates" "$scratch/game.err" || fail "runewald did not read the game"
grep -q "Level file not parsed" "$scratch/game.err" && fail "runewald missed a file"

# The editor refuses to start where it could not save.
status=0
timeout -s KILL 10 runewald --lvledit level1.xml 2>"$scratch/editor.err" || status=$?
[ "$status" -eq 1 ] && grep -q "cp -r $data" "$scratch/editor.err" ||
    { cat "$scratch/editor.err" >&2; fail "the editor outside a game copy"; }
echo "package test passed: $(basename "$deb")"
