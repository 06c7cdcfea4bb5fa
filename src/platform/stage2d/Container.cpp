/*
 * Keeps an ordered list of children and carries bounds, hit tests, drawing, disposal and stage
 * events down to them. Adding and removing keep three things in step: the child list, the child's
 * parent pointer, and the count of enterFrame-listening objects held by this container and its
 * ancestors. Stage events go out after that bookkeeping, so listeners see a finished tree. Drawing
 * applies each child's matrix, tint and mask before calling the child.
 */
#include "platform/stage2d/Container.h"

#include <algorithm>

#include "platform/runtime/Runtime.h"
#include "platform/stage2d/DrawList.h"
#include "platform/stage2d/Stage.h"

namespace plat::stage2d {

DisplayObjectPtr Container::addChild(DisplayObjectPtr child) { return addChildAt(std::move(child), numChildren()); }

DisplayObjectPtr Container::addChildAt(DisplayObjectPtr child, int index) {
    if (const AddRefusal why = addRefusal<DisplayObject>(*this, child.get()); why != AddRefusal::None) {
        traceRefusedAdd<DisplayObject>(why, *this, child.get());
        return nullptr;
    }
    if (child->parent() == this) {
        setChildIndex(child.get(), index);
        return child;
    }
    // Detach first: the old parent's removal clears the parent pointer and lowers its ancestors'
    // listening counts, so running it after the insert would undo the new link.
    if (child->parent()) child->parent()->removeChild(child.get());
    children_.insert(child, index);
    child->setParentInternal(this);
    if (const int n = child->listeningBelow()) countListening(n);
    if (stage()) child->broadcastAddedToStage();
    return child;
}

DisplayObjectPtr Container::removeChild(DisplayObject* child, bool dispose) {
    const int i = getChildIndex(child);
    if (i < 0) return nullptr;
    return removeChildAt(i, dispose);
}

DisplayObjectPtr Container::removeChildAt(int index, bool dispose) {
    const bool onStage = stage() != nullptr;
    DisplayObjectPtr child = children_.removeAt(index);
    if (!child) return nullptr;
    // The parent link goes before dispose(), whose enterFrame.clear() counts down through the
    // parents; still linked, it would subtract again from this container.
    child->setParentInternal(nullptr);
    if (const int n = child->listeningBelow()) countListening(-n);
    if (onStage) child->broadcastRemovedFromStage();
    // Disposing comes last because it clears removedFromStage, whose listeners must still hear the
    // broadcast.
    if (dispose) child->dispose();
    return child;
}

void Container::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    // Removes at `begin` each time, as later children shift down: with 1..3 of five, index 1 is
    // removed three times. The size test ends the loop if listeners shrink the list meanwhile.
    for (int i = begin; i <= end && begin < numChildren(); ++i) removeChildAt(begin, dispose);
}

DisplayObjectPtr Container::childAtPath(std::string_view path) const {
    return childAtNamePath<DisplayObject>(*this, path);
}

bool Container::setChildIndex(DisplayObject* child, int index) { return children_.move(getChildIndex(child), index); }

bool Container::swapChildren(DisplayObject* a, DisplayObject* b) {
    return children_.swap(getChildIndex(a), getChildIndex(b));
}

bool Container::contains(const DisplayObject* o) const { return isSelfOrAncestor(this, o); }

Rect Container::boundsIn(const Affine& toTarget) const {
    if (children_.empty()) {
        const Point p = toTarget.apply(0, 0);
        return {p.x, p.y, 0, 0};
    }
    Rect r;
    // The first box replaces the zero rectangle instead of joining it; otherwise a lone child
    // spanning 10..20 would measure 0..20.
    bool first = true;
    for (const auto& c : children_.items()) {
        const Rect b = c->boundsWithMask(toTarget * c->transformationMatrix());
        r = first ? b : unionBoxes(r, b);
        first = false;
    }
    return r;
}

DisplayObject* Container::hitTest(Point local) {
    if (disposed() || !visible() || !touchable()) return nullptr;
    if (!maskHit(local)) return nullptr;
    return hitTopmostChild(
        children_.items(), local, [](const DisplayObject& c) -> const Affine& { return c.transformationMatrix(); },
        [](DisplayObject& c, Point q) { return c.hitTest(q); });
}

void Container::render(DrawList& list, const RenderState& state) const {
    for (const auto& c : children_.items()) {
        if (!c->visible() || c->alpha() <= 0 || c->disposed()) continue;
        const RenderState cs = c->childState(state);
        // Catches alpha that reached zero through an ancestor or a filter, which the child's own
        // alpha does not show.
        if (cs.tint.a <= 0) continue;
        Rect mr;
        const bool clipped = c->maskRect(mr);
        if (clipped) {
            DrawItem clip;
            clip.kind = DrawItem::Kind::PushClip;
            // The mask is in the child's local space and clips apply in stage pixels, hence the
            // mapping. Each push needs its pop after the child's items, or the clip would spill
            // onto later siblings.
            clip.rect = cs.toStage.mapRect(mr);
            list.add(clip);
        }
        c->render(list, cs);
        if (clipped) {
            DrawItem pop;
            pop.kind = DrawItem::Kind::PopClip;
            list.add(pop);
        }
    }
}

void Container::dispose() {
    for (auto& c : children_.takeAll()) {
        if (const int n = c->listeningBelow()) countListening(-n);
        c->setParentInternal(nullptr);
        c->dispose();
    }
    DisplayObject::dispose();
}

void Container::broadcastAddedToStage() {
    DisplayObject::broadcastAddedToStage();
    const auto kids = children_.items();
    for (auto& c : kids)
        if (c->parent() == this) c->broadcastAddedToStage();
}

void Container::broadcastRemovedFromStage() {
    DisplayObject::broadcastRemovedFromStage();
    const auto kids = children_.items();
    for (auto& c : kids)
        if (c->parent() == this) c->broadcastRemovedFromStage();
}

} // namespace plat::stage2d
