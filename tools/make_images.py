#!/usr/bin/python3
"""Draws every picture of the bundled game data into game/data/images/.

One layout cell is 32 world units and 32 screen pixels, so tiles are 32 x 32
pixels and sprites are drawn at the size they have in the world. Everything is
small pixel art drawn with Pillow's primitives (the drawing code is in
tools/pixelart/); the few textures that use noise take it from generators with
fixed seeds, so every run writes the same files.

Made here:
  tiles       per world, named <world>_<tile>[_<frame>]: the meadow (day), the
              marsh (dusk) and the ruins (night), each with ground top and fill,
              rounded ground ends, a wall, a ledge, a ladder, water and deep water
              (3 frames), spikes, a crate, a back wall, two front decorations, a
              back decoration and an animated light; and the rune gate
              finish_1, finish_2 shared by every world
  player      player_<pose>_<side>[_<n>].png, 24 x 40, facing right and mirrored
  enemies     walker, toad, stonebeetle (28 x 28); thrower, bogtroll, gargoyle
              (28 x 36) and what they throw (badfruit, mudball, ember; 12 x 12);
              wisp (20 x 20) and bat (28 x 20)
  objects     fallingblock, mudblock, crumblestone (32 x 32); platform, lift,
              slab (64 x 16); cart (48 x 32), boulder (32 x 32); manajar (2
              frames), rune, rune_killer
  display     manabar; the level backgrounds meadow_sky, marsh_sky, ruins_sky
              (640 x 480, repeating sideways); menubg, opening, logo

Usage: make_images.py [output directory]   (default: game/data/images of the project)
"""

import os
import sys

from pixelart import backdrops, sprites, tiles

# ---------------------------------------------------------------- output

def all_images():
    images = {
        "meadow_sky": backdrops.meadow_sky(),
        "marsh_sky": backdrops.marsh_sky(),
        "ruins_sky": backdrops.ruins_sky(),
        "menubg": backdrops.make_menubg(),
        "opening": backdrops.make_opening(),
        "logo": backdrops.make_logo(),
    }
    for world in ("meadow", "marsh", "ruins"):
        images.update(tiles.tiles(world))
    images.update(tiles.gate())
    images.update(sprites.sprites())
    return images


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_dir = os.path.normpath(os.path.join(here, "..", "game", "data", "images"))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else default_dir
    os.makedirs(out_dir, exist_ok=True)
    for name, image in sorted(all_images().items()):
        path = os.path.join(out_dir, name + ".png")
        image.convert("RGBA").save(path, optimize=True)
        print(path)


if __name__ == "__main__":
    main()
