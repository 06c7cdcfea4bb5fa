"""The main menu "assets/settingslandscape.scrdoc".

Root frames: 1 "firstScreen" (screen 1: play, settings sign, info, maker icon, return button,
information pages), 2 "secondScreen" (the parents' settings page). The scene (background,
clouds, leaves, creatures, foreground, logo, settings sign, info and maker buttons, the link
panel, the snapshot holder and the parental gate) stands on both frames.

Fitting (code): most clips keep their centre at the same proportional place of the screen and
are scaled uniformly; clips that must line up with each other (the settings page and its
toggles) carry layout specks over the whole design area, so they are fitted as one picture.
"""
import math

import art
from art import INK, LANGUAGES, WHITE, anchors
from scrdocwriter import Doc, circle, ellipse, path, place, rect

T = {
    "gateTitle": dict(us="Grown-ups only", bpo="Só para adultos", fr="Pour les grands", laam="Solo para adultos"),
    "gateStore": dict(us="Ask a grown-up", bpo="Peça a um adulto", fr="Demande à un adulte", laam="Pide ayuda a un adulto"),
    "gateAsk": dict(us="Tap these numbers:", bpo="Toque estes números:", fr="Touche ces nombres :",
                    laam="Toca estos números:"),
    "settings": dict(us="Grown-ups", bpo="Adultos", fr="Parents", laam="Adultos"),
    "music": dict(us="Music", bpo="Música", fr="Musique", laam="Música"),
    "sound": dict(us="Sound", bpo="Som", fr="Son", laam="Sonido"),
    "corner": dict(us="Home button", bpo="Botão de início", fr="Bouton maison", laam="Botón de inicio"),
    "pondleB": dict(us="Meet Pondle!", bpo="Conheça o Pondle!", fr="Voici Pondle !", laam="¡Conoce a Pondle!"),
    "pondleC": dict(us="Splash with Pondle!", bpo="Brinque com o Pondle!", fr="Joue avec Pondle !",
                    laam="¡Juega con Pondle!"),
    "pondleText": dict(us="Puzzles in a pond full of friends.", bpo="Quebra-cabeças num lago cheio de amigos.",
                       fr="Des jeux dans une mare pleine d'amis.", laam="Juegos en un estanque lleno de amigos."),
    "continue": dict(us="Not now", bpo="Agora não", fr="Plus tard", laam="Ahora no"),
    "store": dict(us="Get it", bpo="Baixar", fr="Obtenir", laam="Obtener"),
}


def build():
    doc = Doc(comment="The main menu and the parents' settings page. Made by assets/screens/settingslandscape.py.")
    scene(doc)
    buttons(doc)
    gate(doc)
    tabs(doc)
    web_panel(doc)
    settings_page(doc)
    pondle(doc)
    root(doc)
    return doc


# ------------------------------------------------------------------ the scene

def scene(doc):
    # a flat sky that lightens towards the horizon in soft steps (an SVG gradient this large
    # costs ~50 ms to rasterise on every visit)
    items = [rect(-240, -140, 960, 420, fill=art.SKY)] + [
        rect(-240, 60 + i * 12, 960, 270 - i * 12, fill="#ffffff", alpha=0.09) for i in range(6)]
    items.append(path("M-240 190 Q-140 140 -30 170 Q90 120 210 166 Q330 124 450 160 Q580 118 720 170 L720 320 L-240 320 Z",
                      -240, 118, 960, 202, fill="#a5dc6b"))
    items.append(path("M-240 226 Q-100 196 40 218 Q190 186 330 214 Q470 190 600 212 Q660 204 720 214 L720 460 L-240 460 Z",
                      -240, 186, 960, 274, fill=art.GRASS_LIGHT))
    # a friendly tree on each side, far back
    for tx, s in ((-30, 1.0), (520, 0.9)):
        items.append(rect(tx - 8 * s, 150, 16 * s, 70 * s, r=4, fill=art.WOOD, stroke=INK, sw=2))
        items.append(circle(tx, 140, 44 * s, fill="#43a047", stroke=INK, sw=2.5))
        items.append(circle(tx - 26 * s, 160, 30 * s, fill=art.LEAF, stroke=INK, sw=2.5))
        items.append(circle(tx + 28 * s, 158, 28 * s, fill=art.LEAF, stroke=INK, sw=2.5))
    items.append(rect(-240, 240, 960, 220, fill=art.GRASS))
    items += art.grass_tufts(-230, 710, 246, step=30, h=8, fill="#6db337", seed=2)
    doc.shape("menuBackdropArt", items)
    bg = doc.clip("menuBackground", 1)
    bg.layer("art").key(1, place("menuBackdropArt", id="a"))
    # the replacement background the menu swaps in: the same art, placed for the menu's
    # (x2, -659.25, -413.3) placement inside "background"
    rep = doc.clip("replacebgsettings", 1)
    rep.layer("art").key(1, place("menuBackdropArt", id="a", x=329.625, y=206.65, s=0.5))

    doc.shape("menuCloudArt", art.cloud_items(0, 0, 100))
    doc.shape("fullSpecks", anchors(0, 0, 480, 320))
    drift = doc.clip("cloudDrift", 600)
    l = drift.layer("clouds")
    l.key(1, [place("menuCloudArt", id="a", x=-220, y=14), place("menuCloudArt", id="b", x=90, y=-6, s=0.7),
              place("menuCloudArt", id="c", x=560, y=30, s=0.85)], tween=True)
    l.key(600, [place("menuCloudArt", id="a", x=-90, y=14), place("menuCloudArt", id="b", x=220, y=-6, s=0.7),
                place("menuCloudArt", id="c", x=660, y=30, s=0.85)])
    menuclouds = doc.clip("menuCloudsClip", 1)
    menuclouds.layer("c").key(1, place("cloudDrift", id="d", name="ambient_4"))
    ambient = doc.clip("ambientCloudsClip", 1)
    ambient.layer("c").key(1, place("menuCloudsClip", id="m", name="menuclouds"))
    ambient.layer("box").key(1, place("fullSpecks", id="s"))

    # the logo: the game's name with a leaf
    doc.text("logoWord", "Quorbit", width=300, height=64, size=50, color="#2e7d32", bold=True, align="center")
    doc.text("logoWordShade", "Quorbit", width=300, height=64, size=50, color=WHITE, bold=True, align="center")
    doc.shape("logoLeaf", art.leaf_items(0, 0, 34, -35))
    doc.shape("logoShadow", [ellipse(-110, 50, 220, 14, fill="#000000", alpha=0.0)])
    logo = doc.clip("logoClip", 1)
    logo.layer("shade").key(1, [place("logoWordShade", id="s%d" % i, x=-150 + dx, y=-32 + dy)
                                for i, (dx, dy) in enumerate(((-2, 0), (2, 0), (0, -2), (0, 2.5), (1.5, 1.5),
                                                              (-1.5, 1.5), (1.5, -1.5), (-1.5, -1.5)))])
    logo.layer("word").key(1, place("logoWord", id="w", x=-150, y=-32))
    logo.layer("leaf").key(1, place("logoLeaf", id="l", x=104, y=-10))

    # leaf clusters hanging from the top corners (they sway) and bushes on the sides (rustle)
    def branch(side):
        items = [path("M0 0 Q60 30 120 18" if side > 0 else "M0 0 Q-60 30 -120 18", min(0, -120 * (side < 0)) if side < 0
                      else 0, 0, 120, 30, fill="none", stroke=art.WOOD_DARK, sw=5)]
        for i, (u, a, ln) in enumerate(((18, 70, 34), (40, 110, 38), (62, 60, 32), (84, 120, 36), (106, 80, 30))):
            x = u * side
            y = 9 + 10 * math.sin(u / 38.0)
            items += art.leaf_items(x, y, ln, a if side > 0 else 180 - a, fill=art.LEAF if i % 2 else "#43a047")
        return items

    doc.shape("branchLeft", branch(1))
    doc.shape("branchRight", branch(-1))

    def sway(cls, symbol, x, y, frames=30, amp=6):
        c = doc.clip(cls, frames)
        c.action(frames, "stop")
        l = c.layer("b")
        steps = [1] + [1 + round(i * (frames - 1) / 5) for i in range(1, 6)]
        rots = [0, amp, -amp * 0.7, amp * 0.5, -amp * 0.25, 0]
        for f, r in zip(steps, rots):
            l.key(f, place(symbol, id="b", x=x, y=y, rot=r), tween=f < frames)

    sway("leavesTopLeft", "branchLeft", -40, -8)
    sway("leavesTopRight", "branchRight", 40, -8)

    bush = [ellipse(-40, -26, 50, 44, fill=art.LEAF, stroke=INK, sw=2.5),
            ellipse(-12, -40, 56, 56, fill="#43a047", stroke=INK, sw=2.5),
            ellipse(20, -24, 44, 40, fill=art.LEAF, stroke=INK, sw=2.5)]
    for bx, by in ((-20, -20), (8, -28), (30, -8)):
        bush += art.flower_items(bx, by, 4, petal=WHITE)
    doc.shape("sideBush", bush)
    sway("leavesBushLeft", "sideBush", 0, 0, frames=24, amp=4)
    sway("leavesBushRight", "sideBush", 0, 0, frames=24, amp=4)

    # the big leaves in the bottom corners; their origin is their top edge
    doc.shape("cornerLeavesLeftArt", art.leaf_items(-10, 76, 80, -62) + art.leaf_items(10, 78, 70, -28, fill="#43a047")
              + art.leaf_items(-20, 78, 56, -95))
    doc.shape("cornerLeavesRightArt", art.leaf_items(10, 76, 80, -118) + art.leaf_items(-10, 78, 70, -152, fill="#43a047")
              + art.leaf_items(20, 78, 56, -85))
    for cls in ("cornerLeavesLeft", "cornerLeavesRight"):
        clip = doc.clip(cls, 1)
        clip.layer("art").key(1, place(cls + "Art", id="a"))

    # the foreground: the grass bank with flowers, and the caterpillar waiting for a game
    fg = [path("M-240 268 Q-100 250 40 262 Q200 246 340 264 Q500 250 720 262 L720 360 L-240 360 Z", -240, 246, 960, 114,
               fill=art.GRASS_DARK, stroke=INK, sw=2.5)]
    for (fx, fy, c) in ((-120, 300, WHITE), (-40, 290, art.SUN), (60, 300, art.BERRY), (150, 292, WHITE),
                        (330, 298, art.PURPLE), (420, 288, art.SUN), (520, 300, WHITE), (600, 292, art.BERRY)):
        fg += art.flower_items(fx, fy, 5, petal=c, heart=art.SUN if c != art.SUN else WHITE)
    fg += art.grass_tufts(-230, 710, 272, step=22, h=12, fill="#4e9127", seed=4)
    doc.shape("foregroundArt", fg)
    doc.shape("fgCatBody", [s for n in range(4, 0, -1) for s in art.segment_items(True, 330 + 30 * n, 236 + 3 * math.sin(n))])
    doc.shape("fgAntennaL", art.antenna_items(-1))
    doc.shape("fgAntennaR", art.antenna_items(1))
    doc.shape("fgCatFace", art.head_base_items() + art.eyes_items("open", -2) + art.mouth_items(5))
    head = doc.clip("fgCatHead", 1)
    head.layer("a").key(1, [place("fgAntennaL", id="l", x=-9, y=-24, rot=-8), place("fgAntennaR", id="r", x=9, y=-24,
                                                                                   rot=6)])
    head.layer("f").key(1, place("fgCatFace", id="f"))
    fore = doc.clip("foregroundClip", 1)
    fore.layer("grass").key(1, place("foregroundArt", id="g"))
    fore.layer("cat").key(1, [place("fgCatBody", id="b"), place("fgCatHead", id="h", x=338, y=230, s=0.92)])

    # creatures: hidden at rest, they cross the screen from frame 2
    art.creature_symbols(doc)
    art.flight(doc, "menuDragonfly", "dragonflyFlap", 60,
               [(1, -150, 90), (2, -150, 90), (18, 80, 60), (32, 200, 110), (46, 360, 70), (60, 640, 100)])
    art.flight(doc, "menuBug", "ladybird", 72, [(1, -150, 300), (2, -150, 300), (36, 200, 306), (72, 640, 298)])
    art.flight(doc, "menuButterfly", "butterflyFlap", 72,
               [(1, 640, 120), (2, 640, 120), (16, 470, 80), (30, 330, 140), (44, 200, 90), (58, 80, 150),
                (72, -160, 100)])


# ------------------------------------------------------------------ buttons of screen 1

def buttons(doc):
    # play: a big round button that breathes
    doc.shape("playFace", art.round_button_items(50, "#43a047") + art.play_icon_items(46))
    breathe = doc.clip("playBreath", 24)
    l = breathe.layer("f")
    l.key(1, place("playFace", id="f"), tween=True).key(12, place("playFace", id="f", s=1.06), tween=True)
    l.key(24, place("playFace", id="f"))
    art.button_clip(doc, "menuPlayButton", "playBreath")

    # the settings sign: a wooden post with a cog; "mcSign" hangs from the button's top edge
    sign = [rect(-5, 34, 10, 62, fill=art.WOOD_DARK, stroke=INK, sw=2),
            rect(-34, 0, 68, 44, r=8, fill=art.WOOD, stroke=INK, sw=2.5),
            rect(-28, 6, 56, 32, r=5, fill="#c48d57")]
    cog = []
    for i in range(8):
        a = math.radians(i * 45)
        cog.append(rect(-3 + 13 * math.cos(a), 19 - 3 + 13 * math.sin(a), 6, 6, fill="#e0e0e0", stroke=INK, sw=1.2))
    cog += [circle(0, 22, 12, fill="#e0e0e0", stroke=INK, sw=2), circle(0, 22, 5, fill="#c48d57", stroke=INK, sw=1.5)]
    doc.shape("signArt", sign + cog)
    doc.shape("signGrass", art.grass_tufts(-22, 22, 96, step=8, h=9, fill=art.GRASS_DARK, seed=6))
    signclip = doc.clip("signClip", 1)
    signclip.layer("art").key(1, [place("signArt", id="a"), place("signGrass", id="g")])
    setbtn = doc.clip("settingsSignButton", 3)
    setbtn.label(1, "up").label(2, "down").label(3, "disable").action(1, "stop")
    lay = setbtn.layer("sign")
    for f, kw in ((1, {}), (2, dict(rot=-4)), (3, dict(alpha=0.5))):
        lay.key(f, place("signClip", id="s%d" % f, name="mcSign", **kw))

    # info and maker icons
    doc.shape("infoFace", art.round_button_items(22, art.WATER) + [
        circle(0, -9, 3.5, fill=WHITE, stroke=INK, sw=1.5), rect(-3.5, -3, 7, 15, r=2.5, fill=WHITE, stroke=INK, sw=1.5)])
    art.button_clip(doc, "infoButton", "infoFace")
    grid = []
    for gx in (-9, 2):
        for gy in (-9, 2):
            grid.append(rect(gx, gy, 8, 8, r=2, fill=WHITE, stroke=INK, sw=1.5))
    doc.shape("makerFace", art.round_button_items(22, art.PURPLE) + grid)
    art.button_clip(doc, "makerButton", "makerFace")
    doc.shape("returnFace", art.round_button_items(22, art.SUN) + [
        path("M8 -8 L-4 0 L8 8 Z", -4, -8, 12, 16, fill=WHITE, stroke=INK, sw=2),
        rect(-12, -8, 5, 16, r=2, fill=WHITE, stroke=INK, sw=1.5)])
    art.button_clip(doc, "returnButton", "returnFace")
    doc.clip("menuHolder", 1)


# ------------------------------------------------------------------ parental gate

def gate(doc):
    doc.shape("gateDim", [rect(-700, -500, 1880, 1320, fill="#0d2412", alpha=0.62)])
    doc.shape("gatePanel", art.panel_items(96, 22, 288, 276, fill=art.CREAM, border=art.WOOD))
    doc.shape("gateEntryBox", [rect(170, 130, 140, 34, r=8, fill=WHITE, stroke=INK, sw=2)])
    art.localized(doc, "gateTitleText", T["gateTitle"], 260, 28, 20, color=INK, x=110, y=34)
    art.localized(doc, "gateStoreText", T["gateStore"], 260, 28, 20, color=INK, x=110, y=34)
    art.localized(doc, "gateAskText", T["gateAsk"], 260, 20, 14, color="#5d4037", bold=False, x=110, y=64)
    doc.text("gateNumbers", "", width=268, height=26, size=18, color="#2e7d32", bold=True, align="center")
    doc.text("gateEntry", "", width=140, height=30, size=24, color=INK, bold=True, align="center")
    colors = ("#ef5350", "#ff9800", "#ffd54f", "#8bd34a", "#4fc3f7", "#9575cd", "#f06292", "#4db6ac", "#aed581",
              "#ffb74d")
    for d in range(10):
        doc.shape("keyFace%d" % d, [circle(0, 2, 19, fill="#000000", alpha=0.15),
                                    circle(0, 0, 19, fill=colors[d], stroke=INK, sw=2.5),
                                    ellipse(-11, -15, 14, 7, fill=WHITE, alpha=0.35)])
        doc.text("keyDigit%d" % d, str(d), width=38, height=30, size=22, color=INK, bold=True, align="center")
        k = doc.clip("gateKey%d" % d, 2)
        k.action(1, "stop")
        k.layer("f").key(1, place("keyFace%d" % d, id="f")).key(2, place("keyFace%d" % d, id="f", s=0.9))
        k.layer("t").key(1, place("keyDigit%d" % d, id="t", x=-19, y=-14)).key(2, place("keyDigit%d" % d, id="t",
                                                                                          x=-17, y=-12.6, s=0.9))
    doc.shape("closeFace", [circle(0, 0, 15, fill=art.BERRY, stroke=INK, sw=2.5),
                            path("M-6 -6 L6 6 M6 -6 L-6 6", -6, -6, 12, 12, fill="none", stroke=WHITE, sw=3.5)])
    c = doc.clip("closeKey", 2)
    c.action(1, "stop")
    c.layer("f").key(1, place("closeFace", id="f")).key(2, place("closeFace", id="f", s=0.9))
    g = doc.clip("gateClip", 3)
    g.action(1, "stop")
    g.layer("dim").key(1, place("gateDim", id="d"))
    g.layer("panel").key(1, [place("gatePanel", id="p"), place("gateEntryBox", id="e")])
    g.layer("title").key(1, place("gateTitleText", id="t1")).key(3, place("gateStoreText", id="t3"))
    g.layer("ask").key(1, place("gateAskText", id="a"))
    g.layer("fields").key(1, [place("gateNumbers", id="n", name="numTxt", x=106, y=92),
                              place("gateEntry", id="e", name="txtEntry", x=170, y=132)])
    keys = []
    order = [1, 2, 3, 4, 5, 6, 7, 8, 9, 0]
    for i, d in enumerate(order):
        col, row = i % 5, i // 5
        keys.append(place("gateKey%d" % d, id="k%d" % d, name="btn%d" % d, x=152 + col * 44, y=200 + row * 46))
    keys.append(place("closeKey", id="x", name="btnClose", x=366, y=38))
    g.layer("keys").key(1, keys)


# ------------------------------------------------------------------ information pages

def tabs(doc):
    doc.shape("tabsSpecks", [rect(0, 0, 0.01, 0.01, fill=WHITE, alpha=0), rect(479.99, 0, 0.01, 0.01, fill=WHITE,
                                                                                alpha=0)])
    doc.shape("pageBlocker", [rect(-700, -500, 1880, 1320, fill="#0d2412", alpha=0.55)])
    doc.shape("pagePanel", art.panel_items(22, 14, 436, 292, fill=art.CREAM, border=art.WOOD))
    doc.shape("pageArea", [rect(40, 84, 400, 168, r=8, fill=WHITE, stroke="#d7ccc8", sw=1.5)])
    doc.shape("agreementArea", [rect(40, 84, 400, 150, r=8, fill=WHITE, stroke="#d7ccc8", sw=1.5)])
    doc.shape("pageMask", [rect(0, 0, 400, 168, fill=WHITE, alpha=0)])
    # the agreement pages' web view ends above their instruction
    doc.shape("agreementMask", [rect(0, 0, 400, 150, fill=WHITE, alpha=0)])
    doc.shape("privacyArt", [rect(40, 84, 400, 168, r=8, fill="#e3f2fd", stroke="#bbdefb", sw=1.5)])
    # a small shield with a tick beside the heading: the page's emblem (nothing to press)
    doc.shape("legalArt", [path("M416 52 L430 57 L430 67 Q430 77 416 82 Q402 77 402 67 L402 57 Z", 402, 52, 28, 30,
                                fill="#c5e1a5", stroke=INK, sw=1.5),
                           path("M409 67 L414 72 L423 61", 409, 61, 14, 11, fill="none", stroke=art.LEAF_DARK, sw=2.5)])
    doc.shape("hotLeaf", art.leaf_items(0, 0, 16, -40, sw=1.5))
    m = {}
    for p in range(1, 6):
        s = doc.clip("scrollerClip%d" % p, 1)
        s.layer("mask").key(1, place("pageMask" if p <= 3 else "agreementMask", id="m", name="theMask"))
        m[p] = s
    doc.text("pageText", "", width=384, height=140, size=12, color=INK, bold=False, align="left", html=True,
             multiline=True, wrap=True)
    doc.text("pageHeading", "", width=300, height=26, size=18, color="#5d4037", bold=True, align="left")
    doc.text("instructionText", "", width=392, height=30, size=10, color=INK, bold=False, align="left", html=True,
             multiline=True, wrap=True)
    for cls, color, w in (("tabFace", "#ffe082", 126), ("pageButtonFace", art.GRASS_LIGHT, 96),
                          ("acceptFace", "#66bb6a", 120), ("declineFace", "#e0e0e0", 96), ("linkFace", "#fff8e1", 120)):
        doc.shape(cls, [rect(-w / 2, -14, w, 28, r=12, fill=color, stroke=INK, sw=2),
                        ellipse(-w / 2 + 8, -11, w * 0.4, 7, fill=WHITE, alpha=0.35)])
    # The tab of the page shown: white like the page, a wood rim and a green bar under its name.
    doc.shape("tabSelectedFace", [rect(-63, -15, 126, 30, r=12, fill=WHITE, stroke=art.WOOD, sw=2.5),
                                  rect(-34, 8, 68, 3.5, r=1.75, fill=art.LEAF)])
    art.button_clip(doc, "tabButton", "tabFace", caption_box=(-61, -9, 122, 20, 12))
    art.button_clip(doc, "tabButtonSelected", "tabSelectedFace", caption_box=(-61, -10, 122, 20, 12))
    art.button_clip(doc, "pageButton", "pageButtonFace", caption_box=(-48, -9, 96, 20, 13))
    art.button_clip(doc, "acceptButton", "acceptFace", caption_box=(-60, -9, 120, 20, 13))
    art.button_clip(doc, "declineButton", "declineFace", caption_box=(-48, -9, 96, 20, 13))
    art.button_clip(doc, "linkButton", "linkFace", caption_box=(-60, -9, 120, 20, 11))
    # tips pop-up
    doc.shape("tipsPanel", art.panel_items(110, 70, 260, 180, fill=art.CREAM, border=art.WATER))
    doc.text("tipsText", "", width=228, height=110, size=13, color=INK, bold=False, align="center", html=True,
             multiline=True, wrap=True)

    t = doc.clip("tabsClip", 7)
    t.action(1, "stop")
    t.layer("specks").key(1, place("tabsSpecks", id="s"))
    blocker = t.layer("blocker")
    blocker.key(1, [])
    blocker.key(3, place("pageBlocker", id="b"))
    popup = t.layer("popup")
    popup.key(1, [])
    popup.key(2, [place("pageBlocker", id="pb"), place("tipsPanel", id="tp"),
                  place("tipsText", id="tx", name="txt", x=126, y=86),
                  place("pageButton", id="lm", name="learnMore", x=190, y=222),
                  place("pageButton", id="cd", name="closeDialog", x=290, y=222)])
    popup.key(3, [])
    for p in range(1, 6):
        frame = p + 2
        layer = t.layer("page%d" % p)
        layer.key(1, [])
        items = [place("pagePanel", id="pp%d" % p),
                 place("pageArea" if p <= 3 else "agreementArea", id="pa%d" % p)]
        if p == 3:
            items += [place("privacyArt", id="pv", name="privacybg"), place("legalArt", id="lg", name="legalbg")]
        items += [place("scrollerClip%d" % p, id="sc%d" % p, name="scroller_%d" % p, x=40, y=84),
                  place("pageText", id="tx%d" % p, name="text_%d" % p, x=48, y=90),
                  place("pageHeading", id="hd%d" % p, name="theTextBox", x=42, y=56)]
        if p <= 3:
            items += [place("tabButtonSelected" if k == p else "tabButton", id="t%d_%d" % (p, k), name="tab%d" % k,
                            x=100 + (k - 1) * 133, y=34) for k in (1, 2, 3)]
            items.append(place("pageButton", id="cl%d" % p, name="theCloseButton", x=386, y=276))
        else:
            if p == 4:
                items.append(place("pageButton", id="cl%d" % p, name="theCloseButton", x=386, y=282))
            items += [place("acceptButton", id="ac%d" % p, name="mcAccept", x=p == 4 and 250 or 300, y=282),
                      place("declineButton", id="de%d" % p, name="mcDecline", x=p == 4 and 130 or 176, y=282),
                      place("linkButton", id="lk%d" % p, name="linktoprivacy", x=392, y=40),
                      place("instructionText", id="in%d" % p, name="theLicenceInstruction", x=44, y=236)]
        layer.key(frame, items)
        if frame < 7:
            layer.key(frame + 1, [])
    hot = t.layer("hotspots")
    hot.key(1, [])
    hot.key(3, [place("hotLeaf", id="i1", name="item1", x=32, y=26), place("hotLeaf", id="i2", name="item2", x=434, y=24),
                place("hotLeaf", id="i3", name="item3", x=30, y=290)])
    hot.key(6, [])


# ------------------------------------------------------------------ link panel

def web_panel(doc):
    doc.shape("webBackground", [rect(0, 0, 480, 320, fill=WHITE)])
    doc.shape("webBar", [rect(0, 284, 480, 36, fill=art.WOOD, stroke=INK, sw=2), rect(0, 284, 480, 4, fill="#c48d57")])
    for cls, d in (("webBackFace", "M5 -7 L-4 0 L5 7 Z"), ("webForwardFace", "M-5 -7 L4 0 L-5 7 Z")):
        doc.shape(cls, [circle(0, 0, 14, fill=art.SUN, stroke=INK, sw=2),
                        path(d, -5, -7, 10, 14, fill=WHITE, stroke=INK, sw=1.5)])
        art.button_clip(doc, cls.replace("Face", "Button"), cls)
    web = doc.clip("webControllerClip", 1)
    web.layer("bk").key(1, place("webBackground", id="bk", name="bkweb"))
    web.layer("bar").key(1, place("webBar", id="bar", name="webBorder"))
    web.layer("buttons").key(1, [place("webBackButton", id="b", name="buttonBack", x=30, y=302),
                                 place("webForwardButton", id="f", name="buttonForward", x=70, y=302)])
    doc.clip("adPicture", 1)
    holder = doc.clip("adHolder", 1)
    holder.layer("p").key(1, place("adPicture", id="p", name="loaderObj"))
    ad = doc.clip("adClip", 1)
    ad.layer("o").key(1, place("adHolder", id="o", name="obj"))
    doc.shape("adBackdrop", [rect(0, 0, 480, 320, fill="#e8f5e9")])
    doc.shape("adFrame", [rect(10, 10, 460, 300, r=14, fill="none", stroke=art.WOOD, sw=6)])
    panel = doc.clip("webPanelClip", 3)
    panel.action(1, "stop")
    ads = panel.layer("ads")
    ads.key(1, [place("adClip", id="sa", name="smallAd", x=0, y=240), place("adClip", id="la", name="largeAd")])
    # the banner stays on the large-ad page (hidden there by the panel), so it keeps its picture
    ads.key(2, [place("adClip", id="sa", name="smallAd", x=0, y=240),
                place("adBackdrop", id="bd", name="backgroundAd"), place("adClip", id="la", name="largeAd"),
                place("adFrame", id="af", name="theadBorder"),
                place("webBackButton", id="bb", name="back_but", x=40, y=40),
                place("pageButton", id="wb", name="webButton", x=400, y=280)])
    ads.key(3, [])
    # the web view's frame covers the ads
    panel.layer("web").key(1, place("webControllerClip", id="w", name="webController"))


# ------------------------------------------------------------------ settings page

def settings_page(doc):
    doc.shape("settingsCover", [rect(0, 0, 480, 320, fill="#0d2412", alpha=0.55)])
    cover = doc.clip("settingsCoverClip", 1)
    cover.layer("c").key(1, place("settingsCover", id="c"))
    doc.shape("settingsBoard", art.panel_items(100, 26, 280, 270, fill="#fbe9d0", border=art.WOOD) + [
        rect(124, 96 + i * 62, 232, 48, r=12, fill=WHITE, alpha=0.55) for i in range(3)])
    art.localized(doc, "settingsTitle", T["settings"], 200, 30, 22, color="#5d4037", x=140, y=44)
    art.localized(doc, "musicCaption", T["music"], 106, 22, 15, align="left", x=170, y=110)
    art.localized(doc, "soundCaption", T["sound"], 106, 22, 15, align="left", x=170, y=172)
    art.localized(doc, "cornerCaption", T["corner"], 106, 40, 14, align="left", multiline=True, x=170, y=226)
    note = [ellipse(134, 122, 12, 9, fill=art.PURPLE, stroke=INK, sw=1.5),
            rect(144, 104, 3, 22, fill=INK), path("M146 104 Q156 108 154 116", 146, 104, 10, 12, fill="none",
                                                   stroke=INK, sw=2.5)]
    speaker = [rect(132, 178, 8, 12, fill=art.WATER, stroke=INK, sw=1.5),
               path("M140 178 L150 170 L150 198 L140 190 Z", 140, 170, 10, 28, fill=art.WATER, stroke=INK, sw=1.5),
               path("M154 178 Q159 184 154 190", 154, 178, 5, 12, fill="none", stroke=INK, sw=2)]
    house = [path("M132 246 L144 234 L156 246 L152 246 L152 258 L136 258 L136 246 Z", 132, 234, 24, 24, fill=art.BERRY,
                  stroke=INK, sw=1.5)]
    doc.shape("settingsIcons", note + speaker + house)
    doc.shape("menuBackFace", [circle(0, 0, 18, fill=art.SUN, stroke=INK, sw=2.5),
                           path("M6 -8 L-6 0 L6 8 Z", -6, -8, 12, 16, fill=WHITE, stroke=INK, sw=2)])
    art.button_clip(doc, "backButtonClip", "menuBackFace")
    board = doc.clip("settingsBoardClip", 1)
    board.layer("board").key(1, [place("settingsBoard", id="b"), place("settingsIcons", id="i"),
                                 place("fullSpecks", id="s")])
    board.layer("text").key(1, [place("settingsTitle", id="t"), place("musicCaption", id="m"),
                                place("soundCaption", id="so"), place("cornerCaption", id="c")])
    board.layer("back").key(1, place("backButtonClip", id="bb", name="backBut", x=126, y=54))

    def switch(cls, on, faded=False):
        fill = "#66bb6a" if on else "#bdbdbd"
        knob = 22 if on else -22
        items = [rect(-36, -16, 72, 32, r=16, fill=fill, stroke=INK, sw=2.5),
                 ellipse(-30, -13, 40, 8, fill=WHITE, alpha=0.3),
                 circle(knob * 0.62, 0, 13, fill=WHITE, stroke=INK, sw=2)]
        if on:
            items.append(path("M-22 0 L-16 6 L-6 -6", -22, -6, 16, 12, fill="none", stroke=WHITE, sw=3.5))
        else:
            items.append(path("M10 -5 L20 5 M20 -5 L10 5", 10, -5, 10, 10, fill="none", stroke="#757575", sw=3))
        doc.shape(cls, [it for it in items])

    switch("menuSwitchOn", True)
    switch("menuSwitchOff", False)
    for name, y in (("musicToggle", 120), ("soundToggle", 182), ("cornerToggle", 244)):
        c = doc.clip(name, 3)
        c.label(1, "on").label(2, "off").label(3, "disable")
        c.action(1, "stop")
        l = c.layer("s")
        l.key(1, place("menuSwitchOn", id="on", name="switch", x=320, y=y))
        l.key(2, place("menuSwitchOff", id="off", name="switch", x=320, y=y))
        l.key(3, place("menuSwitchOff", id="dis", name="switch", x=320, y=y, alpha=0.35))
        c.layer("box").key(1, place("fullSpecks", id="s"))


# ------------------------------------------------------------------ partner promotion

def pondle(doc):
    doc.shape("pondlePanel", art.panel_items(-180, -120, 360, 240, fill="#e1f5fe", border=art.WATER, r=20) + [
        ellipse(-130, -30, 130, 70, fill=art.WATER, stroke=INK, sw=2),
        ellipse(-100, -14, 40, 14, fill=WHITE, alpha=0.5)])
    frog = [ellipse(-106, -62, 62, 50, fill="#66bb6a", stroke=INK, sw=2.5),
            circle(-96, -64, 10, fill=WHITE, stroke=INK, sw=2), circle(-64, -64, 10, fill=WHITE, stroke=INK, sw=2),
            circle(-94, -62, 4, fill=INK), circle(-62, -62, 4, fill=INK),
            path("M-96 -40 Q-80 -30 -64 -40", -96, -40, 32, 10, fill="none", stroke=INK, sw=2.5),
            ellipse(-120, -10, 40, 14, fill="#2e7d32", alpha=0.6)]
    doc.shape("pondleFrog", frog)
    art.localized(doc, "pondleTitleB", T["pondleB"], 180, 30, 20, color="#01579b", x=-32, y=-96)
    art.localized(doc, "pondleTitleC", T["pondleC"], 180, 30, 20, color="#01579b", x=-32, y=-96)
    # the dialog dims the menu and takes the touches around it
    doc.shape("pondleDim", [rect(-1400, -900, 2800, 1800, fill="#0d2412", alpha=0.5)])
    art.localized(doc, "pondleLine", T["pondleText"], 180, 60, 14, color=INK, bold=False, multiline=True, x=-20, y=-52)
    for cls, color, w in (("pondleStoreFace", "#66bb6a", 120), ("pondleLaterFace", "#e0e0e0", 110)):
        doc.shape(cls, [rect(-w / 2, -17, w, 34, r=14, fill=color, stroke=INK, sw=2.5),
                        ellipse(-w / 2 + 8, -13, w * 0.4, 8, fill=WHITE, alpha=0.35)])
    art.localized(doc, "pondleStoreText", T["store"], 120, 24, 16, x=-60, y=-11)
    art.localized(doc, "pondleLaterText", T["continue"], 110, 24, 15, x=-55, y=-11)
    for cls, face, text in (("pondleStore", "pondleStoreFace", "pondleStoreText"),
                            ("pondleLater", "pondleLaterFace", "pondleLaterText")):
        b = doc.clip(cls, 3)
        b.label(1, "up").label(2, "down").label(3, "disable").action(1, "stop")
        b.layer("f").key(1, place(face, id="f")).key(2, place(face, id="f2", s=0.94)).key(3, place(face, id="f3",
                                                                                                   alpha=0.5))
        b.layer("t").key(1, place(text, id="t", name="label"))
    close = doc.clip("pondleClose", 3)
    close.label(1, "up").label(2, "down").label(3, "disable").action(1, "stop")
    close.layer("f").key(1, place("closeFace", id="f")).key(2, place("closeFace", id="f2", s=0.9))
    d = doc.clip("pondledialogs", 2)
    d.label(1, "var_b").label(2, "var_c")
    d.action(1, "stop").action(2, "stop")
    d.layer("dim").key(1, place("pondleDim", id="d"))
    d.layer("panel").key(1, [place("pondlePanel", id="p"), place("pondleFrog", id="fr")])
    d.layer("title").key(1, place("pondleTitleB", id="tb")).key(2, place("pondleTitleC", id="tc"))
    d.layer("line").key(1, place("pondleLine", id="l"))
    d.layer("buttons").key(1, [place("pondleStore", id="s", name="theAppstoreButton", x=80, y=80),
                               place("pondleLater", id="c", name="theContinueButton", x=-80, y=80),
                               place("pondleClose", id="x", name="theCloseButton", x=160, y=-100)])


# ------------------------------------------------------------------ root

def root(doc):
    r = doc.root(2)
    r.label(1, "firstScreen").label(2, "secondScreen")
    r.action(1, "stop").action(2, "stop")
    both = lambda layer, places: r.layer(layer).key(1, places)
    both("background", place("menuBackground", id="bg", name="background"))
    both("clouds", place("ambientCloudsClip", id="ac", name="ambientClouds"))
    both("leavesTop", [place("leavesTopLeft", id="l1", name="leaves1", x=0, y=0),
                       place("leavesTopRight", id="l2", name="leaves2", x=480, y=0)])
    both("logo", place("logoClip", id="logo", name="pwlogo", x=240, y=56))
    both("bushes", [place("leavesBushLeft", id="l5", name="leaves5", x=30, y=246),
                    place("leavesBushRight", id="l6", name="leaves6", x=450, y=246, sx=-1)])
    both("foreground", place("foregroundClip", id="fg", name="foreground"))
    both("cornerLeaves", [place("cornerLeavesLeft", id="l3", name="leaves3", x=26, y=244),
                          place("cornerLeavesRight", id="l4", name="leaves4", x=454, y=244)])
    both("creatures", [place("menuBug", id="bug", name="mcBug1"), place("menuDragonfly", id="df", name="mcDragonfly"),
                       place("menuButterfly", id="bf", name="mcButterfly")])
    both("sign", place("settingsSignButton", id="sg", name="thesettingsButton", x=64, y=206))
    both("corners", [place("infoButton", id="in", name="info", x=36, y=34),
                     place("makerButton", id="mk", name="pwicon", x=444, y=34)])
    first = r.layer("firstScreen")
    first.key(1, [place("menuPlayButton", id="pl", name="playGame1", x=240, y=170),
                  place("returnButton", id="rt", name="but_retShelf", x=444, y=90),
                  place("menuHolder", id="bo", name="borderoverlay")])
    first.key(2, [])
    second = r.layer("secondScreen")
    second.key(1, [])
    second.key(2, [place("settingsCoverClip", id="cv", name="mcCover"),
                   place("settingsBoardClip", id="sb", name="settingsbg"),
                   place("musicToggle", id="mt", name="backroundMusic_obj"),
                   place("soundToggle", id="st", name="theMuteButton"),
                   place("cornerToggle", id="ct", name="theHomeButton")])
    both("web", place("webPanelClip", id="web", name="thewebComponent"))
    # the information pages stand over the link panel's ads (the panel's full-screen web view
    # hides them while it shows a page)
    tabs = r.layer("tabs")
    tabs.key(1, place("tabsClip", id="tabs", name="theTabs"))
    tabs.key(2, [])
    both("grab", place("menuHolder", id="grab", name="mcScreenGrab"))
    both("gate", place("gateClip", id="gate", name="thebabygate"))


if __name__ == "__main__":
    import sys
    build().write(sys.argv[1])
