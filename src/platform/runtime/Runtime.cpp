/*
 * Drives the event loop and the frame pump in turns. With a virtual clock, advance() jumps from
 * one due time to the next until the target is reached.
 */
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plat {

Runtime::Runtime(Clock& clock, DeviceProfile device, std::uint64_t seed)
    : clock_(clock), device_(std::move(device)), loop_(clock), frames_(clock), random_(seed) {}

bool Runtime::turn(bool render) {
    loop_.runDue();
    if (frames_.frameDue() && !app_.exitRequested()) {
        frames_.runFrame(render);
        return true;
    }
    return false;
}

// At 12 frames a second from time 0, with the first frame due, advance(100) runs frames at 0 and
// 83.333 ms, then stops at 100.
void Runtime::advance(double ms, bool render) {
    if (!clock_.isVirtual()) throw std::logic_error("Runtime::advance needs the virtual clock");
    auto& vclock = static_cast<VirtualClock&>(clock_);
    if (!(ms > 0)) ms = 0; // negative and NaN: no time passes, due work still runs
    const std::int64_t target = vclock.nowUs() + static_cast<std::int64_t>(std::llround(ms * 1000.0));
    for (;;) {
        turn(render);
        // After an exit request no frame runs, so an overdue frame would stay due and keep this
        // loop spinning.
        if (app_.exitRequested()) return;
        std::int64_t next = frames_.nextFrameDueUs();
        if (auto t = loop_.nextDueUs()) next = std::min(next, *t);
        if (next <= vclock.nowUs()) continue; // more work due now (posted during this turn)
        if (next > target) break;
        if (pacer_) pacer_();
        vclock.setUs(next);
    }
    if (pacer_ && target > vclock.nowUs()) pacer_();
    vclock.setUs(target);
    turn(render);
}

} // namespace plat
