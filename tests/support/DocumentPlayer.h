#pragma once
// A screen document read from text and shown as the program shows one: made on a timeline stage
// (packaged fonts, a headless renderer), played for some frames on the virtual clock and drawn
// after each. For tests and fuzz targets of documents from outside.
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/Stage.h"
#include "platform/timeline/scrdoc/DocumentReader.h"

namespace testsupport {

class DocumentPlayer {
public:
    // A stage of width x height screen pixels showing the document at `scale` (the device scale).
    DocumentPlayer(int width = 480, int height = 320, double scale = 1);

    // Reads the document; on success its root is placed on the stage. Bitmaps are refused (no
    // folder): a document naming one fails to read.
    const plat::scrdoc::ReadResult& read(std::string_view xml);
    // Moves the clock on by `frames` frame intervals (timers, frames, tweens), drawing after each
    // when `draw` is set.
    void play(int frames, bool draw = true);

    plat::Runtime& runtime() { return rt_; }
    plat::timeline::Stage& stage() { return stage_; }
    plat::Renderer* renderer() { return renderer_.get(); }
    const std::shared_ptr<plat::timeline::Clip>& root() const { return root_; }

private:
    plat::VirtualClock clock_;
    plat::Runtime rt_;
    plat::FontLibrary fonts_;
    plat::timeline::DisplayEnv env_;
    plat::timeline::Stage stage_;
    std::unique_ptr<plat::Renderer> renderer_;
    plat::scrdoc::ReadResult result_;
    std::shared_ptr<plat::timeline::Clip> root_;
};

} // namespace testsupport
