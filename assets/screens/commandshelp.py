"""The command help overlay (assets/commandsHelp.scrdoc): a wooden board over the game that holds
the help movie of a command. Children the overlay's code reaches by name: "childMC" (the holder
the movie is added to, at half size: 240 x 160 units), "areaMC" (the movie's frame) and
"exitbutton" (a clip button, frames "up", "down" and "disable")."""
import os
import sys

from scrdocwriter import Doc, circle, path_at, place, rect

import art

HOLDER_X, HOLDER_Y = 120, 78  # the movie's top left; it is 240 x 160 at half size


def build():
    doc = Doc(comment="The command help overlay: made by tools/screens/make_screens.py from assets/screens/commandshelp.py")
    x, y, w, h = HOLDER_X - 22, HOLDER_Y - 30, 240 + 44, 160 + 52
    doc.shape("helpBoard", art.panel_items(x, y, w, h, fill=art.CREAM, border=art.WOOD, r=18) +
              [circle(x + 26, y + 15, 5, fill=art.SUN, stroke=art.INK, sw=1.5),
               circle(x + w - 60, y + 15, 4, fill=art.BERRY, stroke=art.INK, sw=1.5)])
    doc.shape("helpArea", [rect(-4, -4, 248, 168, r=10, fill="#ffffff", stroke=art.INK, sw=2.5)])
    doc.shape("helpHolderBox", art.anchors(0, 0, 240, 160))
    holder = doc.clip("helpHolder", 1)
    holder.layer("box").key(1, place("helpHolderBox", id="b"))
    area = doc.clip("helpAreaClip", 1)
    area.layer("a").key(1, place("helpArea", id="a"))
    doc.shape("exitFace", art.round_button_items(17, art.BERRY) +
              [path_at("M0 0 L16 16 M16 0 L0 16", -8, -8, 16, 16, fill="none", stroke=art.WHITE, sw=5)])
    art.button_clip(doc, "exitButtonClip", "exitFace")
    root = doc.root(1)
    root.action(1, "stop")
    root.layer("board").key(1, place("helpBoard", id="bd"))
    root.layer("area").key(1, place("helpAreaClip", id="ar", name="areaMC", x=HOLDER_X, y=HOLDER_Y))
    root.layer("movie").key(1, place("helpHolder", id="ch", name="childMC", x=HOLDER_X, y=HOLDER_Y))
    root.layer("exit").key(1, place("exitButtonClip", id="ex", name="exitbutton", x=x + w - 14, y=y + 14))
    return doc
