#pragma once
// Presents a window's frames only when they change. Each frame the display layers are drawn into
// a recording (plat::Renderer::beginRecording); when it shows the same texture versions, shapes
// and clips as the frame on screen, nothing is drawn or presented, so a still screen costs the
// frame logic and the recording only. A moving clip, a tween, particles, a text caret, a new
// texture or a layer that comes or goes changes the recording and presents the frame; a window
// that was exposed, resized or lost its contents asks for the next frame with redrawNext().
#include <cstdint>

#include "platform/render/DisplayLayer.h"
#include "platform/render/Renderer.h"

namespace plat {

class FramePresenter {
public:
    FramePresenter(Renderer& renderer, const LayerStack& layers, Color background)
        : renderer_(renderer), layers_(layers), background_(background) {}

    // One frame: true when it was drawn and presented.
    bool frame();
    // The next frame is drawn and presented even if nothing in it changed.
    void redrawNext() { redraw_ = true; }

    std::uint64_t presentedFrames() const { return presented_; }
    std::uint64_t skippedFrames() const { return skipped_; }

private:
    Renderer& renderer_;
    const LayerStack& layers_;
    Color background_;
    bool redraw_ = true;
    std::uint64_t presented_ = 0, skipped_ = 0;
};

} // namespace plat
