"""Shared art of the menu screens: the caterpillar (as in the intro logo), the meadow, creatures,
leaves, buttons and panels. Everything is flat vector art in the house palette with soft dark
outlines; sizes are design units of the 480 x 320 screen."""
import math

from scrdocwriter import circle, ellipse, path, path_at, place, rect, shift_path, svg

# Palette (docs/art.md).
GRASS = "#7bc043"
GRASS_LIGHT = "#8bd34a"
GRASS_DARK = "#5fa32f"
LEAF = "#4caf50"
LEAF_DARK = "#2e7d32"
BODY = "#8bd34a"
BELLY = "#d8f07a"
HEAD = "#6fbf3a"
SKY = "#bfe9ff"
SKY_HIGH = "#8fd3f7"
WOOD = "#b07a47"
WOOD_DARK = "#8a5a30"
WATER = "#4fc3f7"
EARTH = "#8d6e63"
SUN = "#ffd54f"
BERRY = "#ef5350"
PURPLE = "#9575cd"
INK = "#2b3a2e"
WHITE = "#ffffff"
CREAM = "#fffdf3"
SLEEP = "#c9d3c2"
SLEEP_BELLY = "#e6ebe1"
BLUSH = "#ff8a80"

LINE = 2.5


def anchors(x0, y0, x1, y1):
    """Two specks that give a clip its layout box (fitting centres a clip on its bounds)."""
    return [rect(x0, y0, 0.01, 0.01, fill=WHITE, alpha=0), rect(x1 - 0.01, y1 - 0.01, 0.01, 0.01, fill=WHITE, alpha=0)]


# ------------------------------------------------------------------ caterpillar

SEG_R = 22  # segment radius
HEAD_R = 28


def segment_items(open_, cx=0.0, cy=0.0):
    """One body segment centred on (cx, cy): bright when open, pale and asleep when closed."""
    body, belly = (BODY, BELLY) if open_ else (SLEEP, SLEEP_BELLY)
    r = SEG_R
    items = [
        ellipse(cx - 9, cy + r - 6, 9, 8, fill=INK),
        ellipse(cx + 2, cy + r - 5, 9, 8, fill=INK),
        ellipse(cx - r, cy - r + 1, 2 * r, 2 * r - 2, fill=body, stroke=INK, sw=LINE),
        ellipse(cx - r + 7, cy + 2, 2 * r - 14, r - 6, fill=belly),
        ellipse(cx - r + 8, cy - r + 7, 12, 7, fill=WHITE, alpha=0.45),
    ]
    if not open_:
        # a small padlock on the sleeping segment
        items += [
            path_at("M0 9 L0 5 Q0 0 5 0 Q10 0 10 5 L10 9", cx - 5, cy - 11, 10, 9, fill="none", stroke=INK, sw=2),
            rect(cx - 7, cy - 3, 14, 11, r=2.5, fill="#a7b3a0", stroke=INK, sw=2),
            circle(cx, cy + 2.5, 1.8, fill=INK),
        ]
    return items


def tail_items(open_, cx=0.0, cy=0.0):
    body = BODY if open_ else SLEEP
    return [path_at("M4 0 Q26 4 28 14 Q24 24 4 24 Z", cx - 4, cy - 12, 28, 24, fill=body, stroke=INK, sw=LINE)]


def head_base_items():
    r = HEAD_R
    return [
        ellipse(-r, -r + 2, 2 * r, 2 * r - 2, fill=HEAD, stroke=INK, sw=LINE),
        ellipse(-r + 8, -r + 8, 16, 9, fill=WHITE, alpha=0.35),
        ellipse(-21, 6, 11, 7, fill=BLUSH, alpha=0.55),
        ellipse(11, 6, 11, 7, fill=BLUSH, alpha=0.55),
    ]


def antenna_items(side):
    # drawn from its root at (0, 0) upwards; side -1 left, +1 right
    tip = 10 * side
    return [
        path("M0 0 Q%g -10 %g -18" % (tip * 0.2, tip), min(0, tip), -18, abs(tip) + 0.01, 18, fill="none", stroke=INK,
             sw=LINE),
        circle(tip, -19, 4.5, fill=BERRY, stroke=INK, sw=1.5),
    ]


def eyes_items(kind="open", look=0.0):
    """kind: open, closed (blink), happy (arcs)."""
    items = []
    for ex in (-12, 5):
        if kind == "open":
            items += [ellipse(ex - 6.5, -16, 13, 15, fill=WHITE, stroke=INK, sw=2),
                      ellipse(ex - 3 + look, -11, 6.5, 7.5, fill=INK),
                      circle(ex - 1 + look, -10, 1.6, fill=WHITE)]
        elif kind == "closed":
            items.append(path_at("M0 0 Q6 4 12 0", ex - 6, -10, 12, 4, fill="none", stroke=INK, sw=2.2))
        else:
            items.append(path_at("M0 7 Q6 0 12 7", ex - 6, -13, 12, 7, fill="none", stroke=INK, sw=2.2))
    return items


def mouth_items(shape):
    """The six mouths of the lip sync: 1 rest, 2 small open, 3 wide open, 4 round, 5 smile-open, 6 teeth."""
    mx, my = 2, 12
    dark, tongue = "#5b1f1f", "#ff7d7d"
    if shape == 1:
        return [path_at("M0 0 Q11 9 22 0", mx - 11, my - 2, 22, 9, fill="none", stroke=INK, sw=2.5)]
    if shape == 2:
        return [ellipse(mx - 5, my - 2, 10, 7, fill=dark, stroke=INK, sw=1.8),
                ellipse(mx - 3, my + 1.5, 6, 3, fill=tongue)]
    if shape == 3:
        return [ellipse(mx - 8, my - 4, 16, 14, fill=dark, stroke=INK, sw=2),
                ellipse(mx - 5, my + 3, 10, 6, fill=tongue)]
    if shape == 4:
        return [ellipse(mx - 5, my - 4, 10, 11, fill=dark, stroke=INK, sw=2),
                ellipse(mx - 3, my + 2, 6, 3.5, fill=tongue)]
    if shape == 5:
        return [path_at("M0 0 Q11 16 22 0 Z", mx - 11, my - 3, 22, 12, fill=dark, stroke=INK, sw=2),
                ellipse(mx - 5, my + 3, 10, 5, fill=tongue)]
    return [path_at("M0 0 Q11 16 22 0 Z", mx - 11, my - 3, 22, 12, fill=dark, stroke=INK, sw=2),
            rect(mx - 9, my - 3, 18, 4, fill=WHITE)]


def crown_items():
    return [path_at("M0 18 L2 4 L9 12 L15 0 L21 12 L28 4 L30 18 Z", -15, -18, 30, 18, fill=SUN, stroke=INK, sw=2),
            circle(0, -12, 2.5, fill=BERRY), circle(-9, -6, 2, fill=WATER), circle(9, -6, 2, fill=PURPLE)]


# ------------------------------------------------------------------ little things

def star_path(cx, cy, r_out, r_in, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M" + " L".join("%.2f %.2f" % p for p in pts) + " Z"
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return d, min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)


def star(cx, cy, r_out, r_in=None, points=5, fill=SUN, stroke=INK, sw=1.5, alpha=None, rot=-90):
    d, x, y, w, h = star_path(cx, cy, r_out, r_in if r_in else r_out * 0.45, points, rot)
    return path(d, x, y, w, h, fill=fill, stroke=stroke, sw=sw, alpha=alpha)


def twinkle_items(r=7, fill=WHITE):
    d, x, y, w, h = star_path(0, 0, r, r * 0.28, 4, -90)
    return [circle(0, 0, r * 0.7, fill=fill, alpha=0.4), path(d, x, y, w, h, fill=fill, stroke="#f9a825", sw=1.5)]


def leaf_items(cx, cy, length, angle, fill=LEAF, vein=LEAF_DARK, sw=LINE):
    """A leaf from its stem at (cx, cy) pointing at angle (degrees, 0 = right)."""
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)

    def pt(u, v):
        return (cx + u * ca - v * sa, cy + u * sa + v * ca)

    w = length * 0.42
    p0, c1, p1, c2 = pt(0, 0), pt(length * 0.45, -w), pt(length, 0), pt(length * 0.45, w)
    d = "M%.2f %.2f Q%.2f %.2f %.2f %.2f Q%.2f %.2f %.2f %.2f Z" % (p0 + c1 + p1 + c2 + p0)
    xs = [p0[0], c1[0], p1[0], c2[0]]
    ys = [p0[1], c1[1], p1[1], c2[1]]
    box = (min(xs), min(ys), max(xs) - min(xs) + 0.01, max(ys) - min(ys) + 0.01)
    q = pt(length * 0.85, 0)
    vein_d = "M%.2f %.2f L%.2f %.2f" % (p0 + q)
    vbox = (min(p0[0], q[0]), min(p0[1], q[1]), abs(q[0] - p0[0]) + 0.01, abs(q[1] - p0[1]) + 0.01)
    return [path(d, *box, fill=fill, stroke=INK, sw=sw), path(vein_d, *vbox, fill="none", stroke=vein, sw=1.5)]


def flower_items(cx, cy, r=5, petal=WHITE, heart=SUN):
    items = []
    for i in range(5):
        a = math.radians(i * 72 - 90)
        items.append(circle(cx + r * 0.9 * math.cos(a), cy + r * 0.9 * math.sin(a), r * 0.62, fill=petal, stroke=INK,
                            sw=1))
    items.append(circle(cx, cy, r * 0.5, fill=heart, stroke=INK, sw=1))
    return items


def cloud_items(x, y, w, alpha=0.95):
    h = w * 0.42
    return [ellipse(x, y + h * 0.35, w * 0.55, h * 0.65, fill=WHITE, alpha=alpha),
            ellipse(x + w * 0.25, y, w * 0.5, h * 0.9, fill=WHITE, alpha=alpha),
            ellipse(x + w * 0.5, y + h * 0.25, w * 0.5, h * 0.75, fill=WHITE, alpha=alpha)]


def grass_tufts(x0, x1, y, step=18, h=9, fill=GRASS_DARK, seed=1):
    items = []
    i = 0
    x = x0
    while x < x1:
        hh = h * (0.7 + 0.3 * ((seed * 7 + i * 13) % 5) / 4)
        d = "M0 %g L3 0 L6 %g L9 %g L12 %g Z" % (hh, hh * 0.4, hh * 0.05, hh)
        items.append(path_at(d, x, y - hh, 12, hh, fill=fill))
        x += step + ((seed + i * 5) % 7)
        i += 1
    return items


# ------------------------------------------------------------------ creatures

def ladybird_items():
    return [
        ellipse(-3, -13, 14, 12, fill=INK),
        ellipse(-15, -14, 26, 22, fill=BERRY, stroke=INK, sw=2),
        path("M-2 -13 L-2 8", -2.01, -13, 0.02, 21, fill="none", stroke=INK, sw=1.6),
        circle(-8, -6, 2.6, fill=INK), circle(4, -6, 2.6, fill=INK), circle(-8, 2, 2.2, fill=INK),
        circle(4, 2, 2.2, fill=INK),
        circle(11, -9, 1.6, fill=WHITE),
    ]


def butterfly_wing_items(open_amount):
    """Wings seen from the front; open_amount 1 spread, 0.2 nearly closed."""
    k = max(0.15, open_amount)
    items = []
    for side in (-1, 1):
        items.append(ellipse(-1 if side > 0 else -1 - 22 * k, -18, 22 * k + 0.01, 20, fill=PURPLE, stroke=INK, sw=2))
        items.append(ellipse(-1 if side > 0 else -1 - 16 * k, -1, 16 * k + 0.01, 14, fill="#b39ddb", stroke=INK, sw=2))
        items.append(circle(side * 11 * k - 0.5, -10, 3.2 * k + 0.3, fill=SUN))
    items += [ellipse(-3, -16, 5, 26, fill=INK),
              path("M-1 -16 Q-5 -24 -8 -26 M0 -16 Q4 -24 7 -26", -8, -26, 15, 10, fill="none", stroke=INK, sw=1.4)]
    return items


def dragonfly_items(wing_up):
    dy = -3 if wing_up else 3
    return [
        ellipse(-30, -9 + dy, 28, 8, fill="#dff4ff", stroke="#6fa8c8", sw=1.2, alpha=0.9),
        ellipse(-28, 1 - dy, 26, 7, fill="#dff4ff", stroke="#6fa8c8", sw=1.2, alpha=0.9),
        ellipse(2, -9 + dy, 28, 8, fill="#dff4ff", stroke="#6fa8c8", sw=1.2, alpha=0.9),
        ellipse(2, 1 - dy, 26, 7, fill="#dff4ff", stroke="#6fa8c8", sw=1.2, alpha=0.9),
        rect(-4, -6, 40, 6, r=3, fill="#26a69a", stroke=INK, sw=1.5),
        circle(-6, -3, 6, fill="#26a69a", stroke=INK, sw=1.5),
        circle(-8, -5, 2, fill=WHITE),
    ]


# ------------------------------------------------------------------ buttons and panels

def round_button_items(r, fill, ring=WHITE):
    return [circle(0, 3, r, fill="#000000", alpha=0.18),
            circle(0, 0, r, fill=fill, stroke=INK, sw=3),
            circle(0, 0, r - 6, fill="none", stroke=ring, sw=2.5, alpha=0.55),
            ellipse(-r * 0.55, -r * 0.75, r * 0.8, r * 0.4, fill=WHITE, alpha=0.35)]


def play_icon_items(size):
    s = size
    return [path_at("M0 0 L%g %g L0 %g Z" % (s * 0.9, s / 2, s), -s * 0.33, -s / 2, s * 0.9, s, fill=WHITE, stroke=INK,
                    sw=2.5)]


def panel_items(x, y, w, h, fill=CREAM, border=WOOD, r=14):
    return [rect(x + 3, y + 5, w, h, r=r, fill="#000000", alpha=0.2),
            rect(x, y, w, h, r=r, fill=border, stroke=INK, sw=3),
            rect(x + 7, y + 7, w - 14, h - 14, r=max(2, r - 6), fill=fill, stroke=INK, sw=1.5)]


def caption(doc, cls, text, width, height, size, color=INK, align="center", bold=True, multiline=False):
    kw = dict(width=width, height=height, size=size, color=color, bold=bold, align=align)
    if multiline:
        kw.update(multiline=True, wrap=True)
    return doc.text(cls, text, **kw)


LANGUAGES = ("us", "bpo", "fr", "laam")


def localized(doc, cls, texts, width, height, size, color=INK, align="center", bold=True, multiline=False, x=0, y=0):
    """A clip that shows its text in the content language (one frame per language)."""
    for lang in LANGUAGES:
        caption(doc, "%s_%s" % (cls, lang), texts[lang], width, height, size, color, align, bold, multiline)
    clip = doc.clip(cls, len(LANGUAGES) + 1)
    clip.action(1, "gotoLanguage")
    layer = clip.layer("text")
    layer.key(1, [place("%s_us" % cls, id="t1", x=x, y=y)])
    for i, lang in enumerate(LANGUAGES):
        clip.label(i + 2, lang)
        layer.key(i + 2, [place("%s_%s" % (cls, lang), id="t%d" % (i + 2), x=x, y=y)])
    return clip


def button_clip(doc, cls, face_symbols, caption_box=None):
    """A clip button with the frames "up", "down" and "disable" over one face symbol (or a list
    drawn bottom first); caption_box (x, y, w, h, size) adds the caption field "theTextBox"."""
    if isinstance(face_symbols, str):
        face_symbols = [face_symbols]
    clip = doc.clip(cls, 3)
    clip.label(1, "up").label(2, "down").label(3, "disable")
    clip.action(1, "stop")
    layer = clip.layer("face")
    for frame, kw in ((1, {}), (2, dict(s=0.93)), (3, dict(alpha=0.45))):
        layer.key(frame, [place(sym, id="f%d" % i, **kw) for i, sym in enumerate(face_symbols)])
    if caption_box:
        x, y, w, h, size = caption_box
        caption(doc, cls + "Caption", "", w, h, size, color=INK)
        clip.layer("caption").key(1, [place(cls + "Caption", id="c", name="theTextBox", x=x, y=y)])
    return clip


def creature_symbols(doc):
    """The ladybird, the dragonfly and the butterfly, with their wing beats."""
    doc.shape("ladybird", ladybird_items())
    doc.shape("dragonflyUp", dragonfly_items(True))
    doc.shape("dragonflyDown", dragonfly_items(False))
    doc.shape("butterflyOpen", butterfly_wing_items(1.0))
    doc.shape("butterflyShut", butterfly_wing_items(0.3))
    flap = doc.clip("dragonflyFlap", 2)
    flap.layer("w").key(1, place("dragonflyUp", id="u")).key(2, place("dragonflyDown", id="d"))
    wings = doc.clip("butterflyFlap", 4)
    wings.layer("w").key(1, place("butterflyOpen", id="o")).key(3, place("butterflyShut", id="s"))


def flight(doc, cls, symbol, frames, points):
    """A creature's clip: at rest on frame 1, then along the points (frame, x, y[, placement
    options]) from frame 2 to its last frame, where it stops."""
    c = doc.clip(cls, frames)
    c.action(frames, "stop")
    l = c.layer("flight")
    for i, (f, x, y, *rest) in enumerate(points):
        l.key(f, place(symbol, id="a", x=x, y=y, **(rest[0] if rest else {})), tween=f < frames and i > 0)
    return c
