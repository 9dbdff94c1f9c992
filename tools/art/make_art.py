#!/usr/bin/env python3
"""Draws Lexora's icons and splash picture and writes them as ICO and BMP files.

Pure Python: a small anti-aliased rasteriser (signed distance shapes) and hand-written
ICO/BMP/PNG encoders, so the output is byte-for-byte reproducible and needs no imaging
library. ImageMagick is used only to rasterise text with the DejaVu fonts.

Usage: python3 tools/art/make_art.py [--out app/resources/art] [--preview build/art-preview]
                                     [--check-dir build/art-check]
"""

import argparse
import math
import os
import struct
import subprocess
import zlib

FONT_DIR = "/usr/share/fonts/truetype/dejavu"


# ---------------------------------------------------------------- colours and maths

def hex_rgb(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def mix(c1, c2, t):
    return tuple(c1[i] + (c2[i] - c1[i]) * t for i in range(4))


def clamp01(v):
    return 0.0 if v < 0.0 else (1.0 if v > 1.0 else v)


def sd_round_rect(px, py, x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
    hx, hy = (x1 - x0) * 0.5 - r, (y1 - y0) * 0.5 - r
    qx, qy = abs(px - cx) - hx, abs(py - cy) - hy
    ox, oy = max(qx, 0.0), max(qy, 0.0)
    return math.hypot(ox, oy) + min(max(qx, qy), 0.0) - r


def sd_segment(px, py, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0.0 if l2 == 0 else clamp01(((px - ax) * dx + (py - ay) * dy) / l2)
    return math.hypot(px - ax - dx * t, py - ay - dy * t) - r


def sd_circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


# ---------------------------------------------------------------- canvas

class Canvas:
    """Premultiplied RGBA floats; pixel (x, y) covers [x, x+1) x [y, y+1)."""

    def __init__(self, w, h, fill=(0.0, 0.0, 0.0, 0.0)):
        self.w, self.h = w, h
        r, g, b, a = fill
        self.px = [[r * a, g * a, b * a, a] for _ in range(w * h)]

    def blend(self, x, y, colour, cov):
        if cov <= 0.0:
            return
        r, g, b, a = colour
        a *= cov
        if a <= 0.0:
            return
        p = self.px[y * self.w + x]
        k = 1.0 - a
        p[0] = r * a + p[0] * k
        p[1] = g * a + p[1] * k
        p[2] = b * a + p[2] * k
        p[3] = a + p[3] * k

    def shape(self, sdf, bbox, fill, soft=1.0):
        """Fills where sdf < 0; edges anti-aliased over `soft` pixels (larger = blurred)."""
        x0, y0, x1, y1 = bbox
        pad = soft + 1
        xa, ya = max(0, int(math.floor(x0 - pad))), max(0, int(math.floor(y0 - pad)))
        xb, yb = min(self.w, int(math.ceil(x1 + pad))), min(self.h, int(math.ceil(y1 + pad)))
        for y in range(ya, yb):
            py = y + 0.5
            for x in range(xa, xb):
                px = x + 0.5
                d = sdf(px, py)
                cov = clamp01(0.5 - d / soft)
                if cov > 0.0:
                    self.blend(x, y, fill(px, py) if callable(fill) else fill, cov)

    def rrect(self, x0, y0, x1, y1, r, fill, soft=1.0):
        self.shape(lambda px, py: sd_round_rect(px, py, x0, y0, x1, y1, r),
                   (x0, y0, x1, y1), fill, soft)

    def rect(self, x0, y0, x1, y1, fill):
        self.rrect(x0, y0, x1, y1, 0.0, fill)

    def ring_rrect(self, x0, y0, x1, y1, r, width, fill):
        """An outline of a rounded rectangle, `width` pixels inside its edge."""
        self.shape(lambda px, py: abs(sd_round_rect(px, py, x0, y0, x1, y1, r) + width * 0.5) - width * 0.5,
                   (x0, y0, x1, y1), fill)

    def line(self, ax, ay, bx, by, width, fill, soft=1.0):
        r = width * 0.5
        self.shape(lambda px, py: sd_segment(px, py, ax, ay, bx, by, r),
                   (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r), fill, soft)

    def circle(self, cx, cy, r, fill, soft=1.0):
        self.shape(lambda px, py: sd_circle(px, py, cx, cy, r),
                   (cx - r, cy - r, cx + r, cy + r), fill, soft)

    def mask(self, m, fill, ox=0, oy=0):
        """Blends a coverage mask (list of rows of 0..1) at offset (ox, oy)."""
        for j, row in enumerate(m):
            y = oy + j
            if not 0 <= y < self.h:
                continue
            for i, cov in enumerate(row):
                x = ox + i
                if cov > 0.0 and 0 <= x < self.w:
                    self.blend(x, y, fill(x + 0.5, y + 0.5) if callable(fill) else fill, cov)

    def rgba(self, x, y):
        """Straight (not premultiplied) RGBA bytes of one pixel."""
        r, g, b, a = self.px[y * self.w + x]
        if a <= 0.0:
            return (0, 0, 0, 0)
        return (round(clamp01(r / a) * 255), round(clamp01(g / a) * 255),
                round(clamp01(b / a) * 255), round(clamp01(a) * 255))

    def over(self, bg):
        """A copy flattened onto an opaque colour."""
        out = Canvas(self.w, self.h, bg)
        for i, p in enumerate(self.px):
            q = out.px[i]
            k = 1.0 - p[3]
            out.px[i] = [p[0] + q[0] * k, p[1] + q[1] * k, p[2] + q[2] * k, 1.0]
        return out


# ---------------------------------------------------------------- text via ImageMagick

def text_mask(text, font, size, kerning=0.0):
    """Coverage rows of `text` and the baseline offset: returns (rows, width, ascent).

    Rendered on a generous canvas at a known baseline, then cropped to the ink, so callers
    can place text by its baseline and measure its real width.
    """
    w = int(size * (len(text) + 2))
    h = int(size * 2.2)
    base = int(size * 1.5)
    cmd = ["convert", "-size", "%dx%d" % (w, h), "xc:black", "-font", os.path.join(FONT_DIR, font),
           "-pointsize", str(size), "-kerning", str(kerning), "-fill", "white",
           "-annotate", "+%d+%d" % (int(size * 0.5), base), text,
           "-colorspace", "Gray", "-depth", "8", "gray:-"]
    raw = subprocess.run(cmd, check=True, capture_output=True).stdout
    if len(raw) != w * h:
        raise RuntimeError("unexpected text raster size from ImageMagick")
    rows = [[raw[y * w + x] / 255.0 for x in range(w)] for y in range(h)]
    xs = [x for x in range(w) if any(rows[y][x] > 0 for y in range(h))]
    ys = [y for y in range(h) if any(v > 0 for v in rows[y])]
    if not xs:
        return [], 0, 0
    x0, x1, y0, y1 = xs[0], xs[-1] + 1, ys[0], ys[-1] + 1
    crop = [r[x0:x1] for r in rows[y0:y1]]
    return crop, x1 - x0, base - y0


def draw_text(cv, x, baseline, text, font, size, fill, kerning=0.0):
    """Draws text with its ink starting at x; returns the ink width."""
    rows, width, ascent = text_mask(text, font, size, kerning)
    cv.mask(rows, fill, int(round(x)), int(round(baseline)) - ascent)
    return width


# ---------------------------------------------------------------- palette

BLUE_TOP = hex_rgb("#4A9BF0")
BLUE_BOTTOM = hex_rgb("#1A56B0")
BLUE_EDGE = hex_rgb("#123F85")
WHITE = hex_rgb("#FFFFFF")
CARD_LINE = hex_rgb("#A9BCD6")
CARD_NUM = hex_rgb("#5C7599")
ORANGE = hex_rgb("#FF9A1F")
ORANGE_DARK = hex_rgb("#D9700A")
HILITE = hex_rgb("#FFE3B8")
RED = hex_rgb("#D9261C")


def greyed(c):
    """The disabled look: desaturated and lightened so it reads as switched off."""
    y = 0.30 * c[0] + 0.59 * c[1] + 0.11 * c[2]
    y = 0.22 + y * 0.58
    return (y, y, y, c[3])


# ---------------------------------------------------------------- the icon motif

# Geometry per size, in pixels, tuned by hand so bars and gaps land on whole pixels: the tile, the
# typed text bar with the caret after it, and a card listing three numbered suggestions with the
# first one selected.
ICON_LAYOUT = {
    16: dict(tile=(0, 0, 16, 16), radius=3.0, edge=1.0,
             text=(3, 3, 8, 5), caret=(9, 2, 10, 6),
             card=(3, 7, 14, 14), card_r=1.0, rows=[(8, 9), (10, 11), (12, 13)],
             num_w=0, line_x=(4, 13), hilite=(3, 7.5, 14, 9.5), line_ends=[13, 11, 12]),
    32: dict(tile=(1, 1, 31, 31), radius=6.0, edge=1.0,
             text=(6, 6, 15, 9), caret=(17, 4, 19, 11),
             card=(6, 13, 27, 28), card_r=2.0, rows=[(15, 17), (19, 21), (23, 25)],
             num_w=2, line_x=(11, 24), hilite=(7, 14, 26, 18), line_ends=[24, 21, 23]),
    # From 48 pixels up the rows carry their numbers, as the real list does; a row is as tall as a
    # digit and its text bar sits one pixel inside it.
    48: dict(tile=(1, 1, 47, 47), radius=9.0, edge=1.0,
             text=(9, 9, 23, 13), caret=(25, 6, 28, 16),
             card=(9, 18, 40, 43), card_r=3.0, rows=[(21, 26), (28, 33), (35, 40)],
             num_w=3, line_x=(18, 37), hilite=(11, 19.5, 38, 27.5), line_ends=[37, 31, 34],
             digits=True, line_inset=1),
}

# 3 x 5 pixel digits for the 48-pixel icon, where font glyphs would blur.
PIXEL_DIGITS = {
    1: [".#.", "##.", ".#.", ".#.", "###"],
    2: ["##.", "..#", ".#.", "#..", "###"],
    3: ["##.", "..#", ".#.", "..#", "##."],
}


def layout_for(size):
    if size in ICON_LAYOUT:
        return ICON_LAYOUT[size]
    # Larger sizes scale the 48 layout; they have pixels enough not to need snapping.
    base, k = ICON_LAYOUT[48], size / 48.0

    def sc(t):
        return tuple(v * k for v in t)
    return dict(tile=(k, k, size - k, size - k), radius=base["radius"] * k, edge=max(1.0, k),
                text=sc(base["text"]), caret=sc(base["caret"]), card=sc(base["card"]),
                card_r=base["card_r"] * k, rows=[sc(r) for r in base["rows"]], num_w=base["num_w"] * k,
                line_x=sc(base["line_x"]), hilite=sc(base["hilite"]),
                line_ends=[v * k for v in base["line_ends"]], digits=True,
                line_inset=base["line_inset"] * k, scale=k)


def draw_icon(size, disabled=False):
    L = layout_for(size)
    cv = Canvas(size, size)
    col = greyed if disabled else (lambda c: c)
    tx0, ty0, tx1, ty1 = L["tile"]

    def tile_fill(px, py):
        t = clamp01((py - ty0) / (ty1 - ty0))
        return col(mix(BLUE_TOP, BLUE_BOTTOM, t))

    cv.rrect(tx0, ty0, tx1, ty1, L["radius"], tile_fill)
    cv.ring_rrect(tx0, ty0, tx1, ty1, L["radius"], L["edge"], col(BLUE_EDGE))
    if size >= 32:
        # A soft highlight along the top edge gives the tile some depth.
        hl = (1.0, 1.0, 1.0, 0.18)
        cv.ring_rrect(tx0 + L["edge"], ty0 + L["edge"], tx1 - L["edge"], ty1 - L["edge"],
                      max(0.0, L["radius"] - L["edge"]), 1.0,
                      lambda px, py: (1.0, 1.0, 1.0, 0.22 * clamp01(1.0 - (py - ty0) / (size * 0.5))))

    # Typed text and the caret.
    x0, y0, x1, y1 = L["text"]
    cv.rrect(x0, y0, x1, y1, min(1.0, (y1 - y0) * 0.5) if size > 16 else 0.0, col(WHITE))
    x0, y0, x1, y1 = L["caret"]
    cv.rect(x0, y0, x1, y1, col(ORANGE))

    # The suggestion card, with a small shadow under it.
    x0, y0, x1, y1 = L["card"]
    if size >= 32:
        sh = size / 32.0
        cv.rrect(x0 + 0.5 * sh, y0 + 1.0 * sh, x1 + 0.5 * sh, y1 + 1.0 * sh, L["card_r"],
                 col((0.04, 0.12, 0.3, 0.45)), soft=1.2 * sh)
    cv.rrect(x0, y0, x1, y1, L["card_r"], col(WHITE))
    hx0, hy0, hx1, hy1 = L["hilite"]
    cv.rrect(hx0, hy0, hx1, hy1, 0.0 if size <= 16 else 1.0, col(HILITE))
    lx0, lx1 = L["line_x"]
    inset = L.get("line_inset", 0)
    for i, (ry0, ry1) in enumerate(L["rows"]):
        first = i == 0
        num_col = col(ORANGE_DARK if first else CARD_NUM)
        nx0 = x0 + (lx0 - x0 - L["num_w"]) * 0.5
        if L.get("digits") and "scale" in L:
            rows, width, ascent = text_mask(str(i + 1), "DejaVuSans-Bold.ttf", (ry1 - ry0) * 1.38)
            cv.mask(rows, num_col, int(round(nx0 + (L["num_w"] - width) * 0.5)), int(round(ry1)) - ascent)
        elif L.get("digits"):
            for dy, bits in enumerate(PIXEL_DIGITS[i + 1]):
                for dx, b in enumerate(bits):
                    if b == "#":
                        cv.rect(nx0 + dx, ry0 + dy, nx0 + dx + 1, ry0 + dy + 1, num_col)
        elif L["num_w"]:
            cv.rect(nx0, ry0, nx0 + L["num_w"], ry1, num_col)
        end = L["line_ends"][i]
        cv.rect(lx0, ry0 + inset, end, ry1 - inset, col(ORANGE if first else CARD_LINE))

    if disabled:
        # Struck through from corner to corner, with a white rim so the bar reads on the grey.
        w = max(2.0, size / 8.0)
        a, b = size * 0.16, size * 0.84
        cv.line(a, a, b, b, w + max(1.5, size / 16.0), WHITE)
        cv.line(a, a, b, b, w, RED)
    return cv


# ---------------------------------------------------------------- splash

SPLASH_W, SPLASH_H = 360, 240


def draw_splash(icon48):
    W, H = SPLASH_W, SPLASH_H
    top, bottom = hex_rgb("#1F63C2"), hex_rgb("#0E3A7E")

    def bg(px, py):
        t = clamp01((py / H) * 0.75 + (px / W) * 0.25)
        return mix(top, bottom, t)

    cv = Canvas(W, H)
    cv.rect(0, 0, W, H, bg)
    # Large faint discs for depth, kept off the text.
    cv.circle(330, 20, 95, (1.0, 1.0, 1.0, 0.05), soft=2.0)
    cv.circle(300, 250, 70, (1.0, 1.0, 1.0, 0.04), soft=2.0)

    # Product icon and name.
    ix, iy = 24, 24
    for y in range(48):
        for x in range(48):
            p = icon48.px[y * 48 + x]
            if p[3] > 0:
                a = p[3]
                cv.blend(ix + x, iy + y, (p[0] / a, p[1] / a, p[2] / a, 1.0), a)
    name_x = ix + 48 + 12
    draw_text(cv, name_x, iy + 40, "Lexora", "DejaVuSans-Bold.ttf", 36, WHITE)
    draw_text(cv, name_x + 1, iy + 58, "word prediction for easier typing", "DejaVuSans.ttf", 12,
              hex_rgb("#D6E6FA"))

    # The idea in a picture: a line being typed, the caret, and the numbered list below it.
    fx0, fy0, fx1, fy1 = 24, 104, 336, 132
    cv.rrect(fx0 + 1, fy0 + 2, fx1 + 1, fy1 + 2, 4, (0.0, 0.05, 0.2, 0.35), soft=3.0)
    cv.rrect(fx0, fy0, fx1, fy1, 4, WHITE)
    ink = hex_rgb("#1E2A3A")
    typed = "We went to the pl"
    tw = draw_text(cv, fx0 + 12, fy0 + 19, typed, "DejaVuSans.ttf", 13, ink)
    caret_x = fx0 + 12 + tw + 2
    # The rest of the selected word, shown faintly after the caret as the inline window does.
    draw_text(cv, caret_x + 2, fy0 + 19, "ayground", "DejaVuSans.ttf", 13, hex_rgb("#9AA8BA"))
    cv.rect(caret_x, fy0 + 5, caret_x + 1.5, fy1 - 5, ORANGE_DARK)

    words = ["playground", "place", "play", "plant"]
    row_h = 19
    lx0, ly0 = caret_x - 12, fy1 + 6
    lx1, ly1 = lx0 + 132, ly0 + row_h * len(words) + 6
    cv.rrect(lx0 + 1, ly0 + 3, lx1 + 1, ly1 + 3, 4, (0.0, 0.05, 0.2, 0.4), soft=4.0)
    cv.rrect(lx0, ly0, lx1, ly1, 4, WHITE)
    for i, word in enumerate(words):
        ry = ly0 + 3 + i * row_h
        if i == 0:
            cv.rrect(lx0 + 3, ry, lx1 - 3, ry + row_h, 3, HILITE)
            cv.rect(lx0 + 3, ry + 2, lx0 + 5, ry + row_h - 2, ORANGE)
        num_col = ORANGE_DARK if i == 0 else hex_rgb("#7D8DA3")
        draw_text(cv, lx0 + 12, ry + 14, str(i + 1), "DejaVuSans-Bold.ttf", 11, num_col)
        draw_text(cv, lx0 + 28, ry + 14, word, "DejaVuSans.ttf", 12, ink)

    draw_text(cv, 24, H - 16, "Version 1.20", "DejaVuSans.ttf", 10, hex_rgb("#B9CFEE"))
    # The splash window has no frame of its own; a dark rim keeps it from melting into a blue desktop.
    cv.ring_rrect(0, 0, W, H, 0, 1, hex_rgb("#0A2C60"))
    return cv


# ---------------------------------------------------------------- 16 and 256 colour reduction

def median_cut(colours, n):
    """Reduces a list of (r, g, b) to at most n representative colours."""
    boxes = [list(colours)]
    while len(boxes) < n:
        best, best_i, axis = -1, -1, 0
        for i, b in enumerate(boxes):
            if len(b) < 2:
                continue
            for c in range(3):
                vals = [p[c] for p in b]
                spread = (max(vals) - min(vals)) * math.sqrt(len(b))
                if spread > best:
                    best, best_i, axis = spread, i, c
        if best_i < 0 or best <= 0:
            break
        b = sorted(boxes.pop(best_i), key=lambda p: p[axis])
        half = len(b) // 2
        boxes += [b[:half], b[half:]]
    out = []
    for b in boxes:
        if b:
            out.append(tuple(round(sum(p[c] for p in b) / len(b)) for c in range(3)))
    return out


def nearest(pal, c):
    best, bi = None, 0
    for i, p in enumerate(pal):
        d = (p[0] - c[0]) ** 2 * 3 + (p[1] - c[1]) ** 2 * 4 + (p[2] - c[2]) ** 2 * 2
        if best is None or d < best:
            best, bi = d, i
    return bi


def indexed(cv, ncolours, keep=()):
    """Palette and index rows for a 1-bit-mask image; index 0 is black, used under the mask.

    `keep` colours are always in the palette: small accents (the caret, the selected row) cover
    too few pixels to survive a plain median cut, yet they carry the meaning.
    """
    keep = [tuple(round(v * 255) for v in c[:3]) for c in keep]
    opaque = []
    for y in range(cv.h):
        for x in range(cv.w):
            r, g, b, a = cv.rgba(x, y)
            if a >= 128:
                c = (r, g, b)
                if not keep or min(sum((c[i] - k[i]) ** 2 for i in range(3)) for k in keep) > 300:
                    opaque.append(c)
    pal = [(0, 0, 0)] + keep
    pal += median_cut(opaque, ncolours - len(pal)) if opaque else []
    pal += [(0, 0, 0)] * (ncolours - len(pal))
    cache = {}
    idx, mask = [], []
    for y in range(cv.h):
        irow, mrow = [], []
        for x in range(cv.w):
            r, g, b, a = cv.rgba(x, y)
            if a >= 128:
                key = (r, g, b)
                if key not in cache:
                    cache[key] = nearest(pal, key)
                irow.append(cache[key])
                mrow.append(0)
            else:
                irow.append(0)
                mrow.append(1)
        idx.append(irow)
        mask.append(mrow)
    return pal, idx, mask


# ---------------------------------------------------------------- file encoders

def pack_bits(values, bpp):
    """One bitmap row, most significant bits first, padded to a 4-byte boundary."""
    out = bytearray()
    acc, nbits = 0, 0
    for v in values:
        acc = (acc << bpp) | v
        nbits += bpp
        if nbits == 8:
            out.append(acc)
            acc, nbits = 0, 0
    if nbits:
        out.append(acc << (8 - nbits))
    while len(out) % 4:
        out.append(0)
    return bytes(out)


def ico_image(cv, bpp, keep=()):
    """One icon image: BITMAPINFOHEADER, palette, XOR bitmap and AND mask, bottom-up."""
    w, h = cv.w, cv.h
    if bpp == 32:
        xor = bytearray()
        for y in reversed(range(h)):
            for x in range(w):
                r, g, b, a = cv.rgba(x, y)
                xor += bytes((b, g, r, a))
        mask = [[1 if cv.rgba(x, y)[3] == 0 else 0 for x in range(w)] for y in range(h)]
        palette = b""
    else:
        pal, idx, mask = indexed(cv, 1 << bpp, keep)
        palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in pal)
        xor = b"".join(pack_bits(idx[y], bpp) for y in reversed(range(h)))
    andm = b"".join(pack_bits(mask[y], 1) for y in reversed(range(h)))
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, bpp, 0, len(xor) + len(andm), 0, 0, 0, 0)
    return header + palette + bytes(xor) + andm


def write_ico(path, images):
    """images: list of (canvas, bits per pixel, colours to keep)."""
    blobs = [ico_image(cv, bpp, keep) for cv, bpp, keep in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for (cv, bpp, _), blob in zip(images, blobs):
        colours = 16 if bpp == 4 else 0
        out += struct.pack("<BBBBHHII", cv.w % 256, cv.h % 256, colours, 0, 1, bpp, len(blob), offset)
        offset += len(blob)
    with open(path, "wb") as f:
        f.write(out + b"".join(blobs))


def write_bmp24(path, cv):
    w, h = cv.w, cv.h
    stride = (w * 3 + 3) & ~3
    pixels = bytearray()
    for y in reversed(range(h)):
        row = bytearray()
        for x in range(w):
            r, g, b, _ = cv.rgba(x, y)
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        pixels += row
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info))
    with open(path, "wb") as f:
        f.write(head + info + pixels)


def write_png(path, cv, scale=1):
    """A preview: straight RGBA, each pixel enlarged to scale x scale."""
    raw = bytearray()
    for y in range(cv.h):
        row = bytearray()
        for x in range(cv.w):
            row += bytes(cv.rgba(x, y)) * scale
        for _ in range(scale):
            raw += b"\0" + row
    w, h = cv.w * scale, cv.h * scale

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def reduced(cv, bpp, keep=()):
    """What a 1-bit-mask image of this depth looks like, for previews."""
    pal, idx, mask = indexed(cv, 1 << bpp, keep)
    out = Canvas(cv.w, cv.h)
    for y in range(cv.h):
        for x in range(cv.w):
            if not mask[y][x]:
                r, g, b = pal[idx[y][x]]
                out.px[y * cv.w + x] = [r / 255.0, g / 255.0, b / 255.0, 1.0]
    return out


def preview_sheet(images, bgs, scale):
    """Images side by side, each on every background in a column, enlarged."""
    gap = 4
    cell = max(cv.w for cv in images) * scale
    sheet = Canvas(len(images) * (cell + gap) + gap, len(bgs) * (cell + gap) + gap, hex_rgb("#808080"))
    for i, cv in enumerate(images):
        for j, bg in enumerate(bgs):
            flat = cv.over(bg)
            ox, oy = gap + i * (cell + gap), gap + j * (cell + gap)
            for y in range(flat.h * scale):
                for x in range(flat.w * scale):
                    sheet.px[(oy + y) * sheet.w + ox + x] = list(flat.px[(y // scale) * flat.w + x // scale])
    return sheet


# ---------------------------------------------------------------- self-check

def ico_entries(path):
    """(width, height, bits per pixel) of every image, read back from the directory and headers."""
    with open(path, "rb") as f:
        d = f.read()
    reserved, kind, count = struct.unpack_from("<HHH", d)
    if reserved != 0 or kind != 1:
        raise RuntimeError(path + ": not an icon file")
    out = []
    for i in range(count):
        w, h, _, _, planes, bpp, size, off = struct.unpack_from("<BBBBHHII", d, 6 + 16 * i)
        hsize, bw, bh, bplanes, bbpp, comp = struct.unpack_from("<IiiHHI", d, off)
        if off + size > len(d) or hsize != 40 or bw != w or bh != 2 * h or bbpp != bpp or comp != 0:
            raise RuntimeError("%s: image %d has an inconsistent header" % (path, i))
        out.append((w, h, bpp))
    return out


def check(out_dir, check_dir):
    """Reads the files back and, when the cross tools are here, compiles them into a resource."""
    expect = {
        "lexora.ico": {(16, 16, 32), (32, 32, 32), (48, 48, 32), (16, 16, 8), (32, 32, 8), (48, 48, 8),
                       (32, 32, 4)},
        "enabled.ico": {(32, 32, 4), (16, 16, 4)},
        "disabled.ico": {(32, 32, 4), (16, 16, 4)},
    }
    for name, want in expect.items():
        have = set(ico_entries(os.path.join(out_dir, name)))
        if not want <= have:
            raise RuntimeError("%s lacks %s" % (name, sorted(want - have)))
    with open(os.path.join(out_dir, "splash.bmp"), "rb") as f:
        d = f.read()
    _, w, h, _, bpp, comp = struct.unpack_from("<IiiHHI", d, 14)
    if d[:2] != b"BM" or (w, h, bpp, comp) != (SPLASH_W, SPLASH_H, 24, 0):
        raise RuntimeError("splash.bmp is not a %dx%d 24-bit uncompressed bitmap" % (SPLASH_W, SPLASH_H))
    windres = "i686-w64-mingw32-windres"
    if subprocess.run(["sh", "-c", "command -v " + windres], capture_output=True).returncode != 0:
        print("art: files verified (windres not found, resource compile skipped)")
        return
    os.makedirs(check_dir, exist_ok=True)
    rc = os.path.join(check_dir, "art.rc")
    with open(rc, "w") as f:
        for rid, kind, name in ((1, "ICON", "lexora.ico"), (153, "ICON", "enabled.ico"),
                                (144, "ICON", "disabled.ico"), (156, "BITMAP", "splash.bmp")):
            f.write('%d %s "%s"\n' % (rid, kind, os.path.abspath(os.path.join(out_dir, name))))
    subprocess.run([windres, rc, "-O", "coff", "-o", os.path.join(check_dir, "art.res.o")], check=True)
    print("art: files verified and compiled into " + os.path.join(check_dir, "art.res.o"))


# ---------------------------------------------------------------- main

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(root, "app", "resources", "art"))
    ap.add_argument("--preview", default=os.path.join(root, "build", "art-preview"))
    ap.add_argument("--check-dir", default=os.path.join(root, "build", "art-check"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    os.makedirs(args.preview, exist_ok=True)

    on = {s: draw_icon(s) for s in (16, 32, 48, 64, 96)}
    off = {s: draw_icon(s, disabled=True) for s in (16, 32)}
    keep_on = (WHITE, ORANGE, ORANGE_DARK, HILITE, CARD_LINE, BLUE_EDGE)
    keep_off = (WHITE, RED, greyed(BLUE_EDGE), greyed(CARD_LINE))

    write_ico(os.path.join(args.out, "lexora.ico"),
              [(on[s], 32, ()) for s in (96, 64, 48, 32, 16)] +
              [(on[s], 8, keep_on) for s in (48, 32, 16)] + [(on[32], 4, keep_on)])
    write_ico(os.path.join(args.out, "enabled.ico"), [(on[32], 4, keep_on), (on[16], 4, keep_on)])
    write_ico(os.path.join(args.out, "disabled.ico"), [(off[32], 4, keep_off), (off[16], 4, keep_off)])
    splash = draw_splash(on[48])
    write_bmp24(os.path.join(args.out, "splash.bmp"), splash)

    bgs = [hex_rgb("#FFFFFF"), hex_rgb("#D4D0C8"), hex_rgb("#245EDC"), hex_rgb("#202020")]
    pv = lambda name: os.path.join(args.preview, name)
    write_png(pv("splash.png"), splash, 1)
    write_png(pv("splash-x2.png"), splash, 2)
    write_png(pv("lexora-32bpp.png"), preview_sheet([on[16], on[32], on[48]], bgs, 6), 1)
    write_png(pv("lexora-large.png"), preview_sheet([on[64], on[96]], bgs[:2], 3), 1)
    write_png(pv("lexora-8bpp-4bpp.png"),
              preview_sheet([reduced(on[16], 8, keep_on), reduced(on[32], 8, keep_on),
                             reduced(on[48], 8, keep_on), reduced(on[32], 4, keep_on)], bgs, 5), 1)
    tray = [reduced(on[16], 4, keep_on), reduced(off[16], 4, keep_off),
            reduced(on[32], 4, keep_on), reduced(off[32], 4, keep_off)]
    write_png(pv("tray.png"), preview_sheet(tray, bgs, 6), 1)
    write_png(pv("tray-actual.png"), preview_sheet(tray, bgs, 1), 1)
    check(args.out, args.check_dir)


if __name__ == "__main__":
    main()
