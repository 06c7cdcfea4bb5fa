#pragma once
// The feeding game's caterpillar: three texture clips on the scene (shadow, body, head; 12 fps,
// frames from 0, still frame 26), one frame-range player over body and head, its lip sync on the
// head clip, its idle cycle and the head tap that repeats the round's prompt.
//
// Frame-range player: one range at a time. playAnimation replaces a running range without its
// callback; the range ends on the first display frame that finds the head at or past its end
// frame: the clips leave the scheduler (they stay on their frame, or go to the still frame when
// asked), then the callback runs, last, so it may chain the next range at once.
#include <functional>
#include <memory>
#include <string>

#include "app/audio/game2/lipsCharacter.h"
#include "platform/stage2d/MovieClip.h"

namespace quorbit {

class game2Controller;
class ambientCaterpillarMovments;
class kinoletButton;
namespace game2 {
class lipsManager;
}

// The reward player the caterpillar keeps (frames 12-18); nothing in the game plays it.
class caterpillarRewards {
public:
    caterpillarRewards(class quorbit& character, int still = 1);
    void playReward();
    void rewardCompleted();
    void destroy() {}
    std::vector<game2::frameRangeRecord> lstRewardAnimations{{12, 18, ""}};

private:
    class quorbit& character_;
    int still_;
};

class quorbit : public game2::lipsCharacter {
public:
    explicit quorbit(game2Controller& controller);
    ~quorbit() override;
    quorbit(const quorbit&) = delete;
    quorbit& operator=(const quorbit&) = delete;

    void addbodyHead();
    void playAnimation(int startFrame, int endFrame, std::function<void()> completed, bool reset = true) override;
    void animationCompleted(bool interrupt = false);
    void disableEnableForAnimations(bool = true) { animationCompleted(true); }
    plat::stage2d::MovieClip* getMc() const { return theMCHead.get(); }
    bool anythingHappening() const;
    // Every line of the feeding game starts here. An empty callback means lipsCompleted.
    void playLips(const std::string& event = "cham0680", bool random = false, std::function<void()> completed = {},
                  bool headTurn = true, bool leavesOff = true, bool eating = false, int channel = 1,
                  bool fromPrompt = false);
    void lipsCompleted();
    void stopStartAmbients(bool start = true, bool skipVoice = false) override;
    void addRemoveClickon(bool add = true);
    void caterpillarTap();
    void caterpillarTapdone();
    void finishedEating() {}
    void pause(bool) {}
    void playReward();
    void destroy();

    game2::frameRangeRecord turnToScreen() const override;
    game2::frameRangeRecord turnBack() const override;

    std::shared_ptr<plat::stage2d::MovieClip> theMCBody, theMCShadow, theMCHead;
    int stillFrame = 26;
    game2Controller& thegame2controller;
    std::unique_ptr<game2::lipsManager> thelipsManager;
    std::unique_ptr<ambientCaterpillarMovments> theambientCaterpillarMovments;
    std::unique_ptr<caterpillarRewards> thecaterpillarRewards;
    std::unique_ptr<kinoletButton> gButtonTube;

    bool b_playingAnimation = false;
    int iframeEndAnimation = 0;
    std::function<void()> funcAnimationCompleted;
    bool b_resettostillFrame = true;

private:
    void endTest();
    void stillFrames();
    bool destroyed_ = false;
    bool shortTraced_ = false; // art short of frames was traced
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quorbit
