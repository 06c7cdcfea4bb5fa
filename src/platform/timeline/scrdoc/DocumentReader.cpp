/*
 * Reads a screen document from XML into the timeline's data types, or reports the first thing
 * wrong with it. The text passes a size limit, the XML parser and a nesting check before the
 * elements are read; each read function checks attributes, fills its part of the document and
 * returns false once an error is recorded. Symbol references are checked at the very end, using
 * source lines collected on the way, because a symbol may be defined after the place that uses it.
 * The entry points at the bottom add file access and turn exceptions into ordinary errors.
 */
#include "platform/timeline/scrdoc/DocumentReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <map>
#include <set>
#include <sstream>

#include "platform/storage/Folders.h"
#include "platform/timeline/SymbolLibrary.h"

namespace plat::scrdoc {

using namespace plat::timeline;

std::string ReadError::text() const {
    if (line > 0) return file + ":" + std::to_string(line) + ": " + reason;
    return file + ": " + reason;
}

namespace {

// Reads one document through a single run(). It keeps a view of the text and a reference to the
// options, so both must outlive it; the name is copied.
class Reader {
public:
    Reader(std::string_view xml, const std::string& name, const ReadOptions& opt) : xml_(xml), name_(name), opt_(opt) {}

    // The order matters: size is tested before the parser spends memory on the text, and depth
    // before anything walks the tree. The result carries a document or an error, not both.
    ReadResult run() {
        ReadResult out;
        if (xml_.size() > kMaxDocumentBytes) {
            fail(0, "the document is larger than " + std::to_string(kMaxDocumentBytes) + " bytes");
            out.error = err_;
            return out;
        }
        pugi::xml_document xdoc;
        // The extra flag keeps white space that is the sole content of an element, so a text field
        // holding just a space does not end up empty. The element loops below skip nodes that are
        // not elements for this reason too.
        const pugi::xml_parse_result parsed = xdoc.load_buffer(
            xml_.data(), xml_.size(), pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
        if (!parsed) {
            // The clamp keeps a negative parser offset from turning into a huge unsigned number.
            fail(lineAt(static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0))),
                 std::string("not well-formed XML: ") + parsed.description());
            out.error = err_;
            return out;
        }
        if (!checkElementDepth(xdoc)) {
            out.error = err_;
            return out;
        }
        auto doc = std::make_shared<Document>();
        doc->path = name_;
        if (readDocument(xdoc, *doc)) out.document = std::move(doc);
        out.error = err_;
        // Every failing path goes through fail(), so a recorded error is the test for dropping the
        // document.
        if (err_) out.document.reset();
        return out;
    }

private:
    // --- errors -----------------------------------------------------------------------------
    // Line of a byte offset: a binary search in the offsets of the line breaks, found once, so
    // reading stays linear in the document's size.
    int lineAt(std::size_t offset) {
        if (!breaksFound_) {
            for (std::size_t i = 0; i < xml_.size(); ++i)
                if (xml_[i] == '\n') breaks_.push_back(i);
            breaksFound_ = true;
        }
        // An offset past the end is treated as the end, which gives the last line.
        offset = std::min(offset, xml_.size());
        return 1 + static_cast<int>(std::lower_bound(breaks_.begin(), breaks_.end(), offset) - breaks_.begin());
    }
    int lineOf(const pugi::xml_node& n) {
        const std::ptrdiff_t off = n.offset_debug();
        return off < 0 ? 0 : lineAt(static_cast<std::size_t>(off));
    }
    bool fail(int line, std::string reason) {
        // The first error stays, since later ones may just follow from it. The constant false
        // result lets a caller record the error and give up in one return statement.
        if (!err_) err_ = ReadError{name_, line, std::move(reason)};
        return false;
    }
    bool fail(const pugi::xml_node& n, const std::string& reason) {
        return fail(lineOf(n), "<" + std::string(n.name()) + ">: " + reason);
    }

    // --- attributes -------------------------------------------------------------------------
    bool allowOnly(const pugi::xml_node& n, std::initializer_list<std::string_view> names) {
        // Strict on purpose of the format: a misspelled attribute becomes an error here, where it
        // would otherwise leave a default in place unnoticed. A new attribute must therefore be
        // added to the list of its element as well as read.
        for (const pugi::xml_attribute a : n.attributes()) {
            const std::string_view an = a.name();
            if (std::find(names.begin(), names.end(), an) == names.end())
                return fail(n, "unknown attribute '" + std::string(an) + "'");
        }
        return true;
    }
    bool require(const pugi::xml_node& n, const char* attr) {
        // Tests presence and nothing more: an attribute with an empty value passes, so callers
        // that need text test for that themselves.
        if (n.attribute(attr)) return true;
        return fail(n, std::string("missing attribute '") + attr + "'");
    }
    bool number(const pugi::xml_node& n, const char* attr, double& out, double lo = -1e9, double hi = 1e9) {
        const pugi::xml_attribute a = n.attribute(attr);
        // A missing attribute is a success that leaves `out` alone, so the default in the data
        // type stands. Callers that need the attribute call require() first.
        if (!a) return true; // keep the default
        const std::string_view s = a.value();
        double v = 0;
        const char* b = s.data();
        const char* e = s.data() + s.size();
        // from_chars does not accept a leading plus sign, so it is stepped over here.
        if (!s.empty() && *b == '+') ++b;
        const auto r = std::from_chars(b, e, v, std::chars_format::general);
        // The end pointer test refuses trailing text such as "5px". isfinite is needed besides the
        // range, because from_chars can read "nan" and a NaN is neither below `lo` nor above `hi`.
        if (s.empty() || r.ec != std::errc() || r.ptr != e || !std::isfinite(v) || v < lo || v > hi)
            return fail(n, std::string("attribute '") + attr + "': expected a number from " + fmt(lo) + " to " +
                               fmt(hi) + ", got '" + std::string(s) + "'");
        out = v;
        return true;
    }
    bool integer(const pugi::xml_node& n, const char* attr, int& out, int lo, int hi) {
        const pugi::xml_attribute a = n.attribute(attr);
        if (!a) return true;
        const std::string_view s = a.value();
        int v = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // "12.5" stops at the point and fails the end test, and a value too large for int sets an
        // error code instead of wrapping. Unlike number(), a leading plus sign is refused.
        if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < lo || v > hi)
            return fail(n, std::string("attribute '") + attr + "': expected a whole number from " + std::to_string(lo) +
                               " to " + std::to_string(hi) + ", got '" + std::string(s) + "'");
        out = v;
        return true;
    }
    bool flag(const pugi::xml_node& n, const char* attr, bool& out) {
        const pugi::xml_attribute a = n.attribute(attr);
        if (!a) return true;
        const std::string_view s = a.value();
        // The spelling is exact: "True" or "yes" is an error, not false.
        if (s == "true" || s == "1") out = true;
        else if (s == "false" || s == "0") out = false;
        else
            return fail(n,
                        std::string("attribute '") + attr + "': expected true or false, got '" + std::string(s) + "'");
        return true;
    }
    bool color(const pugi::xml_node& n, const char* attr, std::optional<Color>& out) {
        const pugi::xml_attribute a = n.attribute(attr);
        if (!a) return true;
        const std::string_view s = a.value();
        // "none" clears the colour, while a missing attribute keeps the one already in `out`. A
        // shape relies on the difference: no fill attribute means its default black, fill="none"
        // means no fill.
        if (s == "none") {
            out.reset();
            return true;
        }
        unsigned v = 0;
        // The length is settled first, so at most eight hex digits reach from_chars and the value
        // fits 32 bits.
        const bool shapeOk = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        const auto r = shapeOk ? std::from_chars(s.data() + 1, s.data() + s.size(), v, 16) : std::from_chars_result{};
        if (!shapeOk || r.ec != std::errc() || r.ptr != s.data() + s.size())
            return fail(n, std::string("attribute '") + attr + "': expected #rrggbb, #rrggbbaa or none, got '" +
                               std::string(s) + "'");
        // Seven characters hold a plain colour. With nine, the low byte is the opacity: #ff000080
        // splits into ff0000 and 0x80, which is 128 / 255, about 0.5.
        if (s.size() == 7) out = Color::rgb(v);
        else out = Color::rgb(v >> 8, static_cast<float>(v & 0xff) / 255.0f);
        return true;
    }
    static std::string fmt(double v) {
        std::ostringstream o;
        // Stream output keeps the limits short in messages: 16384 prints as "16384", where
        // std::to_string would add six decimals.
        o << v;
        return o.str();
    }

    // --- document ---------------------------------------------------------------------------
    bool readDocument(const pugi::xml_document& xdoc, Document& doc) {
        const pugi::xml_node top = xdoc.document_element();
        if (!top || std::string_view(top.name()) != "scrdoc")
            return fail(top ? lineOf(top) : 1, "the document element must be <scrdoc>");
        if (!allowOnly(top, {"version", "width", "height", "fps"}) || !require(top, "version")) return false;
        // Compared as text, so "1.0" is refused as well.
        if (std::string_view(top.attribute("version").value()) != "1")
            return fail(top, "unsupported version '" + std::string(top.attribute("version").value()) +
                                 "' (this reader reads 1)");
        if (!number(top, "width", doc.width, 1, 16384) || !number(top, "height", doc.height, 1, 16384) ||
            !number(top, "fps", doc.frameRate, 1, 240))
            return false;

        pugi::xml_node rootNode;
        bool haveLibrary = false;
        for (const pugi::xml_node c : top.children()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view cn = c.name();
            if (cn == "library") {
                if (haveLibrary) return fail(c, "only one <library> is allowed");
                haveLibrary = true;
                if (!readLibrary(c, doc)) return false;
            } else if (cn == "root") {
                if (rootNode) return fail(c, "only one <root> is allowed");
                // Just remembered here and read after the loop, so <library> and <root> may come
                // in either order.
                rootNode = c;
            } else {
                return fail(c, "unknown element in <scrdoc>");
            }
        }
        if (!rootNode) return fail(top, "missing <root>");
        if (!allowOnly(rootNode, {"frames"}) || !require(rootNode, "frames")) return false;
        // Kept for the size errors of checkReferences(), which no longer has the XML node at hand.
        rootLine_ = lineOf(rootNode);
        ClipDef rootClip;
        if (!readTimeline(rootNode, rootClip.timeline)) return false;
        // Built once the whole timeline is read, because it sorts the entries and links
        // neighbouring keys.
        rootClip.timeline.buildIndex();
        auto root = std::make_shared<Symbol>();
        root->def = std::move(rootClip);
        doc.root = root;
        // Comes last: it needs the full library, the root clip and the lines noted for every
        // placement.
        return checkReferences(doc);
    }

    bool readLibrary(const pugi::xml_node& lib, Document& doc) {
        // <library> itself takes no attributes, hence the empty list.
        if (!allowOnly(lib, {})) return false;
        for (const pugi::xml_node c : lib.children()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view cn = c.name();
            Symbol sym;
            if (cn == "clip") {
                if (!allowOnly(c, {"class", "frames"}) || !require(c, "class") || !require(c, "frames")) return false;
                ClipDef clip;
                if (!readTimeline(c, clip.timeline)) return false;
                sym.def = std::move(clip);
            } else if (cn == "shape") {
                if (!allowOnly(c, {"class"}) || !require(c, "class")) return false;
                ShapeDef shape;
                if (!readShape(c, shape)) return false;
                sym.def = std::move(shape);
            } else if (cn == "bitmap") {
                if (!allowOnly(c, {"class", "src", "region", "smoothing"}) || !require(c, "class") ||
                    !require(c, "src"))
                    return false;
                BitmapDef bmp;
                if (!readBitmap(c, bmp)) return false;
                sym.def = std::move(bmp);
            } else if (cn == "text") {
                // readText() checks the attributes of this element, the class included, where the
                // branches above check theirs here.
                TextDef text;
                if (!readText(c, text)) return false;
                sym.def = std::move(text);
            } else {
                return fail(c, "unknown element in <library>");
            }
            sym.className = c.attribute("class").value();
            if (sym.className.empty()) return fail(c, "attribute 'class' is empty");
            // Classes are the keys that placements refer to, so a second definition would leave
            // unclear which one is meant.
            if (doc.library.has(sym.className)) return fail(c, "class '" + sym.className + "' is defined twice");
            // The line is stored before the symbol is moved into the library, while its class name
            // is still readable.
            symbolLines_[sym.className] = lineOf(c);
            doc.library.add(std::move(sym));
        }
        return true;
    }

    bool readTimeline(const pugi::xml_node& n, TimelineDef& tl) {
        int frames = 1;
        // The length is read before the children because labels, actions, sounds and keys are all
        // checked against it. In a clip of 20 frames a label on frame 21 is an error, not a reason
        // to grow the clip.
        if (!integer(n, "frames", frames, 1, kMaxFrames)) return false;
        tl.totalFrames = frames;
        std::set<int> labelFrames;
        for (const pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view cn = c.name();
            if (cn == "label") {
                FrameLabel l;
                if (!allowOnly(c, {"frame", "name"}) || !require(c, "frame") || !require(c, "name") ||
                    !integer(c, "frame", l.frame, 1, frames))
                    return false;
                l.name = c.attribute("name").value();
                if (l.name.empty()) return fail(c, "attribute 'name' is empty");
                // insert() reports false for a frame already in the set, so a second label on one
                // frame is refused even when its name differs.
                if (!labelFrames.insert(l.frame).second)
                    return fail(c, "frame " + std::to_string(l.frame) + " already has a label");
                tl.labels.push_back(std::move(l));
            } else if (cn == "action") {
                if (!readAction(c, frames, tl)) return false;
            } else if (cn == "sound") {
                FrameSound s;
                if (!allowOnly(c, {"frame", "name"}) || !require(c, "frame") || !require(c, "name") ||
                    !integer(c, "frame", s.frame, 1, frames))
                    return false;
                s.name = c.attribute("name").value();
                tl.sounds.push_back(std::move(s));
            } else if (cn == "layer") {
                Layer layer;
                if (!readLayer(c, frames, layer)) return false;
                // File order becomes the list order, and with it the depth: the first <layer> lies
                // at the bottom.
                tl.layers.push_back(std::move(layer));
            } else {
                return fail(c, "unknown element in a timeline");
            }
        }
        return true;
    }

    bool readAction(const pugi::xml_node& c, int frames, TimelineDef& tl) {
        FrameAction a;
        if (!allowOnly(c, {"frame", "do", "to-frame", "to-label"}) || !require(c, "frame") || !require(c, "do") ||
            !integer(c, "frame", a.frame, 1, frames))
            return false;
        // Built on first use and shared by later calls; the keys view string literals, which live
        // as long as the program.
        static const std::map<std::string_view, FrameActionKind> kinds = {
            {"stop", FrameActionKind::Stop},
            {"play", FrameActionKind::Play},
            {"gotoAndStop", FrameActionKind::GotoAndStop},
            {"gotoAndPlay", FrameActionKind::GotoAndPlay},
            {"gotoLanguage", FrameActionKind::GotoLanguage},
            {"hide", FrameActionKind::Hide},
        };
        const auto it = kinds.find(c.attribute("do").value());
        if (it == kinds.end()) return fail(c, "unknown action '" + std::string(c.attribute("do").value()) + "'");
        a.kind = it->second;
        const bool isGoto = a.kind == FrameActionKind::GotoAndStop || a.kind == FrameActionKind::GotoAndPlay;
        const bool hasFrame = c.attribute("to-frame"), hasLabel = c.attribute("to-label");
        if (isGoto) {
            // Equal flags mean that both targets were given or neither was, and both cases are
            // errors.
            if (hasFrame == hasLabel) return fail(c, "a goto needs exactly one of 'to-frame' and 'to-label'");
            // With a label target there is no 'to-frame', so integer() succeeds and targetFrame
            // stays 0. With a frame target the label stays empty, which tells whoever runs the
            // action to use the number.
            if (!integer(c, "to-frame", a.targetFrame, 1, frames)) return false;
            a.targetLabel = c.attribute("to-label").value();
            if (hasLabel && a.targetLabel.empty()) return fail(c, "attribute 'to-label' is empty");
        } else if (hasFrame || hasLabel) {
            return fail(c, "only gotoAndStop and gotoAndPlay take a target");
        }
        tl.actions.push_back(std::move(a));
        return true;
    }

    bool readLayer(const pugi::xml_node& n, int frames, Layer& layer) {
        if (!allowOnly(n, {"name"})) return false;
        layer.name = n.attribute("name").value();
        for (const pugi::xml_node k : n.children()) {
            if (k.type() != pugi::node_element) continue;
            if (std::string_view(k.name()) != "key") return fail(k, "unknown element in <layer>");
            Keyframe key;
            if (!allowOnly(k, {"frame", "tween"}) || !require(k, "frame") ||
                !integer(k, "frame", key.frame, 1, frames) || !flag(k, "tween", key.tween))
                return false;
            // Equal frames are refused too, so each key spans at least one frame. Keys on 1, 10,
            // 10 fail at the third.
            if (!layer.keys.empty() && key.frame <= layer.keys.back().frame)
                return fail(k, "keys of a layer must have ascending frames");
            // Fresh for every key: an id must be unique within its key, while repeating it in the
            // next key is how an instance is carried on.
            std::set<std::string> ids;
            for (const pugi::xml_node p : k.children()) {
                if (p.type() != pugi::node_element) continue;
                if (std::string_view(p.name()) != "place") return fail(p, "unknown element in <key>");
                Placement pl;
                if (!readPlacement(p, pl)) return false;
                // Placements without an id skip the test, so a key may hold several of them.
                if (!pl.id.empty() && !ids.insert(pl.id).second)
                    return fail(p, "id '" + pl.id + "' is used twice in one key");
                key.placements.push_back(std::move(pl));
            }
            layer.keys.push_back(std::move(key));
        }
        return true;
    }

    bool readPlacement(const pugi::xml_node& p, Placement& pl) {
        if (!allowOnly(p, {"symbol", "id", "name", "x", "y", "sx", "sy", "rot", "alpha", "visible"}) ||
            !require(p, "symbol"))
            return false;
        // A missing attribute reads as "", so `id` and `name` need no test: empty means a new
        // instance each time and no name.
        pl.symbol = p.attribute("symbol").value();
        pl.id = p.attribute("id").value();
        pl.name = p.attribute("name").value();
        // Scales may be negative, which mirrors the instance, while alpha is held to 0 to 1.
        // Absent values keep the defaults of Placement, such as scale 1.
        if (!number(p, "x", pl.x) || !number(p, "y", pl.y) || !number(p, "sx", pl.scaleX, -1e4, 1e4) ||
            !number(p, "sy", pl.scaleY, -1e4, 1e4) || !number(p, "rot", pl.rotation, -1e6, 1e6) ||
            !number(p, "alpha", pl.alpha, 0, 1) || !flag(p, "visible", pl.visible))
            return false;
        // The symbol may be defined further down, so the name and line are noted and looked up by
        // checkReferences() once the library is complete.
        placeLines_.push_back({pl.symbol, lineOf(p)});
        return true;
    }

    bool readShape(const pugi::xml_node& n, ShapeDef& shape) {
        for (const pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            const std::string_view cn = c.name();
            ShapeItem it;
            // The default for a shape without a fill attribute; color() below replaces or clears
            // it.
            it.fill = Color::rgb(0x000000);
            if (cn == "rect") {
                if (!allowOnly(c, {"x", "y", "w", "h", "r", "fill", "stroke", "stroke-width", "alpha"})) return false;
                if (!box(c, it.box, true) || !number(c, "r", it.radius, 0, 1e6)) return false;
                // The radius decides the kind: r="0" or no r gives a plain rectangle, r="4" a
                // rounded one.
                it.kind = it.radius > 0 ? ShapeItem::Kind::RoundRect : ShapeItem::Kind::Rect;
            } else if (cn == "ellipse") {
                if (!allowOnly(c, {"x", "y", "w", "h", "fill", "stroke", "stroke-width", "alpha"}) ||
                    !box(c, it.box, true))
                    return false;
                it.kind = ShapeItem::Kind::Ellipse;
            } else if (cn == "path") {
                if (!allowOnly(c, {"d", "x", "y", "w", "h", "fill", "stroke", "stroke-width", "alpha"}) ||
                    !require(c, "d") || !box(c, it.box, true))
                    return false;
                it.kind = ShapeItem::Kind::Path;
                // The path text is stored as written; its syntax is not checked at this point.
                it.data = c.attribute("d").value();
            } else if (cn == "svg") {
                if (!allowOnly(c, {"x", "y", "w", "h", "alpha"}) || !box(c, it.box, true)) return false;
                it.kind = ShapeItem::Kind::Svg;
                // child_value() gives the first text or CDATA child, so the picture has to be
                // written as CDATA or escaped text. An <svg> nested as a real element yields no
                // text here and fails the test below.
                it.data = c.child_value();
                if (it.data.find("<svg") == std::string::npos) return fail(c, "the content must be an SVG document");
                // The picture brings its own colours. Since 'fill' is not in the allowed list
                // above, color() cannot set it again further down.
                it.fill.reset();
            } else {
                return fail(c, "unknown element in <shape>");
            }
            // Shared by all kinds. Each branch has already refused the attributes its kind lacks,
            // so for those the calls find nothing and keep the values.
            if (!color(c, "fill", it.fill) || !color(c, "stroke", it.stroke) ||
                !number(c, "stroke-width", it.strokeWidth, 0, 1000) || !number(c, "alpha", it.alpha, 0, 1))
                return false;
            shape.items.push_back(std::move(it));
        }
        return true;
    }

    bool box(const pugi::xml_node& c, Rect& r, bool sizeRequired) {
        if (sizeRequired && (!require(c, "w") || !require(c, "h"))) return false;
        // A size may be zero but not negative, while x and y may be either side of zero. The &&
        // chain stops at the first bad value, which is the one reported.
        return number(c, "x", r.x) && number(c, "y", r.y) && number(c, "w", r.w, 0, 1e6) && number(c, "h", r.h, 0, 1e6);
    }

    bool readBitmap(const pugi::xml_node& c, BitmapDef& bmp) {
        bmp.source = c.attribute("src").value();
        if (!flag(c, "smoothing", bmp.smoothing)) return false;
        if (const pugi::xml_attribute reg = c.attribute("region")) {
            std::istringstream in(reg.value());
            Rect r;
            std::string extra;
            // Reading a fifth item must fail: "0 0 10 10 5" is an error, as is "0 0 10" with a
            // number missing.
            if (!(in >> r.x >> r.y >> r.w >> r.h) || (in >> extra) || r.w <= 0 || r.h <= 0)
                return fail(c, "attribute 'region': expected 'x y w h' with a positive size");
            bmp.region = r;
        }
        std::optional<std::filesystem::path> file;
        // Without a resolver the path stays empty and the bitmap is refused, so a caller of
        // readDocument() has to supply one; readDocumentFile() fills in its own.
        if (opt_.resolveAsset) file = opt_.resolveAsset(bmp.source);
        if (!file) return fail(c, "bitmap '" + bmp.source + "' is not a safe path inside the document's folder");
        // The picture is loaded while the document is read, so a missing or broken file fails the
        // whole document instead of surfacing when the clip is shown.
        Pixmap img = opt_.loadImage ? opt_.loadImage(*file) : Pixmap::loadFile(file->string());
        if (!img.valid()) return fail(c, "bitmap '" + bmp.source + "' cannot be read");
        // Can be checked only now that the size is known. In a 64 by 32 picture the region "32 0
        // 32 32" just fits, with its right edge at 64; starting at 33 it would reach 65 and fail.
        if (bmp.region && (bmp.region->right() > img.width() || bmp.region->bottom() > img.height() ||
                           bmp.region->x < 0 || bmp.region->y < 0))
            return fail(c, "attribute 'region' lies outside the picture");
        // Moved into a shared, constant object, so copies of the definition refer to the same
        // pixels.
        bmp.image = std::make_shared<const Pixmap>(std::move(img));
        return true;
    }

    bool readText(const pugi::xml_node& c, TextDef& t) {
        if (!allowOnly(c, {"class", "width", "height", "face", "size", "color", "bold", "italic", "underline", "align",
                           "html", "multiline", "wrap", "autosize", "input", "selectable", "maxchars"}) ||
            !require(c, "class"))
            return false;
        // color() works on an optional, a text format on a plain colour. Starting from the
        // format's own value keeps it when the attribute is missing; "none" leaves nothing to
        // assign and also keeps it.
        std::optional<Color> col = t.format.color;
        if (!number(c, "width", t.width, 0, 1e5) || !number(c, "height", t.height, 0, 1e5) ||
            !number(c, "size", t.format.size, 1, 1000) || !color(c, "color", col) || !flag(c, "bold", t.format.bold) ||
            !flag(c, "italic", t.format.italic) || !flag(c, "underline", t.format.underline) ||
            !flag(c, "html", t.html) || !flag(c, "multiline", t.multiline) || !flag(c, "wrap", t.wordWrap) ||
            !flag(c, "autosize", t.autoSize) || !flag(c, "input", t.input) || !flag(c, "selectable", t.selectable) ||
            !integer(c, "maxchars", t.maxChars, 0, 1 << 20))
            return false;
        if (col) t.format.color = *col;
        // Tested for presence first, because an absent attribute would read as "" and wipe the
        // default face.
        if (const pugi::xml_attribute f = c.attribute("face")) t.format.face = f.value();
        if (const pugi::xml_attribute a = c.attribute("align")) {
            const std::string_view v = a.value();
            if (v == "left") t.format.align = TextAlign::Left;
            else if (v == "center") t.format.align = TextAlign::Center;
            else if (v == "right") t.format.align = TextAlign::Right;
            else return fail(c, "attribute 'align': expected left, center or right, got '" + std::string(v) + "'");
        }
        // Content: text and CDATA as they stand; inline elements (HTML) written back as markup.
        std::ostringstream content;
        for (const pugi::xml_node k : c.children()) {
            if (k.type() == pugi::node_pcdata || k.type() == pugi::node_cdata) {
                content << k.value();
            } else if (k.type() == pugi::node_element) {
                // Stops tags from vanishing silently in a plain field; there, a literal "<" has to
                // be escaped or put in CDATA.
                if (!t.html) return fail(k, "markup inside a text field needs html=\"true\"");
                // Raw format adds no indentation or new lines, so the markup comes back without
                // white space the author did not write.
                k.print(content, "", pugi::format_raw);
            }
        }
        t.text = content.str();
        return true;
    }

    // No element lies deeper than kMaxNesting below <scrdoc> (markup in text fields included), so
    // nothing that walks the tree later can exhaust the stack. pugixml walks without recursion.
    bool checkElementDepth(const pugi::xml_node& top) {
        struct Walker : pugi::xml_tree_walker {
            pugi::xml_node tooDeep;
            bool for_each(pugi::xml_node& n) override {
                // <scrdoc> has depth() 0 and counts as level 1, so a <place> inside root, layer
                // and key counts as level 5. Text nodes pass, since they cannot hold children.
                if (n.type() != pugi::node_element || depth() + 1 <= kMaxNesting) return true;
                tooDeep = n;
                // Returning false ends the walk at the first element that is too deep, and
                // `tooDeep` keeps it for the error line.
                return false;
            }
        } walker;
        // traverse() is not const in pugixml; the walker merely takes a node handle and changes
        // nothing in the tree.
        const_cast<pugi::xml_node&>(top).traverse(walker);
        if (!walker.tooDeep) return true;
        return fail(walker.tooDeep, "elements nest deeper than " + std::to_string(kMaxNesting) + " levels");
    }

    // Every placed symbol exists; no clip places itself (directly or through others); no chain of
    // symbols placing symbols is deeper than kMaxSymbolNesting, so every instance can be made
    // whole and making it stays shallow; and no clip can make more than kMaxInstances objects, so
    // a small document cannot ask for an exponential tree (clips placing clips several times).
    bool checkReferences(const Document& doc) {
        for (const auto& [sym, line] : placeLines_) {
            if (doc.library.has(sym)) continue;
            // Symbols the program already has count as known, so a document may place them without
            // defining them.
            if (opt_.known && opt_.known->has(sym)) continue;
            return fail(line, "<place>: unknown symbol '" + sym + "'");
        }
        // Depth-first over the document's clips with an explicit stack. A clip's `height` is the
        // depth of the instance tree it makes (1 for the clip, plus the deepest thing it places;
        // art and symbols the program already knows count 1); `instances` bounds how many objects
        // it makes (every placement of every key counted as if all stood at once) and `bytes` the
        // memory they take (kObjectBytes each, and a text field its text besides).
        struct Size {
            int height = 0; // 0 = on the path
            double instances = 0;
            double bytes = 0;
        };
        // Results per class. Each clip is measured once and then reused, so a clip placed a
        // hundred times costs a hundred additions, not a hundred walks.
        std::map<std::string, Size> sizes;
        struct Step {
            std::string cls;
            std::vector<std::string> placed; // document clips placed by this one, once a placement
            std::size_t next = 0;
            // The clip itself counts as one object from the start; its own level is added to the
            // height when it is finished.
            Size size{0, 1, kObjectBytes};
        };
        const auto start = [&](std::string cls, const ClipDef& clip) {
            Step step{std::move(cls), {}};
            for (const Layer& l : clip.timeline.layers)
                for (const Keyframe& k : l.keys)
                    for (const Placement& p : k.placements) {
                        // Clips are queued for measuring, everything else is added on the spot. A
                        // clip with two shapes starts at 1 + 2 = 3 instances with height 1, and
                        // ends with height 2.
                        if (const SymbolPtr s = doc.library.find(p.symbol); s && s->isClip()) {
                            step.placed.push_back(p.symbol);
                        } else {
                            step.size.height = 1;
                            step.size.instances += 1;
                            step.size.bytes += kObjectBytes;
                            // `s` is null for a symbol that the program supplies, whose text
                            // therefore is not counted.
                            if (s && s->text()) step.size.bytes += static_cast<double>(s->text()->text.size());
                        }
                    }
            return step;
        };
        const auto lineOfClass = [&](const std::string& cls) {
            const auto it = symbolLines_.find(cls);
            return it == symbolLines_.end() ? 0 : it->second;
        };
        const auto tooBig = [&](const std::string& cls, const std::string& what) {
            // The root has no class name, so the empty string selects its own line and wording.
            if (cls.empty()) fail(rootLine_, "<root>: " + what);
            else fail(lineOfClass(cls), "<clip>: class '" + cls + "' " + what);
        };
        // False after a failure.
        const auto visit = [&](const std::string& cls, const ClipDef& def) -> bool {
            std::vector<Step> stack;
            stack.push_back(start(cls, def));
            while (true) {
                // This reference must not be used after the push_back below, which may move the
                // steps; the loop fetches it anew on each turn.
                Step& top = stack.back();
                if (top.next < top.placed.size()) {
                    const std::string child = top.placed[top.next++];
                    const auto it = sizes.find(child);
                    if (it == sizes.end()) {
                        // The placement is looked at again after the child is done, and its size
                        // is then added by the last branch. Without the step back, the first use
                        // of each clip would go uncounted.
                        --top.next; // added once the child is measured
                        // Height 0 marks the child as being measured, since a finished clip has at
                        // least 1.
                        sizes[child] = Size{};
                        stack.push_back(start(child, *doc.library.find(child)->clip()));
                    } else if (it->second.height == 0) {
                        fail(lineOfClass(child), "<clip>: class '" + child + "' places itself");
                        return false;
                    } else {
                        // Height takes the deepest child, the counts add up. A root placing three
                        // times a clip of 3 objects and height 2 gets 1 + 3 * 3 = 10 objects and
                        // height 3.
                        top.size.height = std::max(top.size.height, it->second.height);
                        top.size.instances += it->second.instances;
                        top.size.bytes += it->second.bytes;
                    }
                    continue;
                }
                // Made from code by its class name, a clip is the top of its own tree: no clip
                // may exceed the limits, and the root counts every level.
                const Size size{top.size.height + 1, top.size.instances, top.size.bytes};
                if (size.height > kMaxSymbolNesting) {
                    tooBig(top.cls, "nests symbols deeper than " + std::to_string(kMaxSymbolNesting) + " levels");
                    return false;
                }
                if (size.instances > kMaxInstances) {
                    tooBig(top.cls, "would make more than " + std::to_string(kMaxInstances) + " display objects");
                    return false;
                }
                if (size.bytes > static_cast<double>(kMaxInstanceBytes)) {
                    tooBig(top.cls, "would take more than " + std::to_string(kMaxInstanceBytes >> 20) +
                                        " MiB of display objects and their texts");
                    return false;
                }
                // Copied because pop_back() destroys the step that `top` refers to.
                const std::string done = top.cls;
                stack.pop_back();
                // Replaces the mark with the real size, which the waiting parent picks up on its
                // next turn. The root is not stored, as nothing can place it.
                if (!done.empty()) sizes[done] = size;
                if (stack.empty()) return true;
            }
        };
        for (const std::string& cls : doc.library.classNames()) {
            const SymbolPtr s = doc.library.find(cls);
            // Clips already measured as part of another one are skipped.
            if (!s || !s->isClip() || sizes.count(cls)) continue;
            // The starting clip needs its mark too, or a path leading back to it would measure it
            // again instead of being reported.
            sizes[cls] = Size{};
            if (!visit(cls, *s->clip())) return false;
        }
        // The root makes the document's instance tree.
        return visit("", *doc.root->clip());
    }

    std::string_view xml_;
    std::string name_;
    const ReadOptions& opt_;
    // Set once by fail() and not overwritten.
    std::optional<ReadError> err_;
    std::map<std::string, int> symbolLines_;
    int rootLine_ = 0;
    std::vector<std::size_t> breaks_;
    bool breaksFound_ = false;
    // Symbol and source line of every <place>, in reading order, which decides the unknown symbol
    // that is reported.
    std::vector<std::pair<std::string, int>> placeLines_;
};

} // namespace

// Reads a document from memory. Exceptions from the parser, the image loader or a failed
// allocation become an error without a line, so callers have one way of failing to handle.
ReadResult readDocument(std::string_view xml, const std::string& name, const ReadOptions& options) {
    try {
        return Reader(xml, name, options).run();
    } catch (const std::exception& e) {
        ReadResult r;
        r.error = ReadError{name, 0, std::string("cannot be read: ") + e.what()};
        return r;
    }
}

// The options come by value, so filling in a resolver below does not alter the caller's copy.
ReadResult readDocumentFile(const std::filesystem::path& file, const std::string& name, ReadOptions options) {
    std::error_code ec;
    // The error_code form reports a missing file without throwing, and that ends here as "cannot
    // be opened".
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        ReadResult r;
        r.error = ReadError{name, 0, "cannot be opened"};
        return r;
    }
    // Tested before the file is read, to avoid loading a huge one. Reader::run() tests again on
    // the bytes actually read, as the file may have changed in between.
    if (size > kMaxDocumentBytes) {
        ReadResult r;
        r.error = ReadError{name, 0, "the document is larger than " + std::to_string(kMaxDocumentBytes) + " bytes"};
        return r;
    }
    const std::optional<std::string> text = readFile(file);
    if (!text) {
        ReadResult r;
        r.error = ReadError{name, 0, "cannot be read"};
        return r;
    }
    if (!options.resolveAsset) {
        // Picture paths are taken relative to the document's own folder. The lambda holds a copy
        // of it, and a resolver set by the caller takes precedence.
        const std::filesystem::path folder = file.parent_path();
        options.resolveAsset = [folder](std::string_view src) { return confine(folder, src); };
    }
    // The reader works on a view of `text`, which lives until this call returns; the finished
    // document holds strings of its own.
    return readDocument(*text, name, options);
}

} // namespace plat::scrdoc
