#!/usr/bin/env python3
"""Writes the maze game's atlas manifest and its SVG frames (docs/art.md), drawn by
assets/mazes/mazeart.py, into a folder that quorbit-atlas then builds:

  make_maze_art.py --art ASSETS_MAZES_DIR --out DIR

DIR/game10.atlas names every frame the maze game draws: the cells of every path shape, the
start and target, the decorations, the overlays of the action cells, the tunnel arch, the tile
icons "tilearrow0001".."0013", the panel icons and the help button.
"""
import argparse
import os
import sys

SHAPES = ["h", "v", "ne", "nw", "se", "sw"]

# The tile icon number and the panel icon of each command (the game's command table).
ICONS = [
    ("forward", 1, "upDirectionLib"),
    ("turnleft", 2, "leftDirectionLib"),
    ("turnright", 3, "rightDirectionLib"),
    ("eat", 4, "eatDirectionLib"),
    ("climb", 5, "climbDirectionLib"),
    ("dig", 6, "digDirectionLib"),
    ("swim", 7, "swimDirectionLib"),
    ("headlights", 8, "headLightsDirectionLib"),
    ("specialbutterflies", 9, "ButterfliesDirectionLib"),
    ("specialdance", 10, "DanceDirectionLib"),
    ("speciallightshow", 11, "lightshowDirectionLib"),
    ("specialparty", 12, "partyDirectionLib"),
    ("specialsleep", 13, "sleepDirectionLib"),
]


def frames(art):
    """(name, width, height, svg) of every frame, in manifest order."""
    C = art.CELL
    yield "tile10000", C, C, art.ground()
    for shape in SHAPES:
        yield "road%s0000" % shape, C, C, art.cell("road", shape)
        yield "water%s0000" % shape, C, C, art.cell("water", shape)
        yield "cave%s0000" % shape, C, C, art.cell("cave", shape)
        for prefix, kind in (("gap", "road"), ("wgap", "water"), ("cgap", "cave")):
            for state in range(3):
                yield "%s%s%04d" % (prefix, shape, state), C, C, art.cell(kind, shape, state)
    yield "tileoriginTile0000", C, C, art.start_cell()
    for i in range(8):
        yield "tiledestinationTile%04d" % i, C, C, art.target_cell(i, 8)
    for name, draw in (("tree", art.tree), ("bush", art.bush), ("flowers", art.flowers), ("mushroom", art.mushroom),
                       ("stump", art.stump), ("stones", art.stones), ("log", art.log), ("pond", art.pond),
                       ("rock", art.rock)):
        yield name + "0000", C, C, draw()
    for i in range(8):
        yield "Fish1%04d" % i, C, C, art.fish(i, 8)
    for i in range(12):
        yield "leafpile%04d" % i, C, C, art.leafpile(i)
        yield "dirtmound%04d" % i, C, C, art.dirtmound(i)
    for i in range(4):
        yield "showstage%04d" % i, C, C, art.showstage(i)
    yield "cavearch", 80, 160, art.cavearch()
    for cid, number, panel in ICONS:
        card = art.card(cid)
        yield "tilearrow%04d" % number, art.CARD, art.CARD, card
        yield panel + "0000", art.CARD, art.CARD, card
    yield "helpbuttonlib0001", 120, 120, art.help_button(False)
    yield "helpbuttonlib0002", 120, 120, art.help_button(True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--art", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    sys.path.insert(0, os.path.abspath(a.art))
    import mazeart
    os.makedirs(os.path.join(a.out, "svg"), exist_ok=True)
    lines = ["# Made by tools/mazeart/make_maze_art.py from assets/mazes/mazeart.py: edit those.",
             "atlas game10 game1", "padding 2"]
    for name, w, h, text in frames(mazeart):
        rel = "svg/%s.svg" % name
        path = os.path.join(a.out, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        lines.append("frame %s %d %d svg %s" % (name, w, h, rel))
    manifest = "\n".join(lines) + "\n"
    mpath = os.path.join(a.out, "game10.atlas")
    old = open(mpath, encoding="utf-8").read() if os.path.exists(mpath) else None
    if old != manifest:
        with open(mpath, "w", encoding="utf-8") as f:
            f.write(manifest)


if __name__ == "__main__":
    main()
