#include "platform/stage2d/Container.h"

#include <algorithm>

#include "platform/stage2d/DrawList.h"

namespace plat::stage2d {

DisplayObjectPtr Container::addChild(DisplayObjectPtr child) { return addChildAt(std::move(child), numChildren()); }

DisplayObjectPtr Container::addChildAt(DisplayObjectPtr child, int index) {
    if (!child || child.get() == this) return child;
    // An ancestor of this container cannot become its child: the tree would close into a ring.
    if (const Container* c = child->asContainer(); c && c->contains(this)) return child;
    if (child->parent() == this) {
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child;
    }
    if (child->parent()) child->parent()->removeChild(child.get());
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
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
    if (index < 0 || index >= numChildren()) return nullptr;
    DisplayObjectPtr child = children_[std::size_t(index)];
    const bool onStage = stage() != nullptr;
    children_.erase(children_.begin() + index);
    child->setParentInternal(nullptr);
    if (const int n = child->listeningBelow()) countListening(-n);
    if (onStage) child->broadcastRemovedFromStage();
    if (dispose) child->dispose();
    return child;
}

void Container::removeChildren(int begin, int end, bool dispose) {
    if (end < 0 || end >= numChildren()) end = numChildren() - 1;
    for (int i = begin; i <= end && begin < numChildren(); ++i) removeChildAt(begin, dispose);
}

DisplayObjectPtr Container::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[std::size_t(index)];
}

DisplayObjectPtr Container::getChildByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int Container::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return int(i);
    return -1;
}

void Container::setChildIndex(DisplayObject* child, int index) {
    const int old = getChildIndex(child);
    if (old < 0) return;
    index = std::clamp(index, 0, numChildren() - 1);
    if (old == index) return;
    DisplayObjectPtr keep = children_[std::size_t(old)];
    children_.erase(children_.begin() + old);
    children_.insert(children_.begin() + index, keep);
}

void Container::swapChildren(DisplayObject* a, DisplayObject* b) {
    const int i = getChildIndex(a), j = getChildIndex(b);
    if (i < 0 || j < 0) return;
    std::swap(children_[std::size_t(i)], children_[std::size_t(j)]);
}

bool Container::contains(const DisplayObject* o) const {
    for (; o; o = o->parent())
        if (o == this) return true;
    return false;
}

Rect Container::boundsIn(const Affine& toTarget) const {
    if (children_.empty()) {
        const Point p = toTarget.apply(0, 0);
        return {p.x, p.y, 0, 0};
    }
    Rect r;
    bool first = true;
    for (const auto& c : children_) {
        const Rect b = c->boundsWithMask(toTarget * c->transformationMatrix());
        r = first ? b : unionBoxes(r, b);
        first = false;
    }
    return r;
}

DisplayObject* Container::hitTest(Point local) {
    if (disposed() || !visible() || !touchable()) return nullptr;
    if (!maskHit(local)) return nullptr;
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        DisplayObject* c = it->get();
        const Affine& m = c->transformationMatrix();
        if (!m.invertible()) continue;
        if (DisplayObject* hit = c->hitTest(m.inverted().apply(local))) return hit;
    }
    return nullptr;
}

void Container::render(DrawList& list, const RenderState& state) const {
    for (const auto& c : children_) {
        if (!c->visible() || c->alpha() <= 0 || c->disposed()) continue;
        const RenderState cs = c->childState(state);
        if (cs.tint.a <= 0) continue;
        Rect mr;
        const bool clipped = c->maskRect(mr);
        if (clipped) {
            DrawItem clip;
            clip.kind = DrawItem::Kind::PushClip;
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
    auto kids = std::move(children_);
    children_.clear();
    for (auto& c : kids) {
        if (const int n = c->listeningBelow()) countListening(-n);
        c->setParentInternal(nullptr);
        c->dispose();
    }
    DisplayObject::dispose();
}

void Container::broadcastAddedToStage() {
    DisplayObject::broadcastAddedToStage();
    const auto kids = children_;
    for (auto& c : kids)
        if (c->parent() == this) c->broadcastAddedToStage();
}

void Container::broadcastRemovedFromStage() {
    DisplayObject::broadcastRemovedFromStage();
    const auto kids = children_;
    for (auto& c : kids)
        if (c->parent() == this) c->broadcastRemovedFromStage();
}

} // namespace plat::stage2d
