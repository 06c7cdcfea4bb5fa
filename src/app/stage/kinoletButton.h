#pragma once
// Press, move and release callbacks for any GPU display object, with one lock for all of them:
// while one object is pressed, touches on every other such object are ignored from their
// beginning to their end. The release callback comes wherever the touch ends (drags), but not
// for a cancelled touch; the end of the touch frees the lock either way.
//
// The lock is keyed on the pressing touch's id too, so a second finger ending on the pressed
// object does not release it. destroy() frees the lock only when its own object holds it. A lock
// whose holder was disposed or freed while pressed (its touch can no longer end there) counts
// as free.
#include <functional>
#include <memory>
#include <optional>

#include "platform/render/Geometry.h"
#include "platform/stage2d/DisplayObject.h"

namespace quorbit {

class kinoletButton {
public:
    using touchCallback = std::function<void(plat::stage2d::TouchEvent&)>;
    using moveCallback = std::function<void(double stageX, double stageY)>;

    kinoletButton(std::shared_ptr<plat::stage2d::DisplayObject> themc, touchCallback callbackfunction,
                  touchCallback callbackFunctionDownPress = {}, moveCallback callbackFunctionMove = {});
    ~kinoletButton();
    kinoletButton(const kinoletButton&) = delete;
    kinoletButton& operator=(const kinoletButton&) = delete;

    // Removes the touch handler, then adds it again when true (never twice). Switched off during a
    // press, the press ends there: the lock is freed and no release callback comes.
    void addEvents(bool b_addEvents = true);
    void destroy();

    // The object holding the press lock, or null.
    static const plat::stage2d::DisplayObject* thebugFixOnlyOneClickable;
    // The lock holder, unless it was disposed or freed (the lock is then freed too).
    static const plat::stage2d::DisplayObject* lockHolder();

    bool isDown() const { return state_ == State::Down; }
    const std::optional<plat::Rect>& pressBounds() const { return pressBounds_; }

private:
    enum class State { None, Down, Up };
    void onTouch(plat::stage2d::TouchEvent& e);

    std::weak_ptr<plat::stage2d::DisplayObject> mc_;
    touchCallback release_, press_;
    moveCallback move_;
    State state_ = State::None;
    int touchId_ = -1;
    std::optional<plat::Rect> pressBounds_;
    static std::weak_ptr<const plat::stage2d::DisplayObject> holder_;
};

} // namespace quorbit
