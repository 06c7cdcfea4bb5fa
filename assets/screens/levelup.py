"""The level menu "assets/LevelUp.scrdoc": the caterpillar of 13 segments on a meadow by a river.

mcCaterpillar's timeline (12 frames a second):
  1..30        the first entry: the caterpillar crawls in from the right, head first, every
               segment asleep
  sparkleK     4 frames each (31..82): segment K lights up, segments before it are lit
  levelN       18 frames: segment N wakes (a shake, a pop and a burst of stars), then
  levelNstop   the resting pose with N open segments (stops)
  level13stop2 the resting pose after the last level: crowned, 200 units further right
  reward..endreward  the celebration dance (60 frames), "fireworks" and "celebr_end" on the way
The hotspots "segment1".."segment13" lie over the segments; "sparkle1".."sparkle13" twinkle on
the open ones; the head "mcHead" has its rest frame, the mouths "fr_1".."fr_6" and four idles.
"""
import math

import art
from art import INK
from scrdocwriter import Doc, circle, ellipse, path, place, rect

ENTRY = 30
SPARK = 4
OPEN = 18
LEVELS = 13
S1 = ENTRY + 1
L1 = S1 + SPARK * LEVELS
BLOCK = OPEN + 1
STOP2 = L1 + BLOCK * LEVELS
REWARD = STOP2 + 1
REWARD_LEN = 60
FRAMES = REWARD + REWARD_LEN - 1
DONE_DX = 200  # the completed poses stand this much further right (the celebration starts at x -200)
# The first entry: the caterpillar crawls in from beyond the right edge, head first (the head is
# its left end), and slows to its resting place.
ENTRY_DX = 640

HX, HY = 72, 228


def spark_frame(k):
    return S1 + SPARK * (k - 1)


def level_frame(n):
    return L1 + BLOCK * (n - 1)


def stop_frame(n):
    return level_frame(n) + OPEN


def seg_pos(n):
    return HX + 40 * n, HY + 2 + 4 * math.sin(n * 1.1)


def build():
    doc = Doc(comment="The level menu: the caterpillar of 13 levels on a meadow. Made by assets/screens/levelup.py.")
    backdrop(doc)
    scenery(doc)
    caterpillar(doc)
    creatures(doc)
    fireworks(doc)
    root(doc)
    return doc


# ------------------------------------------------------------------ meadow

def backdrop(doc):
    # a flat sky that lightens towards the horizon in soft steps (an SVG gradient this large
    # costs ~50 ms to rasterise on every visit)
    items = [rect(-240, -140, 960, 300, fill=art.SKY)] + [
        rect(-240, 40 + i * 12, 960, 240 - i * 12, fill="#ffffff", alpha=0.09) for i in range(6)]
    items += [circle(410, 40, 40, fill="#fff59d", alpha=0.45), circle(410, 40, 30, fill=art.SUN)]
    # far hills
    items.append(path("M-240 150 Q-120 100 0 132 Q110 90 230 128 Q350 92 470 126 Q590 96 720 138 L720 240 L-240 240 Z",
                      -240, 90, 960, 150, fill="#a5dc6b"))
    items.append(path("M-240 168 Q-80 140 60 160 Q200 128 330 158 Q470 132 600 156 Q660 150 720 160 L720 250 L-240 250 Z",
                      -240, 128, 960, 122, fill=art.GRASS_LIGHT))
    # the meadow
    items.append(rect(-240, 180, 960, 300, fill=art.GRASS))
    items.append(path("M-240 260 Q0 240 240 262 Q480 284 720 258 L720 480 L-240 480 Z", -240, 240, 960, 240,
                      fill=art.GRASS_DARK, alpha=0.35))
    for (fx, fy, c) in ((20, 262, art.WHITE), (150, 292, art.SUN), (300, 286, art.WHITE), (452, 268, art.BERRY),
                        (-60, 300, art.SUN), (560, 296, art.WHITE), (380, 305, art.PURPLE), (96, 305, art.BERRY)):
        items += art.flower_items(fx, fy, 4.5, petal=c, heart=art.SUN if c != art.SUN else art.WHITE)
    items += art.grass_tufts(-230, 710, 318, step=26, h=12, seed=3)
    items += art.grass_tufts(-230, 710, 190, step=34, h=7, fill="#6db337", seed=5)
    doc.shape("meadowBackdrop", items)
    doc.shape("rootAnchors", art.anchors(-1000, -1000, 1480, 1320))


def scenery(doc):
    # the river winds across the back of the meadow; its clip shimmers once idles start
    doc.shape("riverWater", [
        path("M-240 176 Q-120 160 0 170 Q120 182 240 168 Q360 156 480 168 Q600 178 720 166 L720 184 Q600 196 480 186 "
             "Q360 176 240 188 Q120 202 0 190 Q-120 180 -240 196 Z", -240, 156, 960, 46, fill=art.WATER, stroke="#3aa4d6",
             sw=2),
    ])
    doc.shape("riverGlint", [ellipse(0, 0, 18, 3, fill=art.WHITE, alpha=0.8), ellipse(30, 4, 10, 2, fill=art.WHITE,
                                                                                         alpha=0.6)])
    river = doc.clip("riverClip", 24)
    river.layer("water").key(1, [place("riverWater", id="w")])
    glints = river.layer("glints")
    spots = [(-180, 172), (-40, 178), (90, 180), (200, 174), (330, 164), (450, 172), (590, 176)]
    for f, dx in ((1, 0), (12, 14), (24, 0)):
        glints.key(f, [place("riverGlint", id="g%d" % i, x=x + (dx if i % 2 else -dx), y=y,
                             alpha=0.9 if f != 12 else 0.4) for i, (x, y) in enumerate(spots)], tween=f < 24)

    bush = [ellipse(-46, -30, 56, 48, fill=art.LEAF, stroke=INK, sw=2.5),
            ellipse(-10, -44, 60, 60, fill="#43a047", stroke=INK, sw=2.5),
            ellipse(24, -28, 48, 44, fill=art.LEAF, stroke=INK, sw=2.5),
            ellipse(-30, -20, 16, 10, fill=art.WHITE, alpha=0.25)]
    for bx, by, c in ((-22, -26, art.BERRY), (8, -34, art.BERRY), (34, -12, art.BERRY), (-4, -8, art.BERRY)):
        bush.append(circle(bx, by, 4, fill=c, stroke=INK, sw=1.2))
    doc.shape("bushArt", bush)
    for name in ("bush1Clip", "bush2Clip"):
        c = doc.clip(name, 24)
        c.action(24, "stop")
        l = c.layer("bush")
        rots = [0, -5, 4, -3, 2, 0]
        frames = [1, 5, 10, 14, 19, 24]
        for f, r in zip(frames, rots):
            l.key(f, place("bushArt", id="b", rot=r, sy=1 + abs(r) * 0.006), tween=f < 24)

    doc.shape("cloudArt", art.cloud_items(0, 0, 90))
    clouds = doc.clip("skyClouds", 480)
    l = clouds.layer("clouds")
    l.key(1, [place("cloudArt", id="a", x=-180, y=-10), place("cloudArt", id="b", x=120, y=-26, s=0.7),
              place("cloudArt", id="c", x=520, y=4, s=0.85)], tween=True)
    l.key(480, [place("cloudArt", id="a", x=-60, y=-10), place("cloudArt", id="b", x=230, y=-26, s=0.7),
                place("cloudArt", id="c", x=610, y=4, s=0.85)])


# ------------------------------------------------------------------ caterpillar

def head_clip(doc):
    doc.shape("headBase", art.head_base_items())
    doc.shape("antennaL", art.antenna_items(-1))
    doc.shape("antennaR", art.antenna_items(1))
    doc.shape("eyesOpen", art.eyes_items("open", -1))
    doc.shape("eyesLeft", art.eyes_items("open", -3))
    doc.shape("eyesRight", art.eyes_items("open", 2))
    doc.shape("eyesClosed", art.eyes_items("closed"))
    doc.shape("eyesHappy", art.eyes_items("happy"))
    for m in range(1, 7):
        doc.shape("mouth%d" % m, art.mouth_items(m))
    # frame 1 rest; 2..7 the mouths; then the idles, each ending on a frame labelled "end..."
    idles = [("idle1", 8), ("idle2", 10), ("idle3", 12), ("idle4", 12)]
    frames = 7 + sum(n + 1 for _, n in idles)
    head = doc.clip("catHead", frames)
    head.action(1, "stop")
    for m in range(1, 7):
        head.label(1 + m, "fr_%d" % m)
        head.action(1 + m, "stop")
    base = head.layer("base")
    base.key(1, place("headBase", id="h"))
    antL, antR, eyes, mouth = head.layer("antennaL"), head.layer("antennaR"), head.layer("eyes"), head.layer("mouth")
    antL.key(1, place("antennaL", id="al", x=-9, y=-24))
    antR.key(1, place("antennaR", id="ar", x=9, y=-24))
    eyes.key(1, place("eyesOpen", id="eo"))
    mouth.key(1, place("mouth1", id="m1"))
    for m in range(1, 7):
        mouth.key(1 + m, place("mouth%d" % m, id="m%d" % m))
    f = 8
    # idle1: a blink
    head.label(f, "idle1")
    eyes.key(f + 3, place("eyesClosed", id="ec"))
    eyes.key(f + 5, place("eyesOpen", id="eo"))
    mouth.key(f, place("mouth1", id="m1"))
    f += 8
    head.label(f, "end1").action(f, "stop")
    f += 1
    # idle2: a look to one side and the other
    head.label(f, "idle2")
    eyes.key(f, place("eyesLeft", id="el"))
    eyes.key(f + 4, place("eyesRight", id="er"))
    eyes.key(f + 8, place("eyesOpen", id="eo"))
    f += 10
    head.label(f, "end2").action(f, "stop")
    f += 1
    # idle3: the antennae wiggle
    head.label(f, "idle3")
    for i, r in enumerate((0, -14, 12, -10, 8, 0)):
        antL.key(f + i * 2, place("antennaL", id="al", x=-9, y=-24, rot=r), tween=i < 5)
        antR.key(f + i * 2, place("antennaR", id="ar", x=9, y=-24, rot=-r), tween=i < 5)
    f += 12
    head.label(f, "end3").action(f, "stop")
    f += 1
    # idle4: a happy squint and a big smile
    head.label(f, "idle4")
    eyes.key(f, place("eyesHappy", id="eh"))
    mouth.key(f, place("mouth5", id="m5"))
    base.key(f, place("headBase", id="h"), tween=True)
    base.key(f + 5, place("headBase", id="h", sx=1.06, sy=0.95, y=1), tween=True)
    base.key(f + 10, place("headBase", id="h"))
    eyes.key(f + 10, place("eyesOpen", id="eo"))
    mouth.key(f + 10, place("mouth1", id="m1"))
    f += 12
    head.label(f, "end4").action(f, "stop")
    assert f == frames, (f, frames)


def caterpillar(doc):
    head_clip(doc)
    doc.shape("segClosed", art.segment_items(False))
    doc.shape("segOpenArt", art.segment_items(True))
    for n in range(1, LEVELS + 1):
        doc.text("segNum%d" % n, str(n), width=30, height=20, size=15, color=INK, bold=True, align="center")
        c = doc.clip("segOpen%d" % n, 1)
        c.layer("art").key(1, place("segOpenArt", id="a"))
        c.layer("num").key(1, place("segNum%d" % n, id="t", x=-15, y=1))
    doc.shape("tailOpen", art.tail_items(True))
    doc.shape("tailClosed", art.tail_items(False))
    doc.shape("crown", art.crown_items())
    doc.shape("segGlow", [circle(0, 0, 30, fill=art.SUN, alpha=0.55), circle(0, 0, 24, fill=art.WHITE, alpha=0.5)])
    doc.shape("burstStar", [art.star(0, 0, 6, fill=art.SUN)])
    doc.shape("hotspot", [circle(0, 0, 22, fill=art.WHITE)])
    doc.shape("twinkleArt", art.twinkle_items(10, fill="#fffde7"))
    for v in range(3):
        c = doc.clip("sparkleTwinkle%d" % v, 18)
        l = c.layer("t")
        start = 1 + v * 5
        if start > 1:
            l.key(1, [])
        l.key(start, place("twinkleArt", id="t", s=0.2, rot=0), tween=True)
        l.key(start + 3, place("twinkleArt", id="t", s=1.1, rot=45), tween=True)
        l.key(start + 6, place("twinkleArt", id="t", s=0.2, rot=90))
        if start + 7 <= 18:
            l.key(start + 7, [])

    cat = doc.clip("caterpillarClip", FRAMES)
    for k in range(1, LEVELS + 1):
        cat.label(spark_frame(k), "sparkle%d" % k)
        cat.label(level_frame(k), "level%d" % k)
        cat.label(stop_frame(k), "level%dstop" % k).action(stop_frame(k), "stop")
    cat.label(STOP2, "level13stop2").action(STOP2, "stop")
    cat.label(REWARD, "reward")
    cat.label(REWARD + 6, "fireworks")
    cat.label(REWARD + 46, "celebr_end")
    cat.label(FRAMES, "endreward").action(FRAMES, "stop")

    # The motion of every part: (frame, dx, dy, tween) keys per block, the same for all parts
    # apart from a wave phase.
    def entry_keys(phase):
        keys = []
        for i, f in enumerate((1, 6, 11, 16, 21, 26, ENTRY)):
            t = (f - 1) / (ENTRY - 1)
            dx = ENTRY_DX * (1 - t) ** 1.6
            dy = 0 if f == ENTRY else -4 * abs(math.sin(i * 1.3 + phase))
            keys.append((f, dx, dy, f < ENTRY))
        return keys

    def reward_keys(phase):
        keys = []
        for f in range(REWARD, FRAMES + 1, 4):
            dy = -9 * abs(math.sin((f - REWARD) * math.pi / 12 + phase))
            keys.append((f, DONE_DX, dy, f + 4 <= FRAMES))
        keys.append((FRAMES, DONE_DX, 0, False)) if keys[-1][0] != FRAMES else None
        return keys

    def motion(phase):
        keys = entry_keys(phase)
        keys.append((S1, 0, 0, False))
        keys.append((STOP2, DONE_DX, 0, False))
        keys += reward_keys(phase)
        return keys

    def at(keys, f):
        """dx, dy of the last motion key at or before f."""
        cur = keys[0]
        for k in keys:
            if k[0] <= f:
                cur = k
        return cur

    # States of segment n over the blocks after the entry: (frame, state); state closed, open,
    # bump (lighting up), opening.
    def seg_states(n):
        s = [(1, "closed")]
        for k in range(1, LEVELS + 1):
            st = "open" if n < k else ("bump" if n == k else "closed")
            s.append((spark_frame(k), st))
        for m in range(1, LEVELS + 1):
            st = "open" if n < m else ("opening" if n == m else "closed")
            s.append((level_frame(m), st))
            s.append((stop_frame(m), "open" if n <= m else "closed"))
        s.append((STOP2, "open"))
        return s

    for n in range(LEVELS, 0, -1):
        sx, sy = seg_pos(n)
        layer = cat.layer("seg%d" % n)
        states = seg_states(n)
        phase = n * 0.7
        mk = motion(phase)
        keyframes = set(k[0] for k in mk)
        for f, st in states:
            keyframes.add(f)
            if st == "bump":
                keyframes.add(f + SPARK - 1)
            if st == "opening":
                keyframes.update(f + d for d in (1, 2, 3, 4, 5, 6, 10, 13))
        for f in sorted(keyframes):
            st = [s for (ff, s) in states if ff <= f][-1]
            start = [ff for (ff, s) in states if ff <= f][-1]
            m = at(mk, f)
            x, y = sx + m[1], sy + m[2]
            tween = m[3] and m[0] == f
            if st == "closed":
                pl = place("segClosed", id="c%d" % n, x=x, y=y)
            elif st == "open":
                pl = place("segOpen%d" % n, id="o%d" % n, x=x, y=y)
            elif st == "bump":
                if f == start:
                    pl, tween = place("segOpen%d" % n, id="o%d" % n, x=x, y=y - 3, s=1.2), True
                else:
                    pl = place("segOpen%d" % n, id="o%d" % n, x=x, y=y)
            else:  # opening
                d = f - start
                if d <= 5:
                    rot = (0, -9, 8, -7, 6, 0)[d]
                    pl, tween = place("segClosed", id="c%d" % n, x=x, y=y, rot=rot), d < 5
                elif d == 6:
                    pl, tween = place("segOpen%d" % n, id="o%d" % n, x=x, y=y, s=0.4), True
                elif d == 10:
                    pl, tween = place("segOpen%d" % n, id="o%d" % n, x=x, y=y - 4, s=1.25), True
                else:
                    pl = place("segOpen%d" % n, id="o%d" % n, x=x, y=y)
            layer.key(f, pl, tween=tween)

    # the tail goes behind the last segment
    tail = cat.layer("tail")
    tx, ty = HX + 40 * LEVELS + 20, seg_pos(LEVELS)[1]
    mk = motion(0.3)
    frames = sorted(set(k[0] for k in mk) | {stop_frame(LEVELS), level_frame(LEVELS) + 6})
    for f in frames:
        m = at(mk, f)
        open_tail = f >= level_frame(LEVELS) + 6 and not (S1 <= f < level_frame(1))
        tail.key(f, place("tailOpen" if open_tail else "tailClosed", id="to" if open_tail else "tc", x=tx + m[1],
                          y=ty + m[2]), tween=m[3] and m[0] == f)
    # the tail layer must be drawn first
    cat.layers.remove(tail)
    cat.layers.insert(0, tail)

    # --- head and crown
    head = cat.layer("head")
    mk = motion(0.0)
    for f, dx, dy, tw in mk:
        head.key(f, place("catHead", id="head", name="mcHead", x=HX + dx, y=HY + dy), tween=tw)
    crown = cat.layer("crown")
    crown.key(1, [])
    for f, dx, dy, tw in mk:
        if f >= STOP2:
            crown.key(f, place("crown", id="cr", x=HX + dx + 2, y=HY + dy - 27, rot=-8), tween=tw)

    # --- the glow that runs along the body, and the star bursts of the openings
    glow = cat.layer("glow")
    glow.key(1, [])
    for k in range(1, LEVELS + 1):
        x, y = seg_pos(k)
        f = spark_frame(k)
        glow.key(f, place("segGlow", id="g%d" % k, x=x, y=y, s=0.6, alpha=0.9), tween=True)
        glow.key(f + SPARK - 1, place("segGlow", id="g%d" % k, x=x, y=y, s=1.5, alpha=0))
        if k == LEVELS:
            glow.key(f + SPARK, [])
    burst = cat.layer("burst")
    burst.key(1, [])
    for n in range(1, LEVELS + 1):
        x, y = seg_pos(n)
        f = level_frame(n) + 6
        stars0 = [place("burstStar", id="b%d_%d" % (n, i), x=x, y=y, s=0.5) for i in range(8)]
        stars1 = []
        for i in range(8):
            a = math.radians(i * 45 + 20)
            stars1.append(place("burstStar", id="b%d_%d" % (n, i), x=x + 44 * math.cos(a), y=y + 40 * math.sin(a),
                                s=1.2, rot=90, alpha=0))
        burst.key(f, stars0, tween=True)
        burst.key(f + 10, stars1)
        burst.key(f + 11, [])

    # --- sparkles over the open segments of the resting poses and openings
    for n in range(1, LEVELS + 1):
        layer = cat.layer("sparkle%d" % n)
        x, y = seg_pos(n)
        sym = "sparkleTwinkle%d" % (n % 3)
        layer.key(1, [])
        # from the end of its own opening through every later level, then the completed pose
        layer.key(level_frame(n) + 14, place(sym, id="s%d" % n, name="sparkle%d" % n, x=x + 13, y=y - 17))
        layer.key(STOP2, place(sym, id="s%d" % n, name="sparkle%d" % n, x=x + 13 + DONE_DX, y=y - 17))
        layer.key(REWARD, [])

    # --- hotspots, on top of everything
    for n in range(1, LEVELS + 1):
        layer = cat.layer("hot%d" % n)
        x, y = seg_pos(n)
        for f, dx, dy, tw in motion(n * 0.7):
            layer.key(f, place("hotspot", id="h%d" % n, name="segment%d" % n, x=x + dx, y=y + dy, alpha=0), tween=tw)


# ------------------------------------------------------------------ creatures

def creatures(doc):
    art.creature_symbols(doc)
    art.flight(doc, "dragonflyClip", "dragonflyFlap", 60,
               [(1, -160, 60), (2, -160, 60), (16, 60, 30), (28, 170, 70), (40, 330, 40), (52, 500, 64), (60, 660, 40)])
    art.flight(doc, "bugClip", "ladybird", 72,
               [(1, -150, 292), (2, -150, 292), (24, 20, 300, dict(rot=6)), (48, 210, 290, dict(rot=-5)),
                (72, 650, 298)])
    art.flight(doc, "butterflyClip", "butterflyFlap", 72,
               [(1, 640, 90), (2, 640, 90), (14, 520, 50), (28, 400, 110), (42, 260, 60), (56, 120, 120), (72, -160, 70)])


def fireworks(doc):
    colors = (art.BERRY, art.SUN, art.PURPLE, art.WATER, "#ff9800", art.WHITE)
    for i, c in enumerate(colors):
        doc.shape("spark%d" % i, [ellipse(-5, -5, 10, 10, fill=c, alpha=0.5), ellipse(-3, -3, 6, 6, fill=c),
                                  ellipse(-1.5, -1.5, 3, 3, fill=art.WHITE)])
        burst = doc.clip("firework%d" % i, 26)
        trail = burst.layer("trail")
        trail.key(1, [place("spark%d" % i, id="t", y=160, s=0.7), place("spark%d" % i, id="t2", y=176, s=0.4,
                                                                       alpha=0.6)], tween=True)
        trail.key(8, [place("spark%d" % i, id="t", y=0, s=0.9), place("spark%d" % i, id="t2", y=14, s=0.5,
                                                                     alpha=0.6)])
        trail.key(9, [])
        n = 16
        for ring, (reach, size) in enumerate(((78, 1.3), (46, 1.0))):
            rays = burst.layer("rays%d" % ring)
            rays.key(1, [])
            rays.key(9, [place("spark%d" % i, id="r%d" % k, s=0.5) for k in range(n)], tween=True)
            rays.key(16, [place("spark%d" % i, id="r%d" % k, x=reach * 0.8 * math.cos(2 * math.pi * (k + ring / 2) / n),
                                y=reach * 0.8 * math.sin(2 * math.pi * (k + ring / 2) / n), s=size) for k in range(n)],
                     tween=True)
            rays.key(25, [place("spark%d" % i, id="r%d" % k, x=reach * math.cos(2 * math.pi * (k + ring / 2) / n),
                                y=reach * math.sin(2 * math.pi * (k + ring / 2) / n) + 14, s=size * 0.7, alpha=0)
                          for k in range(n)])
            rays.key(26, [])
        burst.action(26, "stop")


def root(doc):
    r = doc.root(REWARD_LEN + 2)
    r.action(1, "stop")
    r.action(REWARD_LEN + 2, "stop")
    r.layer("backdrop").key(1, place("meadowBackdrop", id="bg"))
    r.layer("clouds").key(1, place("skyClouds", id="cl", x=0, y=40))
    r.layer("river").key(1, place("riverClip", id="rv", name="mcRiver"))
    r.layer("bushes").key(1, [place("bush1Clip", id="b1", name="mcBush1", x=-40, y=176),
                              place("bush2Clip", id="b2", name="mcBush2", x=520, y=180, sx=-1)])
    dusk = r.layer("dusk")
    dusk.key(1, [])
    doc.shape("duskCover", [rect(-1000, -1000, 2480, 2320, fill="#1a237e")])
    dusk.key(2, place("duskCover", id="d", alpha=0), tween=True)
    dusk.key(10, place("duskCover", id="d", alpha=0.35))
    dusk.key(REWARD_LEN - 6, place("duskCover", id="d", alpha=0.35), tween=True)
    dusk.key(REWARD_LEN + 2, place("duskCover", id="d", alpha=0))
    r.layer("caterpillar").key(1, place("caterpillarClip", id="cat", name="mcCaterpillar"))
    r.layer("creatures").key(1, [place("bugClip", id="bug", name="mcBug1"),
                                 place("dragonflyClip", id="df", name="mcDragonfly"),
                                 place("butterflyClip", id="bf", name="mcButterfly")])
    fw = r.layer("fireworks")
    fw.key(1, [])
    shots = [(6, 90, 90, 0), (10, 330, 70, 1), (16, 220, 40, 2), (22, 420, 100, 3), (26, 40, 60, 4), (32, 280, 90, 5),
             (36, 140, 50, 1), (42, 380, 40, 0), (46, 230, 80, 3)]
    # each burst is its own layer so several can fly at once
    for i, (f, x, y, c) in enumerate(shots):
        layer = r.layer("fw%d" % i)
        layer.key(1, [])
        layer.key(f, place("firework%d" % c, id="fw%d" % i, x=x, y=y - 160 + 160))
        if f + 26 <= REWARD_LEN + 2:
            layer.key(f + 26, [])
    r.layer("anchors").key(1, place("rootAnchors", id="an"))
    r.layers.remove(fw)


if __name__ == "__main__":
    import sys
    build().write(sys.argv[1])
