/*
 * Turns coloured rectangles into fill items of a draw list, through an addFill() shared by Quad
 * and Canvas that multiplies the inherited tint into the colour.
 */
#include "platform/stage2d/Quad.h"

#include "platform/stage2d/DrawList.h"

namespace plat::stage2d {

namespace {
void addFill(DrawList& list, const Rect& r, const RenderState& s, Color c, BlendMode blend) {
    DrawItem it;
    it.kind = DrawItem::Kind::Fill;
    it.rect = r;
    it.transform = s.toStage;
    it.color = s.tint * c;
    it.blend = blend;
    list.add(it);
}
} // namespace

void Quad::render(DrawList& list, const RenderState& state) const {
    addFill(list, localBounds(), state, color_, blendMode());
}

Rect Canvas::localBounds() const {
    if (rects_.empty()) return {};
    // Starts from the first rectangle, since an empty one at 0,0 could stretch the box to the
    // origin.
    Rect r = rects_.front().rect;
    for (const auto& s : rects_) r = unionBoxes(r, s.rect);
    return r;
}

DisplayObject* Canvas::hitTest(Point local) {
    if (disposed() || !visible() || !touchable() || !maskHit(local)) return nullptr;
    // Gaps between the rectangles are not hit, although they lie inside localBounds().
    for (const auto& s : rects_)
        if (s.rect.contains(local.x, local.y)) return this;
    return nullptr;
}

void Canvas::render(DrawList& list, const RenderState& state) const {
    for (const auto& s : rects_) addFill(list, s.rect, state, s.color, blendMode());
}

} // namespace plat::stage2d
