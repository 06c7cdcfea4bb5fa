/*
 * Keeps an ordered child list and each child's parent pointer in agreement. Public adds are
 * checked first and end in insertChild, while timeline placements come in through insertChildren
 * without those checks. Removal also clears the depth slot a timeline gave the child, so it no
 * longer counts when Clip looks for the place of new instances. Bounds and drawing walk the same
 * list from bottom to top.
 */
#include "platform/timeline/Container.h"

#include <algorithm>

#include "platform/runtime/Runtime.h"
#include "platform/timeline/Stage.h"

namespace plat::timeline {

// A child held elsewhere can outlive the container and must not keep pointing at it.
Container::~Container() {
    for (auto& c : children_.items()) c->setParent(nullptr);
}

DisplayPtr Container::childAt(int index) const { return children_.at(index); }

DisplayPtr Container::childByName(std::string_view name) const { return children_.byName(name); }

DisplayPtr Container::childAtPath(std::string_view path) const { return childAtNamePath<DisplayObject>(*this, path); }

int Container::indexOf(const DisplayObject* child) const { return children_.indexOf(child); }

bool Container::contains(const DisplayObject* o) const { return isSelfOrAncestor(this, o); }

DisplayObject* Container::addChild(DisplayPtr child) { return addChildAt(std::move(child), numChildren()); }

DisplayObject* Container::addChildAt(DisplayPtr child, int index) {
    if (const AddRefusal why = addRefusal<DisplayObject>(*this, child.get()); why != AddRefusal::None) {
        traceRefusedAdd<DisplayObject>(why, *this, child.get());
        return nullptr;
    }
    if (child->parent() == this) {
        // Moving within this container: the index counts without the child itself.
        setChildIndex(child.get(), index);
        return child.get();
    }
    // The old parent lets go first, so the child is never in two lists; the child parameter keeps
    // it alive meanwhile.
    if (child->parent()) child->parent()->removeChild(child.get());
    DisplayObject* raw = child.get();
    insertChild(std::move(child), index);
    return raw;
}

void Container::insertChild(DisplayPtr child, int index) {
    child->setParent(this);
    children_.insert(std::move(child), index);
}

void Container::insertChildren(std::vector<std::pair<int, DisplayPtr>>& batch) {
    if (batch.empty()) return;
    for (auto& [at, c] : batch) c->setParent(this);
    if (batch.size() == 1) {
        insertChild(std::move(batch.front().second), batch.front().first);
        batch.clear();
        return;
    }
    auto& items = children_.items();
    std::vector<DisplayPtr> merged;
    merged.reserve(items.size() + batch.size());
    std::size_t b = 0;
    // Runs one step past the last item so that entries for the end get in. Items A B C with X and
    // Y at 1 and Z at 3 become A X Y B C Z. Moving pointers out leaves the size of items
    // unchanged, so the clamp keeps using the old count.
    for (std::size_t i = 0; i <= items.size(); ++i) {
        while (b < batch.size() && static_cast<std::size_t>(std::clamp(batch[b].first, 0, numChildren())) <= i)
            merged.push_back(std::move(batch[b++].second));
        if (i < items.size()) merged.push_back(std::move(items[i]));
    }
    items.swap(merged);
    batch.clear();
}

DisplayPtr Container::removeChild(DisplayObject* child) { return removeChildAt(indexOf(child)); }

DisplayPtr Container::removeChildAt(int index) {
    DisplayPtr c = children_.removeAt(index);
    if (!c) return nullptr;
    c->setParent(nullptr);
    c->setPlaced(-1, -1);
    return c;
}

void Container::removeChildren() {
    for (auto& c : children_.takeAll()) {
        c->setParent(nullptr);
        c->setPlaced(-1, -1);
    }
}

bool Container::swapChildren(DisplayObject* a, DisplayObject* b) { return swapChildrenAt(indexOf(a), indexOf(b)); }

bool Container::swapChildrenAt(int i, int j) {
    const DisplayPtr ca = children_.at(i), cb = children_.at(j);
    // Tested before ca and cb are used, as a bad index can leave them null.
    if (!children_.swap(i, j)) return false;
    // The two trade depth slots too, so later timeline placements go where the slots are.
    const int la = ca->placedLayer(), da = ca->placedDepth();
    ca->setPlaced(cb->placedLayer(), cb->placedDepth());
    cb->setPlaced(la, da);
    return true;
}

bool Container::setChildIndex(DisplayObject* child, int index) { return children_.move(indexOf(child), index); }

Rect Container::contentBounds() const {
    Rect r = ownContentBounds();
    for (const auto& c : children_.items()) {
        if (!c->visible()) continue;
        const Rect cb = c->contentBounds();
        // An empty rectangle is skipped so that it cannot stretch the union.
        if (cb.empty()) continue;
        r = r.united(c->localTransform().mapRect(cb));
    }
    return r;
}

void Container::draw(DrawContext& ctx, const Affine& toTarget, float alpha) const {
    for (const auto& c : children_.items()) {
        if (!c->visible()) continue;
        // Alpha multiplies down the tree: 0.5 inside 0.5 draws at 0.25. At zero the child's whole
        // subtree is skipped.
        const float a = alpha * static_cast<float>(std::clamp(c->alpha(), 0.0, 1.0));
        if (a <= 0.0f) continue;
        c->draw(ctx, toTarget * c->localTransform(), a);
    }
}

// Marks this object first, then its children, which stay in the list unless their own destroy
// detaches them.
void Container::destroy() {
    DisplayObject::destroy();
    // Copy: a destroy may detach children.
    const std::vector<DisplayPtr> kids = children_.items();
    for (const auto& c : kids) c->destroy();
}

} // namespace plat::timeline
