"""The pictures of the packaged cross-sell ads (assets/webupdates/quorbit_android.xml): for each
of the maker's other apps a banner (580 x 80 design units) and a large ad page (480 x 320).

Two documents, one frame per ad, labelled with the ad's id: "adbanners" (580 x 80) and "adpages"
(480 x 320). The build renders every frame with quorbit-scrdoc at both picture densities (1x, and 4x
for density 2) into assets/webupdates/<id>_thumb<density>.png and <id>_large<density>.png.

The large page is drawn under the panel's own frame, back button (top left) and web button
(bottom right): those corners stay quiet.
"""
import art
from art import INK, WHITE
from scrdocwriter import Doc, circle, ellipse, path, path_at, place, rect, svg

# id, title, tagline, three points of the large page, colours (top, bottom, accent, dark)
ADS = [
    dict(id="init_pondle", title="Pondle's Pond", tagline="Puzzles in a pond full of friends",
         points=["Shapes and patterns", "Gentle hints", "Ages 3 to 6"],
         top="#b3e5fc", bottom="#4fc3f7", accent="#66bb6a", dark="#01579b"),
    dict(id="init_drumlet", title="Drumlet", tagline="Tap along with the forest band",
         points=["Rhythm games", "Sing-along songs", "Ages 2 to 5"],
         top="#ffe0b2", bottom="#ffb74d", accent="#ef5350", dark="#8a3a12"),
    dict(id="init_starling", title="Starling Letters", tagline="Fly from A to Z with Starling",
         points=["Letters and sounds", "First words", "Ages 4 to 7"],
         top="#e1bee7", bottom="#9575cd", accent="#ffd54f", dark="#4a2370"),
]


def gradient(x, y, w, h, top, bottom, r=0, name="g"):
    doc = ('<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g"><defs>'
           '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="%s"/>'
           '<stop offset="1" stop-color="%s"/></linearGradient></defs>'
           '<rect width="%g" height="%g" rx="%g" fill="url(#%s)"/></svg>') % (w, h, w, h, name, top, bottom, w, h, r,
                                                                               name)
    return svg(x, y, w, h, doc)


# ------------------------------------------------------------------ the three heroes

def frog_items(cx, cy, s=1.0):
    """Pondle the frog sitting on a lily pad, centred on (cx, cy)."""
    def e(x, y, w, h, **kw):
        return ellipse(cx + x * s, cy + y * s, w * s, h * s, **kw)

    def c(x, y, r, **kw):
        return circle(cx + x * s, cy + y * s, r * s, **kw)

    sw = 2.5 * s
    return [
        e(-62, 18, 124, 34, fill="#43a047", stroke=INK, sw=sw),
        path("M%g %g L%g %g L%g %g Z" % (cx, cy + 35 * s, cx + 50 * s, cy + 22 * s, cx + 56 * s, cy + 34 * s),
             cx, cy + 22 * s, 56 * s, 13 * s, fill="#2e7d32"),
        e(-40, -28, 80, 58, fill="#7cc576", stroke=INK, sw=sw),
        e(-26, -2, 52, 30, fill="#c5e8a5"),
        e(-48, 14, 30, 16, fill="#7cc576", stroke=INK, sw=sw),
        e(18, 14, 30, 16, fill="#7cc576", stroke=INK, sw=sw),
        c(-18, -30, 14, fill="#7cc576", stroke=INK, sw=sw),
        c(18, -30, 14, fill="#7cc576", stroke=INK, sw=sw),
        c(-18, -31, 9, fill=WHITE, stroke=INK, sw=1.5 * s),
        c(18, -31, 9, fill=WHITE, stroke=INK, sw=1.5 * s),
        c(-16, -30, 4.5, fill=INK), c(20, -30, 4.5, fill=INK),
        c(-15, -32, 1.5, fill=WHITE), c(21, -32, 1.5, fill=WHITE),
        path("M%g %g Q%g %g %g %g" % (cx - 16 * s, cy - 6 * s, cx, cy + 6 * s, cx + 16 * s, cy - 6 * s),
             cx - 16 * s, cy - 6 * s, 32 * s, 10 * s, fill="none", stroke=INK, sw=sw),
        e(-34, -10, 12, 7, fill=art.BLUSH, alpha=0.6), e(22, -10, 12, 7, fill=art.BLUSH, alpha=0.6),
    ]


def drum_items(cx, cy, s=1.0):
    """A round drum with two sticks and a little note."""
    sw = 2.5 * s
    x, y = cx - 40 * s, cy - 18 * s
    items = [
        rect(x, y + 10 * s, 80 * s, 40 * s, fill="#ef5350", stroke=INK, sw=sw),
        ellipse(x, y + 36 * s, 80 * s, 24 * s, fill="#ef5350", stroke=INK, sw=sw),
        rect(x + 1.5 * s, y + 20 * s, 77 * s, 28 * s, fill="#ef5350"),
    ]
    for i in range(4):
        zx = x + (6 + i * 17) * s
        items.append(path("M%g %g L%g %g L%g %g" % (zx, y + 18 * s, zx + 8.5 * s, y + 44 * s, zx + 17 * s, y + 18 * s),
                          zx, y + 18 * s, 17 * s, 26 * s, fill="none", stroke=art.SUN, sw=2.5 * s))
    items += [
        ellipse(x, y, 80 * s, 24 * s, fill="#fff3e0", stroke=INK, sw=sw),
        ellipse(x + 14 * s, y + 5 * s, 30 * s, 8 * s, fill=WHITE, alpha=0.6),
        path("M%g %g L%g %g" % (cx - 52 * s, cy - 54 * s, cx - 10 * s, cy - 12 * s), cx - 52 * s, cy - 54 * s,
             42 * s, 42 * s, fill="none", stroke=art.WOOD_DARK, sw=5 * s),
        path("M%g %g L%g %g" % (cx + 52 * s, cy - 54 * s, cx + 10 * s, cy - 12 * s), cx + 10 * s, cy - 54 * s,
             42 * s, 42 * s, fill="none", stroke=art.WOOD_DARK, sw=5 * s),
        circle(cx - 54 * s, cy - 56 * s, 6 * s, fill=art.SUN, stroke=INK, sw=1.5 * s),
        circle(cx + 54 * s, cy - 56 * s, 6 * s, fill=art.SUN, stroke=INK, sw=1.5 * s),
    ]
    return items


def note_items(cx, cy, s=1.0, fill=INK):
    return [ellipse(cx - 7 * s, cy - 5 * s, 13 * s, 10 * s, fill=fill),
            rect(cx + 4 * s, cy - 26 * s, 2.5 * s, 24 * s, fill=fill),
            path("M%g %g Q%g %g %g %g" % (cx + 6 * s, cy - 26 * s, cx + 16 * s, cy - 20 * s, cx + 13 * s, cy - 10 * s),
                 cx + 6 * s, cy - 26 * s, 10 * s, 16 * s, fill="none", stroke=fill, sw=2.5 * s)]


def bird_items(cx, cy, s=1.0):
    """Starling the little bird, looking right."""
    sw = 2.5 * s

    def e(x, y, w, h, **kw):
        return ellipse(cx + x * s, cy + y * s, w * s, h * s, **kw)

    return [
        path_at("M0 10 L26 0 L20 14 L26 26 Z", cx - 58 * s, cy - 4 * s, 26 * s, 26 * s, fill="#5e35b1", stroke=INK,
                sw=sw),
        e(-40, -30, 78, 66, fill="#7e57c2", stroke=INK, sw=sw),
        e(-22, -2, 50, 34, fill="#ede7f6"),
        path_at("M0 0 Q26 4 30 24 Q10 26 0 0 Z", cx - 22 * s, cy - 10 * s, 30 * s, 26 * s, fill="#5e35b1", stroke=INK,
                sw=2 * s),
        path_at("M0 0 L22 8 L0 16 Z", cx + 34 * s, cy - 16 * s, 22 * s, 16 * s, fill=art.SUN, stroke=INK, sw=2 * s),
        circle(cx + 18 * s, cy - 12 * s, 9 * s, fill=WHITE, stroke=INK, sw=1.5 * s),
        circle(cx + 21 * s, cy - 12 * s, 4.5 * s, fill=INK),
        circle(cx + 22 * s, cy - 14 * s, 1.5 * s, fill=WHITE),
        e(6, 2, 12, 7, fill=art.BLUSH, alpha=0.6),
        path("M%g %g L%g %g M%g %g L%g %g" % (cx - 6 * s, cy + 34 * s, cx - 8 * s, cy + 44 * s, cx + 8 * s,
                                             cy + 34 * s, cx + 6 * s, cy + 44 * s),
             cx - 8 * s, cy + 34 * s, 16 * s, 10 * s, fill="none", stroke="#e65100", sw=2.5 * s),
    ]


def letter_block(doc, cls, letter, fill):
    doc.shape(cls + "Face", [rect(-18, -18, 36, 36, r=6, fill=fill, stroke=INK, sw=2.5),
                             rect(-14, -14, 28, 6, r=3, fill=WHITE, alpha=0.4)])
    doc.text(cls + "Letter", letter, width=36, height=30, size=24, color=INK, bold=True, align="center")


def hero(doc, ad, cx, cy, s):
    """The shape class of the ad's hero drawn around (cx, cy) at scale s."""
    if ad["id"] == "init_pondle":
        return frog_items(cx, cy, s)
    if ad["id"] == "init_drumlet":
        return drum_items(cx, cy + 10 * s, s)
    return bird_items(cx, cy, s)


# ------------------------------------------------------------------ banner

def banner(doc, ad, n):
    """The banner spans 580 units, wider than the 480 of the design: a stage narrower than
    580 / 480 of its height shows only its middle, so everything that matters lies within
    x 50 to 530 and the ends only carry the band."""
    w, h = 580, 80
    key = "b%d" % n
    items = [rect(2, 4, w - 4, h - 4, r=18, fill="#000000", alpha=0.18),
             gradient(0, 0, w - 2, h - 4, ad["top"], ad["bottom"], r=18, name=key + "g"),
             rect(0, 0, w - 2, h - 4, r=18, fill="none", stroke=INK, sw=3),
             ellipse(40, 6, 320, 16, fill=WHITE, alpha=0.28)]
    for x in (14, 30, 550, 566):
        items.append(circle(x, 38, 4, fill=WHITE, alpha=0.5))
    # the app's badge
    items += [circle(88, 38, 31, fill=WHITE, stroke=INK, sw=3), circle(88, 38, 25, fill=ad["top"])]
    items += hero(doc, ad, 88, 42, 0.36)
    # the "more" pill
    items += [rect(420, 22, 100, 34, r=17, fill=ad["accent"], stroke=INK, sw=2.5),
              ellipse(428, 25, 50, 9, fill=WHITE, alpha=0.35),
              path_at("M0 0 L10 8 L0 16", 496, 31, 10, 16, fill="none", stroke=INK, sw=3)]
    for i in range(3):
        items.append(art.star(370 + i * 16, 58 - (i % 2) * 8, 5.5, fill=art.SUN, sw=1.2))
    doc.shape(key + "Art", items)
    doc.text(key + "Title", ad["title"], width=240, height=34, size=24, color=ad["dark"], bold=True, align="left")
    doc.text(key + "Tag", ad["tagline"], width=250, height=22, size=13, color=INK, bold=False, align="left")
    doc.text(key + "More", "More", width=64, height=22, size=15, color=INK, bold=True, align="center")
    return [place(key + "Art", id=key + "a"), place(key + "Title", id=key + "t", x=128, y=9),
            place(key + "Tag", id=key + "g", x=130, y=45), place(key + "More", id=key + "m", x=428, y=28)]


def one_frame_per_ad(width, height, what, draw):
    """A document of one frame per ad, labelled with the ad's id; draw(doc, ad, n) gives its places."""
    doc = Doc(width=width, height=height, comment="%s of the packaged cross-sell ads. Made by "
                                                  "assets/screens/crosssellads.py." % what)
    r = doc.root(len(ADS))
    layer = r.layer("ad")
    for i, ad in enumerate(ADS):
        r.label(i + 1, ad["id"]).action(i + 1, "stop")
        layer.key(i + 1, draw(doc, ad, i + 1))
    return doc


def build_banners():
    return one_frame_per_ad(580, 80, "Banner pictures", banner)


# ------------------------------------------------------------------ large page

def page(doc, ad, n):
    key = "p%d" % n
    items = [gradient(0, 0, 480, 320, ad["top"], ad["bottom"], name=key + "g")]
    items += art.cloud_items(96, 12, 76, 0.7) + art.cloud_items(320, 14, 64, 0.6)
    # ground or water
    if ad["id"] == "init_pondle":
        items += [ellipse(-40, 230, 560, 140, fill="#29b6f6", stroke=INK, sw=2),
                  ellipse(40, 250, 120, 12, fill=WHITE, alpha=0.45), ellipse(300, 280, 90, 10, fill=WHITE, alpha=0.4),
                  ellipse(216, 268, 70, 22, fill="#43a047", stroke=INK, sw=2)]
        items += art.flower_items(254, 272, 7, petal="#f8bbd0")
    elif ad["id"] == "init_drumlet":
        items += [path("M-10 250 Q120 222 240 246 Q360 224 490 248 L490 330 L-10 330 Z", -10, 222, 500, 108,
                       fill="#9ccc65", stroke=INK, sw=2)]
        items += art.grass_tufts(10, 470, 262, seed=3)
        items += note_items(52, 168, 1.1, fill=ad["dark"]) + note_items(80, 234, 0.8, fill="#7e57c2")
    else:
        items += [path("M-10 256 Q120 230 240 250 Q360 232 490 254 L490 330 L-10 330 Z", -10, 230, 500, 100,
                       fill="#aed581", stroke=INK, sw=2)]
        items += art.grass_tufts(10, 470, 268, seed=5)
        for cx, cy, r in ((60, 150, 8), (86, 126, 6), (240, 144, 7), (226, 218, 5)):
            items.append(art.star(cx, cy, r, fill=art.SUN, sw=1.2))
    # the hero stands left of centre; the title and points on the right
    items += [ellipse(84, 232, 150, 20, fill="#000000", alpha=0.15)]
    items += hero(doc, ad, 158, 176, 1.15)
    items += [rect(252, 150, 212, 98, r=14, fill=WHITE, alpha=0.85, stroke=INK, sw=2)]
    for i in range(3):
        items += [circle(270, 172 + i * 28, 7, fill=ad["accent"], stroke=INK, sw=1.5)]
    doc.shape(key + "Art", items)
    blocks = []
    if ad["id"] == "init_starling":
        for i, (letter, fill) in enumerate((("A", "#ef5350"), ("B", "#4fc3f7"), ("C", "#ffd54f"))):
            letter_block(doc, "%sL%d" % (key, i), letter, fill)
            x, y = 70 + i * 44, 270 - (i % 2) * 6
            blocks += [place("%sL%dFace" % (key, i), id="%sf%d" % (key, i), x=x, y=y),
                       place("%sL%dLetter" % (key, i), id="%sl%d" % (key, i), x=x - 18, y=y - 15)]
    doc.text(key + "Title", ad["title"], width=380, height=44, size=34, color=ad["dark"], bold=True, align="center")
    doc.text(key + "Tag", ad["tagline"], width=380, height=26, size=17, color=INK, bold=False, align="center")
    out = [place(key + "Art", id=key + "a")] + blocks + [
        place(key + "Title", id=key + "t", x=50, y=54), place(key + "Tag", id=key + "g", x=50, y=100)]
    for i, text in enumerate(ad["points"]):
        doc.text("%sP%d" % (key, i), text, width=180, height=22, size=14, color=INK, bold=True, align="left")
        out.append(place("%sP%d" % (key, i), id="%sp%d" % (key, i), x=282, y=163 + i * 28))
    return out


def build_pages():
    return one_frame_per_ad(480, 320, "Large pictures", page)
