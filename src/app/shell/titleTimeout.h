#pragma once
// The menus' idle timer: a repeating interval of `timebeforepowerOff` minutes that marks the app
// as timed out when nobody pressed a button for that long. A pause while running stops it for
// good: after a deactivation it stays stopped until the next button press restarts it.
#include <functional>

#include "platform/runtime/EventLoop.h"

namespace quorbit {

class titleTimeout {
public:
    // `minutes` gives the interval length at each start (read from the settings each time).
    titleTimeout(plat::EventLoop& loop, std::function<double()> minutes, std::function<void()> keepAwake = {},
                 std::function<void()> sleep = {});
    ~titleTimeout();
    titleTimeout(const titleTimeout&) = delete;
    titleTimeout& operator=(const titleTimeout&) = delete;

    // The last interval ran out and no reset has happened since (one flag for the process).
    static bool timedOut;

    bool isRunning = false;
    plat::TimerId intervalTime = plat::kNoTimer;

    void startTimer();
    void resetAndStartTimer();
    void clearTimer();
    void pause(bool paused = true);
    void playAudio(); // the interval ran out
    void destroy();

private:
    plat::EventLoop& loop_;
    std::function<double()> minutes_;
    std::function<void()> keepAwake_;
    std::function<void()> sleep_;
    plat::Lifetime life_; // guards the calls handed to the schedulers
};

} // namespace quorbit
