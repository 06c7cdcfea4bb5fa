#pragma once
// The base of everything on the GPU stage.
//
// Units and conventions: positions in points of the parent's space (the stage's space is screen
// pixels); rotation and skew in radians, positive clockwise on screen (y grows downwards); the
// pivot is the local point that sits at (x, y) and about which the object scales and turns.
// The local-to-parent matrix is
//     a = cos(skewY + rotation) * scaleX    c = -sin(skewX + rotation) * scaleY
//     b = sin(skewY + rotation) * scaleX    d =  cos(skewX + rotation) * scaleY
//     tx = x - (a * pivotX + c * pivotY)    ty = y - (b * pivotX + d * pivotY)
// Rotation is kept in (-pi, pi].
//
// Ownership: objects are made with std::make_shared; a container holds its children strongly and
// each child knows its parent (not owned). Removing a child without disposing leaves it usable by
// whoever still holds it. dispose() drops every listener, the mask and the filter (containers
// dispose their children); a disposed object draws nothing, is never hit and never gets events.
// Textures are not owned by images.
//
// Bounds: getBounds(space) is the axis-aligned box of the object in another object's space
// (null: the stage's, or the space the topmost ancestor sits in). Hidden children (visible false,
// alpha 0) still count in their container's bounds, so measured sizes do not change when a part
// is hidden; an empty container measures as a point at its origin. A mask limits the bounds.
//
// Events (Signals, see platform/runtime/Signal.h for the change-during-dispatch rule):
//   touch             - TouchEvent targeted at this object or bubbling from inside it
//   enterFrame        - once per stage step while on a running stage, with the passed seconds
//   addedToStage      - the object (or an ancestor) joined the stage
//   removedFromStage  - the object (or an ancestor) left the stage
#include <memory>
#include <ostream>
#include <string>

#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Signal.h"
#include "platform/stage2d/Touch.h"

namespace plat::stage2d {

class Container;
class Stage;
class DrawList;
class ColorMatrixFilter;

// The enterFrame signal of a display object: a Signal that tells its object when it gains its
// first listener or loses its last, so the stage reaches the listening objects without walking
// the whole tree (every object counts the listening objects of its subtree).
class EnterFrameSignal : public Signal<double> {
public:
    explicit EnterFrameSignal(DisplayObject& object) : object_(object) {}
    void add(const void* owner, Fn fn, std::uintptr_t tag = 0);
    void remove(const void* owner, std::uintptr_t tag = 0);
    void removeOwner(const void* owner);
    void clear();

private:
    void changed(bool wasEmpty);
    DisplayObject& object_;
};

// What the tree passes down while building the draw list.
struct RenderState {
    Affine toStage;
    Color tint{1, 1, 1, 1}; // alpha and the colour multiplier of filters above
};

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Properties.
    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) {
        x_ = v;
        dirty_ = true;
    }
    void setY(double v) {
        y_ = v;
        dirty_ = true;
    }
    void setPosition(double x, double y) {
        x_ = x;
        y_ = y;
        dirty_ = true;
    }
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    void setPivotX(double v) {
        pivotX_ = v;
        dirty_ = true;
    }
    void setPivotY(double v) {
        pivotY_ = v;
        dirty_ = true;
    }
    void setPivot(double x, double y) {
        pivotX_ = x;
        pivotY_ = y;
        dirty_ = true;
    }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v) {
        scaleX_ = v;
        dirty_ = true;
    }
    void setScaleY(double v) {
        scaleY_ = v;
        dirty_ = true;
    }
    void setScale(double v) {
        scaleX_ = scaleY_ = v;
        dirty_ = true;
    }
    double rotation() const { return rotation_; }
    void setRotation(double radians);
    double skewX() const { return skewX_; }
    double skewY() const { return skewY_; }
    void setSkewX(double v) {
        skewX_ = v;
        dirty_ = true;
    }
    void setSkewY(double v) {
        skewY_ = v;
        dirty_ = true;
    }
    double alpha() const { return alpha_; }
    void setAlpha(double v) { alpha_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    bool touchable() const { return touchable_; }
    void setTouchable(bool v) { touchable_ = v; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    BlendMode blendMode() const { return blend_; }
    void setBlendMode(BlendMode b) { blend_ = b; }

    // Size of the bounds in the parent's space; setting it changes the scale.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    // A rectangular mask in this object's space: the mask object's bounds (in this object's space
    // when it has a parent, else in the space it is placed in, i.e. relative to this object).
    // Drawing is clipped to the axis-aligned box of that rectangle on the stage.
    void setMask(std::shared_ptr<DisplayObject> mask) { mask_ = std::move(mask); }
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    // A colour filter; its colour multiplier tints this object and everything inside it.
    void setFilter(std::shared_ptr<ColorMatrixFilter> f) { filter_ = std::move(f); }
    const std::shared_ptr<ColorMatrixFilter>& filter() const { return filter_; }

    // Tree.
    Container* parent() const { return parent_; }
    // The stage this object is on, or null.
    Stage* stage() const;
    const DisplayObject* root() const;
    void removeFromParent(bool dispose = false);
    std::shared_ptr<DisplayObject> self() { return weak_from_this().lock(); }

    // Geometry.
    const Affine& transformationMatrix() const;
    // Matrix from this object's space to `target`'s space (null: the stage / topmost space).
    Affine getTransformationMatrix(const DisplayObject* target) const;
    Rect getBounds(const DisplayObject* target) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;
    // Own content box in local space (containers: their children's, hidden ones included).
    virtual Rect boundsIn(const Affine& toTarget) const;
    virtual Rect localBounds() const { return {}; }
    // boundsIn() limited by the mask.
    Rect boundsWithMask(const Affine& toTarget) const;

    // Hit test with a point in local space: the topmost touchable, visible object under it
    // (this or a descendant), or null.
    virtual DisplayObject* hitTest(Point local);

    // Adds this object's draw items.
    virtual void render(DrawList& list, const RenderState& state) const;

    virtual void dispose();
    bool disposed() const { return disposed_; }

    // For the automation's tree dump: the type, what a line adds for it, the bounds on the stage.
    virtual const char* typeName() const { return "DisplayObject"; }
    virtual void dumpDetails(std::ostream& out) const { (void)out; }
    Rect stageBounds() const { return getBounds(nullptr); }

    Signal<TouchEvent&> touch;
    EnterFrameSignal enterFrame{*this};
    Signal<> addedToStage;
    Signal<> removedFromStage;

    // Internal: kept by containers.
    void setParentInternal(Container* p) { parent_ = p; }
    virtual void broadcastAddedToStage();
    virtual void broadcastRemovedFromStage();
    virtual Stage* asStage() { return nullptr; }
    virtual const Container* asContainer() const { return nullptr; }
    // Objects of this subtree (this one included) with enterFrame listeners.
    int listeningBelow() const { return listeningBelow_; }
    // Adds to the count of this object and of every ancestor (by containers and the signal).
    void countListening(int delta);

    // The mask rectangle in this object's space, when a mask is set.
    bool maskRect(Rect& out) const;
    bool maskHit(Point local) const;
    // This object's render state from its parent's.
    RenderState childState(const RenderState& parentState) const;

private:
    double x_ = 0, y_ = 0, pivotX_ = 0, pivotY_ = 0, scaleX_ = 1, scaleY_ = 1;
    double rotation_ = 0, skewX_ = 0, skewY_ = 0, alpha_ = 1;
    bool visible_ = true, touchable_ = true, disposed_ = false;
    BlendMode blend_ = BlendMode::Normal;
    std::string name_;
    Container* parent_ = nullptr;
    std::shared_ptr<DisplayObject> mask_;
    std::shared_ptr<ColorMatrixFilter> filter_;
    mutable Affine matrix_;
    mutable bool dirty_ = true;
    int listeningBelow_ = 0;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

// Union of boxes where a zero-size box still counts as its corner point.
Rect unionBoxes(const Rect& a, const Rect& b);

} // namespace plat::stage2d
