/*
 * Plays the registered background animations in turn, with a pause between them.
 * playIncidentalAnimation picks a record and starts it as a sway, a particle effect or a stretch
 * of clip frames; each kind reports its end to animationCompleted, which puts the clip on its
 * still frame and has scheduleNext set the timer for the next record. The records live in
 * lstAnimations, and theAnimationDetails points into that list, so adding a record clears the
 * pointer. The controller supplies the juggler, particles and random source until destroy() lets
 * go of it.
 */
#include "app/feeding/randomIncidentalAnimations.h"

#include <cmath>
#include <numbers>

#include "app/feeding/game2Controller.h"
#include "app/stage/glintResizer.h"
#include "app/stage/particleRegistry.h"

namespace quorbit {

using namespace plat::stage2d;

// ---- bushMovement ----

bushMovement::bushMovement(std::shared_ptr<MovieClip> clip, const std::string& id, randomIncidentalAnimations& owner,
                           Juggler* juggler)
    : mc(std::move(clip)), therandomIncidentalAnimations(&owner), juggler_(juggler) {
    if (!mc) return;
    const plat::Rect l = mc->localBounds();
    if (id == "palms") {
        mc->setPivot(l.x, l.y);
    } else {
        // Moving the pivot to the bottom would shift the picture up, so y takes back the
        // difference. For an unscaled clip 80 high whose top is at 100, the new pivot puts the top
        // at 20, and y grows by 80.
        const double before = mc->getBounds(mc->parent()).y;
        mc->setPivot(l.x, l.y + l.h);
        mc->setY(mc->y() + (before - mc->getBounds(mc->parent()).y)); // stays where it is on screen
    }
}

bushMovement::~bushMovement() { destroy(); }

// One sway takes 1.2 s: 1.8 degrees out in 0.4 s, then back to 0 in 0.8 s. The second tween starts
// from the first one's completion, and its own completion tells the owner. A tween still running
// from an earlier start is removed first, so two never turn the clip at once.
void bushMovement::startTween() {
    if (!mc || !juggler_) return;
    if (theTween) juggler_->remove(theTween.get());
    theTween = juggler_->tween(mc.get(), 0.4, transitions::linear);
    theTween->animate(*mc, TweenProperty::Rotation, std::numbers::pi / 100);
    theTween->onComplete = [this] {
        theTween = juggler_->tween(mc.get(), 0.8, transitions::linear);
        theTween->animate(*mc, TweenProperty::Rotation, 0);
        theTween->onComplete = [this] { tweenCompleted(); };
    };
}

void bushMovement::tweenCompleted() {
    theTween.reset();
    if (!mc) return;
    mc->setRotation(0);
    if (therandomIncidentalAnimations) therandomIncidentalAnimations->animationCompleted();
}

// Run by the owner's destroy() and again by the destructor; the second run finds no clip or tween
// and does nothing. The clip and tween leave the juggler before the references are dropped.
void bushMovement::destroy() {
    if (juggler_ && mc) {
        if (theTween) juggler_->remove(theTween.get());
        juggler_->remove(mc.get());
    }
    theTween.reset();
    mc.reset();
    therandomIncidentalAnimations = nullptr;
}

// ---- randomIncidentalAnimations ----

randomIncidentalAnimations::randomIncidentalAnimations(game2Controller& controller) : thegameController(&controller) {}

randomIncidentalAnimations::~randomIncidentalAnimations() {
    *alive_ = false;
    destroy();
}

void randomIncidentalAnimations::addincidentalAnimation(const std::string& id, std::shared_ptr<MovieClip> mc, int start,
                                                        int end, int still, const std::string& particle, int start1,
                                                        int end1, int start2, int end2, bool sway) {
    incidentalRecord r;
    r.id = id;
    r.mc = mc;
    r.startFrame = start;
    r.endFrame = end;
    r.startFrame1 = start1;
    r.endFrame1 = end1;
    r.startFrame2 = start2;
    r.endFrame2 = end2;
    r.istillFrame = still;
    r.sparticleEffect = particle;
    // The sway is held by pointer, so its address stays the same when the list grows and its tween
    // callbacks remain valid.
    if (sway && thegameController) r.sway = std::make_unique<bushMovement>(mc, id, *this, thegameController->juggler());
    theAnimationDetails = nullptr; // the list may move
    lstAnimations.push_back(std::move(r));
    icurrentIncidental = 0;
}

// Stops the frame watch and cancels the pending timer, but leaves b_playingAnimation and theMC as
// they are; the callers decide what happens next.
void randomIncidentalAnimations::clearAnimation() {
    if (theMC) {
        theMC->enterFrame.remove(this);
        if (Juggler* j = thegameController ? thegameController->juggler() : nullptr) j->remove(theMC.get());
    }
    if (theanimatableTimeout != plat::kNoTimer)
        if (Juggler* j = thegameController ? thegameController->juggler() : nullptr)
            j->removeByID(theanimatableTimeout);
    theanimatableTimeout = plat::kNoTimer;
}

void randomIncidentalAnimations::scheduleNext() {
    if (!thegameController) return;
    if (Juggler* j = thegameController->juggler())
        theanimatableTimeout = j->delayedCall(life_.guard([this] {
            // The timer has fired, so its id is forgotten before clearAnimation could try to
            // remove it.
            theanimatableTimeout = plat::kNoTimer;
            playIncidentalAnimation();
        }),
                                              timetoPlayAcidentalAnimation);
}

// Clearing first means a repeated start replaces the pending timer rather than adding a second
// one.
void randomIncidentalAnimations::startStopIncidentals(bool start) {
    clearAnimation();
    if (start) scheduleNext();
}

// A known id moves the turn to that record, and the cycle goes on from the one after it; an
// unknown or empty id plays the record whose turn it is.
void randomIncidentalAnimations::playIncidentalAnimation(const std::string& id) {
    if (!thegameController || lstAnimations.empty()) return;
    if (!id.empty())
        for (std::size_t i = 0; i < lstAnimations.size(); ++i)
            if (lstAnimations[i].id == id) {
                icurrentIncidental = int(i);
                break;
            }
    incidentalRecord& r = lstAnimations[std::size_t(icurrentIncidental)];
    // The turn moves on before anything plays and wraps at the end: with three records, index 2 is
    // followed by 0.
    icurrentIncidental = (icurrentIncidental + 1) % int(lstAnimations.size());
    if (b_playingAnimation && theAnimationDetails && theAnimationDetails->mc)
        theAnimationDetails->mc->setCurrentFrame(theAnimationDetails->istillFrame);
    clearAnimation();
    b_playingAnimation = true;
    theAnimationDetails = &r;
    theMC = r.mc;

    std::vector<std::pair<int, int>> ranges;
    // A start of -1 marks a range that was not given. If none was, first and iendframe both stay 0
    // and a clip ends at its first test.
    for (auto [s, e] :
         {std::pair{r.startFrame, r.endFrame}, {r.startFrame1, r.endFrame1}, {r.startFrame2, r.endFrame2}})
        if (s != -1) ranges.emplace_back(s, e);
    int first = 0;
    iendframe = 0;
    if (!ranges.empty()) {
        // With three ranges, a draw of 0.5 gives 1.5, floored to 1, the second range. The min
        // keeps a draw of exactly 1.0 on the last range.
        const std::size_t k =
            std::min(ranges.size() - 1, std::size_t(std::floor(thegameController->random()() * ranges.size())));
        // Records count frames from 1 and clips from 0, so a range of 1 to 20 plays frames 0 to
        // 19.
        first = ranges[k].first - 1;
        iendframe = ranges[k].second - 1;
    }

    if (r.sway) {
        r.sway->startTween();
        return;
    }
    if (!r.sparticleEffect.empty()) {
        const double W = glintResizer::ifullscreenWidth, H = glintResizer::ifullscreenheight;
        double x, y;
        if (r.id == "bug" || r.id == "dragonfly") {
            x = 2 * W / 3;
            y = 100;
        } else {
            // Other effects start within the middle half of the screen: at a width of 960, draws
            // below 1 give x from 240 to 719.
            x = std::floor(thegameController->random()() * W / 2) + W / 4;
            y = std::floor(thegameController->random()() * H / 2) + H / 4;
        }
        particleRegistry* p = thegameController->particles();
        auto layer = thegameController->dragFlyLayer;
        // The effect's callback may come after this object is gone; the expired pointer then makes
        // it do nothing.
        std::weak_ptr<bool> alive = alive_;
        std::shared_ptr<DisplayObject> effect;
        if (p && layer)
            effect = p->createParticles(
                r.sparticleEffect, *layer, x, y, 1,
                [this, alive] {
                    if (!alive.expired()) animationCompleted();
                },
                W / 960);
        if (!effect) animationCompleted(); // refused: the cycle goes on
        return;
    }
    // A record with no sway, effect or clip counts as ended at once, so the cycle moves on.
    if (!theMC) {
        animationCompleted();
        return;
    }
    theMC->setCurrentFrame(first);
    theMC->play();
    if (Juggler* j = thegameController->juggler()) j->add(theMC);
    theMC->enterFrame.add(this, [this](double) { animationRender(); });
}

// ended() covers a clip that stops at its last frame before reaching iendframe.
void randomIncidentalAnimations::animationRender() {
    if (!theMC) return;
    if (theMC->currentFrame() >= iendframe || theMC->ended()) animationCompleted();
}

// clearAnimation must come before scheduleNext, or it would cancel the timer just set. The flag
// lets only a running animation schedule the next one.
void randomIncidentalAnimations::animationCompleted() {
    clearAnimation();
    if (!b_playingAnimation) return;
    if (theAnimationDetails && theAnimationDetails->mc)
        theAnimationDetails->mc->setCurrentFrame(theAnimationDetails->istillFrame);
    b_playingAnimation = false;
    scheduleNext();
}

void randomIncidentalAnimations::destroy() {
    // Cuts off the guarded timer call first. The controller pointer is cleared last, because the
    // steps between still need its juggler and particles; once null, it turns a second destroy()
    // and later plays into no-ops.
    life_.renew();
    if (!thegameController) return;
    clearAnimation();
    for (auto& r : lstAnimations)
        if (r.sway) r.sway->destroy();
    if (particleRegistry* p = thegameController->particles()) p->clearReset("*");
    theMC.reset();
    theAnimationDetails = nullptr;
    b_playingAnimation = false;
    thegameController = nullptr;
}

} // namespace quorbit
