/*
 * Arms an interval that, when it runs out, stops itself, calls the sleep hook and sets the
 * process-wide flag; startTimer() then does nothing until resetAndStartTimer() clears that flag.
 */
#include "app/shell/titleTimeout.h"

namespace quorbit {

bool titleTimeout::timedOut = false;

titleTimeout::titleTimeout(plat::EventLoop& loop, std::function<double()> minutes, std::function<void()> keepAwake,
                           std::function<void()> sleep)
    : loop_(loop), minutes_(std::move(minutes)), keepAwake_(std::move(keepAwake)), sleep_(std::move(sleep)) {
    if (keepAwake_) keepAwake_();
}

titleTimeout::~titleTimeout() { destroy(); }

void titleTimeout::startTimer() {
    if (timedOut) return;
    if (keepAwake_) keepAwake_();
    // The old interval must go first: its id is overwritten below, and it could no longer be
    // cancelled.
    clearTimer();
    isRunning = true;
    // Without a minutes function the interval is 5 minutes.
    const std::chrono::duration<double, std::ratio<60>> every(minutes_ ? minutes_() : 5.0);
    intervalTime = loop_.setInterval(every, life_.guard([this] { playAudio(); }));
}

void titleTimeout::resetAndStartTimer() {
    timedOut = false;
    startTimer();
}

void titleTimeout::clearTimer() {
    if (intervalTime != plat::kNoTimer) loop_.cancel(intervalTime);
    intervalTime = plat::kNoTimer;
    isRunning = false;
}

void titleTimeout::pause(bool paused) {
    if (!isRunning) return;
    if (paused) clearTimer();
    else startTimer();
}

void titleTimeout::playAudio() {
    clearTimer();
    if (sleep_) sleep_();
    timedOut = true;
}

void titleTimeout::destroy() {
    life_.renew();
    clearTimer();
}

} // namespace quorbit
