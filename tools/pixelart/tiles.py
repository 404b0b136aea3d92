"""The 32 x 32 tiles of the three worlds.

Every world has the same set of layout keys (see the level kits in
tools/levelkit/), drawn in its own palette: the meadow by day in fresh greens
and warm earth, the marsh at dusk in moss, peat and murky teal, the ruins by
night in moonlit blue-grey stone. Light falls from the upper left everywhere:
top and left edges are lit, bottom and right edges shaded.

tiles(world) returns {image name without ".png": image}; names start with the
world's name ("meadow_grass", "marsh_water_2", ...).
"""

import math
import random

from PIL import ImageDraw, ImageFilter

from .common import TRANSPARENT, add_outline, canvas, cut_corner, mirror, mix, shade, speckle

WHITE = (255, 255, 255, 255)

# ---------------------------------------------------------------- palettes

MEADOW = {
    "turf": ((40, 104, 48, 255), (72, 156, 64, 255), (120, 196, 84, 255)),
    "soil": ((94, 62, 38, 255), (122, 82, 50, 255), (146, 102, 64, 255)),
    "pebble": (164, 150, 128, 255),
    "wall": ((60, 60, 72, 255), (112, 114, 126, 255)),
    "wood": ((104, 66, 34, 255), (160, 108, 60, 255), (196, 144, 88, 255)),
    "water": ((52, 112, 196, 150), (140, 190, 245, 150), (150, 200, 250, 200),
              (226, 242, 255, 230)),
    "metal": ((84, 86, 98, 255), (176, 180, 196, 255), (110, 114, 130, 255)),
}

MARSH = {
    "turf": ((38, 70, 46, 255), (70, 108, 58, 255), (122, 150, 76, 255)),
    "soil": ((40, 30, 32, 255), (62, 46, 44, 255), (86, 64, 56, 255)),
    "pebble": (110, 112, 96, 255),
    "wall": ((34, 38, 40, 255), (84, 92, 86, 255)),
    "wood": ((64, 58, 52, 255), (116, 104, 88, 255), (152, 140, 118, 255)),
    "water": ((46, 96, 86, 170), (96, 150, 120, 150), (110, 160, 120, 210), (200, 230, 190, 230)),
    "metal": ((62, 50, 40, 255), (196, 182, 150, 255), (128, 110, 86, 255)),
}

RUINS = {
    "turf": ((30, 66, 72, 255), (48, 98, 96, 255), (88, 140, 128, 255)),
    "soil": ((30, 32, 48, 255), (46, 50, 70, 255), (64, 70, 94, 255)),
    "pebble": (98, 106, 136, 255),
    "wall": ((30, 32, 46, 255), (92, 100, 130, 255)),
    "wood": ((60, 62, 80, 255), (104, 110, 140, 255), (150, 160, 190, 255)),
    "water": ((26, 44, 104, 170), (90, 120, 200, 150), (100, 130, 210, 210), (210, 225, 255, 230)),
    "metal": ((44, 44, 58, 255), (160, 166, 190, 255), (96, 100, 122, 255)),
}


# ---------------------------------------------------------------- shared shapes

def soil_texture(palette, seed, pebbles=4):
    dark, mid, light = palette["soil"]
    rng = random.Random(seed)
    tile = canvas(32, 32, mid)
    draw = ImageDraw.Draw(tile)
    speckle(draw, rng, (0, 0, 31, 31), (dark, light), 40)
    for _ in range(pebbles):
        x, y = rng.randrange(1, 29), rng.randrange(1, 30)
        draw.rectangle([x, y, x + 2, y + 1], fill=palette["pebble"])
        draw.point((x, y + 1), fill=dark)
        draw.point((x + 2, y + 1), fill=dark)
    return tile


def turf_top(tile, palette, seed, depth=7):
    """A band of turf along the top edge with a ragged underside that tiles sideways."""
    dark, mid, light = palette["turf"]
    draw = ImageDraw.Draw(tile)
    rng = random.Random(seed)
    draw.rectangle([0, 0, 31, depth - 1], fill=mid)
    draw.line([(0, 0), (31, 0)], fill=light)
    for x in range(32):
        bottom = depth + (1 if (x * 7) % 5 < 2 else 0) + (1 if x % 8 == 3 else 0)
        draw.line([(x, depth - 1), (x, bottom)], fill=dark)
    speckle(draw, rng, (0, 1, 31, depth - 3), (light,), 10)
    return tile


def ends(tile, palette, radius=7):
    """Left and right end pieces of a ground top: rounded corner, turf down the side."""
    dark, mid, light = palette["turf"]
    left = tile.copy()
    draw = ImageDraw.Draw(left)
    draw.rectangle([0, 0, 2, 12], fill=mid)
    draw.line([(0, 0), (0, 12)], fill=light)
    for y in range(13, 17):
        draw.point((0, y), fill=dark)
    draw.line([(3, 8), (3, 13)], fill=dark)
    cut_corner(left, radius, left=True)
    return left, mirror(left)


def brick_wall(palette, seed, bricks):
    mortar, body = palette["wall"]
    rng = random.Random(seed)
    tile = canvas(32, 32, mortar)
    draw = ImageDraw.Draw(tile)
    for x0, y0, x1, y1 in bricks:
        s = rng.randrange(-10, 11)
        colour = (body[0] + s, body[1] + s, body[2] + s, 255)
        draw.rectangle([x0, y0, x1, y1], fill=colour)
        draw.line([(x0, y0), (x1, y0)], fill=shade(colour, 0.3))
        draw.line([(x0, y0), (x0, y1)], fill=shade(colour, 0.2))
        draw.line([(x0, y1), (x1, y1)], fill=shade(colour, -0.3))
        draw.line([(x1, y0 + 1), (x1, y1)], fill=shade(colour, -0.2))
        speckle(draw, rng, (x0 + 1, y0 + 1, max(x0 + 1, x1 - 1), max(y0 + 1, y1 - 1)),
                (shade(colour, -0.2),), 5)
    return tile


def plank_ledge(palette, brackets=True, posts=False):
    """A board filling the top 10 pixels (its box), with brackets or posts below."""
    dark, mid, light = palette["wood"]
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    if posts:
        for x in (5, 23):
            draw.rectangle([x, 10, x + 3, 31], fill=dark)
            draw.line([(x, 10), (x, 31)], fill=mid)
    draw.rectangle([0, 0, 31, 9], fill=mid)
    draw.line([(0, 0), (31, 0)], fill=light)
    draw.line([(0, 9), (31, 9)], fill=dark)
    draw.line([(0, 4), (13, 4)], fill=shade(mid, -0.18))
    draw.line([(18, 6), (31, 6)], fill=shade(mid, -0.18))
    draw.point((15, 2), fill=(60, 60, 70, 255))
    draw.point((15, 7), fill=(60, 60, 70, 255))
    draw.line([(31, 1), (31, 8)], fill=shade(mid, -0.25))
    if brackets:
        for x in (4, 24):
            draw.polygon([(x, 10), (x + 4, 10), (x + 4, 18)], fill=dark)
    return tile


def water(palette, frame, surface):
    """Translucent water in three frames; `surface` adds the wave crest along the top."""
    body, streak, crest, foam = palette["water"]
    tile = canvas(32, 32, body)
    draw = ImageDraw.Draw(tile)
    shift = frame * 11
    for y in (10, 20, 28):
        for x in range(0, 32, 16):
            sx = (x + shift + y * 3) % 32
            draw.line([(sx, y), (min(31, sx + 5), y)], fill=streak)
    if surface:
        for x in range(32):
            top = int(round(2.0 + 1.5 * math.sin(2.0 * math.pi * (x + shift) / 16.0)))
            draw.line([(x, top), (x, top + 2)], fill=crest)
            draw.point((x, top), fill=foam)
            for y in range(0, top):
                draw.point((x, y), fill=TRANSPARENT)
    return tile


def spike_row(palette, tip=(200, 40, 40, 255)):
    base, blade, edge = palette["metal"]
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    draw.rectangle([0, 26, 31, 31], fill=base)
    draw.line([(0, 26), (31, 26)], fill=shade(base, 0.3))
    for x in range(0, 32, 8):
        draw.polygon([(x, 26), (x + 3, 4), (x + 7, 26)], fill=blade)
        draw.line([(x + 3, 4), (x + 7, 26)], fill=edge)
        draw.point((x + 3, 4), fill=WHITE)
        draw.point((x + 3, 5), fill=tip)
    return tile


def crate_box(planks, band, nail):
    """A wooden crate filling the cell, with a diagonal brace."""
    dark, mid, light = planks
    tile = canvas(32, 32, mid)
    draw = ImageDraw.Draw(tile)
    for y in (10, 21):
        draw.line([(2, y), (29, y)], fill=dark)
    draw.line([(3, 28), (28, 3)], fill=dark)
    draw.line([(4, 28), (28, 4)], fill=light)
    draw.rectangle([0, 0, 31, 31], outline=band)
    draw.rectangle([1, 1, 30, 30], outline=shade(band, 0.25))
    draw.line([(1, 30), (30, 30)], fill=shade(band, -0.3))
    draw.line([(30, 1), (30, 30)], fill=shade(band, -0.3))
    for x, y in ((3, 3), (28, 3), (3, 28), (28, 28)):
        draw.point((x, y), fill=nail)
    return tile


def gate_frames():
    """The rune gate, the same in every world: a swirl between two stone posts."""
    frames = []
    for frame in range(2):
        tile = canvas(32, 32)
        inner = canvas(32, 32)
        draw = ImageDraw.Draw(inner)
        for r in range(14, 0, -1):
            colour = mix((255, 250, 210, 255), (150, 70, 230, 210), r / 14.0)
            draw.ellipse([16 - r, 16 - r, 15 + r, 15 + r], fill=colour)
        for arm in range(3):
            for step in range(40):
                angle = arm * 2.0 * math.pi / 3.0 + step * 0.16 + frame * math.pi / 3.0
                radius = 2 + step * 0.3
                draw.point((int(16 + radius * math.cos(angle)), int(16 + radius * math.sin(angle))),
                           fill=WHITE)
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
        frames.append(tile)
    return frames


def soft_glow(centre, radius, colour):
    """A round glow fading out towards its edge, for lights."""
    glow = canvas(32, 32)
    cx, cy = centre
    ImageDraw.Draw(glow).ellipse([cx - radius, cy - radius, cx + radius, cy + radius], fill=colour)
    return glow.filter(ImageFilter.GaussianBlur(radius / 2.5))


def blades(draw, items, colours):
    """Grass-like blades: (x at the bottom, top y, lean) from the bottom edge up."""
    dark, mid, light = colours
    for x, top, lean in items:
        draw.line([(x, 31), (x + lean, top)], fill=mid)
        draw.line([(x + 1, 31), (x + 1 + lean, top + 3)], fill=dark)
        draw.point((x + lean, top), fill=light)


def on_wall(wall, tile):
    """A tile with transparent parts laid over the back wall, for use inside."""
    out = wall.copy()
    out.alpha_composite(tile)
    return out


def wall_variants(t, world, light_frames):
    """The ladder and the animated light over the world's back wall."""
    wall = t[world + "_backwall"]
    t[world + "_wall_ladder"] = on_wall(wall, t[world + "_ladder"])
    for i, frame in enumerate(light_frames):
        t["%s_wall_light_%d" % (world, i + 1)] = on_wall(wall, frame)


# ---------------------------------------------------------------- meadow

def meadow():
    p = MEADOW
    t = {}
    t["meadow_earth"] = soil_texture(p, 11)
    t["meadow_grass"] = turf_top(soil_texture(p, 12), p, 13)
    t["meadow_grass_left"], t["meadow_grass_right"] = ends(t["meadow_grass"], p)
    t["meadow_stone"] = brick_wall(p, 21, [(0, 0, 14, 14), (16, 0, 31, 14), (0, 16, 6, 31),
                                            (8, 16, 22, 31), (24, 16, 31, 31)])
    t["meadow_plank"] = plank_ledge(p)
    t["meadow_ladder"] = ladder(((100, 66, 36, 255), (150, 104, 58, 255), (176, 128, 76, 255)))
    t["meadow_spikes"] = spike_row(p)
    t["meadow_crate"] = crate_box(((120, 78, 40, 255), (168, 116, 64, 255), (198, 150, 96, 255)),
                                  (96, 62, 34, 255), (60, 60, 70, 255))
    back = soil_texture(p, 14, pebbles=2)
    t["meadow_backwall"] = darken_all(back, 0.45)
    t["meadow_tufts"] = meadow_tufts()
    t["meadow_flowers"] = meadow_flowers()
    t["meadow_bush"] = meadow_bush()
    for i in range(2):
        t["meadow_butterfly_%d" % (i + 1)] = meadow_butterfly(i)
    for i in range(3):
        t["meadow_water_%d" % (i + 1)] = water(p, i, True)
        t["meadow_deepwater_%d" % (i + 1)] = water(p, i, False)
    # Inside a hill the light is a lantern hung on the wall.
    wall_variants(t, "meadow", [marsh_lantern(i) for i in range(3)])
    return t


def ladder(colours, rope=False):
    dark, rail, rung = colours
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    for x in (7, 23):
        if rope:
            for y in range(32):
                draw.point((x + 1 + (1 if (y // 2) % 2 else 0), y), fill=rail)
                draw.point((x + 1 + (0 if (y // 2) % 2 else 1), y), fill=dark)
        else:
            draw.rectangle([x, 0, x + 2, 31], fill=rail)
            draw.line([(x + 2, 0), (x + 2, 31)], fill=dark)
    for y in (4, 12, 20, 28):
        draw.rectangle([10, y, 22, y + 2], fill=rung)
        draw.line([(10, y + 2), (22, y + 2)], fill=dark)
        if rope:
            for x in (8, 24):
                draw.point((x, y + 1), fill=shade(rail, 0.3))
    return tile


def darken_all(tile, amount):
    """A back wall: the same texture much darker, so it reads as scenery behind."""
    out = tile.copy()
    pixels = out.load()
    for y in range(32):
        for x in range(32):
            r, g, b, a = pixels[x, y]
            if a:
                pixels[x, y] = shade((r, g, b, a), -amount)
    return out


def meadow_tufts():
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    dark, mid, light = MEADOW["turf"]
    for x, top in ((2, 22), (4, 19), (6, 24), (9, 21), (20, 23), (22, 18), (24, 21), (27, 24),
                   (29, 20)):
        lean = 1 if x % 2 else -1
        draw.line([(x, 31), (x + lean, top)], fill=mid)
        draw.point((x + lean, top), fill=light)
    draw.line([(15, 31), (15, 20)], fill=dark)
    draw.line([(15, 26), (17, 24)], fill=mid)
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        draw.point((15 + dx, 18 + dy), fill=(240, 220, 90, 255))
    draw.point((15, 18), fill=(200, 80, 60, 255))
    return tile


def meadow_flowers():
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    dark, mid, light = MEADOW["turf"]
    blades(draw, [(1, 25, 1), (11, 24, -1), (19, 26, 1), (29, 24, -1)], MEADOW["turf"])
    for x, top, petal in ((5, 19, (250, 250, 250, 255)), (15, 16, (244, 120, 150, 255)),
                          (25, 20, (250, 210, 80, 255))):
        draw.line([(x, 31), (x, top + 2)], fill=dark)
        draw.line([(x, top + 7), (x + 2, top + 5)], fill=mid)
        for dx, dy in ((0, -2), (2, 0), (0, 2), (-2, 0), (1, -1), (1, 1), (-1, 1), (-1, -1)):
            draw.point((x + dx, top + dy), fill=petal)
        draw.point((x, top), fill=(230, 170, 40, 255))
    return tile


def meadow_bush():
    """A round bush standing on the ground, drawn behind the objects."""
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    dark, mid, light = MEADOW["turf"]
    for box, colour in (([1, 12, 19, 31], dark), ([11, 8, 31, 31], dark),
                        ([3, 13, 18, 30], mid), ([13, 9, 30, 30], mid),
                        ([5, 14, 12, 20], light), ([15, 10, 23, 16], light)):
        draw.ellipse(box, fill=colour)
    rng = random.Random(15)
    speckle(draw, rng, (6, 18, 28, 28), (dark,), 14)
    for x, y in ((8, 22), (20, 15), (25, 24)):
        draw.point((x, y), fill=(220, 60, 70, 255))
    return add_outline(tile)


def meadow_butterfly(frame):
    """A butterfly fluttering over the flowers; two frames, wings open and closed."""
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    cx, cy = 16, 12 + frame
    wing = (250, 170, 60, 255)
    if frame == 0:
        draw.polygon([(cx, cy), (cx - 6, cy - 5), (cx - 6, cy + 2)], fill=wing)
        draw.polygon([(cx, cy), (cx + 6, cy - 5), (cx + 6, cy + 2)], fill=wing)
        draw.point((cx - 4, cy - 2), fill=(80, 40, 20, 255))
        draw.point((cx + 4, cy - 2), fill=(80, 40, 20, 255))
    else:
        draw.polygon([(cx, cy), (cx - 2, cy - 6), (cx - 1, cy + 1)], fill=wing)
        draw.polygon([(cx, cy), (cx + 2, cy - 6), (cx + 1, cy + 1)], fill=wing)
    draw.line([(cx, cy - 2), (cx, cy + 3)], fill=(50, 36, 30, 255))
    return tile


# ---------------------------------------------------------------- marsh

def marsh():
    p = MARSH
    t = {}
    t["marsh_peat"] = marsh_peat(31)
    t["marsh_moss"] = turf_top(marsh_peat(32), p, 33, depth=6)
    moss = ImageDraw.Draw(t["marsh_moss"])
    for x in (4, 13, 22, 29):  # hanging strands of moss
        moss.line([(x, 6), (x, 9 + x % 4)], fill=p["turf"][0])
    t["marsh_moss_left"], t["marsh_moss_right"] = ends(t["marsh_moss"], p)
    t["marsh_rock"] = cave_rock(p, 34)
    t["marsh_boardwalk"] = plank_ledge(p, brackets=False, posts=True)
    t["marsh_ladder"] = ladder(((70, 52, 34, 255), (170, 150, 110, 255), (120, 96, 64, 255)),
                               rope=True)
    t["marsh_stakes"] = marsh_stakes()
    t["marsh_crate"] = crate_box(((70, 60, 46, 255), (108, 94, 70, 255), (140, 124, 96, 255)),
                                 (58, 70, 50, 255), (40, 40, 40, 255))
    ImageDraw.Draw(t["marsh_crate"]).line([(1, 1), (12, 1)], fill=p["turf"][1])
    t["marsh_backwall"] = darken_all(cave_rock(p, 35), 0.5)
    t["marsh_reeds"] = marsh_reeds()
    t["marsh_mushrooms"] = marsh_mushrooms()
    t["marsh_stump"] = marsh_stump()
    for i in range(3):
        t["marsh_lantern_%d" % (i + 1)] = marsh_lantern(i)
        t["marsh_water_%d" % (i + 1)] = water(p, i, True)
        t["marsh_deepwater_%d" % (i + 1)] = water(p, i, False)
    wall_variants(t, "marsh", [marsh_lantern(i) for i in range(3)])
    return t


def marsh_peat(seed):
    """Dark peat with pale roots running through it."""
    tile = soil_texture(MARSH, seed, pebbles=2)
    draw = ImageDraw.Draw(tile)
    rng = random.Random(seed + 100)
    root = (96, 74, 62, 255)
    for _ in range(2):
        x, y = rng.randrange(0, 32), rng.randrange(4, 30)
        for _ in range(7):
            nx = x + rng.choice((1, 2))
            ny = y + rng.choice((-1, 0, 1))
            draw.line([(x % 32, y), (nx % 32, ny)], fill=root)
            x, y = nx, ny
    return tile


def cave_rock(palette, seed):
    """Irregular boulders packed together: the caves' walls."""
    mortar, body = palette["wall"]
    rng = random.Random(seed)
    tile = canvas(32, 32, mortar)
    draw = ImageDraw.Draw(tile)
    for x0, y0, x1, y1 in ((0, 0, 13, 11), (15, 0, 31, 9), (0, 13, 9, 31), (11, 11, 24, 22),
                           (26, 11, 31, 25), (11, 24, 22, 31), (24, 27, 31, 31)):
        s = rng.randrange(-8, 9)
        colour = (body[0] + s, body[1] + s, body[2] + s, 255)
        draw.rounded_rectangle([x0, y0, x1, y1], radius=3, fill=colour)
        draw.arc([x0, y0, x1, y1], 180, 270, fill=shade(colour, 0.3))
        draw.line([(x0 + 3, y1), (x1 - 2, y1)], fill=shade(colour, -0.35))
        speckle(draw, rng, (x0 + 1, y0 + 1, x1 - 1, y1 - 1), (shade(colour, -0.2),), 4)
    for x, y in ((4, 2), (20, 1), (13, 12)):
        draw.point((x, y), fill=palette["turf"][1])
    return tile


def marsh_stakes():
    """Sharpened wooden stakes driven into the mud, points up: deadly to land on."""
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    wood, dark, light, stain = ((150, 122, 84, 255), (84, 64, 44, 255), (196, 172, 126, 255),
                                (110, 36, 30, 255))
    for x, top, lean in ((0, 7, -1), (8, 4, 1), (16, 6, 0), (24, 4, -1)):
        tip = (x + 4 + lean, top)
        draw.polygon([(x + 1, 28), tip, (x + 7, 28)], fill=wood)
        draw.line([tip, (x + 7, 28)], fill=dark)
        draw.line([(tip[0] - 1, top + 4), (x + 2, 27)], fill=light)
        draw.line([(tip[0] - 1, top + 3), (tip[0] + 1, top + 3)], fill=stain)
        draw.point((tip[0], top + 2), fill=stain)
        draw.point(tip, fill=WHITE)
    draw.rectangle([0, 27, 31, 31], fill=MARSH["soil"][1])
    draw.line([(0, 27), (31, 27)], fill=MARSH["soil"][2])
    return tile


def marsh_reeds():
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    blades(draw, [(1, 12, 2), (5, 8, -1), (10, 14, 1), (19, 10, 2), (24, 6, -2), (28, 13, 1)],
           MARSH["turf"])
    for x, top in ((8, 5), (21, 3)):  # cattails
        draw.line([(x, 31), (x, top)], fill=MARSH["turf"][0])
        draw.rectangle([x - 1, top + 2, x + 1, top + 8], fill=(110, 70, 44, 255))
        draw.line([(x - 1, top + 2), (x - 1, top + 8)], fill=(150, 104, 66, 255))
    return tile


def marsh_mushrooms():
    """Pale glowing mushrooms in a clump; they light the dusk a little."""
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    glow = canvas(32, 32)
    ImageDraw.Draw(glow).ellipse([4, 14, 28, 34], fill=(140, 255, 200, 50))
    tile.alpha_composite(glow)
    for x, top, w in ((7, 20, 5), (16, 16, 7), (25, 22, 4)):
        draw.rectangle([x - 1, top + 3, x + 1, 31], fill=(220, 220, 196, 255))
        draw.chord([x - w, top, x + w, top + 7], 180, 360, fill=(120, 230, 190, 255))
        draw.line([(x - w + 1, top + 3), (x + w - 1, top + 3)], fill=(60, 150, 130, 255))
        draw.point((x - 1, top + 1), fill=(230, 255, 240, 255))
    return tile


def marsh_stump():
    """A dead tree stump with one bare branch, behind the objects."""
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    bark, light = (70, 56, 50, 255), (104, 86, 74, 255)
    draw.polygon([(8, 31), (10, 6), (20, 4), (22, 31)], fill=bark)
    draw.line([(11, 6), (10, 31)], fill=light)
    draw.line([(20, 10), (28, 2)], fill=bark)
    draw.line([(20, 11), (28, 3)], fill=bark)
    draw.line([(14, 8), (14, 30)], fill=shade(bark, -0.3))
    draw.polygon([(10, 6), (13, 2), (15, 5), (18, 1), (20, 4)], fill=bark)
    draw.line([(5, 31), (9, 27)], fill=bark)
    draw.line([(22, 28), (27, 31)], fill=bark)
    return add_outline(tile)


def marsh_lantern(frame):
    """A lantern on a post along the boardwalk; the flame flickers in three frames."""
    tile = canvas(32, 32)
    radius = (8, 9, 7)[frame]
    tile.alpha_composite(soft_glow((16, 9), radius, (255, 200, 90, 90)))
    draw = ImageDraw.Draw(tile)
    draw.rectangle([15, 14, 17, 31], fill=(70, 56, 44, 255))
    draw.line([(15, 14), (15, 31)], fill=(110, 90, 70, 255))
    draw.rectangle([12, 4, 20, 14], fill=(40, 36, 34, 255))
    draw.rectangle([13, 6, 19, 12], fill=(255, 190, 80, 255))
    flame = ((16, 7), (15, 8), (17, 8))[frame]
    draw.rectangle([flame[0] - 1, flame[1], flame[0] + 1, flame[1] + 3], fill=(255, 246, 200, 255))
    draw.line([(11, 3), (21, 3)], fill=(40, 36, 34, 255))
    draw.point((16, 2), fill=(40, 36, 34, 255))
    return tile


# ---------------------------------------------------------------- ruins

def ruins():
    p = RUINS
    t = {}
    t["ruins_rubble"] = rubble(p, 41)
    t["ruins_flagstone"] = flagstone(p, 42)
    t["ruins_flagstone_left"], t["ruins_flagstone_right"] = flagstone_ends(t["ruins_flagstone"])
    t["ruins_ashlar"] = brick_wall(p, 43, [(0, 0, 19, 14), (21, 0, 31, 14), (0, 16, 8, 31),
                                           (10, 16, 31, 31)])
    moss = ImageDraw.Draw(t["ruins_ashlar"])
    moss.line([(0, 0), (6, 0)], fill=p["turf"][1])
    moss.point((1, 1), fill=p["turf"][1])
    t["ruins_ledge"] = stone_ledge(p)
    t["ruins_ladder"] = ladder(((34, 34, 44, 255), (104, 108, 128, 255), (140, 146, 170, 255)))
    t["ruins_spikes"] = spike_row(p, tip=(120, 200, 255, 255))
    t["ruins_crate"] = rune_block()
    t["ruins_backwall"] = darken_all(brick_wall(p, 44, [(0, 0, 14, 14), (16, 0, 31, 14),
                                                        (0, 16, 6, 31), (8, 16, 22, 31),
                                                        (24, 16, 31, 31)]), 0.55)
    t["ruins_ivy"] = ruins_ivy()
    t["ruins_moonflowers"] = ruins_moonflowers()
    t["ruins_column"] = ruins_column()
    for i in range(3):
        t["ruins_torch_%d" % (i + 1)] = ruins_torch(i)
        t["ruins_water_%d" % (i + 1)] = water(p, i, True)
        t["ruins_deepwater_%d" % (i + 1)] = water(p, i, False)
    wall_variants(t, "ruins", [ruins_torch(i) for i in range(3)])
    return t


def rubble(palette, seed):
    """Small dark stones packed in mortar: the fill below the flagstones."""
    mortar = palette["soil"][0]
    rng = random.Random(seed)
    tile = canvas(32, 32, mortar)
    draw = ImageDraw.Draw(tile)
    y = 0
    row = 0
    while y < 32:
        x = -(row % 2) * 5
        h = 7 if row % 2 else 8
        while x < 32:
            w = rng.randrange(7, 12)
            s = rng.randrange(-8, 9)
            colour = (palette["soil"][1][0] + s, palette["soil"][1][1] + s,
                      palette["soil"][1][2] + s, 255)
            draw.rounded_rectangle([x + 1, y + 1, x + w - 1, y + h - 1], radius=2, fill=colour)
            draw.line([(x + 2, y + 1), (x + w - 2, y + 1)], fill=palette["soil"][2])
            x += w
        y += h
        row += 1
    # Fill the right edge the same as the left so that neighbours join.
    tile.paste(tile.crop((0, 0, 1, 32)), (31, 0))
    return tile


def flagstone(palette, seed):
    """Cracked flagstones on the rubble, moss in the joints."""
    tile = rubble(palette, seed + 1)
    draw = ImageDraw.Draw(tile)
    mortar, body = palette["wall"]
    for x0, x1 in ((0, 14), (16, 31)):
        draw.rectangle([x0, 0, x1, 8], fill=body)
        draw.line([(x0, 0), (x1, 0)], fill=shade(body, 0.35))
        draw.line([(x0, 8), (x1, 8)], fill=shade(body, -0.4))
        draw.line([(x1, 1), (x1, 8)], fill=shade(body, -0.25))
    draw.line([(15, 0), (15, 9)], fill=mortar)
    draw.line([(5, 1), (8, 4), (7, 7)], fill=shade(body, -0.3))
    draw.line([(24, 2), (26, 5)], fill=shade(body, -0.3))
    dark, mid, light = palette["turf"]
    for x in (14, 15, 16, 31, 0):
        draw.point((x, 0), fill=mid)
    draw.point((15, 1), fill=dark)
    draw.point((14, 1), fill=light)
    return tile


def flagstone_ends(tile):
    left = tile.copy()
    draw = ImageDraw.Draw(left)
    body = RUINS["wall"][1]
    draw.line([(0, 0), (0, 9)], fill=shade(body, 0.35))
    cut_corner(left, 4, left=True)
    return left, mirror(left)


def stone_ledge(palette):
    """A slab of stone on a carved corbel; the box is the slab's 10 pixels."""
    mortar, body = palette["wall"]
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    draw.rectangle([0, 0, 31, 9], fill=body)
    draw.line([(0, 0), (31, 0)], fill=shade(body, 0.4))
    draw.line([(0, 9), (31, 9)], fill=shade(body, -0.45))
    draw.line([(0, 1), (0, 8)], fill=shade(body, 0.2))
    draw.line([(31, 1), (31, 8)], fill=shade(body, -0.3))
    draw.line([(9, 2), (12, 5), (11, 8)], fill=shade(body, -0.3))
    draw.polygon([(11, 10), (21, 10), (19, 16), (13, 16)], fill=shade(body, -0.2))
    draw.line([(13, 16), (19, 16)], fill=shade(body, -0.5))
    draw.point((27, 1), fill=palette["turf"][1])
    draw.point((28, 1), fill=palette["turf"][2])
    return tile


def rune_block():
    """A cube of dressed stone with a glowing rune: the ruins' crate."""
    mortar, body = RUINS["wall"]
    tile = canvas(32, 32, body)
    draw = ImageDraw.Draw(tile)
    draw.rectangle([0, 0, 31, 31], outline=shade(body, -0.5))
    draw.line([(1, 1), (30, 1)], fill=shade(body, 0.35))
    draw.line([(1, 1), (1, 30)], fill=shade(body, 0.2))
    draw.line([(2, 30), (30, 30)], fill=shade(body, -0.3))
    draw.line([(30, 2), (30, 30)], fill=shade(body, -0.3))
    draw.rectangle([8, 8, 23, 23], outline=shade(body, -0.25))
    rune = (130, 200, 255, 255)
    draw.line([(15, 11), (15, 20)], fill=rune)
    draw.line([(15, 12), (19, 16)], fill=rune)
    draw.line([(15, 16), (11, 20)], fill=rune)
    draw.point((15, 11), fill=WHITE)
    return tile


def ruins_ivy():
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    dark, mid, light = RUINS["turf"]
    for x, top, lean in ((2, 20, 1), (7, 14, -1), (13, 22, 2), (20, 16, 1), (26, 12, -2),
                         (30, 21, -1)):
        draw.line([(x, 31), (x + lean, top)], fill=dark)
        for y in range(top, 31, 4):
            lx = x + lean * (31 - y) // max(1, 31 - top)
            draw.polygon([(lx, y), (lx + 3, y - 1), (lx + 2, y + 2)], fill=mid)
            draw.point((lx + 2, y), fill=light)
    return tile


def ruins_moonflowers():
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    for x, y, w in ((3, 27, 6), (12, 26, 8), (23, 28, 7)):
        draw.rounded_rectangle([x, y, x + w, 31], radius=2, fill=RUINS["soil"][2])
        draw.line([(x + 1, y), (x + w - 1, y)], fill=RUINS["pebble"])
    dark, mid, light = RUINS["turf"]
    for x, top in ((8, 18), (19, 15), (28, 20)):
        draw.line([(x, 30), (x, top + 2)], fill=mid)
        draw.line([(x, top + 6), (x - 2, top + 4)], fill=mid)
        for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
            draw.point((x + dx, top + dy), fill=(170, 210, 255, 255))
        draw.point((x, top), fill=WHITE)
    return tile


def ruins_column():
    """A broken column drum, scenery behind the objects."""
    mortar, body = RUINS["wall"]
    tile = canvas(32, 32)
    draw = ImageDraw.Draw(tile)
    colour = shade(body, -0.15)
    draw.rectangle([7, 6, 24, 31], fill=colour)
    for x in (11, 15, 19):
        draw.line([(x, 8), (x, 31)], fill=shade(colour, -0.3))
        draw.line([(x + 1, 8), (x + 1, 31)], fill=shade(colour, 0.15))
    draw.line([(7, 6), (7, 31)], fill=shade(colour, 0.3))
    draw.line([(24, 6), (24, 31)], fill=shade(colour, -0.45))
    draw.polygon([(7, 6), (11, 2), (15, 5), (19, 1), (24, 6)], fill=colour)
    draw.line([(7, 6), (11, 2), (15, 5), (19, 1)], fill=shade(colour, 0.35))
    draw.rectangle([5, 28, 26, 31], fill=shade(colour, -0.1))
    draw.line([(5, 28), (26, 28)], fill=shade(colour, 0.3))
    return add_outline(tile)


def ruins_torch(frame):
    """A torch in an iron holder on the wall; three frames of flame."""
    tile = canvas(32, 32)
    radius = (9, 11, 10)[frame]
    tile.alpha_composite(soft_glow((16, 10), radius, (255, 170, 70, 90)))
    draw = ImageDraw.Draw(tile)
    draw.rectangle([14, 14, 18, 27], fill=(96, 64, 40, 255))
    draw.line([(14, 14), (14, 27)], fill=(130, 92, 60, 255))
    draw.rectangle([12, 13, 20, 15], fill=(50, 50, 62, 255))
    draw.rectangle([15, 26, 17, 30], fill=(50, 50, 62, 255))
    shapes = (
        [(12, 13), (13, 7), (15, 9), (16, 3), (18, 8), (19, 6), (20, 13)],
        [(12, 13), (12, 8), (14, 6), (16, 1), (17, 6), (20, 5), (20, 13)],
        [(12, 13), (14, 5), (16, 7), (17, 2), (19, 9), (20, 13)],
    )
    draw.polygon(shapes[frame], fill=(255, 140, 40, 255))
    draw.polygon([(14, 13), (15, 9), (16, 6 + frame), (17, 9), (18, 13)], fill=(255, 232, 140, 255))
    return tile


WORLDS = {"meadow": meadow, "marsh": marsh, "ruins": ruins}


def tiles(world):
    return WORLDS[world]()


def gate():
    return {"finish_%d" % (i + 1): frame for i, frame in enumerate(gate_frames())}
