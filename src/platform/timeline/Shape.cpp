/*
 * Holds a list of vector items and gives their bounds, hit test and drawing, with strokes counted
 * through drawnBox(). Drawing from code replaces the definition instead of changing it and drops
 * the raster state kept per item. draw() fills plain rectangles directly; other items become SVG,
 * are rasterised through the context's art cache and drawn as textures.
 */
#include "platform/timeline/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/display/RasterScale.h"
#include "platform/timeline/DrawContext.h"

namespace plat::timeline {

namespace {

// Alpha is left out here because paint() writes it as a separate opacity. Channels are clamped and
// rounded, so 1.0, 0.5, 0.0 gives "#ff8000".
std::string svgColor(const Color& c) {
    char buf[16];
    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ch(c.r), ch(c.g), ch(c.b));
    return buf;
}

// Keeps four significant digits, so 12.3456 becomes "12.35".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// A missing fill must be written as "none", since SVG fills with black by default; a missing
// stroke needs nothing. Colour alpha and item alpha multiply, so 0.5 and 0.5 give an opacity of
// 0.25.
std::string paint(const ShapeItem& it) {
    std::string s;
    if (it.fill) s += " fill=\"" + svgColor(*it.fill) + "\" fill-opacity=\"" + num(it.fill->a * it.alpha) + "\"";
    else s += " fill=\"none\"";
    if (it.stroke)
        s += " stroke=\"" + svgColor(*it.stroke) + "\" stroke-opacity=\"" + num(it.stroke->a * it.alpha) +
             "\" stroke-width=\"" + num(it.strokeWidth) + "\"";
    return s;
}

// Extra room around an item's box for half its stroke.
double strokePad(const ShapeItem& it) { return it.stroke ? it.strokeWidth / 2.0 : 0.0; }

// A stroke is centred on the edge, so half of it lies outside: a 100 x 50 box at 10,10 with a
// stroke of 4 becomes 104 x 54 at 8,8.
Rect drawnBox(const ShapeItem& it) {
    const double p = strokePad(it);
    return {it.box.x - p, it.box.y - p, it.box.w + 2 * p, it.box.h + 2 * p};
}

// The larger of the two axis scales the art is drawn at.
double drawnScale(const Affine& m) { return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }

} // namespace

Shape::Shape() : DisplayObject(Kind::Shape), def_(std::make_shared<ShapeDef>()) {}

// A null definition is replaced by an empty one, because the other methods dereference def_
// without a check.
Shape::Shape(std::shared_ptr<const ShapeDef> def)
    : DisplayObject(Kind::Shape), def_(def ? std::move(def) : std::make_shared<ShapeDef>()) {}

ShapeDef& Shape::writable() {
    // Copy on every code change: the old definition may be shared with other instances, and
    // cached textures are keyed by it.
    auto copy = std::make_shared<ShapeDef>(*def_);
    // Taken before the move, since def_ only gives const access.
    ShapeDef& ref = *copy;
    def_ = std::move(copy);
    // Raster state is matched to items by position, so it goes with the old list; draw() sizes it
    // again.
    rasters_.clear();
    return ref;
}

void Shape::clear() {
    def_ = std::make_shared<ShapeDef>();
    rasters_.clear();
}
void Shape::addItem(ShapeItem item) { writable().items.push_back(std::move(item)); }

void Shape::drawRect(const Rect& r, Color fill) {
    ShapeItem it;
    it.kind = ShapeItem::Kind::Rect;
    it.box = r;
    it.fill = fill;
    addItem(std::move(it));
}

void Shape::drawRoundRect(const Rect& r, double radius, Color fill) {
    ShapeItem it;
    it.kind = ShapeItem::Kind::RoundRect;
    it.box = r;
    it.radius = radius;
    it.fill = fill;
    addItem(std::move(it));
}

void Shape::drawEllipse(const Rect& box, Color fill) {
    ShapeItem it;
    it.kind = ShapeItem::Kind::Ellipse;
    it.box = box;
    it.fill = fill;
    addItem(std::move(it));
}

// The box is taken as given, not worked out from the data, and draw() skips the item when it is
// empty.
void Shape::drawPath(std::string data, const Rect& box, std::optional<Color> fill, std::optional<Color> stroke,
                     double strokeWidth) {
    ShapeItem it;
    it.kind = ShapeItem::Kind::Path;
    it.box = box;
    it.data = std::move(data);
    it.fill = fill;
    it.stroke = stroke;
    it.strokeWidth = strokeWidth;
    addItem(std::move(it));
}

Rect Shape::contentBounds() const {
    Rect r;
    for (const auto& it : def_->items) r = r.united(drawnBox(it));
    return r;
}

// One matching item is enough, so item order does not matter. Fill and alpha are not consulted: a
// fully transparent item still takes hits.
bool Shape::hitsContent(Point p) const {
    for (const auto& it : def_->items) {
        const Rect b = drawnBox(it);
        if (!b.contains(p.x, p.y)) continue;
        if (it.kind == ShapeItem::Kind::Ellipse) {
            const double rx = b.w / 2, ry = b.h / 2;
            // Scales the ellipse to a unit circle. In a 100 x 50 box at 0,0, the point 50,10 gives
            // 0 and -0.6, sum of squares 0.36, a hit; 10,5 gives -0.8 twice, sum 1.28, a miss
            // inside the box.
            const double dx = (p.x - (b.x + rx)) / rx, dy = (p.y - (b.y + ry)) / ry;
            if (dx * dx + dy * dy <= 1.0) return true;
            continue;
        }
        return true;
    }
    return false;
}

// The viewBox starts at the drawn box's corner, so the body can use shape coordinates unchanged:
// the stroked box at 10,10 above gives "8 8 104 54". Inline SVG is returned as it is.
std::string Shape::itemSvg(const ShapeItem& it) {
    const Rect b = drawnBox(it);
    if (it.kind == ShapeItem::Kind::Svg) return it.data;
    std::string body;
    switch (it.kind) {
    case ShapeItem::Kind::Rect:
        body = "<rect x=\"" + num(it.box.x) + "\" y=\"" + num(it.box.y) + "\" width=\"" + num(it.box.w) +
               "\" height=\"" + num(it.box.h) + "\"" + paint(it) + "/>";
        break;
    case ShapeItem::Kind::RoundRect:
        body = "<rect x=\"" + num(it.box.x) + "\" y=\"" + num(it.box.y) + "\" width=\"" + num(it.box.w) +
               "\" height=\"" + num(it.box.h) + "\" rx=\"" + num(it.radius) + "\" ry=\"" + num(it.radius) + "\"" +
               paint(it) + "/>";
        break;
    case ShapeItem::Kind::Ellipse:
        body = "<ellipse cx=\"" + num(it.box.x + it.box.w / 2) + "\" cy=\"" + num(it.box.y + it.box.h / 2) +
               "\" rx=\"" + num(it.box.w / 2) + "\" ry=\"" + num(it.box.h / 2) + "\"" + paint(it) + "/>";
        break;
    case ShapeItem::Kind::Path: {
        std::string d;
        for (char c : it.data) {
            // Any of these would end the quoted attribute or break the markup around it.
            if (c == '"' || c == '<' || c == '>' || c == '&') continue; // path data never needs these
            d += c;
        }
        body = "<path d=\"" + d + "\"" + paint(it) + "/>";
        break;
    }
    case ShapeItem::Kind::Svg:
        break;
    }
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(b.w) + "\" height=\"" + num(b.h) +
           "\" viewBox=\"" + num(b.x) + " " + num(b.y) + " " + num(b.w) + " " + num(b.h) + "\">" + body + "</svg>";
}

void Shape::draw(DrawContext& ctx, const Affine& toTarget, float alpha) const {
    for (const auto& it : def_->items) {
        if (it.box.empty()) continue;
        if (it.kind == ShapeItem::Kind::Rect) {
            if (it.fill) {
                Color c = *it.fill;
                c.a *= alpha * static_cast<float>(it.alpha);
                ctx.renderer.fillRect(it.box, toTarget, c);
            }
            if (it.stroke && it.strokeWidth > 0) {
                Color c = *it.stroke;
                c.a *= alpha * static_cast<float>(it.alpha);
                const Rect o = drawnBox(it);
                const double w = it.strokeWidth;
                ctx.renderer.fillRect({o.x, o.y, o.w, w}, toTarget, c);
                ctx.renderer.fillRect({o.x, o.bottom() - w, o.w, w}, toTarget, c);
                // The side bars leave out the corners that the top and bottom bars cover, as a
                // translucent stroke would look darker where two overlap. With an outer height of
                // 54 and a width of 4 they are 46 high.
                ctx.renderer.fillRect({o.x, o.y + w, w, o.h - 2 * w}, toTarget, c);
                ctx.renderer.fillRect({o.right() - w, o.y + w, w, o.h - 2 * w}, toTarget, c);
            }
            continue;
        }
        const Rect b = drawnBox(it);
        // This instance's raster scale: the scale it settled at (while its scale moves, the raster
        // it has serves, drawn scaled).
        if (rasters_.size() != def_->items.size()) rasters_.assign(def_->items.size(), ItemRaster{});
        // The item's index comes from its address, which works because the items lie in one
        // vector.
        ItemRaster& r = rasters_[static_cast<std::size_t>(&it - def_->items.data())];
        const double s = drawnScale(toTarget);
        if (r.watch.due(r.scale > 0, r.scale, s)) r.scale = artRasterScale(s);
        // Points at the item but shares ownership of the whole definition. Each item so has its
        // own key, and shapes sharing a definition produce the same keys.
        const std::shared_ptr<const void> key(def_, &it);
        GpuTexturePtr tex = ctx.cache.keptVector(ctx.renderer, key, r.scale, [&](double scale) {
            const Renderer::RasterSize px =
                ctx.renderer.fitRaster(b.w * scale, b.h * scale, "vector art", ctx.cache.allowance());
            return VectorContent{itemSvg(it), px.width, px.height};
        });
        // Without a texture only this item is left out; the rest are still drawn.
        if (!tex) continue;
        // Texture pixels -> item box in shape coordinates.
        const Affine place = Affine::translation(b.x, b.y) * Affine::scaling(b.w / tex->width(), b.h / tex->height());
        // Placement divides by the texture's actual size, so any raster size fills the box: 104
        // units over 208 pixels scales by 0.5. Markup built by itemSvg() already carries the
        // item's alpha, so only the shape's alpha is applied.
        ctx.renderer.drawTexture(*tex, {}, toTarget * place, Color{1, 1, 1, alpha});
    }
}

} // namespace plat::timeline
