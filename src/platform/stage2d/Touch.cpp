/*
 * Answers a listener's questions about a touch event: which touches lie on an object, and where
 * they are in its local space.
 */
#include "platform/stage2d/Touch.h"

#include "platform/display/DisplayTree.h"
#include "platform/stage2d/Container.h"

namespace plat::stage2d {

bool Touch::isTouching(const DisplayObject& object) const {
    // The lock keeps the target alive while its ancestry is checked.
    const auto t = target.lock();
    return isSelfOrAncestor(&object, t.get());
}

Point Touch::getLocation(const DisplayObject& space) const { return space.globalToLocal({globalX, globalY}); }
Point Touch::getPreviousLocation(const DisplayObject& space) const {
    return space.globalToLocal({previousGlobalX, previousGlobalY});
}

// A negative id matches every touch. The result points into the event's own list, so it must not
// outlive the event.
const Touch* TouchEvent::getTouch(const DisplayObject& object, std::optional<TouchPhase> phase, int id) const {
    for (const auto& t : touches_) {
        if (phase && t.phase != *phase) continue;
        if (id >= 0 && t.id != id) continue;
        if (t.isTouching(object)) return &t;
    }
    return nullptr;
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject& object, std::optional<TouchPhase> phase) const {
    std::vector<const Touch*> out;
    for (const auto& t : touches_)
        if ((!phase || t.phase == *phase) && t.isTouching(object)) out.push_back(&t);
    return out;
}

} // namespace plat::stage2d
