#pragma once
// A display object with children, drawn in child order (the last child on top).
//
// The child-order rules are the timeline list's too (platform/display/DisplayTree.h): an insert
// index is clamped to 0..numChildren, a move index to 0..numChildren-1; addChild of an object that
// is already a child moves it (to the top); an object with another parent is first removed from
// it. A refused add (no child, the container itself, one of its ancestors) changes nothing,
// returns null and writes a trace line. Changes during a broadcast (added/removed-to-stage
// listeners adding or removing children) are safe: broadcasts walk a copy of the child list.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayTree.h"
#include "platform/stage2d/DisplayObject.h"

namespace plat::stage2d {

class Container : public DisplayObject {
public:
    const Container* asContainer() const override { return this; }
    // Returns the child (null when refused).
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Removes a child (no-op when it is not a child); disposes it when asked. Returns it.
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    // Removes children in [begin, end] (end -1: the last).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    int numChildren() const { return children_.size(); }
    DisplayObjectPtr getChildAt(int index) const { return children_.at(index); }
    // The first child with that name (direct children only), or null.
    DisplayObjectPtr getChildByName(std::string_view name) const { return children_.byName(name); }
    // Follows "a/b/c" through direct children by name; empty segments are skipped.
    DisplayObjectPtr childAtPath(std::string_view path) const;
    int getChildIndex(const DisplayObject* child) const { return children_.indexOf(child); }
    // False when `child` is not a child.
    bool setChildIndex(DisplayObject* child, int index);
    bool swapChildren(DisplayObject* a, DisplayObject* b);
    // Raises a child to the top (same as adding it again).
    void moveToTop(DisplayObject* child) { setChildIndex(child, numChildren() - 1); }
    // True for this object and every descendant.
    bool contains(const DisplayObject* object) const;
    const std::vector<DisplayObjectPtr>& children() const { return children_.items(); }

    Rect boundsIn(const Affine& toTarget) const override;
    DisplayObject* hitTest(Point local) override;
    void render(DrawList& list, const RenderState& state) const override;
    void dispose() override;
    const char* typeName() const override { return "Container"; }

    void broadcastAddedToStage() override;
    void broadcastRemovedFromStage() override;

private:
    ChildList<DisplayObjectPtr> children_;
};

// The children of a container, null for other objects (for the shared tree helpers).
inline const std::vector<DisplayObjectPtr>* childrenOf(const DisplayObject& o) {
    const Container* c = o.asContainer();
    return c ? &c->children() : nullptr;
}

// The plain container type games build with.
class Sprite : public Container {
public:
    const char* typeName() const override { return "Sprite"; }
};

template <class T, class... A>
std::shared_ptr<T> make(A&&... args) {
    return std::make_shared<T>(std::forward<A>(args)...);
}

} // namespace plat::stage2d
