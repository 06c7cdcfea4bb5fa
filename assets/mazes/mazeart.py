"""The maze game's pictures as SVG, drawn by code in the house style (shared/design palette, flat
shapes, soft dark outlines): the cells (ground, path, gaps, water, cave, start and target), the
decorations, the action overlays, the tunnel arch, the command cards and the help button.

Every function returns one SVG document. Cells are drawn in a 160 x 160 box (one cell at the 3x
folder scale, 40 design units), command cards in 120 x 120. tools/mazeart/make_maze_art.py writes
them as the frames of the atlas "game10"; the help movies (assets/screens/helpmovies.py) draw
the same cards and cells.
"""
import math

INK = "#2b3a2e"
GRASS = "#7bc043"
GRASS_LIGHT = "#8bd34a"
GRASS_DARK = "#5fa832"
SAND = "#f1d39a"
SAND_EDGE = "#c99a58"
SAND_DARK = "#dcb574"
WATER = "#4fc3f7"
WATER_DEEP = "#29a3dd"
CAVE = "#5b4a40"
CAVE_EDGE = "#3b2f29"
WOOD = "#b07a47"
EARTH = "#8d6e63"
SUN = "#ffd54f"
BERRY = "#ef5350"
LEAF = "#4caf50"
LEAF_DARK = "#2e7d32"
WHITE = "#ffffff"

CELL = 160
BAND = 70  # width of the path band


def n(v):
    r = round(float(v), 2)
    return str(int(r)) if r == int(r) else ("%.2f" % r).rstrip("0").rstrip(".")


def doc(w, h, body, defs=""):
    return ("<svg xmlns='http://www.w3.org/2000/svg' width='%d' height='%d' viewBox='0 0 %d %d'>%s%s</svg>"
            % (w, h, w, h, ("<defs>%s</defs>" % defs) if defs else "", body))


def line(width=3.0, colour=INK, opacity=0.6):
    return " stroke='%s' stroke-opacity='%s' stroke-width='%s' stroke-linejoin='round' stroke-linecap='round'" % (
        colour, n(opacity), n(width))


def circle(cx, cy, r, fill, extra=""):
    return "<circle cx='%s' cy='%s' r='%s' fill='%s'%s/>" % (n(cx), n(cy), n(r), fill, extra)


def ellipse(cx, cy, rx, ry, fill, extra="", rot=0):
    t = " transform='rotate(%s %s %s)'" % (n(rot), n(cx), n(cy)) if rot else ""
    return "<ellipse cx='%s' cy='%s' rx='%s' ry='%s' fill='%s'%s%s/>" % (n(cx), n(cy), n(rx), n(ry), fill, extra, t)


def rect(x, y, w, h, fill, r=0, extra=""):
    return "<rect x='%s' y='%s' width='%s' height='%s' rx='%s' fill='%s'%s/>" % (n(x), n(y), n(w), n(h), n(r), fill, extra)


def path(d, fill, extra=""):
    return "<path d='%s' fill='%s'%s/>" % (d, fill, extra)


def group(body, transform):
    return "<g transform='%s'>%s</g>" % (transform, body)


class Dice:
    """A small seeded random source: the same seed draws the same picture."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 0x9E3779B9) & 0xFFFFFFFF or 1

    def next(self):
        self.s ^= (self.s << 13) & 0xFFFFFFFF
        self.s ^= self.s >> 17
        self.s ^= (self.s << 5) & 0xFFFFFFFF
        return (self.s & 0xFFFFFF) / float(0x1000000)

    def between(self, a, b):
        return a + (b - a) * self.next()


# ------------------------------------------------------------------ ground and the path shapes

def grass_body(seed):
    """A grass square with a faint lighter middle and a few tufts (seamless enough edge to edge)."""
    d = Dice(seed)
    s = rect(0, 0, CELL, CELL, GRASS)
    s += rect(5, 5, CELL - 10, CELL - 10, GRASS_LIGHT, 18, " fill-opacity='0.35'")
    for _ in range(7):
        x, y, h = d.between(14, 146), d.between(18, 150), d.between(7, 12)
        s += path("M%s %s q%s %s %s %s M%s %s q%s %s %s %s" % (n(x), n(y), n(-2), n(-h * 0.6), n(-4), n(-h),
                                                            n(x + 4), n(y), n(1), n(-h * 0.7), n(4), n(-h * 1.1)),
                  "none", line(2.2, GRASS_DARK, 0.9))
    s += rect(0.75, 0.75, CELL - 1.5, CELL - 1.5, "none", 0, line(1.5, "#5fa832", 0.35))
    return s


def ground():
    return doc(CELL, CELL, grass_body(3))


# The edges a shape touches: h (west-east), v (north-south), ne, nw, se, sw.
EDGES = {"h": "we", "v": "ns", "ne": "ne", "nw": "nw", "se": "se", "sw": "sw"}
SHAPES = ["h", "v", "ne", "nw", "se", "sw"]


def band_path(shape, half):
    """The outline of a path band of half-width `half` through the cell for a shape."""
    c, lo, hi = CELL / 2, CELL / 2 - half, CELL / 2 + half
    if shape == "h":
        return "M0 %s L%d %s L%d %s L0 %s Z" % (n(lo), CELL, n(lo), CELL, n(hi), n(hi))
    if shape == "v":
        return "M%s 0 L%s %d L%s %d L%s 0 Z" % (n(lo), n(lo), CELL, n(hi), CELL, n(hi))
    # A corner: a quarter ring between the two edges, centred on the cell corner they share.
    cx = CELL if "e" in shape else 0
    cy = 0 if "n" in shape else CELL
    r_in, r_out = c - half, c + half
    sx = -1 if cx else 1  # towards the cell from the corner
    sy = 1 if cy == 0 else -1
    return ("M%s %s A%s %s 0 0 %d %s %s L%s %s A%s %s 0 0 %d %s %s Z" % (
        n(cx + sx * r_in), n(cy), n(r_in), n(r_in), 1 if sx * sy > 0 else 0, n(cx), n(cy + sy * r_in),
        n(cx), n(cy + sy * r_out), n(r_out), n(r_out), 0 if sx * sy > 0 else 1, n(cx + sx * r_out), n(cy)))


def band(shape, fill, edge, seed, specks):
    half = BAND / 2
    s = path(band_path(shape, half + 5), edge)
    s += path(band_path(shape, half), fill)
    d = Dice(seed)
    for _ in range(specks):
        # pebbles near the middle line of the band
        t = d.next()
        if shape == "h":
            x, y = 12 + t * 136, CELL / 2 + d.between(-24, 24)
        elif shape == "v":
            x, y = CELL / 2 + d.between(-24, 24), 12 + t * 136
        else:
            cx = CELL if "e" in shape else 0
            cy = 0 if "n" in shape else CELL
            a = t * math.pi / 2
            r = CELL / 2 + d.between(-22, 22)
            x = cx + (-1 if cx else 1) * r * math.cos(a)
            y = cy + (1 if cy == 0 else -1) * r * math.sin(a)
        s += ellipse(x, y, d.between(3, 6), d.between(2.5, 4.5), edge, " fill-opacity='0.55'")
    return s


def slot(state):
    """The dashed slot of a gap: where a command card goes. state 0 plain, 1 a card is over it, 2 right."""
    glow = {0: None, 1: SUN, 2: "#9ccc65"}[state]
    s = ""
    if glow:
        s += rect(28, 28, 104, 104, glow, 26, " fill-opacity='0.75'")
    s += rect(36, 36, 88, 88, WHITE, 20, " fill-opacity='0.35'")
    s += rect(36, 36, 88, 88, "none", 20, " stroke='%s' stroke-width='6' stroke-dasharray='14 9' stroke-linecap='round'"
              % (WHITE if state == 0 else INK) + (" stroke-opacity='0.95'" if state == 0 else " stroke-opacity='0.55'"))
    return s


GROUNDS = {
    "road": (SAND, SAND_EDGE, 6),
    "water": (WATER, WATER_DEEP, 0),
    "cave": (CAVE, CAVE_EDGE, 5),
}


def water_ripples(shape):
    s = ""
    if shape in ("h", "v"):
        for i, off in enumerate((40, 80, 120)):
            for k in (-14, 14):
                if shape == "h":
                    s += path("M%s %s q8 -6 16 0" % (n(off - 8), n(CELL / 2 + k)), "none", line(3, WHITE, 0.8))
                else:
                    s += path("M%s %s q-6 8 0 16" % (n(CELL / 2 + k), n(off - 8)), "none", line(3, WHITE, 0.8))
    else:
        s += circle(CELL / 2, CELL / 2, 6, "none", line(3, WHITE, 0.7))
    return s


def cell(kind, shape, gap_state=None):
    """A path cell of a shape on grass: kind road, water or cave; with a gap state, a gap."""
    fill, edge, specks = GROUNDS[kind]
    s = grass_body(11 + SHAPES.index(shape))
    s += band(shape, fill, edge, 5 + SHAPES.index(shape), specks)
    if kind == "water":
        s += water_ripples(shape)
    if kind == "cave":
        # rocks along the sides of the tunnel floor
        d = Dice(40 + SHAPES.index(shape))
        for _ in range(5):
            s += ellipse(d.between(10, 150), d.between(10, 150), d.between(9, 15), d.between(7, 11), "#7d6b5d",
                         line(2, INK, 0.5))
        s += path(band_path(shape, BAND / 2), CAVE, " fill-opacity='0.92'")
    if gap_state is not None:
        s += slot(gap_state)
    return doc(CELL, CELL, s)


def start_cell():
    """The start, drawn leaving upwards: the path from the bottom edge to the top with a leafy home pad."""
    s = grass_body(21)
    s += band("v", SAND, SAND_EDGE, 2, 4)
    s += ellipse(80, 92, 54, 40, "#a5d66b", line(3))
    for a in range(0, 360, 45):
        x, y = 80 + 50 * math.cos(math.radians(a)), 92 + 36 * math.sin(math.radians(a))
        s += ellipse(x, y, 12, 7, LEAF, line(2), a)
    s += ellipse(80, 92, 38, 26, "#c5e1a5")
    s += path("M64 84 L80 66 L96 84", "none", line(8, WHITE, 1) + "")
    s += path("M64 104 L80 86 L96 104", "none", line(8, WHITE, 0.75) + "")
    return doc(CELL, CELL, s)


def target_cell(frame, frames):
    """The target, the caterpillar arriving from below: a big juicy leaf on a flower pad, glowing."""
    t = frame / float(frames)
    pulse = 0.5 + 0.5 * math.sin(2 * math.pi * t)
    s = grass_body(31)
    s += band("v", SAND, SAND_EDGE, 3, 4)
    defs = ("<radialGradient id='g' cx='80' cy='80' r='%s' gradientUnits='userSpaceOnUse'>"
            "<stop offset='0' stop-color='%s' stop-opacity='0.95'/><stop offset='0.6' stop-color='%s' stop-opacity='0.5'/>"
            "<stop offset='1' stop-color='%s' stop-opacity='0'/></radialGradient>" % (n(66 + 10 * pulse), SUN, SUN, SUN))
    s += circle(80, 80, 66 + 10 * pulse, "url(#g)")
    for a in range(0, 360, 60):
        x, y = 80 + 40 * math.cos(math.radians(a + 30 * t)), 80 + 40 * math.sin(math.radians(a + 30 * t))
        s += circle(x, y, 16, "#ff8a80", line(2.5))
    s += circle(80, 80, 30, SUN, line(3))
    # the leaf
    s += path("M80 112 C52 100 50 66 80 44 C110 66 108 100 80 112 Z", LEAF, line(3.5))
    s += path("M80 118 L80 52 M80 92 L66 80 M80 92 L94 80 M80 74 L70 66 M80 74 L90 66", "none", line(3, LEAF_DARK, 1))
    # twinkles
    for i, (x, y) in enumerate(((36, 40), (128, 46), (124, 124), (40, 126))):
        r = 7 + 5 * (0.5 + 0.5 * math.sin(2 * math.pi * (t + i * 0.25)))
        s += path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            n(x), n(y - r), n(x), n(y), n(x + r), n(y), n(x), n(y), n(x), n(y + r), n(x), n(y), n(x - r), n(y),
            n(x), n(y), n(x), n(y - r)), WHITE)
    return doc(CELL, CELL, s, defs)


# ------------------------------------------------------------------ decorations (blocks)

def tree():
    s = ellipse(88, 96, 60, 52, INK, " fill-opacity='0.18'")
    for (x, y, r) in ((60, 64, 34), (100, 60, 36), (80, 96, 38), (110, 96, 30), (52, 98, 28)):
        s += circle(x, y, r, "#43a047", line(3))
    for (x, y, r) in ((66, 58, 14), (98, 52, 12), (82, 88, 16)):
        s += circle(x, y, r, "#66bb6a")
    for (x, y) in ((60, 76), (100, 80), (86, 108), (116, 62)):
        s += circle(x, y, 6, BERRY, line(1.5))
    return doc(CELL, CELL, s)


def bush():
    s = ellipse(84, 100, 56, 34, INK, " fill-opacity='0.16'")
    for (x, y, r) in ((52, 86, 26), (80, 76, 30), (108, 86, 26), (80, 100, 28)):
        s += circle(x, y, r, "#7cb342", line(3))
    for (x, y) in ((64, 78), (96, 70), (84, 98), (110, 92)):
        s += circle(x, y, 5, WHITE) + circle(x, y, 2.5, SUN)
    return doc(CELL, CELL, s)


def flowers():
    s = ""
    d = Dice(7)
    colours = (BERRY, "#ba68c8", SUN, WHITE, "#4fc3f7")
    for i in range(7):
        x, y = d.between(26, 134), d.between(30, 134)
        s += path("M%s %s l0 14" % (n(x), n(y)), "none", line(3, LEAF_DARK, 0.9))
        c = colours[i % len(colours)]
        for a in range(0, 360, 72):
            s += circle(x + 9 * math.cos(math.radians(a)), y + 9 * math.sin(math.radians(a)), 7, c, line(1.5))
        s += circle(x, y, 5, SUN if c != SUN else "#ff8a65")
    return doc(CELL, CELL, s)


def mushroom():
    s = ellipse(84, 118, 40, 12, INK, " fill-opacity='0.18'")
    s += rect(68, 82, 24, 36, "#fff3e0", 8, line(3))
    s += path("M34 88 Q34 40 80 38 Q126 40 126 88 Z", BERRY, line(3.5))
    for (x, y, r) in ((60, 62, 7), (86, 52, 8), (106, 70, 6), (78, 76, 5)):
        s += circle(x, y, r, WHITE)
    return doc(CELL, CELL, s)


def stump():
    s = ellipse(82, 100, 46, 30, INK, " fill-opacity='0.18'")
    s += ellipse(80, 84, 42, 36, WOOD, line(3.5))
    s += ellipse(80, 84, 30, 25, "#d7a86e")
    s += ellipse(80, 84, 18, 15, "none", line(2.5, WOOD, 1))
    s += ellipse(80, 84, 7, 6, WOOD)
    return doc(CELL, CELL, s)


def stones():
    s = ""
    for (x, y, rx, ry) in ((58, 70, 30, 22), (102, 88, 34, 24), (66, 112, 22, 16)):
        s += ellipse(x + 4, y + 5, rx, ry, INK, " fill-opacity='0.16'")
        s += ellipse(x, y, rx, ry, "#b0bec5", line(3))
        s += ellipse(x - rx * 0.3, y - ry * 0.35, rx * 0.4, ry * 0.3, WHITE, " fill-opacity='0.5'")
    return doc(CELL, CELL, s)


def log():
    s = ellipse(82, 96, 66, 22, INK, " fill-opacity='0.16'")
    s += rect(24, 64, 112, 40, WOOD, 18, line(3.5))
    s += path("M40 76 L70 74 M54 92 L96 90 M86 74 L118 76", "none", line(2.5, "#8a5a30", 1))
    s += ellipse(124, 84, 14, 20, "#d7a86e", line(3))
    s += ellipse(124, 84, 6, 9, "none", line(2, WOOD, 1))
    return doc(CELL, CELL, s)


def pond():
    s = ellipse(80, 82, 68, 58, "#2f9fd6", line(3.5))
    s += ellipse(76, 78, 56, 46, WATER)
    s += path("M44 70 q10 -8 20 0 M88 104 q10 -8 20 0", "none", line(3, WHITE, 0.8))
    s += path("M108 52 a18 14 0 1 0 0.1 0 Z", "#66bb6a", line(2.5))
    s += path("M108 52 l14 -6", "none", line(2.5, "#388e3c", 1))
    s += circle(58, 100, 5, "#f48fb1")
    return doc(CELL, CELL, s)


def fish(frame, frames):
    """The pond's fish, drawn in the upper left quarter of its frame (the tile places the frame's
    centre near the pond cell's bottom right corner): a fish that peeks out and splashes."""
    t = frame / float(frames)
    lift = 6 * math.sin(2 * math.pi * t)
    s = ellipse(44, 56, 20, 6, WHITE, " fill-opacity='0.55'")
    body = path("M24 %s Q40 %s 56 %s Q40 %s 24 %s Z" % (n(50 - lift), n(36 - lift), n(48 - lift), n(60 - lift), n(50 - lift)),
                "#ff9800", line(2.5))
    tail = path("M24 %s L14 %s L14 %s Z" % (n(50 - lift), n(42 - lift), n(58 - lift)), "#ff9800", line(2.5))
    eye = circle(48, 46 - lift, 2.5, INK)
    return doc(CELL, CELL, s + tail + body + eye)


# ------------------------------------------------------------------ action overlays

def leafpile(frame):
    """A heap of leaves on the path: frames 0-4 the whole heap (a little rustle), 5-10 eaten away,
    10 and 11 a few crumbs."""
    left = 1.0 if frame <= 4 else max(0.0, 1.0 - (frame - 4) / 6.0)
    d = Dice(17)
    s = ""
    leaves = [(d.between(38, 122), d.between(44, 116), d.between(0, 360)) for _ in range(9)]
    keep = int(round(len(leaves) * left))
    wiggle = 4 * math.sin(frame * 1.7) if frame <= 4 else 0
    if keep:
        s += ellipse(80, 96, 40 * left + 8, 20 * left + 4, INK, " fill-opacity='0.15'")
    for i, (x, y, a) in enumerate(leaves[:keep]):
        c = (LEAF, "#8bc34a", "#aed581")[i % 3]
        s += group(path("M0 22 C-16 14 -16 -6 0 -22 C16 -6 16 14 0 22 Z", c, line(2.5)) +
                   path("M0 24 L0 -16", "none", line(2, LEAF_DARK, 0.9)),
                   "translate(%s %s) rotate(%s)" % (n(x), n(y), n(a + wiggle)))
    if frame >= 9:
        for (x, y) in ((62, 84), (96, 96), (80, 110), (102, 72)):
            s += circle(x, y, 4, "#8bc34a", line(1.5))
    return doc(CELL, CELL, s)


def dirtmound(frame):
    """A mound of soft earth on the path: frames 0-4 the mound, 5-11 a hole opening; 11 the hole."""
    open_ = 0.0 if frame <= 4 else min(1.0, (frame - 4) / 7.0)
    s = ellipse(80, 92, 54, 40, "#6d4c41", line(3))
    s += ellipse(80, 86, 46, 32 - 8 * open_, EARTH)
    for (x, y) in ((60, 74), (98, 80), (76, 100), (104, 100)):
        s += circle(x, y, 4, "#a1887f")
    if open_ > 0:
        s += ellipse(80, 88, 34 * open_ + 2, 22 * open_ + 2, "#3e2723", line(2.5))
        s += ellipse(80, 94, 26 * open_, 12 * open_, "#1b0f0c", " fill-opacity='0.8'")
    return doc(CELL, CELL, s)


def rock():
    s = ellipse(84, 104, 58, 24, INK, " fill-opacity='0.2'")
    s += path("M24 104 Q20 64 54 46 Q82 30 112 46 Q142 62 136 104 Z", "#9e9e9e", line(3.5))
    s += path("M40 88 Q50 62 74 56 M96 52 Q118 58 124 80", "none", line(3, "#757575", 1))
    s += ellipse(66, 64, 14, 8, WHITE, " fill-opacity='0.45'", -25)
    return doc(CELL, CELL, s)


def showstage(frame):
    """A round stage on the path with coloured lights running round its rim."""
    s = ellipse(80, 88, 62, 46, "#5e35b1", line(3.5))
    s += ellipse(80, 84, 52, 36, "#7e57c2")
    s += ellipse(80, 80, 30, 18, "#b39ddb", " fill-opacity='0.6'")
    colours = (SUN, BERRY, WATER, "#9ccc65", "#ff80ab", WHITE)
    for i in range(12):
        a = 2 * math.pi * i / 12
        on = (i + frame) % 3 == 0
        s += circle(80 + 58 * math.cos(a), 88 + 42 * math.sin(a), 6 if on else 4, colours[i % 6],
                    line(1.5) + ("" if on else " fill-opacity='0.55'"))
    return doc(CELL, CELL, s)


def cavearch():
    """The arch over a tunnel's mouth, drawn for a cell's left edge (tall and narrow): rocks above
    and below the opening, a dark roof over the path."""
    w, h = 80, 160
    s = rect(22, 34, 36, 92, "#2b1d17", 10, " fill-opacity='0.85'")
    for (y, r) in ((18, 22), (44, 16), (116, 16), (142, 22)):
        s += ellipse(40, y, r + 8, r, "#8d7b6c", line(3))
        s += ellipse(34, y - 5, r * 0.5, r * 0.3, WHITE, " fill-opacity='0.35'")
    return doc(w, h, s)


# ------------------------------------------------------------------ command cards

CARD = 120

COMMANDS = [
    # id, colour
    ("forward", "#43a047"),
    ("turnleft", "#1e88e5"),
    ("turnright", "#fb8c00"),
    ("eat", "#e53935"),
    ("climb", "#8d6e63"),
    ("dig", "#546e7a"),
    ("swim", "#00acc1"),
    ("headlights", "#3949ab"),
    ("specialdance", "#d81b60"),
    ("specialsleep", "#5e35b1"),
    ("specialparty", "#9e9d24"),
    ("speciallightshow", "#ffa000"),
    ("specialbutterflies", "#00897b"),
]

COLOUR = dict(COMMANDS)

W = " stroke='%s' stroke-linecap='round' stroke-linejoin='round' fill='none'" % WHITE


def symbol(cid):
    """The white symbol of a command, in the card's 120 box, pointing up where it has a direction."""
    if cid == "forward":
        return path("M60 96 L60 34", "none", W + " stroke-width='16'") + path("M34 52 L60 24 L86 52", "none",
                                                                              W + " stroke-width='16'")
    if cid == "turnleft":
        return path("M74 100 L74 66 Q74 44 52 44 L34 44", "none", W + " stroke-width='15'") + \
            path("M50 22 L26 44 L50 66", "none", W + " stroke-width='15'")
    if cid == "turnright":
        return path("M46 100 L46 66 Q46 44 68 44 L86 44", "none", W + " stroke-width='15'") + \
            path("M70 22 L94 44 L70 66", "none", W + " stroke-width='15'")
    if cid == "eat":
        return path("M60 98 C28 86 26 48 60 20 C94 48 92 86 60 98 Z", WHITE) + \
            path("M60 104 L60 40 M60 80 L46 68 M60 80 L74 68 M60 62 L50 54 M60 62 L70 54", "none",
                 " stroke='%s' stroke-width='5' stroke-linecap='round'" % COLOUR["eat"])
    if cid == "climb":
        s = path("M40 100 L40 22 M80 100 L80 22", "none", W + " stroke-width='10'")
        for y in (34, 54, 74, 94):
            s += path("M40 %d L80 %d" % (y - 4, y - 4), "none", W + " stroke-width='8'")
        return s
    if cid == "dig":
        return path("M78 24 L56 62", "none", W + " stroke-width='10'") + \
            path("M40 56 L70 74 L60 94 Q48 104 36 96 Q24 88 30 76 Z", WHITE) + \
            path("M72 18 L90 30", "none", W + " stroke-width='12'")
    if cid == "swim":
        s = ""
        for y in (42, 62, 82):
            s += path("M22 %d q9.5 -12 19 0 t19 0 t19 0 t19 0" % y, "none", W + " stroke-width='9'")
        return s
    if cid == "headlights":
        return path("M28 76 L28 44 Q28 34 40 34 L54 34 Q64 34 64 44 L64 76 Q64 86 54 86 L40 86 Q28 86 28 76 Z", WHITE) + \
            path("M72 46 L98 36 M72 60 L100 60 M72 74 L98 84", "none", " stroke='%s' stroke-width='8' stroke-linecap='round'"
                 % SUN)
    if cid == "specialdance":
        return path("M48 84 L48 30 L86 22 L86 76", "none", W + " stroke-width='9'") + \
            ellipse(38, 86, 14, 11, WHITE, "", -20) + ellipse(76, 78, 14, 11, WHITE, "", -20)
    if cid == "specialsleep":
        return path("M70 22 A40 40 0 1 0 98 78 A32 32 0 1 1 70 22 Z", WHITE) + \
            path("M78 30 L94 30 L78 46 L94 46", "none", " stroke='%s' stroke-width='5' stroke-linecap='round' stroke-linejoin='round' fill='none'"
                 % COLOUR["specialsleep"])
    if cid == "specialparty":
        return ellipse(60, 50, 26, 31, WHITE) + path("M54 80 L66 80 L60 88 Z", WHITE) + \
            path("M60 88 Q52 98 62 106", "none", W + " stroke-width='4'") + \
            ellipse(52, 40, 7, 11, COLOUR["specialparty"], " fill-opacity='0.5'", -20)
    if cid == "speciallightshow":
        return path("M36 100 L60 64 L84 100 Z", WHITE) + circle(60, 56, 16, WHITE) + \
            path("M60 32 L60 18 M38 42 L28 32 M82 42 L92 32 M32 60 L18 60 M88 60 L102 60", "none", W + " stroke-width='7'")
    if cid == "specialbutterflies":
        return ellipse(42, 48, 20, 17, WHITE, "", -25) + ellipse(78, 48, 20, 17, WHITE, "", 25) + \
            ellipse(46, 78, 14, 13, WHITE, "", 20) + ellipse(74, 78, 14, 13, WHITE, "", -20) + \
            rect(56, 38, 8, 52, COLOUR["specialbutterflies"], 4) + \
            path("M58 38 Q52 24 44 22 M62 38 Q68 24 76 22", "none", W + " stroke-width='4'")
    raise ValueError("no symbol for %s" % cid)


def card_body(cid):
    c = COLOUR[cid]
    s = rect(8, 12, 104, 104, INK, 24, " fill-opacity='0.25'")
    s += rect(6, 6, 108, 104, c, 24, line(5))
    s += rect(14, 12, 92, 30, WHITE, 16, " fill-opacity='0.18'")
    return s + symbol(cid)


def card(cid):
    return doc(CARD, CARD, card_body(cid))


# ------------------------------------------------------------------ the help button

def help_button(down):
    dy = 4 if down else 0
    s = circle(60, 64, 50, INK, " fill-opacity='0.25'") if not down else ""
    s += circle(60, 58 + dy, 50, SUN, line(5))
    s += circle(60, 58 + dy, 40, "#ffe082")
    s += path("M45 %s Q45 %s 61 %s Q77 %s 77 %s Q77 %s 61 %s L61 %s" % (
        n(46 + dy), n(28 + dy), n(28 + dy), n(28 + dy), n(44 + dy), n(56 + dy), n(62 + dy), n(72 + dy)),
        "none", " stroke='#5d4037' stroke-width='11' stroke-linecap='round' stroke-linejoin='round'")
    s += circle(61, 88 + dy, 7, "#5d4037")
    return doc(120, 120, s)
