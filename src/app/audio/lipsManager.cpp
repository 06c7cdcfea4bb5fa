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
    beginLine(sAudio);
    finished_ = std::move(funcCallbackFinished);
    randomise_ = b_randomise;
    turnHead_ = b_turnHead;
    if (b_turnHead) return false; // the menus have no head to turn
    controller_ = std::make_unique<lipsAnimationController>(this, mouth_, false, player());
    controller_->startSequence(event_, randomise_, ivoiceChannel); // may report at once
    return true;
}

void lipsManager::lipsAnimationCompleted(bool b_interupt) {
    // The line is known by its number, not by its controller's address: a controller the callback
    // makes for the next line may take the freed one's address.
    if (!endLine(b_interupt, player())) return;
    // Drop the controller of the line that ended.
    if (!turnHead_) controller_.reset();
}

void lipsManager::destroy() {
    finished_ = nullptr;
    controller_.reset();
}

} // namespace quorbit
