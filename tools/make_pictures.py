#!/usr/bin/env python3
"""Draws the program's pictures: the Ombrix logo, the application icon and the print glyph of the
window, and the larger icons of the desktop's icon theme.

The pictures are plain geometry, so they are kept as this program rather than as edited files:
a change of colour or size is one line here and a re-run. Only the standard library is used, so
nothing has to be installed to regenerate them.

    python3 tools/make_pictures.py            # writes ui/pictures/*.png and packaging/icons/*.png
    python3 tools/make_pictures.py --out DIR  # writes them all to DIR, e.g. to look at them

The output is deterministic: the same script gives byte-identical files.
"""

import argparse
import math
import struct
import sys
import zlib
from pathlib import Path

NAVY = (0x00, 0x00, 0x80)
WHITE = (0xFF, 0xFF, 0xFF)
AMBER = (0xF5, 0xA2, 0x1B)  # the accent: warm enough to stand out against navy and grey alike

TRANSPARENT = (0.0, 0.0, 0.0, 0.0)


# --- Drawing -------------------------------------------------------------------------------------


class Canvas:
    """A picture drawn on a grid of `scale` x `scale` samples per pixel.

    Every sample is either inside a shape or not; averaging the samples of a pixel afterwards
    gives the anti-aliased edge. Samples hold premultiplied RGBA floats in 0..1 so that averaging
    edges against a transparent background stays correct.
    """

    def __init__(self, width, height, scale):
        self.width = width
        self.height = height
        self.scale = scale
        self.samples = [TRANSPARENT] * (width * scale * height * scale)

    def fill(self, shape, colour, opacity=1.0):
        """Paints every sample whose centre lies inside `shape` (source-over)."""
        s = self.scale
        row_length = self.width * s
        x0, y0, x1, y1 = shape.bounds
        # Only the samples within the shape's bounds are tested, which keeps the run short.
        i0, i1 = max(0, math.floor(x0 * s)), min(row_length, math.ceil(x1 * s))
        j0, j1 = max(0, math.floor(y0 * s)), min(self.height * s, math.ceil(y1 * s))
        r, g, b = (c / 255.0 for c in colour)
        a = opacity
        keep = 1.0 - a
        for j in range(j0, j1):
            y = (j + 0.5) / s
            base = j * row_length
            for i in range(i0, i1):
                if shape.contains((i + 0.5) / s, y):
                    dr, dg, db, da = self.samples[base + i]
                    self.samples[base + i] = (
                        r * a + dr * keep, g * a + dg * keep, b * a + db * keep, a + da * keep)

    def pixels(self):
        """Averages the samples down to one premultiplied RGBA tuple (0..255 ints) per pixel."""
        s = self.scale
        row_length = self.width * s
        norm = 255.0 / (s * s)
        result = []
        for py in range(self.height):
            for px in range(self.width):
                tr = tg = tb = ta = 0.0
                for j in range(py * s, py * s + s):
                    base = j * row_length + px * s
                    for r, g, b, a in self.samples[base:base + s]:
                        tr += r
                        tg += g
                        tb += b
                        ta += a
                result.append((round(tr * norm), round(tg * norm), round(tb * norm),
                               round(ta * norm)))
        return result


class Rect:
    def __init__(self, x0, y0, x1, y1):
        self.bounds = (x0, y0, x1, y1)

    def contains(self, x, y):
        x0, y0, x1, y1 = self.bounds
        return x0 <= x < x1 and y0 <= y < y1


class RoundedRect:
    def __init__(self, x0, y0, x1, y1, radius):
        self.bounds = (x0, y0, x1, y1)
        self.cx, self.cy = (x0 + x1) / 2, (y0 + y1) / 2
        self.inner_w = (x1 - x0) / 2 - radius
        self.inner_h = (y1 - y0) / 2 - radius
        self.radius = radius

    def contains(self, x, y):
        # Distance from the rectangle shrunk by the radius; inside when within the radius.
        dx = max(abs(x - self.cx) - self.inner_w, 0.0)
        dy = max(abs(y - self.cy) - self.inner_h, 0.0)
        return dx * dx + dy * dy <= self.radius * self.radius


class Ring:
    """A circle when `inner` is 0, an annulus otherwise."""

    def __init__(self, cx, cy, outer, inner=0.0):
        self.bounds = (cx - outer, cy - outer, cx + outer, cy + outer)
        self.cx, self.cy = cx, cy
        self.outer2, self.inner2 = outer * outer, inner * inner

    def contains(self, x, y):
        d2 = (x - self.cx) ** 2 + (y - self.cy) ** 2
        return self.inner2 <= d2 <= self.outer2


class Arc:
    """A stroke of `width` along a circle from angle `start` to `end` (degrees, counter-clockwise
    from the right, y pointing down as on screen), with round caps."""

    def __init__(self, cx, cy, radius, width, start, end):
        half = width / 2
        self.bounds = (cx - radius - half, cy - radius - half, cx + radius + half,
                       cy + radius + half)
        self.cx, self.cy, self.radius, self.half = cx, cy, radius, half
        self.start, self.end = math.radians(start), math.radians(end)
        self.caps = [(cx + radius * math.cos(a), cy - radius * math.sin(a))
                     for a in (self.start, self.end)]

    def contains(self, x, y):
        dx, dy = x - self.cx, self.cy - y
        if abs(math.hypot(dx, dy) - self.radius) <= self.half:
            if self.start <= math.atan2(dy, dx) <= self.end:
                return True
        return any((x - cx) ** 2 + (y - cy) ** 2 <= self.half ** 2 for cx, cy in self.caps)


# --- The pictures --------------------------------------------------------------------------------


def draw_mark(canvas, tile, tile_radius, centre, ring_outer, ring_inner, shaft, arcs, arc_width,
              arc_angle):
    """The Ombrix mark: a navy tile holding a white "O" ring around the sensor's amber shaft, with
    amber signal arcs leaving it to the right. Logo and icon differ only in the measures."""
    cx, cy = centre
    canvas.fill(RoundedRect(*tile, tile_radius), NAVY)
    canvas.fill(Ring(cx, cy, ring_outer, ring_inner), WHITE)
    canvas.fill(Ring(cx, cy, shaft), AMBER)
    for radius in arcs:
        canvas.fill(Arc(cx, cy, radius, arc_width, -arc_angle, arc_angle), AMBER)


def draw_logo():
    canvas = Canvas(87, 65, scale=6)
    draw_mark(canvas, tile=(1, 1, 86, 64), tile_radius=12, centre=(30, 32.5), ring_outer=20.5,
              ring_inner=12.5, shaft=5.5, arcs=(30, 38.5, 47), arc_width=4.5, arc_angle=32)
    return canvas


def draw_icon(size=32):
    """The icon at `size` pixels: the window's 32-pixel design, scaled for the desktop's icon
    theme. Above 64 pixels, 4 x 4 samples per pixel smooth the edges as well as 8 x 8 do at 32 and
    keep the run to seconds."""
    canvas = Canvas(size, size, scale=8 if size <= 64 else 4)
    k = size / 32
    # The tile fills the whole square, its straight edges on pixel boundaries so they stay sharp.
    draw_mark(canvas, tile=(0, 0, size, size), tile_radius=6 * k, centre=(12 * k, 16 * k),
              ring_outer=9 * k, ring_inner=5 * k, shaft=2.5 * k, arcs=(12.5 * k, 16.5 * k),
              arc_width=2.5 * k, arc_angle=33)
    return canvas


# The print glyph is 16-pixel art in a 16-colour palette: anti-aliasing would only smear it,
# so it is drawn on whole pixels with one sample each.
PRINTER_OUTLINE = (0x40, 0x40, 0x40)
PRINTER_BODY = (0xD4, 0xD0, 0xC8)  # the classic Windows face grey, so it sits well on a toolbar
PRINTER_SHADOW = (0x99, 0x96, 0x90)
PRINTER_TRAY = (0x70, 0x70, 0x70)
PAPER_TEXT = (0x4A, 0x6F, 0xC0)
POWER_LIGHT = (0x20, 0xB0, 0x40)


def draw_printer(canvas, left):
    def box(x0, y0, x1, y1, colour):
        canvas.fill(Rect(left + x0, y0, left + x1, y1), colour)

    # The sheet waiting on top; the body drawn next hides its lower edge.
    box(4, 0, 12, 7, PRINTER_OUTLINE)
    box(5, 1, 11, 7, WHITE)
    box(6, 2, 10, 3, PAPER_TEXT)
    box(6, 4, 9, 5, PAPER_TEXT)
    # The body, with a lit top edge, a shaded bottom and the power light.
    box(1, 6, 15, 12, PRINTER_OUTLINE)
    box(2, 7, 14, 11, PRINTER_BODY)
    box(2, 7, 14, 8, WHITE)
    box(2, 10, 14, 11, PRINTER_SHADOW)
    box(11, 8, 13, 9, POWER_LIGHT)
    # The printed sheet coming out into the tray at the front.
    box(3, 12, 13, 14, PRINTER_OUTLINE)
    box(4, 12, 12, 14, WHITE)
    box(2, 13, 14, 16, PRINTER_OUTLINE)
    box(3, 14, 13, 15, PRINTER_TRAY)


def greyed_out(pixel):
    """The disabled look: the colour's brightness only, lifted towards the face grey so that the
    glyph recedes the way disabled toolbar glyphs do."""
    r, g, b, a = pixel
    if a == 0:
        return pixel
    # Premultiplied, so the brightness is taken from the unpremultiplied colour.
    luma = (0.299 * r + 0.587 * g + 0.114 * b) / a
    grey = round((0.45 + 0.55 * luma) * a)
    return (grey, grey, grey, a)


def draw_print_glyph():
    """Two 16 x 16 images side by side: the button's normal glyph and its disabled one."""
    canvas = Canvas(32, 16, scale=1)
    draw_printer(canvas, left=0)
    pixels = canvas.pixels()
    for y in range(16):
        for x in range(16):
            pixels[y * 32 + 16 + x] = greyed_out(pixels[y * 32 + x])
    return pixels


# --- Palette -------------------------------------------------------------------------------------


def distance2(p, q):
    return sum((a - b) ** 2 for a, b in zip(p, q))


def median_cut(histogram, count):
    """Splits the colours into `count` boxes, always cutting the box with the widest channel range
    at its weighted median; returns each box's weighted mean."""
    boxes = [sorted(histogram.items())]
    while len(boxes) < count:
        best = None
        for index, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for channel in range(4):
                values = [colour[channel] for colour, _ in box]
                spread = max(values) - min(values)
                if best is None or spread > best[0]:
                    best = (spread, index, channel)
        if best is None:
            break
        _, index, channel = best
        box = sorted(boxes.pop(index), key=lambda item: item[0][channel])
        half = sum(n for _, n in box) / 2
        running, cut = 0, 1
        for cut, (_, n) in enumerate(box, start=1):
            running += n
            if running >= half:
                break
        cut = min(max(cut, 1), len(box) - 1)
        boxes += [box[:cut], box[cut:]]
    means = []
    for box in boxes:
        total = sum(n for _, n in box)
        means.append(tuple(round(sum(c[k] * n for c, n in box) / total) for k in range(4)))
    return means


def quantise(pixels, max_colours):
    """Returns (palette, indices). The palette holds premultiplied RGBA colours; the pictures are
    drawn with few inks, so usually every colour fits and nothing is approximated."""
    histogram = {}
    for p in pixels:
        histogram[p] = histogram.get(p, 0) + 1
    if len(histogram) <= max_colours:
        palette = list(histogram)
    else:
        palette = median_cut(histogram, max_colours)
    # Transparent entries first keeps the tRNS chunk short; then dark to light, for a tidy file.
    palette = sorted(set(palette), key=lambda c: (c[3], sum(c[:3]), c))
    nearest = {colour: min(range(len(palette)), key=lambda k: distance2(colour, palette[k]))
               for colour in histogram}
    return palette, [nearest[p] for p in pixels]


# --- PNG -----------------------------------------------------------------------------------------

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def unpremultiply(colour):
    r, g, b, a = colour
    if a == 0:
        return (0, 0, 0, 0)
    return tuple(min(255, round(c * 255 / a)) for c in (r, g, b)) + (a,)


def write_palette_png(path, width, height, pixels, max_colours):
    """Writes an indexed-colour PNG (colour type 3), 4 bits per pixel when 16 colours are asked
    for and 8 otherwise, with a tRNS chunk only when some colour is not opaque."""
    palette, indices = quantise(pixels, max_colours)
    palette = [unpremultiply(c) for c in palette]
    depth = 4 if max_colours <= 16 else 8
    per_byte = 8 // depth
    raw = bytearray()
    for y in range(height):
        # Filter type 0 on every row: the usual choice for palette images, whose indices do not
        # predict each other the way colour values do.
        raw.append(0)
        row = indices[y * width:(y + 1) * width]
        for x in range(0, width, per_byte):
            byte = 0
            for k in range(per_byte):
                value = row[x + k] if x + k < width else 0
                byte = (byte << depth) | value
            raw.append(byte)
    alphas = bytes(c[3] for c in palette)
    while alphas and alphas[-1] == 255:
        alphas = alphas[:-1]
    data = PNG_SIGNATURE
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, 3, 0, 0, 0))
    data += chunk(b"PLTE", b"".join(bytes(c[:3]) for c in palette))
    if alphas:
        data += chunk(b"tRNS", alphas)
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    Path(path).write_bytes(data)


def read_png_header(path):
    """Reads a written file back: checks every chunk's CRC and the image data's length, and
    returns (width, height, bit depth, colour type, palette entries, transparent entries)."""
    data = Path(path).read_bytes()
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError(f"{path}: not a PNG file")
    pos, chunks = len(PNG_SIGNATURE), {}
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if crc != zlib.crc32(kind + body) & 0xFFFFFFFF:
            raise ValueError(f"{path}: bad CRC in {kind.decode()}")
        chunks[kind] = chunks.get(kind, b"") + body
        pos += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    entries = len(chunks[b"PLTE"]) // 3
    row_bytes = 1 + (width * depth + 7) // 8
    image = zlib.decompress(chunks[b"IDAT"])
    if len(image) != row_bytes * height:
        raise ValueError(f"{path}: image data does not match the header")
    if depth == 4:
        indices = [i for y in range(height) for b in image[y * row_bytes + 1:(y + 1) * row_bytes]
                   for i in (b >> 4, b & 15)]
    else:
        indices = [b for y in range(height) for b in image[y * row_bytes + 1:(y + 1) * row_bytes]]
    if max(indices) >= entries:
        raise ValueError(f"{path}: pixel refers past the palette")
    return width, height, depth, colour_type, entries, len(chunks.get(b"tRNS", b""))


# --- Main ----------------------------------------------------------------------------------------

# name, (width, height), palette size allowed, what the file must read back as
PICTURES = [
    ("logo.png", (87, 65), 256, 8),
    ("icon.png", (32, 32), 256, 8),
    ("printer.png", (32, 16), 16, 4),
]

# The icon theme's sizes above the window's own 32 pixels, installed as
# share/icons/hicolor/<size>x<size>/apps/kvx-crc.png; named after their size.
THEME_ICON_SIZES = (48, 64, 128, 256)


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, help="folder to write every picture to")
    args = parser.parse_args()
    window_out = args.out or root / "ui" / "pictures"
    theme_out = args.out or root / "packaging" / "icons"
    for folder in (window_out, theme_out):
        folder.mkdir(parents=True, exist_ok=True)

    drawn = {
        "logo.png": draw_logo().pixels(),
        "icon.png": draw_icon().pixels(),
        "printer.png": draw_print_glyph(),
    }
    pictures = [(window_out / name, *rest) for name, *rest in PICTURES]
    for size in THEME_ICON_SIZES:
        name = f"{size}x{size}.png"
        drawn[name] = draw_icon(size).pixels()
        pictures.append((theme_out / name, (size, size), 256, 8))
    failed = False
    for path, (width, height), colours, depth in pictures:
        write_palette_png(path, width, height, drawn[path.name], colours)
        header = read_png_header(path)
        w, h, d, colour_type, entries, transparent = header
        ok = (w, h, d, colour_type) == (width, height, depth, 3) and entries <= colours
        failed |= not ok
        print(f"{path}: {w} x {h}, bit depth {d}, colour type {colour_type}, "
              f"{entries} palette entries ({transparent} with alpha)"
              + ("" if ok else "  <-- unexpected"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
