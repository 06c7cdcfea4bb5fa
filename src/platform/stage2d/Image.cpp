/*
 * Measures a texture by its untrimmed frame and records one draw item that places the trimmed
 * picture inside it.
 */
#include "platform/stage2d/Image.h"

#include "platform/stage2d/DrawList.h"

namespace plat::stage2d {

Rect Image::localBounds() const {
    if (!texture_) return {};
    return {0, 0, texture_->frameWidth(), texture_->frameHeight()};
}

Rect Image::pictureRect() const {
    if (!texture_) return {};
    const auto& f = texture_->frame();
    return {f ? -f->x : 0.0, f ? -f->y : 0.0, texture_->width(), texture_->height()};
}

void Image::render(DrawList& list, const RenderState& state) const {
    if (!texture_ || texture_->disposed()) return;
    const Rect lb = pictureRect();
    const double inv = 1.0 / texture_->scale();
    DrawItem it;
    it.kind = DrawItem::Kind::Texture;
    it.source = texture_->source().get();
    it.rect = texture_->region();
    // Turns region pixels into points, then shifts to the trimmed position: at texture scale 2, a
    // 100-pixel region covers 50 points.
    it.transform = state.toStage * Affine{inv, 0, 0, inv, lb.x, lb.y};
    it.color = state.tint * color_;
    it.blend = blendMode();
    list.add(it);
}

} // namespace plat::stage2d
