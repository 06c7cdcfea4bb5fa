/*
 * Turns taps, key presses and animation ends into clip movements, with timers on the event loop
 * for the corner button. A corner button's first release opens the clip and a second one runs the
 * action, unless the close timer has played the clip back to frame 1 in between. The exit dialog
 * needs no timer, since the clip's frame alone tells a first key from a confirming one.
 */
#include "app/shell/cornerButtonRule.h"

namespace quorbit {

cornerButtonRule::cornerButtonRule(plat::EventLoop& loop, ruleClip& clip, std::function<void()> action,
                                   std::function<void()> reported)
    : loop_(loop), clip_(clip), action_(std::move(action)), reported_(std::move(reported)) {}

void cornerButtonRule::placed() {
    b_isOpened = false;
    // Placing again during the delay starts the 500 ms anew.
    loop_.cancel(itimerDelay_);
    itimerDelay_ = loop_.setTimeout(kEnableDelay, life_.guard([this] {
        itimerDelay_ = plat::kNoTimer;
        enabled_ = true;
    }));
}

void cornerButtonRule::release() {
    if (!enabled_) return;
    if (clip_.currentFrame() == 1) {
        clearTimers();
        timerCallBack();
        // Must follow timerCallBack, which clears the close timer.
        armCloseTimer();
    } else {
        doubleClick();
    }
}

void cornerButtonRule::doubleClick() {
    // Cleared first so that reset sends the clip to frame 1 instead of playing it on.
    b_isOpened = false;
    reset();
    if (!action_) return;
    // Emptied before the call, so a release during or after the action finds nothing to run.
    auto action = std::move(action_);
    action_ = nullptr;
    if (reported_) reported_();
    action();
}

void cornerButtonRule::animationCompleted() {
    b_isOpened = true;
    // Counts from the opening's end: opened at 0 and fully open at 600 ms, the clip closes at 2600
    // ms.
    armCloseTimer();
}

void cornerButtonRule::timerCallBack() {
    clip_.playOn();
    clearTimers();
}

void cornerButtonRule::reset() {
    if (b_isOpened) clip_.playOn();
    else clip_.rest();
    clearTimers();
}

void cornerButtonRule::armCloseTimer() {
    clearTimers();
    timeInterval_ = loop_.setTimeout(TIME_TO_DEACTIVE, life_.guard([this] {
        timeInterval_ = plat::kNoTimer;
        timerCallBack();
    }));
}

void cornerButtonRule::clearTimers() {
    loop_.cancel(timeInterval_);
    timeInterval_ = plat::kNoTimer;
}

void cornerButtonRule::destroy() {
    life_.renew();
    clearTimers();
    loop_.cancel(itimerDelay_);
    itimerDelay_ = plat::kNoTimer;
    enabled_ = false;
    action_ = nullptr;
}

void exitDialogRule::playAnimation() {
    if (clip_.currentFrame() == 1) {
        clip_.setShown(true);
        clip_.playFrom(2);
    } else {
        clip_.stopHere();
        if (confirmed_) confirmed_();
    }
}

void exitDialogRule::animationCompleted() {
    clip_.rest();
    clip_.setShown(false);
}

} // namespace quorbit
