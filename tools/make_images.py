#!/usr/bin/python3
"""Draws every picture of the bundled game data into game/data/images/.

One layout cell is 32 world units and 32 screen pixels, so tiles are 32 x 32
pixels and sprites are drawn at the size they have in the world. Everything is
small pixel art drawn here with Pillow's primitives; the few textures that use
noise take it from generators with fixed seeds, so every run writes the same
files.

Made here:
  tiles       grass, earth, stone, plank, ladder, water (3 frames), deepwater
              (3 frames), spikes, finish (2 frames), tufts
  player      player_<pose>_<side>[_<n>].png, 24 x 40, facing right and mirrored
  enemies     walker (28 x 28), thrower (28 x 36), badfruit (12 x 12)
  objects     fallingblock, manajar (2 frames), platform, rune, rune_killer
  display     manabar, sky, sky_dusk, menubg, opening, logo

Usage: make_images.py [output directory]   (default: game/data/images of the project)
"""

import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

LOGO_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

OUTLINE = (22, 18, 32, 255)
TRANSPARENT = (0, 0, 0, 0)


# ---------------------------------------------------------------- helpers

def canvas(width, height, fill=TRANSPARENT):
    return Image.new("RGBA", (width, height), fill)


def add_outline(image, colour=OUTLINE):
    """Rings every opaque area with a one-pixel line on its 4 neighbours."""
    width, height = image.size
    source = image.load()
    result = image.copy()
    target = result.load()
    for y in range(height):
        for x in range(width):
            if source[x, y][3] >= 128:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < width and 0 <= ny < height and source[nx, ny][3] >= 128:
                    target[x, y] = colour
                    break
    return result


def mirror(image):
    return image.transpose(Image.Transpose.FLIP_LEFT_RIGHT)


def flip_vertical(image):
    return image.transpose(Image.Transpose.FLIP_TOP_BOTTOM)


def mix(a, b, t):
    """Blends two colours (3 or 4 components) by t in [0, 1]."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def vertical_gradient(width, height, stops):
    """stops: list of (y fraction, colour) in increasing order."""
    image = canvas(width, height)
    draw = ImageDraw.Draw(image)
    for y in range(height):
        f = y / max(1, height - 1)
        for (f0, c0), (f1, c1) in zip(stops, stops[1:]):
            if f0 <= f <= f1:
                t = 0.0 if f1 == f0 else (f - f0) / (f1 - f0)
                colour = mix(c0, c1, t)
                break
        else:
            colour = stops[-1][1]
        if len(colour) == 3:
            colour = colour + (255,)
        draw.line([(0, y), (width - 1, y)], fill=colour)
    return image


def periodic_profile(width, base, waves):
    """Heights of a skyline that repeats every `width` pixels.

    waves: (amplitude, whole cycles across the width, phase) triples; whole
    cycles keep the left and right edges equal so the picture tiles.
    """
    heights = []
    for x in range(width):
        h = base
        for amplitude, cycles, phase in waves:
            h += amplitude * math.sin(2.0 * math.pi * cycles * x / width + phase)
        heights.append(int(round(h)))
    return heights


def fill_profile(image, heights, colour):
    draw = ImageDraw.Draw(image)
    bottom = image.size[1] - 1
    for x, top in enumerate(heights):
        draw.line([(x, top), (x, bottom)], fill=colour)


def blob_wrapped(draw, box, colour, width):
    """Ellipse that wraps around the left and right edges of a tiling picture."""
    x0, y0, x1, y1 = box
    for shift in (-width, 0, width):
        draw.ellipse([x0 + shift, y0, x1 + shift, y1], fill=colour)


# ---------------------------------------------------------------- tiles

GRASS_DARK = (40, 104, 48, 255)
GRASS = (72, 156, 64, 255)
GRASS_LIGHT = (120, 196, 84, 255)
EARTH = (122, 82, 50, 255)
EARTH_DARK = (94, 62, 38, 255)
EARTH_LIGHT = (146, 102, 64, 255)
PEBBLE = (164, 150, 128, 255)


def earth_texture(seed):
    rng = random.Random(seed)
    tile = canvas(32, 32, EARTH)
    draw = ImageDraw.Draw(tile)
    for _ in range(40):
        x, y = rng.randrange(32), rng.randrange(32)
        draw.point((x, y), fill=rng.choice((EARTH_DARK, EARTH_LIGHT)))
    for _ in range(4):
        x, y = rng.randrange(1, 29), rng.randrange(1, 30)
        draw.rectangle([x, y, x + 2, y + 1], fill=PEBBLE)
        draw.point((x, y + 1), fill=EARTH_DARK)
        draw.point((x + 2, y + 1), fill=EARTH_DARK)
    return tile


def make_earth():
    return earth_texture(11)


def make_grass():
    tile = earth_texture(12)
    draw = ImageDraw.Draw(tile)
    rng = random.Random(13)
    draw.rectangle([0, 0, 31, 6], fill=GRASS)
    draw.line([(0, 0), (31, 0)], fill=GRASS_LIGHT)
    # A ragged lower edge of the turf; the pattern repeats so neighbours join.
    for x in range(32):
        depth = 7 + (1 if (x * 7) % 5 < 2 else 0) + (1 if x % 8 == 3 else 0)
        draw.line([(x, 6), (x, depth)], fill=GRASS_DARK)
    for _ in range(10):
        x = rng.randrange(32)
        draw.point((x, rng.randrange(1, 5)), fill=GRASS_LIGHT)
    return tile


def make_stone():
    tile = canvas(32, 32, (60, 60, 72, 255))
    draw = ImageDraw.Draw(tile)
    rng = random.Random(21)
    bricks = [
        (0, 0, 14, 14), (16, 0, 31, 14),
        (0, 16, 6, 31), (8, 16, 22, 31), (24, 16, 31, 31),
    ]
    for x0, y0, x1, y1 in bricks:
        shade = rng.randrange(-10, 11)
        body = (112 + shade, 114 + shade, 126 + shade, 255)
        draw.rectangle([x0, y0, x1, y1], fill=body)
        draw.line([(x0, y0), (x1, y0)], fill=mix(body, (255, 255, 255, 255), 0.3))
        draw.line([(x0, y0), (x0, y1)], fill=mix(body, (255, 255, 255, 255), 0.2))
        draw.line([(x0, y1), (x1, y1)], fill=mix(body, (0, 0, 0, 255), 0.3))
        for _ in range(5):
            draw.point((rng.randint(x0 + 1, x1 - 1), rng.randint(y0 + 1, y1 - 1)),
                       fill=mix(body, (0, 0, 0, 255), 0.2))
    return tile


def make_plank():
    """A wooden ledge: the board fills the top 10 pixels, brackets hang below."""
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    wood = (160, 108, 60, 255)
    draw.rectangle([0, 0, 31, 9], fill=wood)
    draw.line([(0, 0), (31, 0)], fill=(196, 144, 88, 255))
    draw.line([(0, 9), (31, 9)], fill=(104, 66, 34, 255))
    draw.line([(0, 4), (13, 4)], fill=(132, 86, 46, 255))
    draw.line([(18, 6), (31, 6)], fill=(132, 86, 46, 255))
    draw.point((15, 2), fill=(60, 60, 70, 255))
    draw.point((15, 7), fill=(60, 60, 70, 255))
    draw.line([(31, 1), (31, 8)], fill=(120, 78, 40, 255))
    # Brackets under the board.
    for x in (4, 24):
        draw.polygon([(x, 10), (x + 4, 10), (x + 4, 18)], fill=(104, 66, 34, 255))
    return tile


def make_ladder():
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    rail = (150, 104, 58, 255)
    rail_dark = (100, 66, 36, 255)
    for x in (7, 23):
        draw.rectangle([x, 0, x + 2, 31], fill=rail)
        draw.line([(x + 2, 0), (x + 2, 31)], fill=rail_dark)
    for y in (4, 12, 20, 28):
        draw.rectangle([10, y, 22, y + 2], fill=(176, 128, 76, 255))
        draw.line([(10, y + 2), (22, y + 2)], fill=rail_dark)
    return tile


def make_water(frame, surface):
    """Translucent water; `surface` adds the wave crest along the top edge."""
    tile = canvas(32, 32, (52, 112, 196, 150))
    draw = ImageDraw.Draw(tile)
    shift = frame * 11
    for y in (10, 20, 28):
        for x in range(0, 32, 16):
            sx = (x + shift + y * 3) % 32
            draw.line([(sx, y), (min(31, sx + 5), y)], fill=(140, 190, 245, 150))
    if surface:
        for x in range(32):
            crest = int(round(2.0 + 1.5 * math.sin(2.0 * math.pi * (x + shift) / 16.0)))
            draw.line([(x, crest), (x, crest + 2)], fill=(150, 200, 250, 200))
            draw.point((x, crest), fill=(226, 242, 255, 230))
            for y in range(0, crest):
                draw.point((x, y), fill=TRANSPARENT)
    return tile


def make_spikes():
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    draw.rectangle([0, 26, 31, 31], fill=(84, 86, 98, 255))
    draw.line([(0, 26), (31, 26)], fill=(130, 132, 146, 255))
    for x in range(0, 32, 8):
        draw.polygon([(x, 26), (x + 3, 4), (x + 7, 26)], fill=(176, 180, 196, 255))
        draw.line([(x + 3, 4), (x + 7, 26)], fill=(110, 114, 130, 255))
        draw.point((x + 3, 4), fill=(255, 255, 255, 255))
        draw.point((x + 3, 5), fill=(200, 40, 40, 255))
    return tile


def make_finish(frame):
    """A cell of the rune gate: a swirl between two stone posts; stacks upwards."""
    tile = canvas(32, 32)
    inner = canvas(32, 32)
    draw = ImageDraw.Draw(inner)
    for r in range(14, 0, -1):
        t = r / 14.0
        colour = mix((255, 250, 210, 255), (150, 70, 230, 210), t)
        draw.ellipse([16 - r, 16 - r, 15 + r, 15 + r], fill=colour)
    # Spiral arms, turned by half a step every frame.
    for arm in range(3):
        for step in range(40):
            angle = arm * 2.0 * math.pi / 3.0 + step * 0.16 + frame * math.pi / 3.0
            radius = 2 + step * 0.3
            x = 16 + radius * math.cos(angle)
            y = 16 + radius * math.sin(angle)
            draw.point((int(x), int(y)), fill=(255, 255, 255, 255))
    tile.alpha_composite(inner)
    draw = ImageDraw.Draw(tile)
    for x0 in (0, 27):
        draw.rectangle([x0, 0, x0 + 4, 31], fill=(108, 110, 124, 255))
        draw.line([(x0, 0), (x0, 31)], fill=(150, 152, 166, 255))
        draw.line([(x0 + 4, 0), (x0 + 4, 31)], fill=(70, 70, 84, 255))
        glyph = (255, 200, 90, 255) if frame else (200, 150, 255, 255)
        draw.line([(x0 + 2, 8), (x0 + 2, 14)], fill=glyph)
        draw.point((x0 + 1, 10), fill=glyph)
        draw.point((x0 + 3, 12), fill=glyph)
    return tile


def make_tufts():
    """Grass tufts and a flower along the bottom edge, drawn in front of sprites."""
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    blades = [(2, 22), (4, 19), (6, 24), (9, 21), (20, 23), (22, 18), (24, 21), (27, 24), (29, 20)]
    for x, top in blades:
        draw.line([(x, 31), (x + (1 if x % 2 else -1), top)], fill=GRASS)
        draw.point((x + (1 if x % 2 else -1), top), fill=GRASS_LIGHT)
    draw.line([(15, 31), (15, 20)], fill=GRASS_DARK)
    draw.line([(15, 26), (17, 24)], fill=GRASS)
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        draw.point((15 + dx, 18 + dy), fill=(240, 220, 90, 255))
    draw.point((15, 18), fill=(200, 80, 60, 255))
    return tile


# ---------------------------------------------------------------- player

CLOAK = (84, 70, 162, 255)
CLOAK_DARK = (56, 46, 114, 255)
CLOAK_LIGHT = (116, 102, 196, 255)
HOOD_SHADOW = (34, 26, 56, 255)
SKIN = (240, 198, 160, 255)
EYE = (28, 28, 40, 255)
BELT = (206, 172, 84, 255)
BOOT = (92, 60, 40, 255)
BOOT_FAR = (66, 42, 30, 255)
TROUSER = (46, 40, 70, 255)
STAFF = (140, 96, 52, 255)
GEM = (196, 120, 255, 255)
GEM_HOT = (255, 168, 64, 255)

# Foot positions per pose: (x of the far foot, its lift), (x of the near foot, its lift).
WALK_FEET = [((6, 0), (15, 0)), ((10, 2), (12, 0)), ((15, 0), (6, 0)), ((12, 0), (10, 2))]


def draw_leg(draw, x, lift, boot):
    top = 31
    sole = 39 - lift
    draw.rectangle([x, top, x + 2, sole - 3], fill=TROUSER)
    draw.rectangle([x, sole - 3, x + 3, sole], fill=boot)
    draw.point((x + 4, sole), fill=boot)


def draw_hood_and_body(draw, oy, hem_flare=0):
    # Hood, pointed at the back.
    draw.polygon([(8, 3 + oy), (11, 1 + oy), (15, 1 + oy), (18, 4 + oy), (19, 8 + oy),
                  (19, 13 + oy), (7, 13 + oy), (6, 8 + oy)], fill=CLOAK)
    draw.polygon([(8, 3 + oy), (3, 1 + oy), (7, 8 + oy)], fill=CLOAK_DARK)
    draw.line([(11, 1 + oy), (15, 1 + oy)], fill=CLOAK_LIGHT)
    # Face in the hood opening, looking right.
    draw.polygon([(13, 5 + oy), (18, 6 + oy), (18, 12 + oy), (13, 12 + oy)], fill=HOOD_SHADOW)
    draw.rectangle([14, 7 + oy, 18, 11 + oy], fill=SKIN)
    draw.point((16, 8 + oy), fill=EYE)
    draw.point((17, 8 + oy), fill=EYE)
    draw.line([(14, 11 + oy), (18, 11 + oy)], fill=(214, 168, 130, 255))
    # Cloak.
    left = 5 - hem_flare
    right = 20 + hem_flare
    draw.polygon([(7, 13 + oy), (18, 13 + oy), (right, 32 + oy), (left, 32 + oy)], fill=CLOAK)
    draw.polygon([(7, 13 + oy), (10, 13 + oy), (left + 3, 32 + oy), (left, 32 + oy)],
                 fill=CLOAK_DARK)
    draw.line([(17, 14 + oy), (right - 1, 31 + oy)], fill=CLOAK_LIGHT)
    for x in range(left, right + 1, 3):
        draw.point((x, 33 + oy), fill=CLOAK_DARK)
    draw.line([(8, 22 + oy), (18, 22 + oy)], fill=BELT)
    # The rune sewn on the chest.
    draw.polygon([(13, 16 + oy), (15, 18 + oy), (13, 20 + oy), (11, 18 + oy)], fill=GEM)
    draw.point((13, 18 + oy), fill=(255, 240, 255, 255))


def draw_staff(draw, oy, raised=False, glow=0):
    if raised:
        draw.line([(13, 32 + oy), (21, 4 + oy)], fill=STAFF)
        gx, gy = 21, 3 + oy
        draw.line([(15, 19 + oy), (18, 17 + oy)], fill=CLOAK)
        draw.rectangle([17, 15 + oy, 18, 17 + oy], fill=SKIN)
    else:
        draw.line([(20, 6 + oy), (20, 38)], fill=STAFF)
        draw.line([(21, 7 + oy), (21, 38)], fill=(112, 76, 40, 255))
        gx, gy = 20, 4 + oy
        draw.rectangle([18, 19 + oy, 19, 21 + oy], fill=SKIN)
    colour = GEM_HOT if glow else GEM
    size = 2 + glow
    draw.ellipse([gx - size, gy - size, gx + size, gy + size], fill=colour)
    draw.point((gx, gy), fill=(255, 255, 255, 255))


def draw_sparks(image, glow):
    """Orange sparks about the raised gem while a spell is cast."""
    draw = ImageDraw.Draw(image)
    points = [(23, 1), (17, 0), (23, 8)] if glow == 1 else [(22, 0), (18, 2), (23, 6), (16, 6)]
    for p in points:
        draw.point(p, fill=(255, 230, 140, 255))


def player_frame(feet, oy=0, raised=False, glow=0, hem_flare=0):
    image = canvas(24, 40)
    draw = ImageDraw.Draw(image)
    (far_x, far_lift), (near_x, near_lift) = feet
    draw_leg(draw, far_x, far_lift, BOOT_FAR)
    draw_leg(draw, near_x, near_lift, BOOT)
    draw_hood_and_body(draw, oy, hem_flare)
    draw_staff(draw, oy, raised, glow)
    image = add_outline(image)
    if glow:
        draw_sparks(image, glow)
    return image


def player_climb(step):
    """Seen from behind, hands on the rungs."""
    image = canvas(24, 40)
    draw = ImageDraw.Draw(image)
    lifts = (3, 0) if step == 0 else (0, 3)
    draw_leg(draw, 7, lifts[0], BOOT_FAR)
    draw_leg(draw, 14, lifts[1], BOOT_FAR)
    draw.polygon([(7, 4), (11, 1), (13, 1), (17, 4), (18, 13), (6, 13)], fill=CLOAK)
    draw.line([(11, 1), (13, 1)], fill=CLOAK_LIGHT)
    draw.polygon([(6, 13), (18, 13), (20, 32), (4, 32)], fill=CLOAK)
    draw.line([(12, 13), (12, 31)], fill=CLOAK_DARK)
    draw.line([(7, 22), (17, 22)], fill=BELT)
    # Staff slung across the back.
    draw.line([(4, 30), (19, 8)], fill=STAFF)
    draw.ellipse([17, 5, 21, 9], fill=GEM)
    arm_top = (6, 10) if step == 0 else (10, 6)
    for side, top in zip((3, 18), arm_top):
        draw.rectangle([side, top, side + 2, 16], fill=CLOAK_DARK)
        draw.rectangle([side, top - 2, side + 2, top - 1], fill=SKIN)
    return add_outline(image)


def player_dying(step):
    """Head over heels with crossed-out eyes; the second frame shakes."""
    image = canvas(24, 40)
    draw = ImageDraw.Draw(image)
    draw_leg(draw, 8, 0, BOOT_FAR)
    draw_leg(draw, 13, 0, BOOT)
    draw_hood_and_body(draw, 0)
    draw.rectangle([14, 7, 18, 10], fill=SKIN)
    for p in ((15, 7), (17, 7), (16, 8), (15, 9), (17, 9)):
        draw.point(p, fill=EYE)
    image = add_outline(image)
    image = flip_vertical(image)
    if step:
        image = image.transform(image.size, Image.Transform.AFFINE, (1, 0, 1, 0, 1, 0))
    return image


def make_player_images():
    images = {}
    stand = ((8, 0), (13, 0))
    images["player_stand_right"] = player_frame(stand)
    for i, feet in enumerate(WALK_FEET, start=1):
        oy = -1 if i in (2, 4) else 0
        images["player_walk_right_%d" % i] = player_frame(feet, oy)
    images["player_jump_right"] = player_frame(((7, 5), (14, 3)), 0, hem_flare=2)
    for i, glow in enumerate((1, 2), start=1):
        images["player_cast_right_%d" % i] = player_frame(stand, 0, True, glow)
        feet = WALK_FEET[0] if i == 1 else WALK_FEET[2]
        images["player_walkcast_right_%d" % i] = player_frame(feet, 0, True, glow)
    for name in list(images):
        images[name.replace("_right", "_left")] = mirror(images[name])
    images["player_climb_1"] = player_climb(0)
    images["player_climb_2"] = player_climb(1)
    images["player_dying_1"] = player_dying(0)
    images["player_dying_2"] = player_dying(1)
    return images


# ---------------------------------------------------------------- enemies

def walker_frame(step, dying=False):
    """A moss beetle seen from the front: it looks the same whichever way it walks."""
    image = canvas(28, 28)
    draw = ImageDraw.Draw(image)
    shell = (92, 120, 52, 255)
    feet = [(4, 23), (18, 20)] if step == 0 else [(4, 20), (18, 23)]
    for x, top in feet:
        draw.rectangle([x, top, x + 5, top + 4], fill=(60, 44, 30, 255))
    draw.ellipse([2, 5, 25, 25], fill=shell)
    draw.ellipse([5, 6, 22, 14], fill=(122, 156, 70, 255))
    for x in (7, 13, 19):
        draw.polygon([(x - 2, 7), (x, 1), (x + 2, 7)], fill=(150, 170, 80, 255))
    draw.chord([6, 17, 21, 25], 0, 180, fill=(70, 40, 34, 255))
    for x in (9, 17):
        draw.polygon([(x, 19), (x + 1, 22), (x + 2, 19)], fill=(250, 250, 240, 255))
    for x0 in (6, 15):
        draw.ellipse([x0, 10, x0 + 6, 17], fill=(250, 250, 240, 255))
        if dying:
            draw.line([(x0 + 1, 11), (x0 + 5, 16)], fill=EYE)
            draw.line([(x0 + 5, 11), (x0 + 1, 16)], fill=EYE)
        else:
            draw.rectangle([x0 + 2, 13, x0 + 4, 16], fill=EYE)
    if not dying:
        draw.line([(6, 9), (12, 11)], fill=(40, 50, 24, 255))
        draw.line([(21, 9), (15, 11)], fill=(40, 50, 24, 255))
    image = add_outline(image)
    return flip_vertical(image) if dying else image


def badfruit():
    image = canvas(12, 12)
    draw = ImageDraw.Draw(image)
    draw.ellipse([1, 2, 10, 11], fill=(120, 38, 92, 255))
    draw.point((3, 5), fill=(220, 150, 200, 255))
    draw.point((4, 4), fill=(220, 150, 200, 255))
    for p in ((7, 8), (5, 9), (8, 6)):
        draw.point(p, fill=(70, 24, 52, 255))
    draw.line([(6, 2), (7, 0)], fill=(90, 60, 30, 255))
    draw.polygon([(7, 1), (10, 0), (9, 2)], fill=(90, 160, 60, 255))
    return image


def thrower_frame(step):
    """A stump goblin with a leafy crown, facing right, a rotten fruit in hand."""
    image = canvas(28, 36)
    draw = ImageDraw.Draw(image)
    bark = (118, 84, 52, 255)
    draw.rectangle([7, 12, 20, 35], fill=bark)
    for x in (9, 13, 17):
        draw.line([(x, 15), (x, 33)], fill=(92, 64, 40, 255))
    draw.polygon([(7, 35), (4, 35), (7, 31)], fill=bark)
    draw.polygon([(20, 35), (23, 35), (20, 31)], fill=bark)
    draw.ellipse([3, 0, 24, 15], fill=(62, 128, 56, 255))
    draw.ellipse([6, 1, 18, 8], fill=(96, 164, 72, 255))
    draw.rectangle([12, 14, 21, 20], fill=(150, 112, 74, 255))
    draw.rectangle([17, 15, 19, 17], fill=(255, 220, 80, 255))
    draw.point((18, 16), fill=EYE)
    draw.line([(14, 19), (20, 19)], fill=(60, 36, 24, 255))
    if step == 0:
        draw.rectangle([20, 22, 24, 24], fill=bark)
        fruit = (22, 20)
    else:
        draw.rectangle([21, 12, 23, 22], fill=bark)
        fruit = (20, 6)
    image = add_outline(image)
    image.alpha_composite(badfruit().resize((8, 8), Image.Resampling.NEAREST), fruit)
    return image


def make_enemy_images():
    images = {
        "walker_1": walker_frame(0),
        "walker_2": walker_frame(1),
        "walker_dying": walker_frame(0, dying=True),
        "badfruit": add_outline(badfruit()),
    }
    for step in (0, 1):
        right = thrower_frame(step)
        images["thrower_right_%d" % (step + 1)] = right
        images["thrower_left_%d" % (step + 1)] = mirror(right)
    return images


# ---------------------------------------------------------------- objects

def make_fallingblock():
    tile = canvas(32, 32, (176, 150, 102, 255))
    draw = ImageDraw.Draw(tile)
    draw.rectangle([0, 0, 31, 31], outline=(112, 90, 56, 255))
    draw.line([(1, 1), (30, 1)], fill=(214, 194, 146, 255))
    draw.line([(1, 1), (1, 30)], fill=(200, 178, 130, 255))
    draw.line([(1, 30), (30, 30)], fill=(132, 108, 70, 255))
    # Cracks that warn the block will not hold.
    for path in ([(6, 1), (10, 9), (8, 15), (13, 22)], [(30, 12), (23, 15), (21, 22), (24, 30)],
                 [(10, 9), (16, 10)]):
        draw.line(path, fill=(96, 74, 44, 255))
    for x, y in ((20, 5), (6, 26), (27, 24)):
        draw.point((x, y), fill=(150, 126, 84, 255))
    return tile


def manajar_frame(step):
    image = canvas(16, 20)
    draw = ImageDraw.Draw(image)
    glass = (200, 226, 244, 170)
    draw.rounded_rectangle([1, 5, 14, 19], radius=4, fill=glass)
    draw.rectangle([4, 3, 11, 5], fill=glass)
    draw.rounded_rectangle([2, 9, 13, 18], radius=3, fill=(58, 140, 255, 255))
    draw.line([(3, 9), (12, 9)], fill=(150, 210, 255, 255))
    bubbles = [(5, 13), (9, 16), (10, 11)] if step == 0 else [(6, 11), (10, 14), (4, 16)]
    for p in bubbles:
        draw.point(p, fill=(230, 245, 255, 255))
    draw.line([(3, 7), (3, 15)], fill=(255, 255, 255, 200))
    draw.rectangle([4, 0, 11, 3], fill=(156, 106, 62, 255))
    draw.line([(4, 0), (11, 0)], fill=(190, 140, 90, 255))
    return add_outline(image)


def make_platform():
    image = canvas(64, 16)
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, 63, 15], fill=(150, 100, 56, 255))
    for y in (5, 10):
        draw.line([(0, y), (63, y)], fill=(112, 72, 38, 255))
    draw.line([(0, 0), (63, 0)], fill=(198, 146, 90, 255))
    draw.line([(0, 15), (63, 15)], fill=(90, 56, 30, 255))
    for x in (0, 56):
        draw.rectangle([x, 0, x + 7, 15], fill=(92, 96, 110, 255))
        draw.line([(x, 0), (x + 7, 0)], fill=(150, 154, 170, 255))
        for y in (3, 12):
            draw.point((x + 3, y), fill=(200, 204, 216, 255))
    return image


def rune_frame(core, glow):
    image = canvas(16, 16)
    halo = canvas(16, 16)
    ImageDraw.Draw(halo).ellipse([0, 0, 15, 15], fill=glow[:3] + (110,))
    image.alpha_composite(halo.filter(ImageFilter.GaussianBlur(1.0)))
    draw = ImageDraw.Draw(image)
    draw.ellipse([2, 2, 13, 13], fill=(52, 44, 70, 255))
    draw.ellipse([2, 2, 13, 13], outline=glow)
    # The rune itself: a stave with two twigs.
    draw.line([(7, 4), (7, 11)], fill=core)
    draw.line([(7, 5), (10, 8)], fill=core)
    draw.line([(7, 8), (4, 11)], fill=core)
    draw.point((7, 4), fill=(255, 255, 255, 255))
    return image


def make_manabar():
    image = canvas(100, 16)
    draw = ImageDraw.Draw(image)
    for x in range(100):
        colour = mix((110, 50, 220, 255), (70, 210, 255, 255), x / 99.0)
        draw.line([(x, 2), (x, 13)], fill=colour)
        draw.point((x, 3), fill=mix(colour, (255, 255, 255, 255), 0.5))
        draw.point((x, 4), fill=mix(colour, (255, 255, 255, 255), 0.25))
        draw.point((x, 12), fill=mix(colour, (0, 0, 0, 255), 0.3))
    draw.line([(0, 1), (99, 1)], fill=(24, 20, 40, 255))
    draw.line([(0, 14), (99, 14)], fill=(24, 20, 40, 255))
    draw.line([(0, 1), (0, 14)], fill=(24, 20, 40, 255))
    draw.line([(99, 1), (99, 14)], fill=(24, 20, 40, 255))
    return image


# ---------------------------------------------------------------- backdrops

def make_sky(palette):
    """320 x 480, repeats side by side: sky, clouds and two rows of hills."""
    width, height = 320, 480
    image = vertical_gradient(width, height, [(0.0, palette["top"]), (0.72, palette["horizon"]),
                                              (1.0, palette["horizon"])])
    clouds = canvas(width, height)
    draw = ImageDraw.Draw(clouds)
    rng = random.Random(palette["seed"])
    for _ in range(5):
        cx, cy = rng.randrange(width), rng.randrange(50, 200)
        for _ in range(4):
            dx, dy = rng.randrange(-26, 27), rng.randrange(-6, 7)
            rx, ry = rng.randrange(16, 30), rng.randrange(8, 14)
            blob_wrapped(draw, [cx + dx - rx, cy + dy - ry, cx + dx + rx, cy + dy + ry],
                         palette["cloud"], width)
    image.alpha_composite(clouds)
    fill_profile(image, periodic_profile(width, 270, [(22, 1, 0.5), (10, 3, 1.7), (4, 7, 0.2)]),
                 palette["far"])
    fill_profile(image, periodic_profile(width, 320, [(18, 2, 2.1), (8, 5, 0.9), (3, 11, 2.5)]),
                 palette["near"])
    return image


def make_menubg():
    """Dark stone wall, 640 x 480; menus cut pieces from its top-left corner."""
    width, height = 640, 480
    image = canvas(width, height, (20, 20, 28, 255))
    draw = ImageDraw.Draw(image)
    rng = random.Random(41)
    y = 0
    row = 0
    while y < height:
        x = -rng.randrange(0, 40) if row % 2 else 0
        while x < width:
            w = rng.randrange(40, 72)
            shade = rng.randrange(-6, 7)
            body = (40 + shade, 40 + shade, 54 + shade, 255)
            draw.rectangle([x + 1, y + 1, x + w - 2, y + 22], fill=body)
            draw.line([(x + 1, y + 1), (x + w - 2, y + 1)],
                      fill=mix(body, (255, 255, 255, 255), 0.12))
            draw.line([(x + 1, y + 22), (x + w - 2, y + 22)], fill=mix(body, (0, 0, 0, 255), 0.3))
            for _ in range(w // 3):
                draw.point((rng.randint(x + 2, x + w - 3), rng.randint(y + 2, y + 21)),
                           fill=mix(body, (0, 0, 0, 255), rng.choice((0.15, 0.25))))
            x += w
        y += 24
        row += 1
    return image


def make_opening():
    """Starry night over a pine forest, 640 x 480; repeats side by side as it scrolls.

    As wide as the screen: the backdrop is drawn at s = 0, w, 2w ... up to 640 shifted
    left by up to w - 1 pixels, which leaves the right edge bare for a width such as 400
    that does not divide 640.
    """
    width, height = 640, 480
    image = vertical_gradient(width, height, [(0.0, (10, 8, 34)), (0.75, (64, 40, 96)),
                                              (1.0, (64, 40, 96))])
    draw = ImageDraw.Draw(image)
    rng = random.Random(51)
    for _ in range(144):
        x, y = rng.randrange(width), rng.randrange(0, 300)
        bright = rng.randrange(150, 256)
        draw.point((x, y), fill=(bright, bright, min(255, bright + 30), 255))
    for x, y in ((60, 40), (250, 80), (340, 30), (470, 62), (590, 24)):
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            draw.point((x + dx, y + dy), fill=(255, 255, 230, 255))
    fill_profile(image, periodic_profile(width, 340, [(30, 1, 1.0), (14, 3, 0.3), (5, 8, 2.0)]),
                 (44, 30, 72, 255))
    # Pines: each drawn three times, shifted by the width, so they wrap around.
    trees = canvas(width, height)
    tdraw = ImageDraw.Draw(trees)
    x = 0
    while x < width:
        h = rng.randrange(60, 110)
        base = 420 + rng.randrange(-6, 7)
        for shift in (-width, 0, width):
            cx = x + shift
            tdraw.polygon([(cx - h // 4, base), (cx, base - h), (cx + h // 4, base)],
                          fill=(18, 16, 34, 255))
            tdraw.rectangle([cx - 2, base, cx + 2, base + 10], fill=(18, 16, 34, 255))
        x += rng.randrange(18, 34)
    image.alpha_composite(trees)
    ImageDraw.Draw(image).rectangle([0, 428, width - 1, height - 1], fill=(14, 12, 26, 255))
    return image


def make_logo():
    """The word Runewald in gold, outlined, on a violet glow; 360 x 90."""
    width, height = 360, 90
    font = ImageFont.truetype(LOGO_FONT, 60)
    text = "Runewald"
    left, top, right, bottom = font.getbbox(text, stroke_width=3)
    x = (width - (right - left)) // 2 - left
    y = (height - (bottom - top)) // 2 - top

    glow = canvas(width, height)
    ImageDraw.Draw(glow).text((x, y), text, font=font, fill=(150, 80, 255, 200),
                              stroke_width=6, stroke_fill=(150, 80, 255, 200))
    image = glow.filter(ImageFilter.GaussianBlur(5))

    ImageDraw.Draw(image).text((x, y), text, font=font, fill=(40, 20, 60, 255),
                               stroke_width=3, stroke_fill=(40, 20, 60, 255))
    mask = Image.new("L", (width, height), 0)
    ImageDraw.Draw(mask).text((x, y), text, font=font, fill=255)
    gold = vertical_gradient(width, height, [(0.0, (255, 246, 190)), (0.45, (250, 204, 96)),
                                             (1.0, (196, 112, 34))])
    image.paste(gold, (0, 0), mask)
    # Small rune stones on either side of the word.
    draw = ImageDraw.Draw(image)
    for cx in (12, width - 13):
        draw.polygon([(cx, 33), (cx + 7, 45), (cx, 57), (cx - 7, 45)], fill=(196, 120, 255, 255),
                     outline=(40, 20, 60, 255))
        draw.line([(cx, 38), (cx, 52)], fill=(255, 240, 255, 255))
    return image


# ---------------------------------------------------------------- output

SKY_DAY = {"top": (56, 92, 170), "horizon": (170, 214, 236), "cloud": (250, 252, 255, 220),
           "far": (128, 166, 196, 255), "near": (76, 134, 104, 255), "seed": 31}
SKY_DUSK = {"top": (44, 30, 88), "horizon": (238, 150, 112), "cloud": (255, 200, 180, 200),
            "far": (132, 92, 132, 255), "near": (70, 60, 96, 255), "seed": 32}


def all_images():
    images = {
        "grass": make_grass(),
        "earth": make_earth(),
        "stone": make_stone(),
        "plank": make_plank(),
        "ladder": make_ladder(),
        "spikes": make_spikes(),
        "tufts": make_tufts(),
        "fallingblock": make_fallingblock(),
        "platform": add_outline(make_platform()),
        "rune": rune_frame((236, 200, 255, 255), (176, 100, 255, 255)),
        "rune_killer": rune_frame((255, 250, 200, 255), (255, 140, 30, 255)),
        "manabar": make_manabar(),
        "sky": make_sky(SKY_DAY),
        "sky_dusk": make_sky(SKY_DUSK),
        "menubg": make_menubg(),
        "opening": make_opening(),
        "logo": make_logo(),
    }
    for frame in range(3):
        images["water_%d" % (frame + 1)] = make_water(frame, surface=True)
        images["deepwater_%d" % (frame + 1)] = make_water(frame, surface=False)
    for frame in range(2):
        images["finish_%d" % (frame + 1)] = make_finish(frame)
        images["manajar_%d" % (frame + 1)] = manajar_frame(frame)
    images.update(make_player_images())
    images.update(make_enemy_images())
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
