#pragma once
// Background incidentals of the feeding game, one at a time, each starting 2 s after the last
// one ended, in registration order for ever: the sways of the palms and the bush, the dragonfly,
// butterfly and bug effects, and stretches of the beetle and mushroom clips (one of a record's
// frame ranges, counted from 1, picked at random). An effect the particle registry refuses (one
// of that name still showing, or no registry) counts as ended at once, so the cycle goes on.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/stage2d/Juggler.h"
#include "platform/stage2d/MovieClip.h"
#include "platform/stage2d/Tween.h"

namespace quorbit {

class game2Controller;
class randomIncidentalAnimations;

// The sway of one clip: to pi/100 in 0.4 s and back in 0.8 s, about its top-left corner
// ("palms") or its bottom-left corner (anything else).
class bushMovement {
public:
    bushMovement(std::shared_ptr<plat::stage2d::MovieClip> mc, const std::string& id, randomIncidentalAnimations& owner,
                 plat::stage2d::Juggler* juggler);
    ~bushMovement();
    void startTween();
    void tweenCompleted();
    void destroy();

    std::shared_ptr<plat::stage2d::MovieClip> mc;
    std::shared_ptr<plat::stage2d::Tween> theTween;

private:
    randomIncidentalAnimations* therandomIncidentalAnimations;
    plat::stage2d::Juggler* juggler_;
};

struct incidentalRecord {
    std::string id;
    std::shared_ptr<plat::stage2d::MovieClip> mc;
    std::unique_ptr<bushMovement> sway;
    int startFrame = -1, endFrame = -1, startFrame1 = -1, endFrame1 = -1, startFrame2 = -1, endFrame2 = -1;
    int istillFrame = 0;
    std::string sparticleEffect;
};

class randomIncidentalAnimations {
public:
    explicit randomIncidentalAnimations(game2Controller& controller);
    ~randomIncidentalAnimations();
    randomIncidentalAnimations(const randomIncidentalAnimations&) = delete;
    randomIncidentalAnimations& operator=(const randomIncidentalAnimations&) = delete;

    void addincidentalAnimation(const std::string& id, std::shared_ptr<plat::stage2d::MovieClip> mc, int start, int end,
                                int still = 0, const std::string& particle = "", int start1 = -1, int end1 = -1,
                                int start2 = -1, int end2 = -1, bool sway = false);
    void startStopIncidentals(bool start = true);
    void playIncidentalAnimation(const std::string& id = "");
    void animationCompleted();
    void clearAnimation();
    void destroy();

    bool nextPending() const { return theanimatableTimeout != plat::kNoTimer; }

    std::vector<incidentalRecord> lstAnimations;
    int icurrentIncidental = 0;
    incidentalRecord* theAnimationDetails = nullptr;
    std::shared_ptr<plat::stage2d::MovieClip> theMC;
    bool b_playingAnimation = false;
    int iendframe = 0;
    plat::TimerId theanimatableTimeout = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
    const plat::Duration timetoPlayAcidentalAnimation = std::chrono::seconds(2);

private:
    void animationRender();
    void scheduleNext();
    game2Controller* thegameController;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace quorbit
