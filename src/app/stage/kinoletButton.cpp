/*
 * Follows one touch on a display object from press to release, under a lock shared by all buttons.
 * The lock is a raw pointer for quick comparison plus a weak reference that tells whether that
 * object still lives; both are set together when a press begins. Each touch event first passes the
 * lock test, then the button's own state and touch id decide whether it belongs to the current
 * press.
 */
#include "app/stage/kinoletButton.h"

namespace quorbit {

using namespace plat::stage2d;

const DisplayObject* kinoletButton::thebugFixOnlyOneClickable = nullptr;
std::weak_ptr<const DisplayObject> kinoletButton::holder_;

const DisplayObject* kinoletButton::lockHolder() {
    if (thebugFixOnlyOneClickable) {
        const auto h = holder_.lock();
        // The raw pointer is only compared, never followed. An expired reference yields null and
        // already differs in the first test, so disposed() is asked of a living object only.
        if (h.get() != thebugFixOnlyOneClickable || h->disposed()) thebugFixOnlyOneClickable = nullptr;
    }
    return thebugFixOnlyOneClickable;
}

kinoletButton::kinoletButton(std::shared_ptr<DisplayObject> themc, touchCallback callbackfunction,
                             touchCallback callbackFunctionDownPress, moveCallback callbackFunctionMove)
    : mc_(std::move(themc)), release_(std::move(callbackfunction)), press_(std::move(callbackFunctionDownPress)),
      move_(std::move(callbackFunctionMove)) {}

kinoletButton::~kinoletButton() { destroy(); }

void kinoletButton::addEvents(bool b_addEvents) {
    auto mc = mc_.lock();
    if (!mc) return;
    mc->touch.removeOwner(this);
    if (!b_addEvents) {
        // A press under way ends here: its release will not reach us, so it must not keep the lock.
        if (state_ == State::Down) {
            state_ = State::Up;
            touchId_ = -1;
            if (thebugFixOnlyOneClickable == mc.get()) thebugFixOnlyOneClickable = nullptr;
        }
        return;
    }
    mc->touch.add(this, [this](TouchEvent& e) { onTouch(e); });
}

void kinoletButton::destroy() {
    auto mc = mc_.lock();
    if (mc) {
        mc->touch.removeOwner(this);
        if (thebugFixOnlyOneClickable == mc.get()) thebugFixOnlyOneClickable = nullptr;
    } else if (state_ == State::Down && holder_.expired()) {
        // Our object is gone while pressed and nobody took the lock since: it is a dead pointer
        // of ours. A live holder is another object's press and stays.
        thebugFixOnlyOneClickable = nullptr;
    }
    mc_.reset();
    release_ = nullptr;
    press_ = nullptr;
    move_ = nullptr;
}

void kinoletButton::onTouch(TouchEvent& e) {
    auto mc = mc_.lock();
    if (!mc) return;
    if (const DisplayObject* holder = lockHolder(); holder && holder != mc.get()) return;
    const Touch* t = e.getTouch(*mc);
    if (!t) return;
    switch (t->phase) {
    case TouchPhase::Hover:
        return;
    case TouchPhase::Began: {
        // The lock test above lets the holder's own object through, so this one stops a second
        // button on the same object, or a second finger, from starting another press.
        if (state_ == State::Down || thebugFixOnlyOneClickable) return;
        thebugFixOnlyOneClickable = mc.get();
        holder_ = mc;
        // Keeps the bounds as they were at the press, so they stay available to callbacks after
        // the object has been dragged away.
        pressBounds_ = mc->getBounds(nullptr);
        state_ = State::Down;
        touchId_ = t->id;
        if (auto f = press_) f(e);
        return;
    }
    case TouchPhase::Moved:
        if (pressBounds_ && state_ == State::Down && t->id == touchId_)
            if (auto f = move_) f(t->globalX, t->globalY);
        return;
    case TouchPhase::Ended: {
        if (state_ != State::Down || t->id != touchId_) return;
        // Lock and state are cleared before the callback, so a release function that switches off
        // or destroys this button finds no press to end. Nothing of the button is used here after
        // it returns.
        thebugFixOnlyOneClickable = nullptr;
        state_ = State::Up;
        touchId_ = -1;
        if (!t->cancelled)
            if (auto f = release_) f(e);
        return;
    }
    }
}

} // namespace quorbit
