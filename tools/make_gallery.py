#!/usr/bin/python3
"""Writes the level gallery: docs/levels.md and a picture per level in docs/levels/.

For every level of game.xml, in playing order, `runewald-tool render` draws the
whole level (routes in magenta); the picture is shrunk to a quarter of each side
(one cell = 8 pixels) and saved as docs/levels/FILE.png. docs/levels.md shows
each picture with the level's name, world and size and what it teaches, taken
from the comment that opens the level file:

  <!-- Level 3, "Name": 200 x 15 cells of 32 world units.
       What the level teaches, in a sentence or two. -->

The name is the first quoted text; a leading sentence giving the size is left
out, as the gallery measures the layout itself.

Usage:
  make_gallery.py --tool TOOL     (TOOL is runewald-tool)
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

from PIL import Image

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(SOURCE, "game")
DOCS = os.path.join(SOURCE, "docs")
PICTURES = os.path.join(DOCS, "levels")
SHRINK = 4
# The world a level belongs to, known by its background.
WORLDS = [("meadow", "the meadow by day"), ("marsh", "the marsh at dusk"),
          ("ruins", "the ruins by night")]
FIRST_COMMENT = re.compile(r"<!--(.*?)-->", re.S)
SIZE_SENTENCE = re.compile(r"^[0-9]+\s*x\s*[0-9]+ cells[^.]*\.\s*")


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(1)


def describe(path):
    """(name, what it teaches, world, columns, rows) of a level file."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    root = ElementTree.fromstring(text)
    comment = FIRST_COMMENT.search(text)
    words = " ".join(comment.group(1).split()) if comment else ""
    name = re.search(r'"([^"]+)"', words)
    teaches = words.split(":", 1)[1].strip() if ":" in words else ""
    teaches = SIZE_SENTENCE.sub("", teaches)
    rows = [row for row in (root.findtext("layout") or "").split("\n") if row.strip()]
    background = root.findtext("background", "")
    world = next((label for key, label in WORLDS if background.startswith(key)), "")
    return (name.group(1) if name else os.path.basename(path), teaches, world,
            len(rows[0]) if rows else 0, len(rows))


def render(tool, level, out):
    environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    with tempfile.TemporaryDirectory() as work:
        full = os.path.join(work, "full.png")
        result = subprocess.run([tool, "render", level, "--out", full], cwd=GAME,
                                env=environment, stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        if result.returncode != 0:
            sys.stderr.buffer.write(result.stderr[-2000:])
            fail("runewald-tool render %s failed" % level)
        with Image.open(full) as picture:
            small = picture.convert("RGB").reduce(SHRINK)
        small.save(out, optimize=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tool", required=True, help="the runewald-tool to run")
    tool = os.path.abspath(parser.parse_args().tool)
    levels = [element.text.strip() for element in
              ElementTree.parse(os.path.join(GAME, "game.xml")).getroot().findall("level")]
    os.makedirs(PICTURES, exist_ok=True)
    wanted = set()
    lines = [
        "# The levels",
        "",
        "Every level of the bundled game in playing order, as `runewald-tool render` draws it",
        "(shrunk to a quarter: one cell is 8 pixels; routes of movers in magenta), with what it",
        "teaches. Each has a replay under `tests/replays/` that plays it to its gate, and",
        "`tests/replays/game.txt` plays them all in a row. `tools/make_gallery.py --tool",
        "build/runewald-tool` writes this page and its pictures again from the levels.",
        "",
    ]
    for number, level in enumerate(levels, start=1):
        picture = os.path.splitext(level)[0] + ".png"
        wanted.add(picture)
        render(tool, level, os.path.join(PICTURES, picture))
        name, teaches, world, columns, rows = describe(os.path.join(GAME, "data", "levels", level))
        where = ", ".join(part for part in [world, "%d × %d cells" % (columns, rows)] if part)
        lines += ["## %d. %s" % (number, name), "", "`%s`: %s." % (level, where), ""]
        if teaches:
            lines += [teaches, ""]
        lines += ["![%s](levels/%s)" % (name, picture), ""]
        print("%s: %s" % (level, name))
    for stale in sorted(set(os.listdir(PICTURES)) - wanted):
        os.remove(os.path.join(PICTURES, stale))
    with open(os.path.join(DOCS, "levels.md"), "w", encoding="utf-8") as out:
        out.write("\n".join(lines).rstrip("\n") + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
