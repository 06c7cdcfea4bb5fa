/*
 * Gives every display object its transform, bounds, pointer listeners and timeline placement.
 * Measurements in another object's space and point conversions go through transformTo(), which
 * builds on each object's localTransform(). For pointer events, a caller sets the type and phase
 * and calls deliver(), which picks the signal those two select. The code-set mask ties the setters
 * to the two applyAuthored functions: a bit raised by a setter shields that property from the
 * timeline. Once destroy() has run, listeners can be neither added nor called.
 */
#include "platform/timeline/DisplayObject.h"

#include <array>
#include <cmath>

#include "platform/display/DisplayTree.h"
#include "platform/runtime/Signal.h"
#include "platform/timeline/Container.h"
#include "platform/timeline/Stage.h"
#include "platform/timeline/TimelineDef.h"

namespace plat::timeline {

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}

// Before deliver() has set a current target there is no object to convert for, so the stage point
// comes back unchanged.
Point DisplayEvent::localPoint() const { return currentTarget ? currentTarget->globalToLocal(stagePoint) : stagePoint; }

struct DisplayObject::Listeners {
    // [type * 2 + (0 = capture, 1 = target and bubble)], each made on first use
    std::array<std::unique_ptr<Signal<DisplayEvent&>>, kPointerTypeCount * 2> signals;
    // Target and Bubble share a slot, so a listener added with the default phase also runs when
    // its object is the target, while a Capture listener does not. Release has value 1, so its
    // capture slot is 2 and its shared slot 3.
    static int slot(PointerType t, EventPhase p) {
        return static_cast<int>(t) * 2 + (p == EventPhase::Capture ? 0 : 1);
    }
    Signal<DisplayEvent&>& at(PointerType t, EventPhase p) {
        auto& s = signals[static_cast<std::size_t>(slot(t, p))];
        if (!s) s = std::make_unique<Signal<DisplayEvent&>>();
        return *s;
    }
    // Unlike at(), this leaves an unused slot null, so a lookup or removal never allocates a
    // signal.
    Signal<DisplayEvent&>* find(PointerType t, EventPhase p) const {
        return signals[static_cast<std::size_t>(slot(t, p))].get();
    }
};

DisplayObject::DisplayObject(Kind kind) : kind_(kind) {}
// Defined here because unique_ptr needs the complete Listeners type to delete it, and the header
// only declares that type.
DisplayObject::~DisplayObject() = default;

const char* DisplayObject::kindName() const {
    switch (kind_) {
    case Kind::Shape:
        return "Shape";
    case Kind::Bitmap:
        return "Bitmap";
    case Kind::Text:
        return "TextField";
    case Kind::Container:
        return "Container";
    case Kind::Clip:
        return "Clip";
    case Kind::Stage:
        return "Stage";
    }
    return "?";
}

// The position is written in after the product, so x and y stay in parent units, unaffected by the
// object's own scale and rotation.
Affine DisplayObject::localTransform() const {
    Affine m = Affine::rotation(rotation_ * kDegToRad) * Affine::scaling(scaleX_, scaleY_);
    m.tx = x_;
    m.ty = y_;
    return m;
}

Affine DisplayObject::worldTransform() const { return transformTo(nullptr); }

Affine DisplayObject::transformTo(const DisplayObject* target) const {
    return transformBetween(*this, target, TopSpace::RootOwn,
                            [](const DisplayObject& o) { return o.localTransform(); });
}

Rect DisplayObject::contentBounds() const { return {}; }

Rect DisplayObject::bounds(const DisplayObject* targetSpace) const {
    const Rect local = contentBounds();
    if (targetSpace == this) return local;
    const Affine m = transformTo(targetSpace);
    // Empty content still reports where the object is: with nothing drawn at x 10, y 20, the
    // result in the parent's space is {10, 20, 0, 0}.
    if (local.empty()) {
        const Point p = m.apply(local.x, local.y);
        return {p.x, p.y, 0, 0};
    }
    return m.mapRect(local);
}

double DisplayObject::width() const { return bounds(parent_ ? static_cast<const DisplayObject*>(parent_) : this).w; }
double DisplayObject::height() const { return bounds(parent_ ? static_cast<const DisplayObject*>(parent_) : this).h; }

// Multiplies the scale by wanted over current width: at scaleX 2 and width 50, asking for 100
// gives 2 * (100 / 50) = 4. The guard prevents a division by zero and keeps NaN or infinity out of
// the scale. Using setScaleX() also marks the scale as owned by code.
void DisplayObject::setWidth(double w) {
    const double cur = width();
    if (cur <= 0 || !std::isfinite(w)) return;
    setScaleX(scaleX_ * (w / cur));
}

void DisplayObject::setHeight(double h) {
    const double cur = height();
    if (cur <= 0 || !std::isfinite(h)) return;
    setScaleY(scaleY_ * (h / cur));
}

Point DisplayObject::localToGlobal(Point local) const { return worldTransform().apply(local); }
Point DisplayObject::globalToLocal(Point global) const { return worldTransform().inverted().apply(global); }

// Null while the object's tree is not attached to a stage. The kind check is what makes the
// downcast valid.
Stage* DisplayObject::stage() const {
    const DisplayObject* r = root();
    return r->kind_ == Kind::Stage ? static_cast<Stage*>(const_cast<DisplayObject*>(r)) : nullptr;
}

const DisplayObject* DisplayObject::root() const { return treeRoot(*this); }

void DisplayObject::addListener(PointerType type, const void* owner, DisplayListener fn, EventPhase phase) {
    if (destroyed_ || !fn) return;
    if (!listeners_) listeners_ = std::make_unique<Listeners>();
    // Each listener checks the immediate stop itself, so a stop inside one listener keeps the
    // later ones of the same object from running.
    listeners_->at(type, phase).add(owner, [fn = std::move(fn)](DisplayEvent& e) {
        if (!e.stoppedNow) fn(e);
    });
}

void DisplayObject::removeListener(PointerType type, const void* owner, EventPhase phase) {
    if (!listeners_) return;
    if (auto* s = listeners_->find(type, phase)) s->remove(owner);
}

void DisplayObject::removeListenersOf(const void* owner) {
    if (!listeners_) return;
    for (auto& s : listeners_->signals)
        if (s) s->removeOwner(owner);
}

// Empties the signals but keeps them allocated, so a listener calling this from inside deliver()
// does not free the signal being emitted.
void DisplayObject::removeAllListeners() {
    if (!listeners_) return;
    for (auto& s : listeners_->signals)
        if (s) s->clear();
}

bool DisplayObject::hasListener(PointerType type, EventPhase phase) const {
    if (!listeners_) return false;
    const auto* s = listeners_->find(type, phase);
    return s && !s->empty();
}

void DisplayObject::deliver(DisplayEvent& e) {
    if (!listeners_ || destroyed_) return;
    // Keep the object alive while its own listeners run (one may remove it from its parent).
    std::shared_ptr<DisplayObject> keep = weak_from_this().lock();
    auto* s = listeners_->find(e.type, e.phase);
    if (!s) return;
    // Must be set before emitting, because listeners calling localPoint() convert through it.
    e.currentTarget = this;
    s->emit(e);
}

bool DisplayObject::hitsContent(Point) const { return false; }

void DisplayObject::draw(DrawContext&, const Affine&, float) const {}

void DisplayObject::destroy() {
    // The flag outlasts the cleared listeners: addListener() and deliver() both test it.
    destroyed_ = true;
    removeAllListeners();
}

// Each property is tested separately: after setX() alone the mask is 1, so x keeps its value while
// y and the rest still follow the keyframe.
void DisplayObject::applyAuthored(const Placement& p) {
    if (!(codeSet_ & kX)) x_ = p.x;
    if (!(codeSet_ & kY)) y_ = p.y;
    if (!(codeSet_ & kScaleX)) scaleX_ = p.scaleX;
    if (!(codeSet_ & kScaleY)) scaleY_ = p.scaleY;
    if (!(codeSet_ & kRotation)) rotation_ = p.rotation;
    if (!(codeSet_ & kAlpha)) alpha_ = p.alpha;
    if (!(codeSet_ & kVisible)) visible_ = p.visible;
}

// Linear mix from a at t 0 to b at t 1: x from 10 to 30 at t 0.25 gives 15. Rotation is mixed as a
// plain number, so 350 to 10 passes through 180. Visibility cannot be mixed and holds a's value.
void DisplayObject::applyAuthoredBlend(const Placement& a, const Placement& b, double t) {
    auto mix = [t](double u, double v) { return u + (v - u) * t; };
    if (!(codeSet_ & kX)) x_ = mix(a.x, b.x);
    if (!(codeSet_ & kY)) y_ = mix(a.y, b.y);
    if (!(codeSet_ & kScaleX)) scaleX_ = mix(a.scaleX, b.scaleX);
    if (!(codeSet_ & kScaleY)) scaleY_ = mix(a.scaleY, b.scaleY);
    if (!(codeSet_ & kRotation)) rotation_ = mix(a.rotation, b.rotation);
    if (!(codeSet_ & kAlpha)) alpha_ = mix(a.alpha, b.alpha);
    if (!(codeSet_ & kVisible)) visible_ = a.visible;
}

} // namespace plat::timeline
