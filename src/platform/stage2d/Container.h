#pragma once
// A display object with children, drawn in child order (the last child on top).
//
// addChild of an object that is already a child moves it to the top; an object with another
// parent is first removed from it; the container itself or one of its ancestors is not added. Changes during a broadcast (added/removed-to-stage listeners
// adding or removing children) are safe: broadcasts walk a copy of the child list.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/stage2d/DisplayObject.h"

namespace plat::stage2d {

class Container : public DisplayObject {
public:
    const Container* asContainer() const override { return this; }
    // Returns the child.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Removes a child (no-op when it is not a child); disposes it when asked. Returns it.
    DisplayObjectPtr removeChild(DisplayObject* child, bool dispose = false);
    DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    // Removes children in [begin, end] (end -1: the last).
    void removeChildren(int begin = 0, int end = -1, bool dispose = false);

    int numChildren() const { return int(children_.size()); }
    DisplayObjectPtr getChildAt(int index) const;
    // The first child with that name (direct children only), or null.
    DisplayObjectPtr getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    // Raises a child to the top (same as adding it again).
    void moveToTop(DisplayObject* child) { setChildIndex(child, numChildren() - 1); }
    // True for this object and every descendant.
    bool contains(const DisplayObject* object) const;
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    Rect boundsIn(const Affine& toTarget) const override;
    DisplayObject* hitTest(Point local) override;
    void render(DrawList& list, const RenderState& state) const override;
    void dispose() override;
    const char* typeName() const override { return "Container"; }

    void broadcastAddedToStage() override;
    void broadcastRemovedFromStage() override;

private:
    std::vector<DisplayObjectPtr> children_;
};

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
