"""The help movies of the commands (assets/help<command>.scrdoc): each a short demonstration in
a small meadow: a finger carries the command's card from the panel into the gap, and the
caterpillar crawls along and does what the card says. They play at half size in the command help
overlay, at 24 frames a second; frame 1 starts the movie's voice line and the last frame tells the
overlay that the movie is over (label commands playAudioEvent and helpCompleted)."""
import math
import os
import sys

from scrdocwriter import Doc, circle, ellipse, path_at, place, rect, svg

import art

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "mazes"))
import mazeart  # noqa: E402

FRAMES = 120
CELL = 84
ROW_Y = 150          # top of the lower path row
PANEL_X = 392        # the panel strip on the right

MOVIES = {
    # name: (card id, voice event, the route, the gap's cell, what happens at the gap)
    "forward": ("forward", "QRB_Help_Forward"),
    "turnleft": ("turnleft", "QRB_Help_Turnleft"),
    "turnright": ("turnright", "QRB_Help_Turnright"),
    "eat": ("eat", "QRB_Help_Eat"),
    "climb": ("climb", "QRB_Help_Climb"),
    "dig": ("dig", "QRB_Help_Dig"),
    "swim": ("swim", "QRB_Help_Swim"),
    "headlights": ("headlights", "QRB_Help_Headlights"),
    "special": ("specialdance", "QRB_Help_Special"),
}


def cell_pos(col, row):
    return 24 + col * CELL, ROW_Y - row * CELL


def scene(doc, name, cid):
    """The meadow, the panel strip with the card's home, and the cells of the movie's route.
    Returns the route as cell centres (x, y) in order and the index of the gap."""
    doc.shape("meadow", [rect(0, 0, 480, 320, r=22, fill=art.GRASS, stroke=art.INK, sw=4)] +
              art.grass_tufts(30, 360, 300, step=26, h=10, seed=4) + art.grass_tufts(40, 360, 60, step=31, h=9, seed=9) +
              art.flower_items(60, 80, 6) + art.flower_items(330, 290, 5, petal="#ffcdd2"))
    doc.shape("panelStrip", [rect(PANEL_X, 0, 88, 320, r=0, fill="#33ccff"), rect(PANEL_X - 4, 0, 4, 320, fill=art.WHITE)])
    turn = name in ("turnleft", "turnright")
    if turn:
        # along the lower row, then up (left turn) or down (right turn) at the third cell
        up = name == "turnleft"
        cells = [("start", 0, 0), ("road", 1, 0), ("gap", 2, 0), ("road", 2, 1 if up else -1), ("target", 2, 2 if up else -2)]
    else:
        cells = [("start", 0, 0), ("gap", 1, 0), ("road", 2, 0), ("target", 3, 0)]
    ground = {"swim": "water", "headlights": "cave"}.get(name, "road")
    items = []
    route = []
    for i, (kind, col, row) in enumerate(cells):
        x, y = cell_pos(col, row)
        if turn:
            # the row along the bottom (a left turn goes up) or the top (a right turn goes down)
            y = (200 if name == "turnleft" else 32) - row * CELL
        if kind == "start":
            text, rot = mazeart.start_cell(), 90
        elif kind == "target":
            prev = cells[i - 1]
            heading = (col - prev[1], row - prev[2])
            rot = {(1, 0): 90, (0, 1): 0, (0, -1): 180}[heading]
            text = mazeart.target_cell(0, 8)
        else:
            prev, nxt = cells[i - 1], cells[i + 1]
            edges = set()
            for other in (prev, nxt):
                dc, dr = other[1] - col, other[2] - row
                edges.add({(1, 0): "e", (-1, 0): "w", (0, 1): "n", (0, -1): "s"}[(dc, dr)])
            shape = {frozenset("we"): "h", frozenset("ns"): "v", frozenset("ne"): "ne", frozenset("nw"): "nw",
                     frozenset("se"): "se", frozenset("sw"): "sw"}[frozenset(edges)]
            g = ground if kind == "gap" or ground != "road" else "road"
            text = mazeart.cell(g, shape, 0 if kind == "gap" else None)
            rot = 0
        # Named by what the cell shows, so the movies that share a cell share its one definition.
        sym = {"start": "helpCellStart", "target": "helpCellTarget"}.get(kind) or \
            "helpCell_%s_%s%s" % (g, shape, "_gap" if kind == "gap" else "")
        doc.shape(sym, [svg(-CELL / 2, -CELL / 2, CELL, CELL, text)])
        items.append(place(sym, id="c%d" % i, x=x + CELL / 2, y=y + CELL / 2, rot=rot or None))
        route.append((x + CELL / 2, y + CELL / 2))
    gap = [k for k, _, _ in cells].index("gap")
    doc.shape("helpCard_" + cid, [svg(-32, -32, 64, 64, mazeart.card(cid))])
    return items, route, gap


def caterpillar(doc):
    """A small caterpillar facing right: head in front of two body parts and the tail."""
    doc.shape("hcSegment", art.segment_items(True))
    doc.shape("hcTail", art.tail_items(True))
    doc.shape("hcHead", art.head_base_items() + art.eyes_items("open", 2) + art.mouth_items(5) +
              [p for side in (-1, 1) for p in art.antenna_items(side)])
    c = doc.clip("hcCaterpillar", 8)
    body = c.layer("body")
    # a little crawl: the parts bob in turn
    for f in range(1, 9):
        bob = math.sin(2 * math.pi * (f - 1) / 8)
        body.key(f, [place("hcTail", id="t", x=-78, y=4 * bob, rot=-90),
                     place("hcSegment", id="s2", x=-54, y=-4 * bob),
                     place("hcSegment", id="s1", x=-28, y=4 * bob),
                     place("hcHead", id="h", x=4, y=-3 * bob, rot=90)])
    return c


def finger(doc):
    doc.shape("finger", [circle(0, 0, 15, fill=art.WHITE, stroke=art.INK, sw=3),
                         circle(0, 0, 22, fill="none", stroke=art.WHITE, sw=3, alpha=0.6)])


def build(name):
    cid, voice = MOVIES[name]
    doc = Doc(fps=24, comment="The help movie of %s: made by tools/screens/make_screens.py from assets/screens/helpmovies.py" % name)
    cells, route, gap = scene(doc, name, cid)
    card_art = "helpCard_" + cid
    caterpillar(doc)
    finger(doc)
    doc.shape("pop", [art.star(0, 0, 16, 7, fill=art.SUN)])
    root = doc.root(FRAMES)
    root.label(1, "custom:playAudioEvent(%s)" % voice)
    root.label(FRAMES, "custom:helpCompleted()")
    root.action(FRAMES, "stop")
    root.layer("meadow").key(1, place("meadow", id="m"))
    root.layer("panel").key(1, place("panelStrip", id="p"))
    root.layer("cells").key(1, cells)

    gx, gy = route[gap]
    home = (PANEL_X + 44, 64)
    # The card: fades in at home, the finger carries it to the gap, it drops in with a bounce.
    card = root.layer("card")
    card.key(1, place(card_art, id="k", x=home[0], y=home[1], alpha=0, s=0.8), tween=True)
    card.key(10, place(card_art, id="k", x=home[0], y=home[1], s=1), tween=True)
    card.key(22, place(card_art, id="k", x=home[0], y=home[1], s=1.08), tween=True)
    card.key(44, place(card_art, id="k", x=gx, y=gy, s=1.08), tween=True)
    # On its gap an arrow card turns the way the caterpillar arrives (from the left), as in the game.
    turned = 90 if cid in ("forward", "turnleft", "turnright") else None
    card.key(48, place(card_art, id="k", x=gx, y=gy, s=0.92), tween=True)
    card.key(54, place(card_art, id="k", x=gx, y=gy, s=0.85, rot=turned))
    hand = root.layer("finger")
    hand.key(1, place("finger", id="f", x=home[0] + 40, y=home[1] + 70, alpha=0), tween=True)
    hand.key(16, place("finger", id="f", x=home[0] + 8, y=home[1] + 10), tween=True)
    hand.key(22, place("finger", id="f", x=home[0] + 8, y=home[1] + 10, s=0.85), tween=True)
    hand.key(44, place("finger", id="f", x=gx + 8, y=gy + 10, s=0.85), tween=True)
    hand.key(50, place("finger", id="f", x=gx + 30, y=gy + 50, alpha=0))

    # The caterpillar crawls from the start along the route; what happens at the gap depends on
    # the command.
    cat = root.layer("caterpillar")
    extra = root.layer("effect")
    start_f, end_f = 56, 112
    points = list(route)
    steps = len(points) - 1
    per = (end_f - start_f) / float(steps)
    keys = []
    for i, (x, y) in enumerate(points):
        keys.append((int(start_f + i * per), x, y))

    def heading(i):
        if i >= len(points) - 1:
            i = len(points) - 2
        (x0, y0), (x1, y1) = points[i], points[i + 1]
        return math.degrees(math.atan2(y1 - y0, x1 - x0))

    for i, (f, x, y) in enumerate(keys):
        kw = dict(x=x, y=y, rot=heading(i) or None, s=0.42)
        if name == "dig" and i == gap:
            kw["alpha"] = 0
        if name == "climb" and i == gap:
            kw["s"] = 0.55
        cat.key(f, place("hcCaterpillar", id="cp", **kw), tween=i < len(keys) - 1)
    if start_f > 1:
        cat.keys.insert(0, (1, [place("hcCaterpillar", id="cp", x=points[0][0], y=points[0][1], rot=heading(0) or None,
                                      s=0.42)], False))
    gap_f = keys[gap][0]
    # effects at the gap
    if name == "eat":
        for k, f in enumerate(range(gap_f - 2, gap_f + 10, 3)):
            doc.shape("leaf%d" % k, art.leaf_items(0, 0, 14, 30 * k, fill=art.LEAF))
        extra.key(1, [place("leaf%d" % k, id="l%d" % k, x=gx - 12 + 8 * k, y=gy - 8 + 5 * (k % 2)) for k in range(4)])
        extra.key(gap_f + 2, [place("leaf%d" % k, id="l%d" % k, x=gx - 12 + 8 * k, y=gy - 8 + 5 * (k % 2), s=0.3, alpha=0)
                              for k in range(4)])
    elif name == "climb":
        doc.shape("bigRock", [svg(-36, -36, 72, 72, mazeart.rock())])
        extra.key(1, place("bigRock", id="r", x=gx, y=gy + 4))
    elif name == "dig":
        doc.shape("mound", [svg(-36, -36, 72, 72, mazeart.dirtmound(0))])
        doc.shape("hole", [svg(-36, -36, 72, 72, mazeart.dirtmound(11))])
        extra.key(1, place("mound", id="d", x=gx, y=gy))
        extra.key(gap_f - 6, place("hole", id="h", x=gx, y=gy))
    elif name == "swim":
        doc.shape("ripple", [ellipse(-20, -10, 40, 20, fill="none", stroke=art.WHITE, sw=3, alpha=0.9)])
        extra.key(1, [])
        extra.key(gap_f - 4, place("ripple", id="r", x=gx, y=gy, s=0.5), tween=True)
        extra.key(gap_f + 14, place("ripple", id="r", x=gx + 40, y=gy, s=1.6, alpha=0))
    elif name == "headlights":
        doc.shape("dark", [rect(0, 0, PANEL_X - 4, 320, r=22, fill="#0b1020", alpha=0.62)])
        doc.shape("beam", [path_at("M0 34 L120 0 L120 68 Z", 0, -34, 120, 68, fill="#fff59d", alpha=0.7)])
        extra.key(1, [])
        extra.key(gap_f, place("dark", id="dk", alpha=0), tween=True)
        extra.key(gap_f + 6, [place("dark", id="dk"), place("beam", id="bm", x=gx + 14, y=gy)])
        extra.key(end_f - 6, [place("dark", id="dk"), place("beam", id="bm", x=route[-1][0] - 30, y=gy)], tween=True)
        extra.key(end_f, [place("dark", id="dk", alpha=0)])
    elif name == "special":
        doc.shape("note", [path_at("M6 0 L6 22 M6 0 L18 4", 0, -2, 18, 24, fill="none", stroke=art.WHITE, sw=3),
                           ellipse(-2, 18, 10, 8, fill=art.WHITE)])
        doc.shape("stage", [svg(-38, -38, 76, 76, mazeart.showstage(1))])
        extra.key(1, place("stage", id="st", x=gx, y=gy + 2))
        notes = [place("stage", id="st", x=gx, y=gy + 2)]
        for k in range(3):
            notes.append(place("note", id="n%d" % k, x=gx - 24 + 22 * k, y=gy - 30 - 8 * (k % 2), rot=-12 + 12 * k))
        extra.key(gap_f, notes)
        extra.key(gap_f + 14, [place("stage", id="st", x=gx, y=gy + 2)])
    # the target sparkles once the caterpillar is there
    tx, ty = route[-1]
    pop = root.layer("pop")
    pop.key(1, [])
    pop.key(end_f, place("pop", id="p", x=tx, y=ty - 30, s=0.4), tween=True)
    pop.key(FRAMES, place("pop", id="p", x=tx, y=ty - 44, s=1.3, alpha=0))
    return doc
