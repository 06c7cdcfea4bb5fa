/*
 * Turns a voice's playback position into a mouth label on each display frame and tells the manager
 * when the voice ends or cannot start. startSequence registers the frame update, stopUpdate
 * removes it, and finishSequence is the common end for both outcomes. Playback goes through
 * player(), which gives null once the player is gone.
 */
#include "app/audio/lipsAnimationController.h"

#include <cmath>

#include "app/audio/lipsManager.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"

namespace quorbit {

int lipsMouthDigit(const std::string& lips, double positionMs, double lengthMs) {
    const double N = static_cast<double>(lips.size());
    // With lips "1352" and length 1000, position 400 gives q = 1.6, index 2 and digit 5; position
    // 900 gives index 4, past the end, so mouth 1. An empty string also gives 1, as i >= N holds
    // at once.
    const double q = positionMs / lengthMs * N;
    double i = 0;
    if (std::isfinite(q)) i = std::floor(q + 0.5);
    if (i < 0 || i >= N) return 1; // below 0 counts as past the end
    const char c = lips[static_cast<std::size_t>(i)];
    return (c >= '1' && c <= '6') ? c - '0' : 1;
}

void clipMouth::gotoAndStop(const std::string& label) {
    if (auto clip = clip_.lock()) clip->gotoAndStop(std::string_view(label));
}

lipsAnimationController::lipsAnimationController(lipsManager* manager, lipsMouth* mouth, bool, audioXML* audioplayer)
    : manager_(manager), mouth_(mouth), player_(audioplayer),
      playerLife_(audioplayer ? audioplayer->lifeToken() : plat::LifeToken()),
      runtime_(audioplayer ? &audioplayer->runtime() : nullptr) {}

lipsAnimationController::~lipsAnimationController() { destroy(); }

void lipsAnimationController::startSequence(const std::string& saudioEvent, bool b_randomise, int ivoiceChannel) {
    kind_ = ivoiceChannel == 1 ? channelKind::voiceOver : channelKind::voiceOver2;
    std::optional<audioEntry> entry;
    if (player())
        entry = player()->playSound(
            saudioEvent, kind_, [this](const soundNotice& n) { finishSequence(&n); }, b_randomise);
    if (!entry) {
        finishSequence(nullptr, true); // may delete this
        return;
    }
    voiceOwned_ = true;
    lips_ = entry->lips;
    N_ = lips_.size();
    if (player()) {
        updating_ = true;
        runtime_->frames().enterFrame.add(this, [this] { EnterFrameFunc(); });
    }
}

void lipsAnimationController::EnterFrameFunc() {
    if (!player()) {
        stopUpdate(); // the player is gone, and the voice with it
        return;
    }
    if (!mouth_) return;
    const double L = player()->getTotalTime(kind_);
    const double P = player()->getPosition(kind_);
    mouth_->gotoAndStop("fr_" + std::to_string(lipsMouthDigit(lips_, P, L)));
}

void lipsAnimationController::stopUpdate() {
    if (!updating_) return;
    updating_ = false;
    if (runtime_) runtime_->frames().enterFrame.remove(this);
}

void lipsAnimationController::interrupt() { stopUpdate(); }

void lipsAnimationController::clearAudio() {
    voiceOwned_ = false;
    if (player()) player()->clearaudio(kind_);
}

void lipsAnimationController::finishSequence(const soundNotice* e, bool audioNotFound) {
    stopUpdate();
    // Comes before the report, because the manager's callback may put the next line's voice on the
    // same kind and a later clear would cut it.
    clearAudio();
    if ((e || audioNotFound) && manager_) manager_->lipsAnimationCompleted(); // may delete this
}

void lipsAnimationController::destroy() {
    stopUpdate();
    // After the voice was released the kind may hold another sound, so it is cleared only while
    // owned.
    if (voiceOwned_) clearAudio();
}

} // namespace quorbit
