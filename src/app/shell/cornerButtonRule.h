#pragma once
// The two-step rule of the corner home and back buttons, and the exit dialog's key rule, over a
// small view of their clip (frame 1 is the closed / resting state).
//
// Corner button: touches are taken 500 ms after placing. A release while the clip rests on frame
// 1 opens it (the clip plays its opening) and arms the 2000 ms close timer; the opening's end
// (`animationCompleted`) marks it opened and re-arms the timer; when the timer fires the clip
// plays on into its closing. A release on any other frame is the confirming second tap: the clip
// goes back to frame 1 and the action runs, at most once in the button's life; `reported` (the
// analytics report of the confirming tap) runs just before it.
//
// Exit dialog: a key while the clip rests on frame 1 shows the dialog and plays it from frame 2;
// a key while it plays stops it and confirms (the return to the main menu); the animation's end
// puts it back on frame 1, hidden, so the next key shows it again.
#include <functional>

#include "platform/runtime/EventLoop.h"

namespace quorbit {

// What the rules need of a clip.
class ruleClip {
public:
    virtual ~ruleClip() = default;
    virtual int currentFrame() const = 0;
    virtual void playOn() = 0; // plays from where it stands
    virtual void playFrom(int frame) = 0;
    virtual void stopHere() = 0;
    virtual void rest() = 0; // frame 1, stopped
    virtual void setShown(bool shown) = 0; // the document holding the clip
};

class cornerButtonRule {
public:
    static constexpr std::chrono::milliseconds TIME_TO_DEACTIVE{2000};
    static constexpr std::chrono::milliseconds kEnableDelay{500};

    cornerButtonRule(plat::EventLoop& loop, ruleClip& clip, std::function<void()> action,
                     std::function<void()> reported = {});
    ~cornerButtonRule() { destroy(); }
    cornerButtonRule(const cornerButtonRule&) = delete;
    cornerButtonRule& operator=(const cornerButtonRule&) = delete;

    void placed(); // starts the enabling delay
    bool enabled() const { return enabled_; }
    void release(); // a touch released on the button (ignored until enabled)
    void animationCompleted(); // the opening has played
    void timerCallBack(); // the clip plays on; the close timer is cancelled
    void reset(); // opened: the clip plays on; otherwise to frame 1, stopped
    bool b_isOpened = false;
    bool actionHeld() const { return static_cast<bool>(action_); }
    // Cancels both timers and takes no more touches; the action is never called afterwards.
    void destroy();

private:
    void doubleClick();
    void armCloseTimer();
    void clearTimers();

    plat::EventLoop& loop_;
    ruleClip& clip_;
    std::function<void()> action_;
    std::function<void()> reported_;
    bool enabled_ = false;
    plat::TimerId timeInterval_ = plat::kNoTimer;
    plat::TimerId itimerDelay_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
};

class exitDialogRule {
public:
    exitDialogRule(ruleClip& clip, std::function<void()> confirmed) : clip_(clip), confirmed_(std::move(confirmed)) {}
    void playAnimation();
    void animationCompleted();

private:
    ruleClip& clip_;
    std::function<void()> confirmed_;
};

} // namespace quorbit
