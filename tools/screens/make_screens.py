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
}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sources", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("names", nargs="*")
    a = ap.parse_args()
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    sys.path.insert(0, os.path.abspath(a.sources))
    os.makedirs(a.out, exist_ok=True)
    for name in a.names or DOCUMENTS:
        if name not in DOCUMENTS:
            sys.exit("make_screens: unknown document %s" % name)
        module = importlib.import_module(name)
        try:
            module.build().write(os.path.join(a.out, DOCUMENTS[name]))
        except ValueError as e:
            sys.exit("make_screens: %s: %s" % (name, e))


if __name__ == "__main__":
    main()
