#include "app/audio/lipsManager.h"

#include "platform/runtime/Runtime.h"

namespace quorbit {

lipsManager::lipsManager(audioXML* audioplayer, lipsMouth* mouth)
    : player_(audioplayer), playerLife_(audioplayer ? audioplayer->lifeToken() : plat::LifeToken()), mouth_(mouth) {}

lipsManager::~lipsManager() {
    life_.end();
    destroy();
}

bool lipsManager::playLipsAnimation(const std::string& sAudio, std::function<void()> funcCallbackFinished,
                                    bool b_turnHead, bool b_randomise, std::function<void()>, bool, int ivoiceChannel) {
    resetAndFinishAnimation();
    ++line_;
    event_ = sAudio;
    finished_ = std::move(funcCallbackFinished);
    randomise_ = b_randomise;
    turnHead_ = b_turnHead;
    b_playing = true;
    if (b_turnHead) return false; // the menus have no head to turn
    controller_ = std::make_unique<lipsAnimationController>(this, mouth_, false, player());
    controller_->startSequence(event_, randomise_, ivoiceChannel); // may report at once
    return true;
}

void lipsManager::lipsAnimationCompleted(bool b_interupt) {
    if (player()) player()->runtime().trace().write("Lips Animation Completed");
    // The line is known by its number, not by its controller's address: a controller the callback
    // makes for the next line may take the freed one's address.
    const std::uint64_t line = line_;
    if (b_playing) {
        if (controller_) controller_->finishSequence();
        b_playing = false;
        std::function<void()> done = std::move(finished_);
        finished_ = nullptr;
        if (done && !b_interupt) {
            const plat::LifeToken alive = life_.token();
            done(); // may start the next line or destroy this manager
            if (!alive) return;
        }
    }
    // Drop the controller of the line that ended; a line the callback started stays.
    if (!turnHead_ && line_ == line) controller_.reset();
}

void lipsManager::interrupt() {
    b_playing = false;
    if (controller_) controller_->interrupt();
}

void lipsManager::resetAndFinishAnimation() { controller_.reset(); }

void lipsManager::clearAudio() {
    if (controller_) controller_->clearAudio();
}

void lipsManager::destroy() {
    finished_ = nullptr;
    controller_.reset();
}

} // namespace quorbit
