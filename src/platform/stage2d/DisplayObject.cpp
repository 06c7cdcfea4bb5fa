/*
 * Implements placement, measurement, tint and listener accounting for one node of the display
 * tree. Property setters only mark the local matrix stale; the next read rebuilds it, and bounds,
 * coordinate conversion and drawing all build on that read. Masks are reduced to rectangles that
 * limit both bounds and hits. The enterFrame signal reports changes between empty and non-empty,
 * which adjust a subtree count on the object and its ancestors.
 */
#include "platform/stage2d/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "platform/display/DisplayTree.h"
#include "platform/stage2d/ColorMatrixFilter.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/DrawList.h"

namespace plat::stage2d {

// Works on edges, so an empty box still stretches the result: {0, 0, 10, 10} with {20, 5, 0, 0}
// gives {0, 0, 20, 10}.
Rect unionBoxes(const Rect& a, const Rect& b) {
    const double l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.right(), b.right()) - l, std::max(a.bottom(), b.bottom()) - t};
}

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

void DisplayObject::setRotation(double r) {
    constexpr double kPi = std::numbers::pi, k2Pi = 2 * std::numbers::pi;
    if (!std::isfinite(r)) r = 0;
    // fmod keeps the sign and leaves less than one full turn, so a single correction is enough:
    // 3pi/2 becomes -pi/2, and -pi becomes pi. Non-finite input has already become 0, since it
    // would spoil the matrix.
    r = std::fmod(r, k2Pi);
    if (r <= -kPi) r += k2Pi;
    if (r > kPi) r -= k2Pi;
    rotation_ = r;
    dirty_ = true;
}

// The cache is mutable so const callers can refresh it. The result refers to the member itself, so
// a later rebuild changes what a held reference shows; copy it to keep an old value.
const Affine& DisplayObject::transformationMatrix() const {
    if (dirty_) {
        dirty_ = false;
        Affine m;
        if (rotation_ == 0 && skewX_ == 0 && skewY_ == 0) {
            m = Affine{scaleX_, 0, 0, scaleY_, 0, 0};
        } else {
            m.a = std::cos(skewY_ + rotation_) * scaleX_;
            m.b = std::sin(skewY_ + rotation_) * scaleX_;
            m.c = -std::sin(skewX_ + rotation_) * scaleY_;
            m.d = std::cos(skewX_ + rotation_) * scaleY_;
        }
        // Moves the pivot onto (x, y): with x 100, pivotX 5, scaleX 2 and no rotation, tx is 90,
        // and local 5 lands on 90 + 10 = 100.
        m.tx = x_ - (m.a * pivotX_ + m.c * pivotY_);
        m.ty = y_ - (m.b * pivotX_ + m.d * pivotY_);
        matrix_ = m;
    }
    return matrix_;
}

Affine DisplayObject::getTransformationMatrix(const DisplayObject* target) const {
    return transformBetween(*this, target, TopSpace::AroundRoot,
                            [](const DisplayObject& o) -> const Affine& { return o.transformationMatrix(); });
}

Rect DisplayObject::boundsIn(const Affine& toTarget) const { return toTarget.mapRect(localBounds()); }

Rect DisplayObject::boundsWithMask(const Affine& toTarget) const {
    Rect r = boundsIn(toTarget);
    Rect mr;
    // Both operands are axis-aligned boxes in the target space, so under rotation the result can
    // be larger than the part really visible.
    if (maskRect(mr)) r = r.intersected(toTarget.mapRect(mr));
    return r;
}

Rect DisplayObject::getBounds(const DisplayObject* target) const {
    return boundsWithMask(getTransformationMatrix(target));
}

// The parent's space, also for an object without a parent.
double DisplayObject::width() const { return boundsWithMask(transformationMatrix()).w; }
double DisplayObject::height() const { return boundsWithMask(transformationMatrix()).h; }

namespace {
// Scales one axis so that the object measures `size` along it in its parent's space. An object
// scaled to 0 on that axis is first measured unscaled.
void fitAxis(DisplayObject& o, bool horizontal, double size) {
    auto measure = [&] { return horizontal ? o.width() : o.height(); };
    auto scale = [&] { return horizontal ? o.scaleX() : o.scaleY(); };
    auto setScale = [&](double v) { horizontal ? o.setScaleX(v) : o.setScaleY(v); };
    const double actual = measure();
    if (scale() != 0 && actual != 0) {
        // Scales by the ratio of wanted to measured size: scale 0.5 measuring 50, asked for 200,
        // becomes 2. An object that measures 0 at a non-zero scale is left alone, which avoids
        // dividing by zero.
        setScale(scale() * size / actual);
    } else if (actual == 0 && scale() == 0) {
        setScale(1);
        const double unscaled = measure();
        setScale(unscaled != 0 ? size / unscaled : 0);
    }
}
} // namespace

void DisplayObject::setWidth(double w) { fitAxis(*this, true, w); }
void DisplayObject::setHeight(double h) { fitAxis(*this, false, h); }

Stage* DisplayObject::stage() const {
    DisplayObject* top = const_cast<DisplayObject*>(root());
    return top->asStage();
}

const DisplayObject* DisplayObject::root() const { return treeRoot(*this); }

void DisplayObject::removeFromParent(bool dispose) {
    // The pointer returned by removeChild is dropped here, so if the container held the last
    // reference, this object is destroyed; touch no member afterwards.
    if (parent_) parent_->removeChild(this, dispose);
    else if (dispose) this->dispose();
}

Point DisplayObject::localToGlobal(Point p) const { return getTransformationMatrix(nullptr).apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return getTransformationMatrix(nullptr).inverted().apply(p); }

bool DisplayObject::maskRect(Rect& out) const {
    if (!mask_) return false;
    // A mask outside any tree has no path to this object, so its own placement is read as if it
    // were a child here.
    out = mask_->parent() ? mask_->getBounds(this) : mask_->getBounds(nullptr);
    return true;
}

bool DisplayObject::maskHit(Point local) const {
    Rect r;
    if (!maskRect(r)) return true;
    return r.contains(local.x, local.y);
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (disposed_ || !visible_ || !touchable_) return nullptr;
    if (!maskHit(local)) return nullptr;
    return localBounds().contains(local.x, local.y) ? this : nullptr;
}

// The parent container calls this before render(), so the state a render() receives already holds
// the object's own matrix, alpha and filter and must not have them applied again. Alphas multiply:
// 0.5 inside 0.5 gives 0.25.
RenderState DisplayObject::childState(const RenderState& s) const {
    RenderState out{s.toStage * transformationMatrix(), s.tint};
    out.tint.a *= float(alpha_);
    if (filter_) {
        const Color m = filter_->multiplier();
        out.tint.r *= m.r;
        out.tint.g *= m.g;
        out.tint.b *= m.b;
        out.tint.a *= m.a;
    }
    return out;
}

void DisplayObject::render(DrawList&, const RenderState&) const {}

void DisplayObject::dispose() {
    disposed_ = true;
    touch.clear();
    // Also lowers the listening count here and on any ancestors still linked, through changed().
    enterFrame.clear();
    addedToStage.clear();
    removedFromStage.clear();
    mask_.reset();
    filter_.reset();
}

void EnterFrameSignal::changed(bool wasEmpty) {
    // Counts objects, not listeners: a second listener changes nothing, and only removing the last
    // one subtracts 1.
    if (wasEmpty != empty()) object_.countListening(wasEmpty ? 1 : -1);
}
void EnterFrameSignal::add(const void* owner, Fn fn, std::uintptr_t tag) {
    const bool was = empty();
    Signal::add(owner, std::move(fn), tag);
    changed(was);
}
void EnterFrameSignal::remove(const void* owner, std::uintptr_t tag) {
    const bool was = empty();
    Signal::remove(owner, tag);
    changed(was);
}
void EnterFrameSignal::removeOwner(const void* owner) {
    const bool was = empty();
    Signal::removeOwner(owner);
    changed(was);
}
void EnterFrameSignal::clear() {
    const bool was = empty();
    Signal::clear();
    changed(was);
}

void DisplayObject::countListening(int delta) {
    // Containers pass a whole subtree's count as delta, so attaching a child with 2 listening
    // objects adds 2 at every level up to the root.
    for (DisplayObject* o = this; o; o = o->parent_) o->listeningBelow_ += delta;
}

void DisplayObject::broadcastAddedToStage() { addedToStage.emit(); }
void DisplayObject::broadcastRemovedFromStage() { removedFromStage.emit(); }

} // namespace plat::stage2d
