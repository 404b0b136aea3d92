#!/usr/bin/python3
"""Draws the desktop icon of the game from its own art into packaging/icons/.

The icon is a 48 x 48 scene put together from the pictures in
game/data/images (run make_images.py first when they change): the day sky,
a strip of grass, the rune mage standing on it and a rune above its staff.
It is enlarged pixel for pixel to 96 and 192 pixels and shrunk smoothly to
16, 24 and 32 pixels, one file per size in the layout of the desktop's
"hicolor" icon theme: <size>x<size>/apps/runewald.png.

Usage: make_icons.py [output directory]   (default: packaging/icons of the project)
"""

import os
import sys

from PIL import Image

BASE = 48
ENLARGED = (96, 192)
SHRUNK = (16, 24, 32)


def load(images_dir, name):
    return Image.open(os.path.join(images_dir, name + ".png")).convert("RGBA")


def scene(images_dir):
    icon = Image.new("RGBA", (BASE, BASE), (0, 0, 0, 0))
    # A patch of the 640 x 480 sky near the horizon: clear sky over a far hill.
    sky = load(images_dir, "meadow_sky")
    icon.paste(sky.crop((300, 215, 300 + BASE, 215 + BASE)), (0, 0))
    grass = load(images_dir, "meadow_grass")
    strip = grass.crop((0, 0, 32, 10))
    for x in (0, 32):
        icon.alpha_composite(strip, (x, BASE - 10))
    player = load(images_dir, "player_stand_right")  # 24 x 40
    icon.alpha_composite(player, (10, BASE - 10 - 36))
    rune = load(images_dir, "rune")  # 16 x 16
    icon.alpha_composite(rune, (30, 2))
    return icon


def all_sizes(images_dir):
    base = scene(images_dir)
    sizes = {BASE: base}
    for size in ENLARGED:
        sizes[size] = base.resize((size, size), Image.Resampling.NEAREST)
    for size in SHRUNK:
        sizes[size] = base.resize((size, size), Image.Resampling.LANCZOS)
    return sizes


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    images_dir = os.path.normpath(os.path.join(here, "..", "game", "data", "images"))
    default_dir = os.path.normpath(os.path.join(here, "..", "packaging", "icons"))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else default_dir
    for size, image in sorted(all_sizes(images_dir).items()):
        directory = os.path.join(out_dir, "%dx%d" % (size, size), "apps")
        os.makedirs(directory, exist_ok=True)
        path = os.path.join(directory, "runewald.png")
        image.save(path, optimize=True)
        print(path)


if __name__ == "__main__":
    main()
