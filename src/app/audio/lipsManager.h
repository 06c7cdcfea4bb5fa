#pragma once
// The menu lip sync: plays a voice line of an audio event on the menu player and moves the mouth
// clip in time with the chosen recording's lip-sync digits (through a lipsAnimationController).
// The finished callback runs at most once per line, when its voice has ended or at once when the
// line cannot start; a new line, interrupt() and destroy() make sure the cut line never calls it.
// Callbacks may start the next line or destroy this manager.
#include <functional>
#include <string>

#include "app/audio/lipsAnimationController.h"
#include "app/audio/lipsLine.h"

namespace quorbit {

class lipsManager : public lipsLine<lipsAnimationController> {
public:
    // Neither the player nor the mouth is owned; the mouth must outlive the manager's lines. A
    // player deleted first is noticed (its lifeToken): lines then cannot start (they report at
    // once) and a line under way stops moving the mouth.
    lipsManager(audioXML* audioplayer, lipsMouth* mouth);
    ~lipsManager();
    lipsManager(const lipsManager&) = delete;
    lipsManager& operator=(const lipsManager&) = delete;

    // Starts a line; true when it started (also when it could not play: the finished callback
    // has then already run). With the head-turn flag the menu copy starts nothing and returns
    // false. funccallBack and b_playDifferentMouths have no effect in the menus.
    bool playLipsAnimation(const std::string& sAudio, std::function<void()> funcCallbackFinished = {},
                           bool b_turnHead = false, bool b_randomise = false, std::function<void()> funccallBack = {},
                           bool b_playDifferentMouths = false, int ivoiceChannel = 1);
    // The controller's report that its line has ended or failed to start.
    void lipsAnimationCompleted(bool b_interupt = false);
    void destroy();

private:
    audioXML* player() const { return playerLife_ ? player_ : nullptr; }

    audioXML* player_;
    plat::LifeToken playerLife_;
    lipsMouth* mouth_;
};

} // namespace quorbit
