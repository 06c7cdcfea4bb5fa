#pragma once
// Touches on the GPU stage. Every pointer (finger, or the mouse as touch 0) is one Touch with a
// phase: began (press), moved (while pressed), ended (release, or cancelled), hover (the mouse
// moving without a press). A touch that began on an object stays bound to it until it ends,
// wherever it moves. Positions are stage pixels.
//
// A TouchEvent is emitted on the `touch` signal of the touch's target and then of every ancestor
// up to the stage (bubbling), unless a listener stops it. A hover that leaves an object sends
// that object one more event whose touch targets something else, so `getTouch(object)` is null
// there (roll-out).
#include <memory>
#include <optional>
#include <vector>

#include "platform/render/Geometry.h"

namespace plat::stage2d {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Hover };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    double globalX = 0, globalY = 0;
    double previousGlobalX = 0, previousGlobalY = 0;
    bool cancelled = false; // an ended touch that was cut off (no release meant)
    std::weak_ptr<DisplayObject> target;

    // True when the target is `object` or lies inside it.
    bool isTouching(const DisplayObject& object) const;
    // The position in the local space of `space`.
    Point getLocation(const DisplayObject& space) const;
    Point getPreviousLocation(const DisplayObject& space) const;
};

class TouchEvent {
public:
    TouchEvent(std::vector<Touch> touches, std::weak_ptr<DisplayObject> target)
        : touches_(std::move(touches)), target_(std::move(target)) {}

    const std::vector<Touch>& touches() const { return touches_; }
    std::shared_ptr<DisplayObject> target() const { return target_.lock(); }

    // The first touch on `object` (its target is the object or inside it), optionally of one
    // phase and one touch id; null when there is none.
    const Touch* getTouch(const DisplayObject& object, std::optional<TouchPhase> phase = {}, int id = -1) const;
    std::vector<const Touch*> getTouches(const DisplayObject& object, std::optional<TouchPhase> phase = {}) const;
    bool interactsWith(const DisplayObject& object) const { return getTouch(object) != nullptr; }

    void stopPropagation() { stopped_ = true; }
    bool stopped() const { return stopped_; }

private:
    std::vector<Touch> touches_;
    std::weak_ptr<DisplayObject> target_;
    bool stopped_ = false;
};

} // namespace plat::stage2d
