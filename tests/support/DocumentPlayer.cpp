/*
 * Turns document text into a running picture: a successful read adds the document's symbols to the
 * library, makes its root and puts that on the stage, and playing then steps the virtual clock and
 * draws. Reading comes first, since otherwise an empty stage is played.
 */
#include "support/DocumentPlayer.h"

#include "support/ScreenProfile.h"

namespace testsupport {

DocumentPlayer::DocumentPlayer(int width, int height, double scale)
    : rt_(clock_, screenProfile(width, height)),
      fonts_(std::string(QUORBIT_TEST_APP_DIR) + "/assets/fonts", &rt_.trace()), env_(rt_.trace(), &fonts_),
      stage_(rt_, env_), renderer_(plat::Renderer::createHeadless(width, height)) {
    rt_.trace().setEchoToStderr(false);
    stage_.setScale(scale);
    if (renderer_) renderer_->setTrace(&rt_.trace());
}

const plat::scrdoc::ReadResult& DocumentPlayer::read(std::string_view xml) {
    plat::scrdoc::ReadOptions options;
    options.known = &env_.library();
    options.resolveAsset = [](std::string_view) { return std::nullopt; };
    result_ = plat::scrdoc::readDocument(xml, "fuzzed.scrdoc", options);
    if (!result_.ok()) return result_;
    env_.library().addAll(result_.document->library);
    root_ = env_.createRoot(*result_.document);
    if (root_) stage_.addChild(root_);
    return result_;
}

void DocumentPlayer::play(int frames, bool draw) {
    for (int i = 0; i < frames; ++i) {
        // The rate is asked for at each step, so a change during play counts from the next one. At
        // 25 frames a second a step is 40 ms.
        rt_.advance(1000.0 / rt_.frames().frameRate());
        if (draw && renderer_) {
            renderer_->beginFrame(plat::Color{0, 0, 0, 1});
            stage_.draw(*renderer_);
        }
    }
}

} // namespace testsupport
