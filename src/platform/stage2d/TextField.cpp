/*
 * Measures, sizes and draws a text box as one cached glyph texture plus an optional border of four
 * fills. Setters that change the text, font or renderer mark the glyphs dirty and fit the box at
 * once, while the glyphs themselves are rasterised only in a later render(), so several changes
 * between two frames cost one raster. Since render() is const, that cache lives in mutable
 * members. Box size, colour and alignment are applied when the item is drawn and leave the glyphs
 * as they are.
 */
#include "platform/stage2d/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/stage2d/DrawList.h"
#include "platform/stage2d/Stage.h"

namespace plat::stage2d {

namespace {
constexpr double kPadding = 2.0;

// Empty text still counts as one line. At size 10, "ab\nc" has a longest line of 2 and 2 lines,
// giving 12 by 24.
Point estimate(const std::string& text, double size) {
    std::size_t longest = 0, current = 0, lines = 1;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
            continue;
        }
        if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++current; // count UTF-8 characters
        longest = std::max(longest, current);
    }
    return {double(longest) * size * 0.6, double(lines) * size * 1.2};
}
} // namespace

TextField::TextField(double width, double height, std::string text, std::string font, double fontSize, unsigned color)
    : w_(width), h_(height), text_(std::move(text)), font_(std::move(font)), fontSize_(fontSize), color_(color) {}

// The field's own renderer wins over the stage's. Off the stage and without its own there is none,
// so textSize() falls back to the estimate.
TextRenderer* TextField::renderer() const {
    if (renderer_) return renderer_;
    if (Stage* s = stage()) return s->textRenderer();
    return nullptr;
}

void TextField::setTextRenderer(TextRenderer* r) {
    renderer_ = r;
    glyphsDirty_ = true;
    relayout();
}

void TextField::setText(std::string t) {
    // The same text again (a counter set every frame) keeps its glyphs.
    if (t != text_) {
        text_ = std::move(t);
        glyphsDirty_ = true;
    }
    // Runs for equal text too, so a box fitted with the estimate is measured again once a renderer
    // can be reached.
    relayout();
}
void TextField::setFontName(std::string f) {
    font_ = std::move(f);
    glyphsDirty_ = true;
    relayout();
}
void TextField::setFontSize(double s) {
    fontSize_ = s;
    glyphsDirty_ = true;
    relayout();
}
void TextField::setAutoSize(TextAutoSize a) {
    autoSize_ = a;
    relayout();
}

Point TextField::textSize() const {
    if (TextRenderer* r = renderer()) return r->measure(text_, font_, fontSize_);
    return estimate(text_, fontSize_);
}

// A text 30 wide gives a box 34 wide. The axis that is not auto-sized keeps its value.
void TextField::relayout() {
    if (autoSize_ == TextAutoSize::None) return;
    const Point t = textSize();
    if (autoSize_ == TextAutoSize::Horizontal || autoSize_ == TextAutoSize::Both) w_ = t.x + 2 * kPadding;
    if (autoSize_ == TextAutoSize::Vertical || autoSize_ == TextAutoSize::Both) h_ = t.y + 2 * kPadding;
}

void TextField::render(DrawList& list, const RenderState& state) const {
    if (border_) {
        const Color c = state.tint * Color::rgb(color_);
        const Rect edges[4] = {{0, 0, w_, 1}, {0, h_ - 1, w_, 1}, {0, 0, 1, h_}, {w_ - 1, 0, 1, h_}};
        for (const Rect& e : edges) {
            DrawItem it;
            it.kind = DrawItem::Kind::Fill;
            it.rect = e;
            it.transform = state.toStage;
            it.color = c;
            list.add(it);
        }
    }
    TextRenderer* r = renderer();
    if (!r || text_.empty()) return;
    // Glyphs at the stage's pixel density of this object (at least 1 pixel per point), made again
    // only once a new density has settled (a scale tween draws the glyphs it has, scaled).
    const double ppp = std::max(1.0, std::sqrt(std::abs(state.toStage.determinant())));
    // Asked before the dirty test, so the watch sees the density even when dirty glyphs force a
    // raster anyway.
    const bool due = glyphScale_.due(glyphs_ != nullptr, glyphs_ ? glyphs_->scale() : 0, ppp);
    if (glyphsDirty_ || due) {
        // The density doubles as texture scale, so 200 pixels rendered at 2 measure 100 points.
        glyphs_ = Texture::fromImage(r->render(text_, font_, fontSize_, ppp), ppp, "text");
        glyphsDirty_ = false;
    }
    if (!glyphs_ || glyphs_->disposed() || glyphs_->width() <= 0) return;
    const double gs = glyphs_->scale();
    const double tw = glyphs_->width(), th = glyphs_->height();
    // Left and top are the fallback for any other value. Centred text wider than its box overhangs
    // evenly: 120 in 100 starts at -10.
    double x = kPadding, y = kPadding;
    if (hAlign_ == TextAlign::Center) x = (w_ - tw) / 2;
    else if (hAlign_ == TextAlign::Right) x = w_ - kPadding - tw;
    if (vAlign_ == TextAlign::Center) y = (h_ - th) / 2;
    else if (vAlign_ == TextAlign::Bottom) y = h_ - kPadding - th;
    DrawItem it;
    it.kind = DrawItem::Kind::Texture;
    // The item gets a raw pointer; glyphs_ is what keeps the source alive.
    it.source = glyphs_->source().get();
    it.rect = glyphs_->region();
    // The region is in pixels, so it shrinks to points before the offset: at scale 2 and x 10,
    // pixel 40 lands at 30.
    it.transform = state.toStage * Affine{1.0 / gs, 0, 0, 1.0 / gs, x, y};
    it.color = state.tint * Color::rgb(color_);
    list.add(it);
}

void TextField::dispose() {
    glyphs_.reset();
    DisplayObject::dispose();
}

void TextField::dumpDetails(std::ostream& out) const {
    DisplayObject::dumpDetails(out);
    out << " text=\"" << text_ << "\"";
}

} // namespace plat::stage2d
