/*
 * Shows either a definition's picture or a BitmapData, with the latter taking precedence. Bounds,
 * hit testing and drawing all go through image(), so they agree on whether there is anything to
 * show.
 */
#include "platform/timeline/Bitmap.h"

#include "platform/timeline/DrawContext.h"

namespace plat::timeline {

Bitmap::Bitmap(std::shared_ptr<const BitmapDef> def) : DisplayObject(Kind::Bitmap), def_(std::move(def)) {}
Bitmap::Bitmap(std::shared_ptr<BitmapData> data) : DisplayObject(Kind::Bitmap), data_(std::move(data)) {}

void Bitmap::setData(std::shared_ptr<BitmapData> data) {
    data_ = std::move(data);
    // Dropping the definition also drops its region, which would otherwise crop the new data.
    def_.reset();
}

std::shared_ptr<const Pixmap> Bitmap::image() const {
    if (data_) return data_->image();
    if (def_ && def_->image && def_->image->valid()) return def_->image;
    return nullptr;
}

Rect Bitmap::contentBounds() const {
    auto img = image();
    if (!img) return {};
    // Only the region's size counts: a region at (32, 0) sized 16 by 16 gives bounds (0, 0, 16,
    // 16).
    if (auto r = region()) return {0, 0, r->w, r->h};
    return {0, 0, static_cast<double>(img->width()), static_cast<double>(img->height())};
}

bool Bitmap::hitsContent(Point p) const { return contentBounds().contains(p.x, p.y); }

void Bitmap::draw(DrawContext& ctx, const Affine& toTarget, float alpha) const {
    auto img = image();
    if (!img) return;
    GpuTexturePtr tex = ctx.cache.image(ctx.renderer, img);
    if (!tex) return;
    ctx.renderer.drawTexture(*tex, region().value_or(Rect{}), toTarget, Color{1, 1, 1, alpha});
}

} // namespace plat::timeline
