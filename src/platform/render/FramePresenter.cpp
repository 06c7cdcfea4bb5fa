/*
 * Compares each recorded frame with the one on screen and replays it only when they differ or a
 * redraw was requested.
 */
#include "platform/render/FramePresenter.h"

namespace plat {

bool FramePresenter::frame() {
    renderer_.beginRecording();
    layers_.draw(renderer_);
    const bool changed = renderer_.endRecording(background_);
    if (!changed && !redraw_) {
        ++skipped_;
        return false;
    }
    renderer_.replayRecording(redraw_);
    redraw_ = false;
    ++presented_;
    return true;
}

} // namespace plat
