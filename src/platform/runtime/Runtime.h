#pragma once
// The runtime services handed down to everything that needs them (nothing grabs a global):
// the clock, the event loop with its timers, the frame pump, the application life cycle, the
// device profile, the seeded random source, the trace, the pointer router and typed text.
#include <cstdint>
#include <functional>

#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/FramePump.h"
#include "platform/runtime/Pointer.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/TextInput.h"
#include "platform/runtime/Trace.h"

namespace plat {

class Runtime {
public:
    Runtime(Clock& clock, DeviceProfile device, std::uint64_t seed = 1);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Clock& clock() { return clock_; }
    EventLoop& loop() { return loop_; }
    FramePump& frames() { return frames_; }
    Application& app() { return app_; }
    const DeviceProfile& device() const { return device_; }
    DeviceProfile& mutableDevice() { return device_; }
    Random& random() { return random_; }
    Trace& trace() { return trace_; }
    PointerRouter& pointers() { return pointers_; }
    TextInput& text() { return text_; }

    // Runs one turn: posted work and due timers, then one frame when it is due.
    // Returns true when a frame ran.
    bool turn(bool render);

    // Virtual clock only: moves time forward by ms, running every timer and every frame at its
    // own time on the way. Stops early when the application asked to exit.
    void advance(double ms, bool render = false);
    // Virtual clock only: called before every step advance() makes the clock take, for work
    // outside the program that virtual time must not outrun (a real network in the automation
    // mode: a time-out would otherwise pass before a real answer could come). Null: none.
    void setVirtualPacer(std::function<void()> pace) { pacer_ = std::move(pace); }

private:
    std::function<void()> pacer_;
    Clock& clock_;
    DeviceProfile device_;
    EventLoop loop_;
    FramePump frames_;
    Application app_;
    Random random_;
    Trace trace_;
    PointerRouter pointers_;
    TextInput text_;
};

} // namespace plat
