#!/usr/bin/python3
"""Draws the bitmap font sheets game/data/images/font_white.png and font_blue.png.

Sheet layout, read by the game's text drawing: character codes from 32 on, 16
per row, in cells 12.55 pixels wide and 27 pixels high; each glyph lies in the
12 x 17 pixel box at its cell's top-left corner (left edge rounded toward
zero). Codes 32 to 255 fill 14 rows. The background is fully transparent.

Each glyph is filled in the sheet's colour and ringed by a 1-pixel dark outline
so that it stays readable over pictures. The output depends only on the font
file and this script.

Usage: make_fonts.py [output directory]   (default: game/data/images of the project)
"""

import math
import os
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT_CANDIDATES = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
]

GLYPH_WIDTH = 12
GLYPH_HEIGHT = 17
CELL_WIDTH = 12.55
CELL_HEIGHT = 27
PER_ROW = 16
FIRST_CODE = 32
LAST_CODE = 255
OUTLINE = 1  # pixels around the ink

ROWS = (LAST_CODE - FIRST_CODE + 1 + PER_ROW - 1) // PER_ROW
SHEET_WIDTH = math.ceil(PER_ROW * CELL_WIDTH)
SHEET_HEIGHT = ROWS * CELL_HEIGHT

OUTLINE_COLOUR = (16, 16, 24)
SHEETS = {
    "font_white.png": (255, 255, 255),
    "font_blue.png": (80, 150, 255),
}

# Room around the glyph box while rendering, so that ink outside it is seen.
PAD = 16
# Any code point the font lacks; its rendering is the font's "missing" glyph.
UNASSIGNED = "\u0378"


def cell_origin(code):
    index = code - FIRST_CODE
    col = index % PER_ROW
    row = index // PER_ROW
    return int(col * CELL_WIDTH), row * CELL_HEIGHT


def drawn_codes(path):
    """Printable ASCII and the Latin-1 letters and signs the font has; 127-160 stay empty."""
    font = ImageFont.truetype(path, 20)
    missing = render(font, UNASSIGNED, 0, 0).tobytes()
    return [c for c in range(FIRST_CODE, LAST_CODE + 1)
            if (c < 127 or c > 160) and render(font, chr(c), 0, 0).tobytes() != missing]


def render(font, text, x, y):
    """The glyph's coverage on a padded canvas, baseline-left at (x, y) of the box."""
    canvas = Image.new("L", (GLYPH_WIDTH + 2 * PAD, GLYPH_HEIGHT + 2 * PAD), 0)
    ImageDraw.Draw(canvas).text((PAD + x, PAD + y), text, font=font, fill=255, anchor="ls")
    return canvas


def ink_extent(font, codes):
    """Union of the ink boxes of the codes, relative to baseline-left (x0, y0, x1, y1)."""
    box = None
    for code in codes:
        bbox = render(font, chr(code), 0, 0).getbbox()
        if bbox is None:
            continue
        rel = (bbox[0] - PAD, bbox[1] - PAD, bbox[2] - PAD, bbox[3] - PAD)
        if box is None:
            box = rel
        else:
            box = (min(box[0], rel[0]), min(box[1], rel[1]),
                   max(box[2], rel[2]), max(box[3], rel[3]))
    return box


def choose_font(path, codes):
    """The largest pixel size whose glyphs, outline included, fit the box."""
    for size in range(16, 8, -1):
        font = ImageFont.truetype(path, size)
        x0, y0, x1, y1 = ink_extent(font, codes)
        if (x1 - x0) + 2 * OUTLINE <= GLYPH_WIDTH and (y1 - y0) + 2 * OUTLINE <= GLYPH_HEIGHT:
            baseline = OUTLINE - y0
            return font, size, baseline
    raise SystemExit("no font size fits the %dx%d glyph box" % (GLYPH_WIDTH, GLYPH_HEIGHT))


def glyph_masks(font, codes, baseline):
    """Per code: (fill coverage, outline coverage), each a GLYPH_WIDTH x GLYPH_HEIGHT image."""
    advance = font.getlength("M")
    centre = int(round((GLYPH_WIDTH - advance) / 2))
    masks = {}
    for code in codes:
        fill = render(font, chr(code), centre, baseline)
        if fill.getbbox() is None:
            continue  # blank, such as the space
        outline = fill.filter(ImageFilter.MaxFilter(2 * OUTLINE + 1))
        x0, _, x1, _ = outline.getbbox()
        # Keep wide glyphs inside the box horizontally.
        shift = 0
        if x0 < PAD:
            shift = PAD - x0
        elif x1 > PAD + GLYPH_WIDTH:
            shift = PAD + GLYPH_WIDTH - x1
        if shift:
            fill = render(font, chr(code), centre + shift, baseline)
            outline = fill.filter(ImageFilter.MaxFilter(2 * OUTLINE + 1))
        bx0, by0, bx1, by1 = outline.getbbox()
        assert PAD <= bx0 and bx1 <= PAD + GLYPH_WIDTH and PAD <= by0 and by1 <= PAD + GLYPH_HEIGHT, \
            "glyph %d leaves its box: %r" % (code, (bx0 - PAD, by0 - PAD, bx1 - PAD, by1 - PAD))
        box = (PAD, PAD, PAD + GLYPH_WIDTH, PAD + GLYPH_HEIGHT)
        masks[code] = (fill.crop(box), outline.crop(box))
    return masks


def build_sheet(masks, colour):
    sheet = Image.new("RGBA", (SHEET_WIDTH, SHEET_HEIGHT), (0, 0, 0, 0))
    for code, (fill, outline) in sorted(masks.items()):
        ring = Image.new("RGBA", (GLYPH_WIDTH, GLYPH_HEIGHT), OUTLINE_COLOUR + (0,))
        ring.putalpha(outline)
        face = Image.new("RGBA", (GLYPH_WIDTH, GLYPH_HEIGHT), colour + (0,))
        face.putalpha(fill)
        sheet.paste(Image.alpha_composite(ring, face), cell_origin(code))
    return sheet


def check_sheet(sheet):
    """No visible pixel outside the glyph boxes."""
    inside = Image.new("1", sheet.size, 0)
    draw = ImageDraw.Draw(inside)
    for code in range(FIRST_CODE, LAST_CODE + 1):
        left, top = cell_origin(code)
        draw.rectangle((left, top, left + GLYPH_WIDTH - 1, top + GLYPH_HEIGHT - 1), fill=1)
    alpha = sheet.getchannel("A").load()
    box = inside.load()
    for y in range(sheet.size[1]):
        for x in range(sheet.size[0]):
            assert alpha[x, y] == 0 or box[x, y], "ink outside the glyph boxes at (%d, %d)" % (x, y)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "game", "data", "images")
    path = next((p for p in FONT_CANDIDATES if os.path.exists(p)), None)
    if path is None:
        raise SystemExit("DejaVu Sans Mono not found (Debian package fonts-dejavu-core)")
    codes = drawn_codes(path)
    font, size, baseline = choose_font(path, codes)
    masks = glyph_masks(font, codes, baseline)
    os.makedirs(out_dir, exist_ok=True)
    for name, colour in SHEETS.items():
        sheet = build_sheet(masks, colour)
        check_sheet(sheet)
        sheet.save(os.path.join(out_dir, name), optimize=False)
    print("%s at %d px, baseline %d: %d glyphs, sheet %dx%d"
          % (os.path.basename(path), size, baseline, len(masks), SHEET_WIDTH, SHEET_HEIGHT))


if __name__ == "__main__":
    main()
