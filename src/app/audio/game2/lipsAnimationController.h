#pragma once
// One voice line of the feeding game's lip sync: plays the event on the game player and, on every
// display frame of the head clip, shows the mouth of the lip-sync digit at the voice's position:
// a frame of the head clip (talking mouths 322..327, eating mouths 406..411, counted from 0).
// Made and owned by the game-2 lipsManager; never restarted. Once dropped, the voice it started
// plays on (until a new sound on its kind replaces it) and its end reaches nothing.
#include <memory>
#include <string>

#include "app/audio/audioXML.h"
#include "platform/stage2d/MovieClip.h"

namespace quorbit::game2 {

class lipsManager;

class lipsAnimationController {
public:
    lipsAnimationController(lipsManager* manager, std::shared_ptr<plat::stage2d::MovieClip> head,
                            bool b_playDifferentMouths = false, audioXML* audioplayer = nullptr);
    ~lipsAnimationController();
    lipsAnimationController(const lipsAnimationController&) = delete;
    lipsAnimationController& operator=(const lipsAnimationController&) = delete;

    // The head-clip frame (from 0) of a mouth digit 1..6 in the talking or eating set.
    static int mouthFrame(int digit, bool eating);

    // Channel 1 plays on "voiceover", any other on "voiceover2". When nothing can play the line
    // reports at once (and may be deleted by its manager before this returns).
    void startSequence(const std::string& saudioEvent, bool b_randomise = false, int ivoiceChannel = 1);
    void EnterFrameFunc();
    // The mouth stops where it is; the voice plays on, and its end reports without moving the head.
    void interrupt();
    // Mouth update off, the voice kind cleared while it still holds this line's voice; reports
    // (head on mouth 1, unless interrupted) when called as the voice's end or with audioNotFound.
    void finishSequence(const soundNotice* e = nullptr, bool audioNotFound = false);
    void clearAudio();
    void pause(bool) {}
    void destroy();

    const std::string& lips() const { return lips_; }
    const std::string& voiceKind() const { return kind_; }
    bool updating() const { return updating_; }
    bool eating() const { return eating_; }

private:
    void stopUpdate();

    lipsManager* manager_;
    std::weak_ptr<plat::stage2d::MovieClip> head_;
    bool eating_;
    audioXML* player_;
    std::string lips_;
    std::string kind_ = channelKind::voiceOver;
    bool updating_ = false;
    bool voiceOwned_ = false;
    bool interrupted_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quorbit::game2
