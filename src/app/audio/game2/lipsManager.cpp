/*
 * Drives a spoken line as a chain in which the end of each step starts the next: head turn, voice
 * with moving mouth, finished callback, turn back, idle cycle. playLipsAnimation enters the chain
 * at the turn or directly at the voice, and lipsAnimationCompleted picks the way out by the turn
 * flag stored with the line. Steps that wait on the character carry the line number, so one left
 * over from an earlier line does nothing.
 */
#include "app/audio/game2/lipsManager.h"

#include "platform/runtime/Runtime.h"

namespace quorbit::game2 {

lipsManager::lipsManager(lipsCharacter* character, std::shared_ptr<plat::stage2d::MovieClip> head,
                         audioXML* audioplayer)
    : character_(character), head_(std::move(head)), player_(audioplayer) {}

lipsManager::~lipsManager() {
    // Ended first, so that code still on the stack sees from its token that the manager is gone.
    life_.end();
    destroy();
}

bool lipsManager::playLipsAnimation(const std::string& sAudio, std::function<void()> funcCallbackFinished,
                                    bool b_turnHead, bool b_randomise, std::function<void()>,
                                    bool b_playDifferentMouths, int ivoiceChannel, bool fromPrompt) {
    beginLine(sAudio);
    b_fromPrompt = fromPrompt;
    const plat::LifeToken alive = life_.token();
    const std::uint64_t line = line_;
    if (character_) character_->stopStartAmbients(false); // may interrupt an idle prompt: b_playing false
    // The call above may delete this manager or start another line, whose callback and flags must
    // not be overwritten with this one's.
    if (!alive || line != line_) return false;
    finished_ = std::move(funcCallbackFinished);
    randomise_ = b_randomise;
    turnHead_ = b_turnHead;
    if (b_turnHead) {
        turnHeadToScreen();
        return false;
    }
    controller_ = std::make_unique<lipsAnimationController>(this, head_, b_playDifferentMouths, player_);
    controller_->startSequence(event_, randomise_, ivoiceChannel); // may report at once
    return true;
}

void lipsManager::turnHeadToScreen() {
    controller_.reset();
    if (!character_) return;
    const frameRangeRecord t = character_->turnToScreen();
    const std::uint64_t line = line_;
    character_->playAnimation(
        t.startFrame, t.endFrame,
        [this, line] {
            if (line == line_) playLips();
        },
        false);
}

void lipsManager::playLips() {
    controller_ = std::make_unique<lipsAnimationController>(this, head_, false, player_);
    if (player_) player_->runtime().trace().write("audio--" + event_);
    controller_->startSequence(event_, randomise_, 1); // may report at once
}

void lipsManager::turnBackHeadToScreen() {
    controller_.reset();
    if (!character_) return;
    const frameRangeRecord b = character_->turnBack();
    const std::uint64_t line = line_;
    character_->playAnimation(
        b.startFrame, b.endFrame,
        [this, line] {
            if (line == line_) playLipsFinished();
        },
        true);
}

void lipsManager::playLipsFinished() {
    b_playing = false;
    if (std::function<void()> done = std::move(finished_)) {
        // A moved-from std::function may still hold its target, so it is emptied by hand before
        // the call; a nested call then finds nothing to run twice.
        finished_ = nullptr;
        const plat::LifeToken alive = life_.token();
        const std::uint64_t line = line_;
        done(); // an interrupted line calls back now, once the head is back
        if (!alive || line != line_) return;
    }
    controller_.reset();
    if (!b_fromPrompt && character_) character_->stopStartAmbients(true);
}

void lipsManager::lipsAnimationCompleted(bool b_interupt) {
    // After interrupt() b_playing is already false, so endLine returns true without touching the
    // callback, and a turned line still has it for playLipsFinished.
    if (!endLine(b_interupt, player_)) return; // the callback started the next line: the old one's steps end here
    if (!turnHead_) {
        controller_.reset();
        if (character_) character_->stopStartAmbients(true);
    } else {
        turnBackHeadToScreen();
    }
}

void lipsManager::destroy() {
    finished_ = nullptr;
    ++line_; // pending turn callbacks end here
    controller_.reset();
}

} // namespace quorbit::game2
