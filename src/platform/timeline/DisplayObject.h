#pragma once
// The base of everything on the display list: transform (x, y, scale, rotation in degrees), alpha,
// visibility, instance name, bounds in any other object's space, local/global points, pointer
// listeners and the flags that decide whether it takes pointer input.
//
// Ownership: display objects live in std::shared_ptr (make them with std::make_shared or the
// DisplayEnv factory). A parent holds a strong reference to each child; that is normally the only
// one. Code that must keep a display object alive while it is off the list holds a shared_ptr;
// code that only refers to one the list owns (a named child it drives) holds a std::weak_ptr or
// re-reads it by name. The parent link is a plain pointer, cleared when the child is removed.
//
// Listeners are keyed by (owner, type, phase) and follow the plat::Signal rule for changes during
// dispatch. destroy() drops every listener and tween of the object (and, for containers, of the
// whole subtree); nothing fires for it afterwards.
//
// Timeline placement: a Clip sets the authored properties of the instances it places through
// applyAuthored(). Once code sets a property (setX, setScaleX, setWidth, setAlpha, setVisible...)
// that property belongs to code: later keyframes no longer change it on that instance.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Geometry.h"
#include "platform/timeline/DisplayEvent.h"

namespace plat {
class Renderer;
}

namespace plat::timeline {

class Container;
class Stage;
class ArtCache;
struct DrawContext;
struct Placement;

using DisplayPtr = std::shared_ptr<DisplayObject>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    enum class Kind : std::uint8_t { Shape, Bitmap, Text, Container, Clip, Stage };

    explicit DisplayObject(Kind kind);
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    Kind kind() const { return kind_; }
    bool isContainer() const { return kind_ == Kind::Container || kind_ == Kind::Clip || kind_ == Kind::Stage; }
    const char* kindName() const;
    const char* typeName() const { return kindName(); }
    DisplayPtr ptr() { return shared_from_this(); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Transform, in the parent's coordinates. Rotation in degrees, clockwise.
    double x() const { return x_; }
    double y() const { return y_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    void setX(double v) {
        x_ = v;
        codeSet_ |= kX;
    }
    void setY(double v) {
        y_ = v;
        codeSet_ |= kY;
    }
    void setPosition(double x, double y) {
        setX(x);
        setY(y);
    }
    void setScaleX(double v) {
        scaleX_ = v;
        codeSet_ |= kScaleX;
    }
    void setScaleY(double v) {
        scaleY_ = v;
        codeSet_ |= kScaleY;
    }
    void setScale(double v) {
        setScaleX(v);
        setScaleY(v);
    }
    void setRotation(double degrees) {
        rotation_ = degrees;
        codeSet_ |= kRotation;
    }

    double alpha() const { return alpha_; } // not clamped; drawing clamps to 0..1
    void setAlpha(double a) {
        alpha_ = a;
        codeSet_ |= kAlpha;
    }
    bool visible() const { return visible_; }
    void setVisible(bool v) {
        visible_ = v;
        codeSet_ |= kVisible;
    }

    // Width and height of the bounds in the parent's coordinates (the object's own when it has
    // no parent). Setting changes scaleX / scaleY so the bounds get that size; an object with no
    // content (zero size) keeps its scale.
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // parent <- this
    Affine localTransform() const;
    // stage (or the topmost ancestor) <- this
    Affine worldTransform() const;
    // target <- this; a null target means the topmost ancestor's space.
    Affine transformTo(const DisplayObject* target) const;

    // Bounds of everything drawn (this object's content and its visible children's) in this
    // object's own coordinates. Hidden children do not count; the object itself counts even if
    // hidden. Empty rectangle at (0,0) when nothing is drawn.
    virtual Rect contentBounds() const;
    // The same bounds in another object's coordinates (null: the topmost ancestor's).
    Rect bounds(const DisplayObject* targetSpace) const;

    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;
    // For the tree dump: the bounds in stage pixels, and what a line adds for this kind.
    Rect stageBounds() const { return bounds(nullptr); }
    virtual void dumpDetails(std::ostream& out) const { (void)out; }

    Container* parent() const { return parent_; }
    Stage* stage() const;
    // The root of the tree this object is in (itself when it has no parent).
    const DisplayObject* root() const;

    // Pointer input. mouseEnabled false: the object is never the target (its enabled ancestor
    // takes the hit); Container::mouseChildren false: the container takes the hits of its
    // children.
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool on) { mouseEnabled_ = on; }

    void addListener(PointerType type, const void* owner, DisplayListener fn, EventPhase phase = EventPhase::Bubble);
    void removeListener(PointerType type, const void* owner, EventPhase phase = EventPhase::Bubble);
    void removeListenersOf(const void* owner);
    void removeAllListeners();
    bool hasListener(PointerType type, EventPhase phase = EventPhase::Bubble) const;
    // Calls this object's listeners for the event at its current phase (used by dispatch).
    void deliver(DisplayEvent& e);

    // True when a point (own coordinates) falls on this object's own drawn content (children
    // are tested by Container).
    virtual bool hitsContent(Point local) const;

    // Called by pointer dispatch when this object is the target, before its listeners (text
    // fields take focus and follow links here).
    virtual void ownPointer(DisplayEvent& e) { (void)e; }

    // Draws the object (and its subtree) with `toTarget` mapping its coordinates to the target.
    virtual void draw(DrawContext& ctx, const Affine& toTarget, float alpha) const;

    // Drops listeners and tweens (and for containers the whole subtree's); the object stays
    // usable as a plain display object afterwards but nothing fires for it.
    virtual void destroy();
    bool destroyed() const { return destroyed_; }

    // --- used by Clip when it places instances from its timeline ---
    void applyAuthored(const Placement& p);
    void applyAuthoredBlend(const Placement& a, const Placement& b, double t);
    std::uint8_t codeSetMask() const { return codeSet_; }

    // Used by Container.
    void setParent(Container* p) { parent_ = p; }
    // Placement bookkeeping (see Clip): the layer and id the instance was placed under, -1 when
    // added by code.
    int placedLayer() const { return placedLayer_; }
    int placedDepth() const { return placedDepth_; }
    void setPlaced(int layer, int depth) {
        placedLayer_ = layer;
        placedDepth_ = depth;
    }

protected:
    enum : std::uint8_t { kX = 1, kY = 2, kScaleX = 4, kScaleY = 8, kRotation = 16, kAlpha = 32, kVisible = 64 };

private:
    struct Listeners;

    Kind kind_;
    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    bool destroyed_ = false;
    std::uint8_t codeSet_ = 0;
    int placedLayer_ = -1;
    int placedDepth_ = -1;
    Container* parent_ = nullptr;
    std::unique_ptr<Listeners> listeners_; // made on the first addListener
};

} // namespace plat::timeline
