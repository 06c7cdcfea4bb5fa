#include "app/audio/game2/lipsAnimationController.h"

#include "app/audio/game2/lipsManager.h"
#include "app/audio/lipsMouth.h"

namespace quorbit::game2 {

namespace {
// Digit 1..6 -> head frame (from 0). Digit 2 shows the second frame after the first and digit 3
// the first after it, in both sets.
constexpr int kTalking[6] = {322, 324, 323, 325, 326, 327};
constexpr int kEating[6] = {406, 408, 407, 409, 410, 411};
} // namespace

int lipsAnimationController::mouthFrame(int digit, bool eating) {
    if (digit < 1 || digit > 6) digit = 1;
    return (eating ? kEating : kTalking)[digit - 1];
}

lipsAnimationController::lipsAnimationController(lipsManager* manager, std::shared_ptr<plat::stage2d::MovieClip> head,
                                                 bool b_playDifferentMouths, audioXML* audioplayer)
    : manager_(manager), head_(std::move(head)), eating_(b_playDifferentMouths), player_(audioplayer) {}

lipsAnimationController::~lipsAnimationController() {
    *alive_ = false;
    destroy();
}

void lipsAnimationController::startSequence(const std::string& saudioEvent, bool b_randomise, int ivoiceChannel) {
    kind_ = ivoiceChannel == 1 ? channelKind::voiceOver : channelKind::voiceOver2;
    std::optional<audioEntry> entry;
    if (player_) {
        std::weak_ptr<bool> alive = alive_;
        entry = player_->playSound(
            saudioEvent, kind_,
            [this, alive](const soundNotice& n) {
                if (!alive.expired()) finishSequence(&n);
            },
            b_randomise);
    }
    if (!entry) {
        finishSequence(nullptr, true); // may delete this
        return;
    }
    voiceOwned_ = true;
    lips_ = entry->lips;
    if (auto head = head_.lock()) {
        updating_ = true;
        head->enterFrame.add(this, [this](double) { EnterFrameFunc(); });
    }
}

void lipsAnimationController::EnterFrameFunc() {
    auto head = head_.lock();
    if (!head || !player_) return;
    const double L = player_->getTotalTime(kind_);
    const double P = player_->getPosition(kind_);
    head->setCurrentFrame(mouthFrame(lipsMouthDigit(lips_, P, L), eating_));
}

void lipsAnimationController::stopUpdate() {
    if (!updating_) return;
    updating_ = false;
    if (auto head = head_.lock()) head->enterFrame.remove(this);
}

void lipsAnimationController::interrupt() {
    stopUpdate();
    interrupted_ = true;
}

void lipsAnimationController::clearAudio() {
    if (!voiceOwned_) return;
    voiceOwned_ = false;
    if (player_) player_->clearaudio(kind_);
}

void lipsAnimationController::finishSequence(const soundNotice* e, bool audioNotFound) {
    stopUpdate();
    if (e) voiceOwned_ = false; // the player has cleared the kind already
    else clearAudio();
    if (!e && !audioNotFound) return;
    // An interrupted line's late end leaves the head alone: the head may be in an animation by
    // then (an eaten leaf's number word ends while the caterpillar chews).
    if (!interrupted_)
        if (auto head = head_.lock()) head->setCurrentFrame(mouthFrame(1, eating_));
    if (manager_) manager_->lipsAnimationCompleted(); // may delete this: nothing may follow
}

void lipsAnimationController::destroy() { stopUpdate(); }

} // namespace quorbit::game2
