"""Sprites: the rune mage, the enemies of every world, pick-ups, platforms,
movers and the mana bar. Every sprite is drawn at its size in the world
(one pixel per world unit) with a one-pixel dark outline, lit from the upper
left like the tiles.

sprites() returns {image name without ".png": image}.
"""

import random

from PIL import Image, ImageDraw, ImageFilter

from .common import EYE, add_outline, canvas, flip_vertical, mirror, mix, shade, speckle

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
    return throwing_arm(image, step, bark, ([20, 22, 24, 24], [21, 12, 23, 22]),
                        ((22, 20), (20, 6)), badfruit())


def throwing_arm(image, step, colour, arms, hands, missile):
    """Finishes a thrower facing right: its arm held out (step 0) or raised to
    throw (step 1), the outline, and what it throws, at half size, in its hand."""
    ImageDraw.Draw(image).rectangle(arms[step], fill=colour)
    image = add_outline(image)
    image.alpha_composite(missile.resize((8, 8), Image.Resampling.NEAREST), hands[step])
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




# ---------------------------------------------------------------- marsh and ruins creatures

def toad_frame(step, dying=False):
    """A bog toad seen from the side, facing right; it waddles in two frames."""
    image = canvas(28, 28)
    draw = ImageDraw.Draw(image)
    skin, belly, spots = (96, 124, 60, 255), (196, 190, 120, 255), (64, 88, 44, 255)
    lift = 2 if step else 0
    # Hind leg, folded, and the front foot.
    draw.ellipse([2, 16 - lift, 13, 27], fill=shade(skin, -0.15))
    draw.rectangle([1, 25, 9, 27], fill=shade(skin, -0.25))
    draw.rectangle([18, 24 - lift // 2, 24, 27], fill=shade(skin, -0.15))
    # Body and head.
    draw.ellipse([3, 9 - lift, 25, 26 - lift // 2], fill=skin)
    draw.chord([8, 16 - lift, 26, 26], 0, 180, fill=belly)
    for x, y in ((7, 13), (11, 11), (14, 15), (9, 18)):
        draw.ellipse([x, y - lift, x + 2, y + 1 - lift], fill=spots)
    draw.ellipse([16, 6 - lift, 23, 13 - lift], fill=skin)
    draw.ellipse([17, 6 - lift, 22, 11 - lift], fill=(250, 210, 60, 255))
    if dying:
        draw.line([(18, 7 - lift), (21, 10 - lift)], fill=EYE)
        draw.line([(21, 7 - lift), (18, 10 - lift)], fill=EYE)
    else:
        draw.rectangle([19, 8 - lift, 21, 9 - lift], fill=EYE)
    draw.line([(18, 17 - lift), (26, 16 - lift)], fill=(60, 40, 34, 255))
    draw.line([(6, 10 - lift), (12, 9 - lift)], fill=shade(skin, 0.3))
    image = add_outline(image)
    return flip_vertical(image) if dying else image


def stonebeetle_frame(step, dying=False):
    """A beetle with a shell of carved stone and glowing runes, facing right."""
    image = canvas(28, 28)
    draw = ImageDraw.Draw(image)
    shell, plate = (88, 96, 124, 255), (120, 130, 160, 255)
    legs = [(6, 22), (12, 23), (18, 22)] if step == 0 else [(5, 23), (11, 22), (19, 23)]
    for x, y in legs:
        draw.line([(x + 2, 18), (x, y), (x - 1, 27)], fill=(40, 40, 52, 255))
        draw.line([(x + 3, 18), (x + 1, y)], fill=(40, 40, 52, 255))
    draw.chord([1, 6, 24, 30], 180, 360, fill=shell)
    draw.rectangle([1, 17, 24, 21], fill=shade(shell, -0.25))
    draw.chord([3, 7, 21, 26], 180, 360, fill=plate)
    draw.line([(12, 7), (12, 17)], fill=shade(shell, -0.3))
    draw.arc([3, 7, 21, 26], 190, 260, fill=shade(plate, 0.4))
    rune = (120, 210, 255, 255)
    draw.line([(7, 11), (7, 15)], fill=rune)
    draw.line([(7, 12), (9, 14)], fill=rune)
    draw.line([(16, 10), (16, 15)], fill=rune)
    draw.line([(16, 13), (18, 11)], fill=rune)
    # Head with mandibles.
    draw.ellipse([21, 12, 27, 20], fill=(58, 60, 76, 255))
    draw.line([(26, 19), (27, 22)], fill=(40, 40, 52, 255))
    if dying:
        draw.point((24, 14), fill=(255, 255, 255, 255))
    else:
        draw.rectangle([24, 14, 25, 15], fill=(140, 230, 255, 255))
    image = add_outline(image)
    return flip_vertical(image) if dying else image


def wisp():
    """A will-o'-the-wisp: a cold flame with eyes. It glows, so its halo is soft."""
    image = canvas(20, 20)
    halo = canvas(20, 20)
    ImageDraw.Draw(halo).ellipse([1, 2, 18, 19], fill=(120, 255, 200, 120))
    image.alpha_composite(halo.filter(ImageFilter.GaussianBlur(1.5)))
    draw = ImageDraw.Draw(image)
    draw.polygon([(10, 1), (14, 7), (16, 12), (14, 16), (10, 17), (6, 16), (4, 12), (6, 7),
                  (8, 8)], fill=(110, 240, 190, 255))
    draw.polygon([(10, 5), (13, 11), (12, 15), (8, 15), (7, 11)], fill=(220, 255, 240, 255))
    draw.rectangle([8, 10, 8, 12], fill=(20, 60, 60, 255))
    draw.rectangle([11, 10, 11, 12], fill=(20, 60, 60, 255))
    return image


def bat():
    """A night bat with its wings spread, seen from the front."""
    image = canvas(28, 20)
    draw = ImageDraw.Draw(image)
    wing, body = (126, 86, 148, 255), (150, 108, 168, 255)
    for side in (-1, 1):
        x = 14 + side * 3
        points = [(x, 6), (x + side * 6, 2), (x + side * 11, 4), (x + side * 10, 9),
                  (x + side * 8, 8), (x + side * 7, 12), (x + side * 4, 10), (x + side * 2, 13)]
        draw.polygon(points, fill=wing)
        draw.line([(x, 6), (x + side * 6, 2), (x + side * 11, 4)], fill=shade(wing, 0.4))
        draw.line([(x + side * 3, 5), (x + side * 5, 10)], fill=shade(wing, -0.3))
        draw.line([(x + side * 7, 4), (x + side * 8, 8)], fill=shade(wing, -0.3))
    draw.ellipse([10, 5, 18, 16], fill=body)
    draw.polygon([(10, 7), (11, 2), (13, 6)], fill=body)
    draw.polygon([(18, 7), (17, 2), (15, 6)], fill=body)
    draw.rectangle([11, 8, 12, 9], fill=(255, 90, 70, 255))
    draw.rectangle([16, 8, 17, 9], fill=(255, 90, 70, 255))
    draw.point((13, 12), fill=(250, 250, 240, 255))
    draw.point((15, 12), fill=(250, 250, 240, 255))
    return add_outline(image)


def lift():
    """Planks on two crossbeams with rope loops: the marsh's moving platform."""
    image = canvas(64, 16)
    draw = ImageDraw.Draw(image)
    wood, dark, light = (116, 104, 88, 255), (64, 58, 52, 255), (152, 140, 118, 255)
    for x in range(0, 64, 8):
        s = ((x * 5) % 3 - 1) * 8
        plank = (wood[0] + s, wood[1] + s, wood[2] + s, 255)
        draw.rectangle([x, 0, x + 7, 9], fill=plank)
        draw.line([(x, 0), (x + 7, 0)], fill=light)
        draw.line([(x + 7, 1), (x + 7, 9)], fill=dark)
    draw.rectangle([0, 10, 63, 13], fill=dark)
    draw.line([(0, 10), (63, 10)], fill=shade(dark, 0.25))
    for x in (4, 56):
        draw.rectangle([x, 3, x + 3, 15], fill=(170, 150, 110, 255))
        draw.line([(x + 3, 3), (x + 3, 15)], fill=(120, 96, 64, 255))
    return add_outline(image)


def slab():
    """A floating slab of rune stone with a cold glow underneath."""
    image = canvas(64, 16)
    draw = ImageDraw.Draw(image)
    body = (104, 112, 144, 255)
    draw.rectangle([0, 0, 63, 11], fill=body)
    draw.line([(0, 0), (63, 0)], fill=shade(body, 0.4))
    draw.line([(0, 1), (0, 10)], fill=shade(body, 0.2))
    draw.line([(0, 11), (63, 11)], fill=shade(body, -0.45))
    draw.line([(63, 1), (63, 11)], fill=shade(body, -0.3))
    draw.line([(21, 1), (21, 10)], fill=shade(body, -0.3))
    draw.line([(42, 1), (42, 10)], fill=shade(body, -0.3))
    rune = (130, 210, 255, 255)
    for cx in (10, 31, 52):
        draw.line([(cx, 3), (cx, 8)], fill=rune)
        draw.line([(cx, 4), (cx + 2, 6)], fill=rune)
        draw.line([(cx, 6), (cx - 2, 8)], fill=rune)
    for x in range(6, 58, 2):
        draw.point((x, 13), fill=(120, 200, 255, 200 if x % 4 else 140))
    draw.line([(12, 15), (51, 15)], fill=(120, 200, 255, 90))
    return add_outline(image)


def cart():
    """A mine cart of planks and iron on two wheels, 48 x 32."""
    image = canvas(48, 32)
    draw = ImageDraw.Draw(image)
    wood, iron = (120, 86, 54, 255), (70, 72, 84, 255)
    draw.polygon([(1, 4), (46, 4), (43, 24), (4, 24)], fill=wood)
    for y in (10, 16):
        draw.line([(3, y), (44, y)], fill=shade(wood, -0.3))
    draw.line([(1, 4), (46, 4)], fill=shade(wood, 0.35))
    draw.rectangle([0, 2, 47, 5], fill=iron)
    draw.line([(0, 2), (47, 2)], fill=shade(iron, 0.4))
    for x in (6, 38):
        draw.rectangle([x, 5, x + 3, 24], fill=iron)
        draw.line([(x, 5), (x, 24)], fill=shade(iron, 0.3))
    draw.rectangle([4, 22, 43, 24], fill=shade(iron, -0.2))
    for cx in (12, 35):
        draw.ellipse([cx - 6, 19, cx + 6, 31], fill=(50, 50, 60, 255))
        draw.ellipse([cx - 4, 21, cx + 4, 29], fill=(110, 112, 126, 255))
        draw.ellipse([cx - 1, 24, cx + 1, 26], fill=(40, 40, 48, 255))
        draw.arc([cx - 6, 19, cx + 6, 31], 180, 270, fill=(150, 152, 166, 255))
    # A heap of ore in the cart.
    for x, y, c in ((10, 0, (150, 130, 90)), (18, -1, (180, 160, 110)), (27, 0, (140, 120, 84)),
                    (34, 1, (170, 150, 100))):
        draw.ellipse([x, y, x + 8, y + 5], fill=c + (255,))
    return add_outline(image)


def boulder():
    """A round stone with a carved rune that rolls along and hurts from the side."""
    image = canvas(32, 32)
    draw = ImageDraw.Draw(image)
    body = (110, 104, 120, 255)
    draw.ellipse([1, 1, 30, 31], fill=shade(body, -0.3))
    draw.ellipse([1, 1, 28, 29], fill=body)
    draw.ellipse([5, 4, 16, 12], fill=shade(body, 0.25))
    rng = random.Random(61)
    speckle(draw, rng, (6, 14, 26, 27), (shade(body, -0.2),), 14)
    draw.line([(8, 22), (12, 19)], fill=shade(body, -0.35))
    rune = (255, 120, 80, 255)
    draw.line([(18, 9), (18, 22)], fill=rune)
    draw.line([(18, 10), (23, 15)], fill=rune)
    draw.line([(18, 15), (13, 20)], fill=rune)
    draw.point((18, 9), fill=(255, 230, 200, 255))
    return add_outline(image)


def crumbling(body, crack, moss=None, seed=0):
    """A 32 x 32 block with cracks that warn it will not hold."""
    tile = canvas(32, 32, body)
    draw = ImageDraw.Draw(tile)
    draw.rectangle([0, 0, 31, 31], outline=shade(body, -0.4))
    draw.line([(1, 1), (30, 1)], fill=shade(body, 0.3))
    draw.line([(1, 1), (1, 30)], fill=shade(body, 0.2))
    draw.line([(1, 30), (30, 30)], fill=shade(body, -0.25))
    for path in ([(6, 1), (10, 9), (8, 15), (13, 22)], [(30, 12), (23, 15), (21, 22), (24, 30)],
                 [(10, 9), (16, 10)], [(13, 22), (11, 30)]):
        draw.line(path, fill=crack)
    rng = random.Random(seed)
    speckle(draw, rng, (3, 3, 28, 28), (shade(body, -0.15), shade(body, 0.12)), 16)
    if moss:
        draw.line([(1, 1), (20, 1)], fill=moss)
        for x in (3, 8, 14, 19):
            draw.line([(x, 2), (x, 2 + x % 4)], fill=moss)
    return tile


def bogtroll_frame(step):
    """A squat marsh troll in a reed cape, facing right, a mud ball in hand."""
    image = canvas(28, 36)
    draw = ImageDraw.Draw(image)
    skin, cape = (110, 130, 96, 255), (120, 110, 62, 255)
    draw.rectangle([8, 30, 12, 35], fill=shade(skin, -0.2))
    draw.rectangle([15, 30, 19, 35], fill=shade(skin, -0.2))
    draw.ellipse([4, 10, 23, 33], fill=skin)
    draw.polygon([(4, 14), (8, 10), (14, 12), (12, 33), (3, 31)], fill=cape)
    for x in (5, 8, 11):
        draw.line([(x, 15), (x - 1, 31)], fill=shade(cape, -0.3))
    draw.ellipse([9, 2, 24, 16], fill=skin)
    draw.line([(10, 4), (16, 2)], fill=shade(skin, 0.3))
    draw.rectangle([18, 6, 21, 8], fill=(250, 230, 120, 255))
    draw.point((20, 7), fill=EYE)
    draw.line([(16, 12), (23, 12)], fill=(50, 40, 34, 255))
    draw.point((17, 13), fill=(240, 240, 220, 255))
    draw.polygon([(10, 3), (8, 0), (12, 2)], fill=cape)
    return throwing_arm(image, step, skin, ([20, 20, 25, 23], [21, 9, 24, 21]),
                        ((21, 16), (20, 4)), mudball())


def mudball():
    image = canvas(12, 12)
    draw = ImageDraw.Draw(image)
    draw.ellipse([1, 1, 10, 10], fill=(92, 70, 50, 255))
    draw.ellipse([2, 2, 6, 5], fill=(130, 104, 76, 255))
    for p in ((7, 7), (4, 8), (8, 4)):
        draw.point(p, fill=(60, 44, 32, 255))
    draw.line([(5, 0), (6, 2)], fill=(90, 130, 70, 255))
    return image


def gargoyle_frame(step):
    """A stone gargoyle crouched on its plinth, facing right, an ember in its claw."""
    image = canvas(28, 36)
    draw = ImageDraw.Draw(image)
    stone = (100, 106, 130, 255)
    draw.rectangle([3, 30, 24, 35], fill=shade(stone, -0.2))
    draw.line([(3, 30), (24, 30)], fill=shade(stone, 0.25))
    draw.polygon([(2, 8), (7, 4), (9, 14), (4, 22)], fill=shade(stone, -0.25))  # folded wing
    draw.ellipse([5, 12, 22, 31], fill=stone)
    draw.ellipse([10, 3, 24, 16], fill=stone)
    draw.polygon([(12, 5), (11, 0), (15, 4)], fill=stone)
    draw.polygon([(19, 4), (21, 0), (22, 5)], fill=stone)
    draw.line([(11, 5), (16, 3)], fill=shade(stone, 0.35))
    draw.rectangle([18, 7, 21, 9], fill=(255, 150, 60, 255))
    draw.point((20, 8), fill=(255, 240, 180, 255))
    draw.line([(17, 13), (24, 12)], fill=(40, 40, 52, 255))
    for x in (18, 21):
        draw.point((x, 14), fill=(230, 230, 240, 255))
    draw.arc([7, 14, 20, 29], 120, 220, fill=shade(stone, 0.25))
    return throwing_arm(image, step, stone, ([19, 21, 25, 24], [21, 9, 24, 22]),
                        ((21, 16), (20, 2)), ember())


def ember():
    image = canvas(12, 12)
    halo = canvas(12, 12)
    ImageDraw.Draw(halo).ellipse([0, 0, 11, 11], fill=(255, 120, 40, 130))
    image.alpha_composite(halo.filter(ImageFilter.GaussianBlur(1.0)))
    draw = ImageDraw.Draw(image)
    draw.ellipse([2, 2, 9, 9], fill=(255, 110, 40, 255))
    draw.ellipse([3, 3, 7, 7], fill=(255, 210, 100, 255))
    draw.point((4, 4), fill=(255, 255, 230, 255))
    return image


def make_world_creatures():
    images = {}
    for step in (0, 1):
        n = step + 1
        right = toad_frame(step)
        images["toad_right_%d" % n] = right
        images["toad_left_%d" % n] = mirror(right)
        right = stonebeetle_frame(step)
        images["stonebeetle_right_%d" % n] = right
        images["stonebeetle_left_%d" % n] = mirror(right)
        right = bogtroll_frame(step)
        images["bogtroll_right_%d" % n] = right
        images["bogtroll_left_%d" % n] = mirror(right)
        right = gargoyle_frame(step)
        images["gargoyle_right_%d" % n] = right
        images["gargoyle_left_%d" % n] = mirror(right)
    images["toad_dying"] = toad_frame(0, dying=True)
    images["stonebeetle_dying"] = stonebeetle_frame(0, dying=True)
    images["mudball"] = add_outline(mudball())
    images["ember"] = ember()
    images["wisp"] = wisp()
    images["bat"] = bat()
    images["lift"] = lift()
    images["slab"] = slab()
    images["cart"] = cart()
    images["boulder"] = boulder()
    images["mudblock"] = crumbling((112, 88, 66, 255), (62, 46, 34, 255), moss=(86, 120, 66, 255),
                                   seed=71)
    images["crumblestone"] = crumbling((98, 104, 132, 255), (40, 42, 58, 255), seed=72)
    return images


def sprites():
    images = {
        "fallingblock": make_fallingblock(),
        "platform": add_outline(make_platform()),
        "rune": rune_frame((236, 200, 255, 255), (176, 100, 255, 255)),
        "rune_killer": rune_frame((255, 250, 200, 255), (255, 140, 30, 255)),
        "manabar": make_manabar(),
    }
    for frame in range(2):
        images["manajar_%d" % (frame + 1)] = manajar_frame(frame)
    images.update(make_player_images())
    images.update(make_enemy_images())
    images.update(make_world_creatures())
    return images
