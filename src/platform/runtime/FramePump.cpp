#include "platform/runtime/FramePump.h"

#include <algorithm>
#include <cmath>

namespace plat {

FramePump::FramePump(const Clock& clock, double frameRate)
    : clock_(clock), frameRate_(std::clamp(frameRate, 1.0, 240.0)), nextDueUs_(clock.nowUs()) {}

std::int64_t FramePump::intervalUs() const { return static_cast<std::int64_t>(std::llround(1'000'000.0 / frameRate_)); }

void FramePump::setFrameRate(double fps) {
    if (!(fps > 0)) return;
    frameRate_ = std::clamp(fps, 1.0, 240.0);
    if (frameStartUs_ < 0) return; // the first frame stays due at once
    nextDueUs_ = frameStartUs_ + intervalUs();
}

void FramePump::runFrame(bool doRender) {
    const std::int64_t now = clock_.nowUs();
    deltaMs_ = frameStartUs_ < 0 ? 0.0 : static_cast<double>(now - frameStartUs_) / 1000.0;
    frameStartUs_ = now;
    ++frameCount_;
    // Schedule from the due time so the rate holds; if we fell behind, skip ahead.
    nextDueUs_ += intervalUs();
    if (nextDueUs_ <= now) nextDueUs_ = now + intervalUs();

    timeline.emit();
    enterFrame.emit();
    stage.emit();
    exitFrame.emit();
    if (doRender) render.emit();
}

} // namespace plat
