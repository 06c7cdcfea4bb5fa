#pragma once
// One handler on the display frames' enter-frame phase, owned by a screen: on() adds (or
// replaces) it, off() removes it, and it is removed when the hook goes. Handlers run in the
// order they were first added, so a screen relies on the order in which it turns its hooks on.
//
// nextFrame() runs the function once on the next frame: never on the frame that is running when
// it is armed.
#include <cstdint>
#include <functional>

#include "platform/runtime/FramePump.h"

namespace quorbit {

class frameHook {
public:
    explicit frameHook(plat::FramePump& frames) : frames_(frames) {}
    ~frameHook() { off(); }
    frameHook(const frameHook&) = delete;
    frameHook& operator=(const frameHook&) = delete;

    void on(std::function<void()> fn) {
        frames_.enterFrame.add(this, std::move(fn));
        on_ = true;
    }
    void off() {
        if (!on_) return;
        on_ = false;
        frames_.enterFrame.remove(this);
    }
    bool isOn() const { return on_; }

    void nextFrame(std::function<void()> fn) {
        const std::uint64_t armedAt = frames_.frameCount();
        on([this, armedAt, fn = std::move(fn)] {
            if (frames_.frameCount() == armedAt) return;
            off();
            fn();
        });
    }

private:
    plat::FramePump& frames_;
    bool on_ = false;
};

} // namespace quorbit
