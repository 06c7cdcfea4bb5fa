#pragma once
// The frame pump: at the global frame rate it runs one frame, in these phases, each a Signal:
//   timeline   - playing timelines advance, their frame actions and frame scripts run
//   enterFrame - enter-frame listeners
//   stage      - the GPU stage steps (scheduler, tweens, clips, particles)
//   exitFrame  - exit-frame listeners
//   render     - drawing (GPU stage first, timeline list above it, native overlays last);
//                only emitted while rendering is wanted (the headless mode draws on demand)
// The frame rate is global and may change at any time; the next frame is then due one new
// frame interval after the last one.
#include <cstdint>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Signal.h"

namespace plat {

class FramePump {
public:
    explicit FramePump(const Clock& clock, double frameRate = 12.0);

    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);

    // When the next frame is due, in microseconds on the clock.
    std::int64_t nextFrameDueUs() const { return nextDueUs_; }
    bool frameDue() const { return clock_.nowUs() >= nextDueUs_; }

    // Runs one frame now (all phases) and schedules the next one.
    void runFrame(bool render);

    std::uint64_t frameCount() const { return frameCount_; }
    // Milliseconds between the start of the previous frame and this one (0 on the first).
    double deltaMs() const { return deltaMs_; }
    double frameStartMs() const { return static_cast<double>(frameStartUs_) / 1000.0; }

    Signal<> timeline;
    Signal<> enterFrame;
    Signal<> stage;
    Signal<> exitFrame;
    Signal<> render;

private:
    std::int64_t intervalUs() const;

    const Clock& clock_;
    double frameRate_;
    std::int64_t nextDueUs_;
    std::int64_t frameStartUs_ = -1;
    double deltaMs_ = 0;
    std::uint64_t frameCount_ = 0;
};

} // namespace plat
