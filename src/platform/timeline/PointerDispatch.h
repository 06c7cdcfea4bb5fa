#pragma once
// Pointer input on the display list: hit tests and the event flow, per pointer (the mouse is
// pointer 0, touches have their own ids).
//
// Hit test: the topmost visible object whose drawn content is under the point (children
// topmost first, then the container's own content). The target is the innermost object on the
// path from the stage to that content that may take input: the path is cut below the first
// container with mouseChildren false, and objects with mouseEnabled false are passed over for
// their nearest enabled ancestor. When nothing but the stage is hit, the stage is the target
// and the layer does not take the event (it goes on to the layer below).
//
// Flow: press, release, release outside and move go through capture (stage down to the
// target's parent), target, and bubble (parent up to the stage), along the path as it was when
// the event started; a listener may stop propagation (after the current object) or stop it at
// once. Release goes to the object under the pointer; when that is not the pressed object or
// inside it, the pressed object then gets release outside. Roll-over and roll-out are sent to
// each object the pointer enters or leaves (leaving innermost first, then entering outermost
// first), before the press or move that caused them. A touch that ends rolls out of everything.
#include <map>
#include <memory>
#include <vector>

#include "platform/render/Geometry.h"
#include "platform/runtime/Pointer.h"
#include "platform/timeline/DisplayEvent.h"

namespace plat::timeline {

class DisplayObject;
class Container;

// The innermost object with drawn content under a point (stage coordinates of `root`), or null.
DisplayObject* hitContent(const DisplayObject& root, Point point);
// The target for a hit on `content` (see above), or null when only the stage would take it.
DisplayObject* resolveTarget(DisplayObject* content);

class PointerDispatch {
public:
    explicit PointerDispatch(Container& stage) : stage_(stage) {}

    // Returns true when the display list takes the event.
    bool handle(const PointerEvent& e);
    // Forgets every pointer's press and hover (no events).
    void reset() { pointers_.clear(); }

    // Sends one event through capture, target and bubble to `target` (the stage when null).
    void dispatch(PointerType type, DisplayObject* target, Point stagePoint, int pointerId);

private:
    struct State {
        std::weak_ptr<DisplayObject> pressed;
        std::vector<std::weak_ptr<DisplayObject>> hover; // outermost first
        bool down = false;
    };
    void updateHover(State& s, DisplayObject* target, Point p, int id);

    Container& stage_;
    std::map<int, State> pointers_;
    std::vector<DisplayObject*> path_; // reused
    std::vector<std::shared_ptr<DisplayObject>> keep_; // reused
};

} // namespace plat::timeline
