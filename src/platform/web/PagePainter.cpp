/*
 * Walks a page's recorded operations in order, maps each from CSS pixels to the target and draws
 * those that meet the visible rectangle. Text goes through a cache of rendered runs, discs and
 * rings are built as triangles, and picture textures come from the callback given at construction.
 * Cache keys hold font indices, which mean something only for one page's font list, so clear() is
 * needed before painting a page with other fonts.
 */
#include "platform/web/PagePainter.h"

#include <cmath>
#include <vector>

#include "platform/render/FontLibrary.h"

namespace plat::web {
namespace {

// Turns a colour into one integer for the cache key, 8 bits a channel with red highest. Values are
// clamped first, so 1.0 and 1.5 both give 255.
unsigned packed(Color c) {
    auto b = [](float v) { return unsigned(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}

// A filled ellipse (inner = 0) or a ring of the given inner size, as triangles.
void ellipse(Renderer& r, const Rect& box, double innerFraction, Color color) {
    constexpr int kSegments = 20;
    const double cx = box.x + box.w / 2, cy = box.y + box.h / 2;
    std::vector<Vertex> v;
    std::vector<int> idx;
    // Runs one step past the last segment: 21 pairs of outer and inner points for 20 segments, the
    // last pair closing the shape at the first angle.
    for (int i = 0; i <= kSegments; ++i) {
        const double a = 2 * M_PI * i / kSegments;
        const float ox = float(cx + std::cos(a) * box.w / 2), oy = float(cy + std::sin(a) * box.h / 2);
        const float ix = float(cx + std::cos(a) * box.w / 2 * innerFraction);
        const float iy = float(cy + std::sin(a) * box.h / 2 * innerFraction);
        v.push_back({ox, oy, color, 0, 0});
        v.push_back({ix, iy, color, 0, 0});
    }
    for (int i = 0; i < kSegments; ++i) {
        // Outer points have even indices and inner ones odd. Segment 0 uses 0, 2, 1 and 1, 2, 3;
        // with an inner fraction of 0 the second triangle has no area.
        const int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * i + 2, i1 = 2 * i + 3;
        idx.insert(idx.end(), {o0, o1, i0, i0, o1, i1});
    }
    r.drawTriangles(nullptr, v, idx);
}

} // namespace

PagePainter::PagePainter(FontLibrary* fonts, PictureTextures pictures)
    : fonts_(fonts), pictures_(std::move(pictures)) {}

const GpuTexture* PagePainter::textTexture(Renderer& renderer, const PagePaint& page, const PaintOp& op) {
    if (!fonts_ || op.font < 0 || op.font >= int(page.fonts.size())) return nullptr;
    auto key = std::make_tuple(op.font, op.text, packed(op.color));
    auto found = text_.find(key);
    if (found != text_.end()) return found->second.get();
    // Rendered opaque; paint applies the alpha when drawing.
    Pixmap line = fonts_->renderLine(page.fonts[op.font].style, op.text, {op.color.r, op.color.g, op.color.b, 1.0f});
    GpuTexturePtr t = line.valid() ? renderer.upload(line) : nullptr;
    // A run that could not be rendered is stored as null too, so it is not tried again on each
    // paint.
    return text_.emplace(std::move(key), std::move(t)).first->second.get();
}

void PagePainter::paint(Renderer& renderer, const PagePaint& page, double ratio, const Rect& area, Point at) {
    // With ratio 2, area.x 100 and at.x 10, a CSS x of 60 lands at 120 - 90 = 30.
    const double dx = at.x - area.x, dy = at.y - area.y;
    auto toTarget = [&](const Rect& css) {
        return Rect{css.x * ratio + dx, css.y * ratio + dy, css.w * ratio, css.h * ratio};
    };
    const Rect visible{at.x, at.y, area.w, area.h};
    int clipDepth = 0;
    for (const PaintOp& op : page.ops) {
        // Clips are handled before the visibility test, since skipping a push would leave its pop
        // unmatched.
        if (op.kind == PaintOp::Kind::ClipPush) {
            renderer.pushClip(toTarget(op.rect).intersected(Rect{-1e9, -1e9, 2e9, 2e9}));
            ++clipDepth;
            continue;
        }
        if (op.kind == PaintOp::Kind::ClipPop) {
            if (clipDepth > 0) {
                renderer.popClip();
                --clipDepth;
            }
            continue;
        }
        Rect box = toTarget(op.rect);
        if (op.kind == PaintOp::Kind::Text && op.font >= 0 && op.font < int(page.fonts.size())) {
            // The run's picture sits on the baseline: box bottom less the descent.
            const PageFont& f = page.fonts[op.font];
            // For a box bottom of 30, a descent of 5, ratio 2 and dy 0, the baseline is at 50; an
            // ascent of 32 then puts the texture's top at 18.
            const double baseline = (op.rect.bottom() - f.descent) * ratio + dy;
            const GpuTexture* t = textTexture(renderer, page, op);
            if (!t) continue;
            const double ascent = fonts_ ? fonts_->metrics(f.style).ascent : f.ascent * ratio;
            // Rounded to whole device pixels so that the glyphs stay sharp. The size is the
            // texture's own, not the layout's box, which is why visibility is tested only
            // afterwards.
            box = {std::round(op.rect.x * ratio + dx), std::round(baseline - ascent), double(t->width()),
                   double(t->height())};
            if (box.intersected(visible).empty()) continue;
            renderer.drawTexture(*t, {}, Affine::translation(box.x, box.y), {1, 1, 1, op.color.a});
            continue;
        }
        if (box.intersected(visible).empty()) continue;
        switch (op.kind) {
        case PaintOp::Kind::Fill:
            renderer.fillRect({0, 0, box.w, box.h}, Affine::translation(box.x, box.y), op.color);
            break;
        case PaintOp::Kind::Disc:
            ellipse(renderer, box, 0.0, op.color);
            break;
        case PaintOp::Kind::Ring:
            ellipse(renderer, box, 0.7, op.color);
            break;
        case PaintOp::Kind::Picture: {
            const GpuTexture* t = pictures_ ? pictures_(renderer, op.text) : nullptr;
            if (!t || t->width() <= 0 || t->height() <= 0) break;
            // Stretches the picture to its box: a texture 200 wide in a box 100 wide is scaled by
            // 0.5. The test above keeps zero sizes out of the division.
            renderer.drawTexture(*t, {}, Affine{box.w / t->width(), 0, 0, box.h / t->height(), box.x, box.y});
            break;
        }
        default:
            break;
        }
    }
    while (clipDepth-- > 0) renderer.popClip();
}

} // namespace plat::web
