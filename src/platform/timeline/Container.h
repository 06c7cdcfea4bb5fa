#pragma once
// A display object with children, drawn in order (index 0 at the bottom). Lookups by name find
// the first direct child with that name; childAtPath("a/b/c") follows names down.
//
// Children are held by shared_ptr (see DisplayObject for the ownership rule). Adding a child that
// already has a parent moves it. A child removed during drawing, dispatch or a timeline step
// stays alive until that pass lets go of it. The child-order rules are the GPU stage's too
// (platform/display/DisplayTree.h): an insert index is clamped to 0..numChildren, a move index to
// 0..numChildren-1; a refused add (no child, the container itself, one of its ancestors) changes
// nothing, returns null and writes a trace line.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayTree.h"
#include "platform/timeline/DisplayObject.h"

namespace plat::timeline {

class Container : public DisplayObject {
public:
    Container() : DisplayObject(Kind::Container) {}
    ~Container() override;

    int numChildren() const { return children_.size(); }
    const std::vector<DisplayPtr>& children() const { return children_.items(); }
    DisplayPtr childAt(int index) const;
    DisplayPtr childByName(std::string_view name) const;
    template <class T>
    std::shared_ptr<T> childByNameAs(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(childByName(name));
    }
    // Follows "a/b/c" through direct children by name; empty segments are skipped.
    DisplayPtr childAtPath(std::string_view path) const;
    int indexOf(const DisplayObject* child) const; // -1 when not a direct child
    // True for the container itself and every descendant.
    bool contains(const DisplayObject* o) const;

    // Adds on top (or at index, clamped to 0..numChildren). Refuses null, itself and its own
    // ancestors (that would make a cycle): returns null then, with a trace line.
    DisplayObject* addChild(DisplayPtr child);
    DisplayObject* addChildAt(DisplayPtr child, int index);
    // Removes a direct child; returns it (null when it is not a child).
    DisplayPtr removeChild(DisplayObject* child);
    DisplayPtr removeChildAt(int index);
    void removeChildren();
    bool swapChildren(DisplayObject* a, DisplayObject* b);
    bool swapChildrenAt(int i, int j);
    bool setChildIndex(DisplayObject* child, int index);

    // Children take pointer input (false: this container becomes the target of their hits).
    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool on) { mouseChildren_ = on; }

    Rect contentBounds() const override;
    void draw(DrawContext& ctx, const Affine& toTarget, float alpha) const override;
    // Destroys every descendant too.
    void destroy() override;

    // Own drawn content of a container (none; Clip and Stage add nothing either). Subclasses that
    // draw behind their children override these.
    virtual Rect ownContentBounds() const { return {}; }

protected:
    explicit Container(Kind kind) : DisplayObject(kind) {}
    // Inserts without the public checks (used by Clip for timeline placements).
    void insertChild(DisplayPtr child, int index);
    // The same for many children in one pass: each at an index of the list as it stands before
    // the call (ascending; children for one index keep their order). The batch is emptied.
    void insertChildren(std::vector<std::pair<int, DisplayPtr>>& batch);
    // Removes in one pass the direct children `pick` chooses, appending them to `out`.
    template <class Pick>
    void removeChildrenIf(Pick&& pick, std::vector<DisplayPtr>& out) {
        std::erase_if(children_.items(), [&](DisplayPtr& c) {
            if (!pick(*c)) return false;
            c->setParent(nullptr);
            c->setPlaced(-1, -1);
            out.push_back(std::move(c));
            return true;
        });
    }

private:
    ChildList<DisplayPtr> children_;
    bool mouseChildren_ = true;
};

// The children of a container, null for other objects (for the shared tree helpers).
inline const std::vector<DisplayPtr>* childrenOf(const DisplayObject& o) {
    return o.isContainer() ? &static_cast<const Container&>(o).children() : nullptr;
}

} // namespace plat::timeline
