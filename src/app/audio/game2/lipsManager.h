#pragma once
// The feeding game's lip sync: the caterpillar says a line with a moving mouth (frames of its
// head clip) and, for prompts, turns its head to the child first and back afterwards.
//
//   without head turn: the line plays at once with the mouths and channel asked for; at its end
//     the finished callback runs (not after interrupt()), then the character restarts its idle
//     cycle (stopStartAmbients(true)) - callback first, so the idle cycle sees what the
//     callback started;
//   with head turn: turn to the screen (no return to the still frame), the line with talking
//     mouths on channel 1, the finished callback when the voice ends, the turn back (to the
//     still frame), then the idle cycle restarts unless the line is an idle prompt. An
//     interrupted turned line calls its callback once the head is back.
// Every line first stops the character's idle cycle and head tap. A new line drops the running
// one (its voice plays on until a sound on the same kind replaces it); the callback of a line
// runs at most once. When something else replaces one of the turns on the character, the line's
// remaining steps never come.
#include <functional>
#include <memory>
#include <string>

#include "app/audio/game2/lipsAnimationController.h"
#include "app/audio/game2/lipsCharacter.h"
#include "app/audio/lipsLine.h"

namespace quorbit::game2 {

class lipsManager : public lipsLine<lipsAnimationController> {
public:
    // Neither the character nor the player is owned; the head clip is held weakly.
    lipsManager(lipsCharacter* character, std::shared_ptr<plat::stage2d::MovieClip> head, audioXML* audioplayer);
    ~lipsManager();
    lipsManager(const lipsManager&) = delete;
    lipsManager& operator=(const lipsManager&) = delete;

    // True when the line started at once, false when a head turn comes first.
    bool playLipsAnimation(const std::string& sAudio, std::function<void()> funcCallbackFinished = {},
                           bool b_turnHead = false, bool b_randomise = false, std::function<void()> funccallBack = {},
                           bool b_playDifferentMouths = false, int ivoiceChannel = 1, bool b_fromPrompt = false);
    void turnHeadToScreen();
    void playLips();
    void turnBackHeadToScreen();
    void playLipsFinished();
    void lipsAnimationCompleted(bool b_interupt = false);
    void destroy();

    bool b_fromPrompt = false;

private:
    lipsCharacter* character_;
    std::shared_ptr<plat::stage2d::MovieClip> head_;
    audioXML* player_;
};

} // namespace quorbit::game2
