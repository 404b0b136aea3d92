#!/bin/sh
# The bundled levels are what tools/make_level.py makes of the sources in levels/
# and the world kits: a source or a kit changed without building the levels again
# fails here, and so does a source the script should refuse.
# Usage: levels_from_sources.sh SOURCE_DIR SCRATCH_DIR
set -u
src=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch/out"

fail() { echo "FAIL: $*" >&2; exit 1; }

python3 "$src/tools/make_level.py" -o "$scratch/out" >/dev/null || fail "make_level.py failed"
count=0
for made in "$scratch"/out/*.xml; do
    name=$(basename "$made")
    cmp -s "$made" "$src/game/data/levels/$name" ||
        fail "game/data/levels/$name is not what tools/make_level.py makes of levels/$name"
    count=$((count + 1))
done
[ "$count" -eq "$(ls "$src"/levels/*.xml | wc -l)" ] || fail "not every source was built"

# Sources it must refuse, with a message and status 1: no kit, an unknown kit,
# an object of a template nobody defines.
printf '<level><layout>G</layout></level>\n' >"$scratch/nokit.xml"
printf '<level><kit>swamp</kit><layout>G</layout></level>\n' >"$scratch/badkit.xml"
printf '<level><kit>meadow</kit><layout>G</layout><levelobject type="dragon"/></level>\n' \
    >"$scratch/badtype.xml"
for bad in nokit badkit badtype; do
    python3 "$src/tools/make_level.py" -o "$scratch/out" "$scratch/$bad.xml" \
        >/dev/null 2>"$scratch/$bad.err"
    [ $? -eq 1 ] || fail "$bad.xml was not refused"
    [ -s "$scratch/$bad.err" ] || fail "$bad.xml was refused without a message"
    [ ! -e "$scratch/out/$bad.xml" ] || fail "$bad.xml was written"
done
echo "levels from sources: $count levels as made, 3 bad sources refused"
