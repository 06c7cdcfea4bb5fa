#include "platform/timeline/Container.h"

#include <algorithm>

namespace plat::timeline {

Container::~Container() {
    for (auto& c : children_) c->setParent(nullptr);
}

DisplayPtr Container::childAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

DisplayPtr Container::childByName(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

DisplayPtr Container::childAtPath(std::string_view path) const {
    const Container* at = this;
    DisplayPtr found;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view seg = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (seg.empty()) continue;
        if (!at) return nullptr;
        found = at->childByName(seg);
        if (!found) return nullptr;
        at = found->isContainer() ? static_cast<const Container*>(found.get()) : nullptr;
    }
    return found;
}

int Container::indexOf(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    return -1;
}

bool Container::contains(const DisplayObject* o) const {
    for (; o; o = o->parent())
        if (o == this) return true;
    return false;
}

DisplayObject* Container::addChild(DisplayPtr child) { return addChildAt(std::move(child), numChildren()); }

DisplayObject* Container::addChildAt(DisplayPtr child, int index) {
    if (!child || child.get() == this) return nullptr;
    if (child->isContainer() && static_cast<Container*>(child.get())->contains(this)) return nullptr;
    if (child->parent() == this) {
        // Moving within this container: the index counts without the child itself.
        setChildIndex(child.get(), std::clamp(index, 0, numChildren() - 1));
        return child.get();
    }
    if (child->parent()) child->parent()->removeChild(child.get());
    DisplayObject* raw = child.get();
    insertChild(std::move(child), index);
    return raw;
}

void Container::insertChild(DisplayPtr child, int index) {
    child->setParent(this);
    children_.insert(children_.begin() + std::clamp(index, 0, numChildren()), std::move(child));
}

void Container::insertChildren(std::vector<std::pair<int, DisplayPtr>>& batch) {
    if (batch.empty()) return;
    for (auto& [at, c] : batch) c->setParent(this);
    if (batch.size() == 1) {
        insertChild(std::move(batch.front().second), batch.front().first);
        batch.clear();
        return;
    }
    std::vector<DisplayPtr> merged;
    merged.reserve(children_.size() + batch.size());
    std::size_t b = 0;
    for (std::size_t i = 0; i <= children_.size(); ++i) {
        while (b < batch.size() && static_cast<std::size_t>(std::clamp(batch[b].first, 0, numChildren())) <= i)
            merged.push_back(std::move(batch[b++].second));
        if (i < children_.size()) merged.push_back(std::move(children_[i]));
    }
    children_.swap(merged);
    batch.clear();
}

DisplayPtr Container::removeChild(DisplayObject* child) { return removeChildAt(indexOf(child)); }

DisplayPtr Container::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) return nullptr;
    DisplayPtr c = std::move(children_[static_cast<std::size_t>(index)]);
    children_.erase(children_.begin() + index);
    c->setParent(nullptr);
    c->setPlaced(-1, -1);
    return c;
}

void Container::removeChildren() {
    std::vector<DisplayPtr> gone;
    gone.swap(children_);
    for (auto& c : gone) {
        c->setParent(nullptr);
        c->setPlaced(-1, -1);
    }
}

bool Container::swapChildren(DisplayObject* a, DisplayObject* b) { return swapChildrenAt(indexOf(a), indexOf(b)); }

bool Container::swapChildrenAt(int i, int j) {
    if (i < 0 || j < 0 || i >= numChildren() || j >= numChildren()) return false;
    auto& ca = children_[static_cast<std::size_t>(i)];
    auto& cb = children_[static_cast<std::size_t>(j)];
    // The two trade depth slots too, so later timeline placements go where the slots are.
    const int la = ca->placedLayer(), da = ca->placedDepth();
    ca->setPlaced(cb->placedLayer(), cb->placedDepth());
    cb->setPlaced(la, da);
    std::swap(ca, cb);
    return true;
}

bool Container::setChildIndex(DisplayObject* child, int index) {
    const int from = indexOf(child);
    if (from < 0) return false;
    index = std::clamp(index, 0, numChildren() - 1);
    DisplayPtr keep = children_[static_cast<std::size_t>(from)];
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, std::move(keep));
    return true;
}

Rect Container::contentBounds() const {
    Rect r = ownContentBounds();
    for (const auto& c : children_) {
        if (!c->visible()) continue;
        const Rect cb = c->contentBounds();
        if (cb.empty()) continue;
        r = r.united(c->localTransform().mapRect(cb));
    }
    return r;
}

void Container::draw(DrawContext& ctx, const Affine& toTarget, float alpha) const {
    for (const auto& c : children_) {
        if (!c->visible()) continue;
        const float a = alpha * static_cast<float>(std::clamp(c->alpha(), 0.0, 1.0));
        if (a <= 0.0f) continue;
        c->draw(ctx, toTarget * c->localTransform(), a);
    }
}

void Container::destroy() {
    DisplayObject::destroy();
    // Copy: a destroy may detach children.
    const std::vector<DisplayPtr> kids = children_;
    for (const auto& c : kids) c->destroy();
}

} // namespace plat::timeline
