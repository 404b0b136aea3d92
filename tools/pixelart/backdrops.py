"""Backgrounds of the three worlds and the pictures around the menus.

A level background is 640 x 480, opaque, and repeats side by side: the game
draws it at the top of the screen and scrolls it at half the camera's speed,
never vertically. Every shape that crosses the left or right edge is drawn
again one width over, so the seam does not show.
"""

import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

from .common import (blob_wrapped, canvas, fill_profile, mix, periodic_profile, shade,
                     vertical_gradient, wrapped)

LOGO_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# ---------------------------------------------------------------- backdrops

WIDTH, HEIGHT = 640, 480


def glow_disc(image, centre, radius, colour, halo, halo_radius):
    """A sun or moon: a soft halo, then the disc itself."""
    cx, cy = centre
    layer = canvas(WIDTH, HEIGHT)
    ImageDraw.Draw(layer).ellipse([cx - halo_radius, cy - halo_radius, cx + halo_radius,
                                   cy + halo_radius], fill=halo)
    image.alpha_composite(layer.filter(ImageFilter.GaussianBlur(halo_radius / 3)))
    ImageDraw.Draw(image).ellipse([cx - radius, cy - radius, cx + radius, cy + radius],
                                  fill=colour)


def clouds(image, rng, count, band, colour, shadow, size=(16, 30)):
    """Puffy clouds of overlapping ellipses, their undersides shaded."""
    layer = canvas(WIDTH, HEIGHT)
    draw = ImageDraw.Draw(layer)
    for _ in range(count):
        cx, cy = rng.randrange(WIDTH), rng.randrange(*band)
        puffs = []
        for _ in range(5):
            dx, dy = rng.randrange(-34, 35), rng.randrange(-6, 5)
            rx = rng.randrange(*size)
            puffs.append((cx + dx, cy + dy, rx, max(7, rx // 2)))
        for x, y, rx, ry in puffs:
            blob_wrapped(draw, [x - rx, y - ry + 3, x + rx, y + ry + 3], shadow, WIDTH)
        for x, y, rx, ry in puffs:
            blob_wrapped(draw, [x - rx, y - ry, x + rx, y + ry - 2], colour, WIDTH)
    image.alpha_composite(layer)


def streaks(image, rng, count, band, colour, length=(60, 160)):
    """Long thin clouds across a sunset."""
    draw = ImageDraw.Draw(image)
    for _ in range(count):
        x, y = rng.randrange(WIDTH), rng.randrange(*band)
        w = rng.randrange(*length)
        for shift in wrapped(WIDTH):
            draw.rounded_rectangle([x + shift, y, x + shift + w, y + rng.choice((2, 3, 4))],
                                   radius=2, fill=colour)


def trees(image, rng, base, count, colour, height=(18, 34)):
    """Round-crowned trees standing on a skyline (a list of heights)."""
    draw = ImageDraw.Draw(image)
    for _ in range(count):
        x = rng.randrange(WIDTH)
        h = rng.randrange(*height)
        r = h // 2
        top = base[x] - h
        for shift in wrapped(WIDTH):
            cx = x + shift
            draw.rectangle([cx - 1, top + r, cx + 1, base[x] + 2], fill=colour)
            draw.ellipse([cx - r, top - r // 2, cx + r, top + r], fill=colour)


def dead_trees(image, rng, base, count, colour):
    """Bare crooked trees for the marsh: a trunk and a few forked branches."""
    draw = ImageDraw.Draw(image)
    for _ in range(count):
        x = rng.randrange(WIDTH)
        h = rng.randrange(50, 110)
        lean = rng.choice((-1, 1)) * rng.randrange(4, 12)
        branches = []
        for _ in range(rng.randrange(2, 5)):
            t = rng.uniform(0.35, 0.9)
            side = rng.choice((-1, 1))
            branches.append((t, side * rng.randrange(10, 26), -rng.randrange(6, 20)))
        for shift in wrapped(WIDTH):
            bx, by = x + shift, base[x] + 4
            tx, ty = bx + lean, by - h
            draw.polygon([(bx - 3, by), (tx, ty), (bx + 3, by)], fill=colour)
            for t, dx, dy in branches:
                sx, sy = bx + (tx - bx) * t, by + (ty - by) * t
                draw.line([(sx, sy), (sx + dx, sy + dy)], fill=colour, width=2)
                draw.line([(sx + dx, sy + dy), (sx + dx + dx // 3, sy + dy - 5)], fill=colour)


def reeds(image, rng, base, count, colour):
    draw = ImageDraw.Draw(image)
    for _ in range(count):
        x = rng.randrange(WIDTH)
        h = rng.randrange(8, 22)
        lean = rng.randrange(-3, 4)
        for shift in wrapped(WIDTH):
            draw.line([(x + shift, base[x] + 2), (x + shift + lean, base[x] - h)], fill=colour)


def haze(image, top, bottom, colour):
    """A band of mist whose alpha rises to the middle and falls again."""
    layer = canvas(WIDTH, HEIGHT)
    draw = ImageDraw.Draw(layer)
    for y in range(top, bottom):
        t = (y - top) / max(1, bottom - top - 1)
        alpha = int(colour[3] * (1.0 - abs(2.0 * t - 1.0)))
        draw.line([(0, y), (WIDTH - 1, y)], fill=colour[:3] + (alpha,))
    image.alpha_composite(layer)


def stars(image, rng, count, bottom):
    draw = ImageDraw.Draw(image)
    for _ in range(count):
        x, y = rng.randrange(WIDTH), rng.randrange(0, bottom)
        bright = rng.randrange(110, 240)
        draw.point((x, y), fill=(bright, bright, min(255, bright + 25), 255))
    for _ in range(8):
        x, y = rng.randrange(WIDTH), rng.randrange(0, bottom - 60)
        for dx, dy in ((0, 0), (1, 0), (-1, 0), (0, 1), (0, -1)):
            draw.point((x + dx, y + dy), fill=(255, 255, 230, 255))


def ruin_skyline(image, rng, base_y, colour, window):
    """Broken arches, column stumps and a tower, standing on a low ridge."""
    draw = ImageDraw.Draw(image)
    x = 10
    while x < WIDTH - 40:
        kind = rng.choice(("arches", "columns", "tower", "wall"))
        if kind == "arches":
            n = rng.randrange(2, 4)
            span, h = 34, rng.randrange(60, 90)
            pieces = []
            for k in range(n + 1):
                pieces.append(("rect", x + k * span, base_y - h, x + k * span + 7, base_y))
            broken = rng.randrange(n)
            for k in range(n):
                if k != broken:
                    pieces.append(("arch", x + k * span, base_y - h - 14, x + (k + 1) * span + 7,
                                   base_y - h + 16))
            width = n * span + 8
        elif kind == "columns":
            pieces = []
            for k in range(rng.randrange(2, 5)):
                h = rng.randrange(30, 80)
                pieces.append(("rect", x + k * 18, base_y - h, x + k * 18 + 8, base_y))
                pieces.append(("rect", x + k * 18 - 2, base_y - h, x + k * 18 + 10, base_y - h + 4))
            width = 18 * 4
        elif kind == "tower":
            h = rng.randrange(120, 170)
            pieces = [("rect", x, base_y - h, x + 30, base_y),
                      ("poly", [(x - 3, base_y - h), (x + 8, base_y - h - 12),
                                (x + 14, base_y - h - 4),
                                (x + 22, base_y - h - 16), (x + 33, base_y - h)]),
                      ("window", x + 12, base_y - h + 24, x + 17, base_y - h + 34)]
            width = 36
        else:
            h = rng.randrange(24, 44)
            pieces = [("poly", [(x, base_y), (x, base_y - h), (x + 14, base_y - h - 6),
                                (x + 30, base_y - h + 8), (x + 46, base_y - h + 2),
                                (x + 52, base_y)])]
            width = 52
        for shift in wrapped(WIDTH):
            for piece in pieces:
                if piece[0] == "rect":
                    draw.rectangle([piece[1] + shift, piece[2], piece[3] + shift, piece[4]],
                                   fill=colour)
                elif piece[0] == "arch":
                    draw.chord([piece[1] + shift, piece[2], piece[3] + shift, piece[4]], 180, 360,
                               fill=colour)
                elif piece[0] == "poly":
                    draw.polygon([(px + shift, py) for px, py in piece[1]], fill=colour)
                else:
                    draw.rectangle([piece[1] + shift, piece[2], piece[3] + shift, piece[4]],
                                   fill=window)
        x += width + rng.randrange(20, 70)


def meadow_sky():
    """A bright day over rolling hills and round trees."""
    image = vertical_gradient(WIDTH, HEIGHT, [(0.0, (64, 112, 196)), (0.62, (176, 216, 238)),
                                              (1.0, (196, 228, 240))])
    rng = random.Random(101)
    glow_disc(image, (520, 84), 22, (255, 250, 214, 255), (255, 246, 200, 120), 60)
    clouds(image, rng, 6, (50, 210), (250, 252, 255, 235), (206, 222, 240, 235))
    far = periodic_profile(WIDTH, 262, [(24, 1, 0.5), (12, 3, 1.7), (5, 7, 0.2)])
    fill_profile(image, far, (142, 178, 206, 255))
    mid = periodic_profile(WIDTH, 300, [(16, 2, 2.1), (9, 5, 0.9), (3, 11, 2.5)])
    trees(image, rng, mid, 16, (92, 146, 124, 255))
    fill_profile(image, mid, (98, 152, 122, 255))
    near = periodic_profile(WIDTH, 344, [(12, 3, 0.7), (6, 7, 1.9), (2, 13, 0.4)])
    trees(image, rng, near, 10, (70, 128, 80, 255), height=(24, 42))
    fill_profile(image, near, (78, 140, 86, 255))
    draw = ImageDraw.Draw(image)
    for x, top in enumerate(near):
        draw.point((x, top), fill=(110, 170, 98, 255))
    return image


def marsh_sky():
    """Dusk over the fens: a low orange sun, mist, dead trees and reeds."""
    image = vertical_gradient(WIDTH, HEIGHT, [(0.0, (36, 26, 74)), (0.35, (112, 60, 112)),
                                              (0.62, (232, 140, 104)), (0.7, (246, 176, 112)),
                                              (1.0, (150, 96, 110))])
    rng = random.Random(102)
    glow_disc(image, (180, 292), 34, (255, 214, 130, 255), (255, 170, 100, 140), 90)
    streaks(image, rng, 14, (150, 290), (120, 66, 110, 255))
    streaks(image, rng, 8, (240, 300), (200, 110, 110, 255), length=(40, 100))
    far = periodic_profile(WIDTH, 300, [(14, 1, 1.2), (7, 4, 0.3), (3, 9, 2.2)])
    fill_profile(image, far, (112, 72, 110, 255))
    haze(image, 290, 350, (250, 190, 170, 120))
    mid = periodic_profile(WIDTH, 338, [(6, 2, 0.4), (3, 6, 1.3)])
    dead_trees(image, rng, mid, 9, (64, 42, 72, 255))
    reeds(image, rng, mid, 180, (72, 48, 78, 255))
    fill_profile(image, mid, (70, 48, 80, 255))
    # Still water between the tussocks, catching the sunset.
    draw = ImageDraw.Draw(image)
    for y in range(356, 480, 7):
        for _ in range(5):
            x = rng.randrange(WIDTH)
            w = rng.randrange(20, 70)
            for shift in wrapped(WIDTH):
                draw.line([(x + shift, y), (x + shift + w, y)], fill=(140, 86, 100, 255))
    haze(image, 340, 380, (240, 170, 160, 70))
    return image


def ruins_sky():
    """Night over the ruins: stars, a great moon, broken arches and towers, mist."""
    image = vertical_gradient(WIDTH, HEIGHT, [(0.0, (8, 10, 30)), (0.6, (34, 40, 86)),
                                              (1.0, (44, 52, 100))])
    rng = random.Random(103)
    stars(image, rng, 170, 300)
    glow_disc(image, (150, 96), 30, (232, 234, 212, 255), (170, 190, 255, 90), 80)
    draw = ImageDraw.Draw(image)
    for cx, cy, r in ((140, 88, 6), (160, 106, 4), (162, 84, 3), (136, 108, 3)):
        draw.ellipse([cx - r, cy - r, cx + r, cy + r], fill=(206, 208, 192, 255))
    far = periodic_profile(WIDTH, 284, [(30, 1, 2.4), (14, 3, 0.2), (6, 8, 1.1)])
    fill_profile(image, far, (36, 42, 82, 255))
    haze(image, 270, 330, (120, 140, 210, 70))
    ruin_skyline(image, rng, 340, (24, 26, 54, 255), (120, 200, 255, 255))
    ridge = periodic_profile(WIDTH, 340, [(5, 2, 0.9), (2, 7, 0.1)])
    fill_profile(image, ridge, (24, 26, 54, 255))
    haze(image, 330, 390, (100, 120, 190, 60))
    fill_profile(image, periodic_profile(WIDTH, 392, [(6, 3, 1.0), (3, 9, 2.0)]),
                 (18, 18, 40, 255))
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


