#pragma once
// The feeding caterpillar's idle cycle: 5 s after every (re)start it plays one of eight idle
// animations or, on every second tick until the third animation, repeats the round's prompt;
// the end of the third animation arms a 180 s time-out that leaves the level (code 3 with the
// time-out flag). A fresh start (not `next`) reshuffles, resets the counters and disarms it.
// All delays are on the stage's frame scheduler.
#include <vector>

#include "app/audio/game2/lipsCharacter.h"
#include "platform/stage2d/Juggler.h"

namespace quorbit {

class quorbit;

class ambientCaterpillarMovments {
public:
    ambientCaterpillarMovments(quorbit& character, int still = 1);
    ~ambientCaterpillarMovments();
    ambientCaterpillarMovments(const ambientCaterpillarMovments&) = delete;
    ambientCaterpillarMovments& operator=(const ambientCaterpillarMovments&) = delete;

    void startAmbients(bool skipVoice = false, bool next = false);
    void stopAmbients();
    void playPromptDone();
    void destroy();

    void playAmbient();
    void turnonToScreenDone();
    void turnoffFromScreen();
    void ambientCompleted();
    void timeouttomenu();

    bool timeoutArmed() const { return iAnimatableTimeout != plat::kNoTimer; }
    bool tickPending() const { return animatable != plat::kNoTimer; }

    std::vector<game2::frameRangeRecord> lstAmbients; // counted from 1: played from start - 1
    const int iTotalAmbients = 8;
    int iCurrentAmbients = 0;
    game2::frameRangeRecord ambient{};
    const plat::Duration idleTime = std::chrono::seconds(5);
    const int playaudioAfterprompt = 2;
    int playaudioAfterpromptcurrent = 0;
    bool b_playPrompt = false;
    bool b_skipVoiceOver = false;
    bool b_playing = false;
    plat::TimerId animatable = plat::kNoTimer;
    plat::TimerId iAnimatableTimeout = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers

private:
    plat::stage2d::Juggler* juggler() const;
    void cancel(plat::TimerId& id);
    quorbit* thequorbit;
    int still_;
};

} // namespace quorbit
