#!/usr/bin/env python3
"""Builds the menu screen documents from their Python sources (assets/screens, docs/menus.md).

  make_screens.py --sources DIR --out APPDIR_ASSETS [NAME ...]

Each source module NAME.py in DIR has build() returning a scrdocwriter.Doc; the document is
written to OUT/<file> as listed in DOCUMENTS. Without names, every document is written.
"""
import argparse
import importlib
import os
import sys

DOCUMENTS = {
    "settingslandscape": "settingslandscape.scrdoc",
    "levelup": "LevelUp.scrdoc",
    "commandshelp": "commandsHelp.scrdoc",
    # the pictures of the packaged cross-sell ads (rendered to PNG by the build, not packaged)
    "adbanners": "adbanners.scrdoc",
    "adpages": "adpages.scrdoc",
}
# Documents made by one module with an argument: NAME -> (module, argument, file).
VARIANTS = {"help" + m: ("helpmovies", m, "help%s.scrdoc" % m)
            for m in ("forward", "turnleft", "turnright", "eat", "climb", "dig", "swim", "headlights", "special")}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sources", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.path.insert(0, os.path.abspath(a.sources))
    os.makedirs(a.out, exist_ok=True)
    for name in a.names or list(DOCUMENTS) + list(VARIANTS):
        if name in DOCUMENTS:
            module, build, file = importlib.import_module(name), (lambda m: m.build()), DOCUMENTS[name]
        elif name in VARIANTS:
            module_name, arg, file = VARIANTS[name]
            module, build = importlib.import_module(module_name), (lambda m, arg=arg: m.build(arg))
        else:
            sys.exit("make_screens: unknown document %s" % name)
        try:
            build(module).write(os.path.join(a.out, file))
        except ValueError as e:
            sys.exit("make_screens: %s: %s" % (name, e))


if __name__ == "__main__":
    main()
