"""Writes screen documents (.scrdoc, docs/scrdoc.md) from Python descriptions.

A document is a library of symbols and a root timeline:

    doc = Doc()
    doc.shape("dot", [ellipse(0, 0, 10, 10, fill="#ffffff")])
    clip = doc.clip("blink", frames=12)
    clip.label(1, "rest").action(1, "stop")
    clip.layer("art").key(1, [place("dot", id="d")], tween=True).key(12, [place("dot", id="d", alpha=0)])
    root = doc.root(frames=2)
    doc.write("out.scrdoc")

Numbers are written with at most three decimals; attributes keep the order they are given in.
The writer checks what it can see on its own (duplicate classes, keys out of order, frames
outside the timeline, unknown symbols) and raises ValueError naming the fault.
"""
import re
from xml.sax.saxutils import quoteattr


def num(v):
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    r = round(float(v), 3)
    if r == int(r):
        return str(int(r))
    return ("%.3f" % r).rstrip("0").rstrip(".")


def attrs(pairs):
    out = []
    for k, v in pairs:
        if v is None:
            continue
        if isinstance(v, (int, float)) and not isinstance(v, bool) or isinstance(v, bool):
            v = num(v)
        out.append('%s=%s' % (k, quoteattr(str(v))))
    return (" " + " ".join(out)) if out else ""


class Item:
    def __init__(self, tag, pairs, content=None):
        self.tag, self.pairs, self.content = tag, pairs, content

    def xml(self):
        if self.content is None:
            return "<%s%s/>" % (self.tag, attrs(self.pairs))
        return "<%s%s><![CDATA[%s]]></%s>" % (self.tag, attrs(self.pairs), self.content, self.tag)


def _style(fill, stroke, sw, alpha):
    return [("fill", fill), ("stroke", stroke), ("stroke-width", sw), ("alpha", alpha)]


def rect(x, y, w, h, fill="#000000", stroke=None, sw=None, r=None, alpha=None):
    return Item("rect", [("x", x), ("y", y), ("w", w), ("h", h), ("r", r)] + _style(fill, stroke, sw, alpha))


def ellipse(x, y, w, h, fill="#000000", stroke=None, sw=None, alpha=None):
    return Item("ellipse", [("x", x), ("y", y), ("w", w), ("h", h)] + _style(fill, stroke, sw, alpha))


def circle(cx, cy, r, **kw):
    return ellipse(cx - r, cy - r, 2 * r, 2 * r, **kw)


def path(d, x, y, w, h, fill="#000000", stroke=None, sw=None, alpha=None):
    return Item("path", [("d", d), ("w", w), ("h", h), ("x", x), ("y", y)] + _style(fill, stroke, sw, alpha))


def shift_path(d, dx, dy):
    """The path data moved by (dx, dy); every command is absolute with coordinate pairs (M, L, Q,
    C, T, S) and Z."""
    out, nums, cmd = [], [], None

    def flush():
        for i in range(0, len(nums), 2):
            out.append("%s %s" % (num(nums[i] + dx), num(nums[i + 1] + dy)))
        nums.clear()

    for tok in re.findall(r"[MLQCTSZ]|-?\d+(?:\.\d+)?", d):
        if tok.isalpha():
            flush()
            out.append(tok)
        else:
            nums.append(float(tok))
    flush()
    return " ".join(out)


def path_at(d, x, y, w, h, **kw):
    """A path drawn in its own box (0..w, 0..h), placed with that box's corner at (x, y)."""
    return path(shift_path(d, x, y), x, y, w, h, **kw)


def svg(x, y, w, h, document):
    return Item("svg", [("x", x), ("y", y), ("w", w), ("h", h)], document)


class place:
    """One placement of a symbol in a keyframe."""

    def __init__(self, symbol, id=None, name=None, x=None, y=None, sx=None, sy=None, rot=None, alpha=None,
                 visible=None, s=None):
        if s is not None:
            sx = sy = s
        self.symbol = symbol
        self.pairs = [("id", id), ("name", name), ("symbol", symbol), ("x", x), ("y", y), ("sx", sx), ("sy", sy),
                      ("rot", rot), ("alpha", alpha), ("visible", visible)]

    def xml(self):
        return "<place%s/>" % attrs(self.pairs)


class Layer:
    def __init__(self, timeline, name):
        self.timeline, self.name, self.keys = timeline, name, []

    def key(self, frame, places=(), tween=False):
        if self.keys and frame <= self.keys[-1][0]:
            raise ValueError("%s/%s: key %d after key %d" % (self.timeline.name, self.name, frame, self.keys[-1][0]))
        if not 1 <= frame <= self.timeline.frames:
            raise ValueError("%s/%s: key %d outside 1..%d" % (self.timeline.name, self.name, frame,
                                                             self.timeline.frames))
        if isinstance(places, place):
            places = [places]
        self.keys.append((frame, list(places), tween))
        return self

    def compacted(self):
        """The keys without those that repeat the key before them (same placements, neither
        tweened): the earlier key holds on, with the same instances."""
        out = []
        for frame, places, tween in self.keys:
            if out and not out[-1][2] and not tween and [p.xml() for p in places] == [p.xml() for p in out[-1][1]]:
                continue
            out.append((frame, places, tween))
        return out

    def xml(self, out, indent):
        out.append('%s<layer%s>' % (indent, attrs([("name", self.name)])))
        for frame, places, tween in self.compacted():
            a = attrs([("frame", frame), ("tween", True if tween else None)])
            if not places:
                out.append('%s  <key%s/>' % (indent, a))
            elif len(places) == 1:
                out.append('%s  <key%s>%s</key>' % (indent, a, places[0].xml()))
            else:
                out.append('%s  <key%s>' % (indent, a))
                for p in places:
                    out.append('%s    %s' % (indent, p.xml()))
                out.append('%s  </key>' % indent)
        out.append('%s</layer>' % indent)


class Timeline:
    def __init__(self, name, frames):
        if not 1 <= frames <= 100000:
            raise ValueError("%s: %d frames" % (name, frames))
        self.name, self.frames = name, frames
        self.labels, self.actions, self.sounds, self.layers = {}, [], [], []

    def _check(self, frame, what):
        if not 1 <= frame <= self.frames:
            raise ValueError("%s: %s at frame %d outside 1..%d" % (self.name, what, frame, self.frames))

    def label(self, frame, name):
        self._check(frame, "label " + name)
        if frame in self.labels:
            raise ValueError("%s: two labels on frame %d" % (self.name, frame))
        self.labels[frame] = name
        return self

    def action(self, frame, do, to_frame=None, to_label=None):
        self._check(frame, "action " + do)
        self.actions.append((frame, do, to_frame, to_label))
        return self

    def sound(self, frame, name):
        self._check(frame, "sound " + name)
        self.sounds.append((frame, name))
        return self

    def layer(self, name=None):
        l = Layer(self, name)
        self.layers.append(l)
        return l

    def body(self, out, indent):
        for f in sorted(self.labels):
            out.append('%s<label%s/>' % (indent, attrs([("frame", f), ("name", self.labels[f])])))
        for f, do, tf, tl in self.actions:
            out.append('%s<action%s/>' % (indent, attrs([("frame", f), ("do", do), ("to-frame", tf),
                                                            ("to-label", tl)])))
        for f, n in self.sounds:
            out.append('%s<sound%s/>' % (indent, attrs([("frame", f), ("name", n)])))
        for l in self.layers:
            l.xml(out, indent)


class Doc:
    def __init__(self, width=480, height=320, fps=12, comment=None):
        self.width, self.height, self.fps, self.comment = width, height, fps, comment
        self.symbols = []  # (kind, class, payload)
        self.classes = set()
        self._root = None

    def _add(self, cls, kind, payload):
        if cls in self.classes:
            raise ValueError("class %s defined twice" % cls)
        self.classes.add(cls)
        self.symbols.append((kind, cls, payload))
        return payload

    def shape(self, cls, items):
        return self._add(cls, "shape", list(items))

    def text(self, cls, content, html=False, **kw):
        order = ["width", "height", "face", "size", "color", "bold", "italic", "underline", "align", "html",
                 "multiline", "wrap", "autosize", "input", "selectable", "maxchars"]
        kw["html"] = True if html else None
        pairs = [(k.replace("_", ""), kw[k]) for k in order if k in kw]
        return self._add(cls, "text", (pairs, content))

    def clip(self, cls, frames):
        return self._add(cls, "clip", Timeline(cls, frames))

    def root(self, frames):
        self._root = Timeline("root", frames)
        return self._root

    def check(self, known=()):
        names = set(self.classes) | set(known)
        for kind, cls, payload in self.symbols:
            if kind == "clip":
                self._check_places(payload, names)
        self._check_places(self._root, names)

    @staticmethod
    def _check_places(t, names):
        for l in t.layers:
            for _, places, _ in l.keys:
                for p in places:
                    if p.symbol not in names:
                        raise ValueError("%s/%s: unknown symbol %s" % (t.name, l.name, p.symbol))

    def xml(self, known=()):
        if self._root is None:
            raise ValueError("no root")
        self.check(known)
        out = ['<?xml version="1.0" encoding="UTF-8"?>']
        if self.comment:
            out.append("<!-- %s -->" % self.comment.replace("--", "-"))
        out.append('<scrdoc%s>' % attrs([("version", 1), ("width", self.width), ("height", self.height),
                                         ("fps", self.fps)]))
        out.append("  <library>")
        for kind, cls, payload in self.symbols:
            if kind == "shape":
                out.append('    <shape class=%s>' % quoteattr(cls))
                for it in payload:
                    out.append("      " + it.xml())
                out.append("    </shape>")
            elif kind == "text":
                pairs, content = payload
                out.append('    <text%s><![CDATA[%s]]></text>' % (attrs([("class", cls)] + pairs), content))
            else:
                out.append('    <clip%s>' % attrs([("class", cls), ("frames", payload.frames)]))
                payload.body(out, "      ")
                out.append("    </clip>")
        out.append("  </library>")
        out.append('  <root%s>' % attrs([("frames", self._root.frames)]))
        self._root.body(out, "    ")
        out.append("  </root>")
        out.append("</scrdoc>")
        return "\n".join(out) + "\n"

    def write(self, filename, known=()):
        text = self.xml(known)
        with open(filename, "w", encoding="utf-8") as f:
            f.write(text)
