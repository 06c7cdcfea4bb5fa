#pragma once
// One voice line of the menu lip sync: plays the event on the menu player and, every display
// frame, shows the mouth of the lip-sync digit at the voice's position ("fr_" + digit).
// Made and owned by a lipsManager (or by a test with no manager); never restarted. A player
// deleted while the line runs is noticed (its lifeToken): the mouth stops and the player is not
// used again (no report comes: the player's end cut the voice without one).
#include <memory>
#include <string>

#include "app/audio/audioXML.h"
#include "app/audio/lipsMouth.h"

namespace quorbit {

class lipsManager;

class lipsAnimationController {
public:
    lipsAnimationController(lipsManager* manager, lipsMouth* mouth, bool b_playDifferentMouths = false,
                            audioXML* audioplayer = nullptr);
    ~lipsAnimationController();
    lipsAnimationController(const lipsAnimationController&) = delete;
    lipsAnimationController& operator=(const lipsAnimationController&) = delete;

    // Voice channel 1 plays on "voiceover", any other on "voiceover2". When nothing can play,
    // finishSequence(audioNotFound) runs before this returns (and may delete this controller
    // through its manager: callers must not touch it afterwards).
    void startSequence(const std::string& saudioEvent, bool b_randomise = false, int ivoiceChannel = 1);
    // The per-frame update (registered on the display frames while the line runs).
    void EnterFrameFunc();
    // The mouth stops; the voice plays on and its end still reports.
    void interrupt();
    // Mouth update off and the voice kind cleared (no callback). Reports to the manager when
    // called as the voice's completion (e given) or with audioNotFound; that report may delete
    // this controller, so it is the last thing done.
    void finishSequence(const soundNotice* e = nullptr, bool audioNotFound = false);
    // Clears the voice kind without a report; the mouth update goes on.
    void clearAudio();
    void pause(bool) {}
    void destroy();

    const std::string& lips() const { return lips_; }
    const std::string& voiceKind() const { return kind_; }
    bool updating() const { return updating_; }

private:
    void stopUpdate();
    audioXML* player() const { return playerLife_ ? player_ : nullptr; }

    lipsManager* manager_;
    lipsMouth* mouth_;
    audioXML* player_;
    plat::LifeToken playerLife_;
    plat::Runtime* runtime_; // the player's, which outlives it
    std::string lips_;
    std::size_t N_ = 0;
    std::string kind_ = channelKind::voiceOver;
    bool updating_ = false;
    bool voiceOwned_ = false; // the voice kind still holds this line's voice
};

} // namespace quorbit
