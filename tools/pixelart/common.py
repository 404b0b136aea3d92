"""Drawing helpers shared by the picture generators: canvases, outlines, colour
mixing, gradients and repeating skylines. Everything is plain Pillow, and
randomness comes only from generators the callers seed, so output is fixed."""

import math

from PIL import Image, ImageDraw

OUTLINE = (22, 18, 32, 255)
TRANSPARENT = (0, 0, 0, 0)
EYE = (28, 28, 40, 255)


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


def shade(colour, amount):
    """Lighter (amount > 0) or darker (amount < 0) by mixing with white or black."""
    target = (255, 255, 255, 255) if amount > 0 else (0, 0, 0, 255)
    return mix(colour, target[:len(colour)], abs(amount))


def speckle(draw, rng, box, colours, count):
    """Scatters single pixels of the given colours inside box (inclusive)."""
    x0, y0, x1, y1 = box
    for _ in range(count):
        draw.point((rng.randint(x0, x1), rng.randint(y0, y1)), fill=rng.choice(colours))


def wrapped(width):
    """Horizontal shifts that draw a shape on a picture repeating every `width` pixels."""
    return (-width, 0, width)


def cut_corner(tile, radius, left=True):
    """Clears the top corner of a tile outside a quarter circle: a rounded end."""
    pixels = tile.load()
    size = tile.size[0]
    for y in range(radius):
        for x in range(radius):
            dx = radius - x - 0.5
            dy = radius - y - 0.5
            if dx * dx + dy * dy > radius * radius:
                px = x if left else size - 1 - x
                pixels[px, y] = TRANSPARENT
    return tile
