// The caterpillar controller's whole-body animations: the five special shows with their music and
// effects, the light-up at the target, the red flash, the idle animation; and the effects on the
// maze and the headlights holder.
#include "app/audio/audioXML.h"
#include "app/caterpillar/caterPillarController.h"
#include "app/caterpillar/caterpillarTurn.h"
#include "app/caterpillar/segmentFrames.h"
#include "app/caterpillar/mazeGame.h"
#include "app/caterpillar/caterpillarMaze.h"
#include "app/stage/glintResizer.h"
#include "app/stage/particleRegistry.h"
#include "app/stage/utils.h"
#include "platform/runtime/Random.h"

using namespace std::chrono_literals;

namespace quorbit {

using namespace plat::stage2d;

namespace {

// Judged by the frame the part's clip shows right now, so the answer can change while a show runs.
// A part without a clip counts as above ground.
bool underground(const caterPillarSegment& part) {
    return part.theSegmentMC && segmentFrames::isUnderground(part.theSegmentMC->currentFrame());
}

// Effects are sized for a screen 960 wide: a width of 1440 gives 1.5.
double effectScale() { return glintResizer::ifullscreenWidth / 960.0; }

} // namespace

// Starting an animation drops a callback still stored from the one before, without running it.
// Drawing steps stay off afterwards until resumeCaterPillar or continueOnFromDestination sets
// b_render again; nothing here does that when the animation ends.
void caterPillarController::playAnimation(const std::string& name, segmentCallback callback) {
    clearAnimations();
    b_render = false;
    fCallBackFuncAnimation = nullptr;
    const double x = thetile ? thetile->xposCenter : 0, y = thetile ? thetile->yposCenter : 0;
    audioXML* a = audio();
    if (name == "specialdance") {
        if (a) a->fadeinMusic("MUS_Dance");
        createParticles("specialdance", nullptr, x, y, effectScale(), 9);
    } else if (name == "specialsleep") {
        if (a) a->fadeinMusic("mus_lullaby");
        createParticles("specialsleep", nullptr, x, y, effectScale(), 7);
    } else if (name == "specialparty") {
        if (a) a->fadeinMusic("MUS_Party");
        createParticles("specialparty", nullptr, x, y, effectScale(), 12);
        if (Juggler* j = clock()) {
            // Confetti i + 1 goes off at at[i], so number 3 comes after 8 s, and all five fall
            // within the 12 s of the party effect. The ids are kept so that clearAnimations can
            // take back those still to come.
            const plat::Duration at[5] = {1s, 5s, 8s, 10s, 11s};
            plat::LifeToken alive = life_.token();
            for (int i = 0; i < 5; ++i)
                confettiExposion[std::size_t(i)] = j->delayedCall(
                    [this, alive](int id) {
                        if (!!alive) playspecialpartyConfetti(id);
                    },
                    at[i], i + 1);
        }
    }
    // A new chain, not a continuation of the one above: dance, sleep and party have only started
    // music and effects so far and go on to the last branch, where the parts play their animation
    // and the callback is stored.
    if (name == "speciallightshow") {
        showWithEffect("MUS_Light_Show", "discolightsA1", 10, std::move(callback));
    } else if (name == "specialbutterflies") {
        showWithEffect("MUS_Butterflies", "specialbutterflies", 8, std::move(callback));
    } else if (name == "reachdestination") {
        // Stored before the first step, because with no body part to light that step already takes
        // and runs it.
        fCallBackFuncAnimation = std::move(callback);
        isegExplosion = 1;
        playNextSegmentExplosion();
    } else {
        fCallBackFuncAnimation = std::move(callback);
        const auto& table = caterPillarSegment::theAnimationFrames();
        const auto it = table.find(name);
        const bool headOnly = it != table.end() && it->second.onlyHead;
        bool handed = false;
        plat::LifeToken alive = life_.token();
        // Loops over a copy of the list, which keeps the parts alive and the loop valid even if a
        // call changes lstSegments.
        for (auto& part : std::vector<std::shared_ptr<caterPillarSegment>>(lstSegments)) {
            if (underground(*part)) continue;
            // The callback rides on the first part that really plays it, so it comes once.
            const bool plays = it != table.end() && (!headOnly || part->isHead());
            segmentCallback done;
            if (plays && !handed) {
                handed = true;
                done = [this, alive](caterPillarSegment* s) {
                    if (!!alive) AnimationCompleted(s);
                };
            }
            part->playAnimation(1, 1, 1, std::move(done), name, false);
        }
        // No part took the callback: the name is not in the table, or the parts that could play it
        // are underground. The animation then ends at once, so the callback runs before
        // playAnimation returns and the caterpillar is not left waiting.
        if (!handed) AnimationCompleted(nullptr);
    }
}

void caterPillarController::showWithEffect(const std::string& music, const std::string& effect, double seconds,
                                           segmentCallback callback) {
    if (audioXML* a = audio()) a->fadeinMusic(music);
    // The caterpillar goes on when the effect has ended, or, should it never start or never end,
    // once its time and a margin have passed: whichever comes first, once.
    auto once = std::make_shared<segmentCallback>(std::move(callback));
    // The effect and the timer hold copies of release, but both share the one callback through the
    // pointer. Whichever comes first empties it, and the other finds nothing to run.
    plat::LifeToken alive = life_.token();
    auto release = [this, once, alive] {
        if (!alive || !*once) return;
        // Both steps come before the call: the callback may start another show, whose own timer
        // must not be cancelled here.
        cancelShowFallback();
        auto cb = std::move(*once);
        *once = nullptr;
        cb(nullptr);
    };
    cancelShowFallback();
    // Set before the effect starts, so that an effect ending at once finds the timer and removes
    // it. The light show gets 10 + 3 = 13 s, the butterflies 8 + 3 = 11 s.
    if (Juggler* j = clock()) showFallback_ = j->delayedCall(release, plat::Duration(seconds) + kShowMargin);
    createParticles(effect, release, thetile ? thetile->xposCenter : 0, thetile ? thetile->yposCenter : 0,
                    effectScale(), seconds);
}

void caterPillarController::cancelShowFallback() {
    if (showFallback_ != plat::kNoTimer)
        if (Juggler* j = clock()) j->removeByID(showFallback_);
    showFallback_ = plat::kNoTimer;
}

// Stops the timers and the parts' animations but leaves fCallBackFuncAnimation alone; callers
// decide whether to run or drop it.
void caterPillarController::clearAnimations() {
    if (Juggler* j = clock())
        for (auto& id : confettiExposion)
            if (id != plat::kNoTimer) j->removeByID(id);
    confettiExposion.fill(plat::kNoTimer);
    cancelShowFallback();
    for (auto& part : lstSegments) part->clearAnimation();
}

// Clearing comes first and the callback is moved out before it runs, since it may start the next
// animation and store a new callback. Clearing afterwards would wipe that one out.
void caterPillarController::AnimationCompleted(caterPillarSegment* part) {
    clearAnimations();
    auto cb = std::move(fCallBackFuncAnimation);
    fCallBackFuncAnimation = nullptr;
    if (cb) cb(part);
}

void caterPillarController::resumeCaterPillar() {
    b_render = true;
    b_start = true;
    caterpillarTurn::b_stopped = false;
}

// Unlike resumeCaterPillar this leaves b_start and the turn's stop flag as they are, and sets the
// parts walking again.
void caterPillarController::continueOnFromDestination() {
    b_render = true;
    startWalkAnimation();
}

// Each call starts one body part and passes itself on as that part's callback; isegExplosion
// remembers the place between calls and must be 1 at the first. With head, four body parts and
// tail (n = 6), calls one to four light parts 1 to 4, and the fifth skips the loop and plays the
// closing round.
void caterPillarController::playNextSegmentExplosion() {
    const int n = int(lstSegments.size());
    plat::LifeToken alive = life_.token();
    auto next = [this, alive](caterPillarSegment*) {
        if (!!alive) playNextSegmentExplosion();
    };
    while (isegExplosion < n - 1) {
        caterPillarSegment& part = *lstSegments[std::size_t(isegExplosion)];
        // Digging parts are passed over within the same call, as they would never hand on to the
        // next one.
        if (part.s_AnimationType == "dig") {
            ++isegExplosion;
            continue;
        }
        if (part.theSegmentMC) part.theSegmentMC->setFps(60);
        // Each part starts when the one before it is halfway; the last before the tail hands on
        // at its end.
        if (isegExplosion == n - 2) part.playAnimation(1, 1, 1, next, "special1", false, "lit");
        else part.playAnimation(1, 1, 1, nullptr, "special1", false, "lit", next);
        ++isegExplosion;
        return;
    }
    // All together once more, slowly.
    bool handed = false;
    for (int i = 1; i < n - 1; ++i) {
        caterPillarSegment& part = *lstSegments[std::size_t(i)];
        if (underground(part) || part.s_AnimationType == "dig") continue;
        // At 12 frames a second against 60 before, the same frames take five times as long.
        if (part.theSegmentMC) part.theSegmentMC->setFps(12);
        segmentCallback done;
        if (!handed) {
            handed = true;
            // The first part that plays carries the callback. It is taken directly, not through
            // AnimationCompleted, so the parts are not cleared before it runs.
            done = [this, alive](caterPillarSegment* s) {
                if (!alive) return;
                auto cb = std::move(fCallBackFuncAnimation);
                fCallBackFuncAnimation = nullptr;
                if (cb) cb(s);
            };
        }
        part.playAnimation(1, 1, 1, std::move(done), "special1", false, "lit");
    }
    // With no body part to play the closing round, the callback still has to come, so it runs now
    // with no part.
    if (!handed) {
        auto cb = std::move(fCallBackFuncAnimation);
        fCallBackFuncAnimation = nullptr;
        if (cb) cb(nullptr);
    }
}

void caterPillarController::playspecialpartyConfetti(int id) {
    // This timer has fired, so its slot is emptied and clearAnimations will not try to remove a
    // spent id.
    if (id >= 1 && id <= 5) confettiExposion[std::size_t(id - 1)] = plat::kNoTimer;
    std::vector<caterPillarSegment*> candidates;
    for (std::size_t i = 1; i + 1 < lstSegments.size(); ++i)
        if (!underground(*lstSegments[i])) candidates.push_back(lstSegments[i].get());
    if (candidates.empty() || !random()) return;
    plat::Random& r = *random();
    caterPillarSegment* part = utils::randomiseObjects(candidates, utils::from(r)).front();
    // Parts stand in caterpillar units while the effect is placed in maze pixels: at a scale of
    // 0.5 a part at x = 80 gets its confetti at 40.
    const double s = caterpillarMaze::mazeScale;
    createParticles("specialpartyConfetti" + std::to_string(id), nullptr, part->theSegmentMC->x() * s,
                    part->theSegmentMC->y() * s, 1.5 * effectScale(), 0);
}

std::shared_ptr<DisplayObject> caterPillarController::createParticles(const std::string& name,
                                                                      std::function<void()> callback, double x,
                                                                      double y, double scale, double seconds) {
    particleRegistry* r = particles();
    // On this early return the callback is dropped without running, so a caller that must go on
    // needs its own timer, as showWithEffect has.
    if (!r || !theMaze) return nullptr;
    return r->createParticles(name, theMaze->display(), x, y, seconds, std::move(callback), scale);
}

void caterPillarController::removeOverLayAnimation() {
    for (auto& part : lstSegments) part->removeOverLayAnimation();
}

void caterPillarController::turnOnHeadLights(std::function<void()> done) {
    if (!thecaterpillarLightBeams) return;
    // The holder may have been taken off by removeheadlightbeams; it is put back before the beams
    // come on, and not added twice.
    if (headlightsSprite && !getChildByName("headlightContainer")) addChild(headlightsSprite);
    thecaterpillarLightBeams->turnOnHeadLights(std::move(done));
}

// Only detaches the holder; the member keeps it alive for the next turnOnHeadLights. The parent
// check makes a repeated call harmless.
void caterPillarController::removeheadlightbeams() {
    if (thecaterpillarLightBeams && headlightsSprite && headlightsSprite->parent() == this)
        removeChild(headlightsSprite.get());
}

void caterPillarController::resetbeforeRedFlash() {
    if (thecaterpillarLightBeams) thecaterpillarLightBeams->reset();
    removeheadlightbeams();
}

} // namespace quorbit
