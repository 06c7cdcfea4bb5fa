#pragma once
// Pointer events of the display list. A press, release, release-outside or move travels the
// path from the stage down to its target (capture phase), reaches the target, and travels back
// up (bubble phase). Roll-over and roll-out do not travel: each object the pointer enters or
// leaves gets its own, at the target phase.
#include <cstdint>
#include <functional>

#include "platform/render/Geometry.h"

namespace plat::timeline {

class DisplayObject;

enum class PointerType : std::uint8_t { Press, Release, ReleaseOutside, Move, RollOver, RollOut };
constexpr int kPointerTypeCount = 6;

enum class EventPhase : std::uint8_t { Capture, Target, Bubble };

struct DisplayEvent {
    PointerType type = PointerType::Press;
    EventPhase phase = EventPhase::Target;
    int pointerId = 0; // 0 = the mouse, else a touch id
    Point stagePoint; // stage pixels
    DisplayObject* target = nullptr; // innermost object hit (read its name())
    DisplayObject* currentTarget = nullptr; // the object whose listener is running

    // Stops the event after the listeners of the current object.
    void stopPropagation() { stopped = true; }
    // Stops the event at once: no further listener runs, not even on the current object.
    void stopImmediatePropagation() { stopped = stoppedNow = true; }
    bool propagationStopped() const { return stopped; }
    bool immediateStopped() const { return stoppedNow; }

    // The event point in the current target's own coordinates.
    Point localPoint() const;

    bool stopped = false;
    bool stoppedNow = false;
};

using DisplayListener = std::function<void(DisplayEvent&)>;

} // namespace plat::timeline
