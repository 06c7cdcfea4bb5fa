/*
 * Moves the parts along one curve and drives the actions on it. startTurning picks the action when
 * the head enters, and getpoint then runs it on the parts, so the body repeats it as it reaches
 * the piece. An eat, dig, headlight or special action lowers varyspeed, and its last callback sets
 * it back to 1. The statics and the head's s_AnimationType carry an unfinished swim, climb or dig
 * over to later pieces, which read them to decide where it ends.
 */
#include "app/caterpillar/caterpillarTurn.h"

#include "app/audio/audioXML.h"
#include "app/caterpillar/caterPillarController.h"
#include "app/caterpillar/caterPillarSegment.h"
#include "app/caterpillar/caterPillarSpeed.h"
#include "app/caterpillar/segmentFrames.h"
#include "app/caterpillar/mazeGame.h"
#include "app/caterpillar/caterpillarMaze.h"

namespace quorbit {

caterpillarTile* caterpillarTurn::digintile = nullptr;
int caterpillarTurn::b_SwimStatus = 0;
int caterpillarTurn::b_ClimbStatus = 0;
bool caterpillarTurn::b_digStatus = false;
bool caterpillarTurn::b_isAnimating = false;
bool caterpillarTurn::b_stopped = false;

caterpillarTurn::caterpillarTurn(caterPillarController& controller, std::shared_ptr<caterPillarSpeed> speed)
    : thecaterPillarTurnSpeed(std::move(speed)), controller_(&controller), alive_(controller.aliveToken()) {}

void caterpillarTurn::reset() {
    b_digStatus = false;
    b_SwimStatus = 0;
    b_ClimbStatus = 0;
    b_isAnimating = false;
    b_stopped = false;
}

// Each callback holds a shared pointer to its piece, so the piece can outlive its place in the
// controller's list. The life token is tested first, because controller_ may no longer be readable
// once the token has gone.
template <class F>
auto caterpillarTurn::guarded(F f) {
    return [self = shared_from_this(), f = std::move(f)](auto&&... args) {
        if (!self->alive_ || self->controller_->destroyed()) return;
        f(*self, std::forward<decltype(args)>(args)...);
    };
}

// From (0,20) round the centre (20,20) to (20,0), s = 0.5 weighs the points 0.25, 0.5 and 0.25 and
// gives (15,15).
plat::Point caterpillarTurn::curve(plat::Point a, plat::Point b, plat::Point c, double s) {
    const double u = 1 - s;
    return {u * u * a.x + 2 * u * s * b.x + s * s * c.x, u * u * a.y + 2 * u * s * b.y + s * s * c.y};
}

// sfxSound acts as a latch: getpoint may ask for the sound on every frame step and it starts once.
// Code that wants the same sound again clears sfxSound first.
void caterpillarTurn::playSfx(caterPillarSegment& part, const std::string& event, bool random) {
    if (part.sfxSound == event) return;
    part.sfxSound = event;
    if (audioXML* a = controller_->audio()) a->playSound(event, audioXML::SFX, {}, random);
}

void caterpillarTurn::startTurning(caterPillarSegment* head, plat::Point a, plat::Point b, plat::Point c,
                                   double startProgress, double speedFactor, bool swim, bool eat, bool dig, bool climb,
                                   bool headlights, bool special) {
    p0 = a, p1 = b, p2 = c;
    t = startProgress;
    varyspeed = speedFactor;
    b_swim = swim, b_eat = eat, b_dig = dig, b_climb = climb, b_Headlights = headlights, b_special = special;
    b_stopped = false;
    b_digdownStatus = b_digUpStatus = b_Endswim = b_climbEnd = false;
    if (!head) return; // the controller's first pieces
    // Set before the checks below, which take a status of 1 to mean an action in progress. A climb
    // command met while climbing therefore ends one climb and starts the next on this piece.
    if (b_climb) b_ClimbStatus = 1;
    if (b_swim) b_SwimStatus = 1;

    caterpillarTile* here = head->tilePosition;
    const bool commandTile = here && !here->getfilledin();
    const std::string& type = head->s_AnimationType;
    // Underground the head needs no dig command to surface: b_digStatus is true, so the toggle
    // further down turns this dig into a dig up.
    if (type == "dig" && commandTile && !controller_->game().b_levelEnded && b_digStatus) {
        here->setArrowVisible(false);
        b_dig = true; // the head comes up here
    }
    if (type == "climb" && commandTile && b_ClimbStatus == 1) {
        b_ClimbStatus = 0;
        if (b_climb) {
            b_ClimbStatus = 1;
            b_anotherClimb = true;
        }
        b_climbEnd = true;
        b_climb = true; // the head climbs down here
    }
    if (type == "climb" && here && here->getfilledin()) head->sfxSound.clear();
    if (type == "swim" && commandTile && b_SwimStatus == 1) {
        b_SwimStatus = 0;
        b_swim = true;
        b_Endswim = true; // the swim ends here
    }
    // The special animation takes over the piece: with speed 0 the head's progress stands still
    // until specialCompleted sets it back to 1.
    if (b_special && commandTile) {
        thesegment = head;
        controller_->stopWalkAnimation();
        controller_->stopCaterpillar();
        varyspeed = 0;
        const std::string show = here->dragItemID();
        controller_->playAnimation(show,
                                   guarded([](caterpillarTurn& p, caterPillarSegment* s) { p.specialCompleted(s); }));
        return;
    }

    // b_isAnimating is shared and can stay set after the piece that started the action. A plain
    // piece in the middle of a climb or swim thus passes through here without a new walk
    // animation, and the head keeps the type that the end checks above look for.
    if (b_swim || b_eat || b_dig || b_climb || b_Headlights || b_special || b_isAnimating) {
        if (b_Headlights) {
            varyspeed = 0;
            controller_->removeOverLayAnimation();
            controller_->stopWalkAnimation();
            controller_->turnOnHeadLights(guarded([](caterpillarTurn& p) { p.headlightsTurnedOn(); }));
            b_stopped = true;
            playSfx(*head, "SFX_Headlights");
        }
        if (b_eat) {
            b_isAnimating = true;
            // A tenth of the speed until both bites are done; doneEat starts the second and
            // doneEatagain restores the speed.
            varyspeed = 0.1;
            if (here) here->playAnimation(5, 10, 10);
            playSfx(*head, "SFX_Eat");
            head->addOverLayAnimation("EatingMessDouble", true);
            if (head->s_AnimationType != "eat")
                head->playAnimation(1, 1, 1, guarded([](caterpillarTurn& p, caterPillarSegment* s) { p.doneEat(s); }),
                                    "eat", false, "eat");
        } else if (b_swim) {
            varyspeed = 0.5;
            b_isAnimating = true;
            if (head->s_AnimationType != "swim") {
                if (b_SwimStatus == 1) {
                    head->playAnimation(segmentFrames::swim.first + 1, segmentFrames::swim.last + 1,
                                        segmentFrames::swim.last + 1, nullptr, "", true, "swim");
                    head->addOverLayAnimation(
                        "HeadSplashEnterOverlay", false, false, false, false, 3, true,
                        guarded([](caterpillarTurn& p, caterPillarSegment* s) { p.playheadSplash(s); }));
                } else {
                    head->s_AnimationType.clear();
                    head->b_loopAnimation = false;
                    head->clearAnimation();
                    if (head->theSegmentMC) head->theSegmentMC->setCurrentFrame(segmentFrames::rest);
                }
                playSfx(*head, "SFX_Swim");
            }
        } else if (b_climb) {
            b_isAnimating = true;
            head->s_AnimationType = "climb"; // the climb itself runs in getpoint
        } else if (b_dig) {
            varyspeed = 0;
            b_stopped = true;
            b_isAnimating = true;
            b_digStatus = !b_digStatus;
            if (b_digStatus) {
                b_digdownStatus = true;
            } else {
                b_digUpStatus = true;
                b_isAnimating = false;
            }
            digintile = here;
            // Counts the animations the head waits for: 2 when the tile has its own, otherwise 1.
            // holedug takes one off for each that ends, and at 0 the head moves again.
            iNumDigAnimations = 0;
            if (here && here->hasTopAnimation()) {
                ++iNumDigAnimations;
                here->playAnimation(5, 11, 11, guarded([](caterpillarTurn& p) { p.holedug(nullptr); }));
            }
            audioXML* audio = controller_->audio();
            const auto dug = guarded([](caterpillarTurn& p, caterPillarSegment* s) { p.holedug(s); });
            head->addOverLayAnimation("DirtPiles", true, false, true);
            if (b_digdownStatus) {
                if (audio) audio->playSound("SFX_Dig_In", audioXML::SFX);
                ++iNumDigAnimations;
                head->playAnimation(segmentFrames::digIn.first + 1, segmentFrames::digIn.last + 1,
                                    segmentFrames::digIn.last + 1, dug, "", false, "dig");
                head->addOverLayAnimation("DigDirtFly", true, false, false, false, -1, false, nullptr, true);
            } else {
                if (audio) audio->playSound("SFX_Dig_Out", audioXML::SFX);
                ++iNumDigAnimations;
                head->playAnimation(segmentFrames::digUp.first + 1, segmentFrames::digUp.last + 1,
                                    segmentFrames::digUp.last + 1, dug, "", false, "dig");
            }
        }
        return;
    }
    if (head->s_AnimationType != "walk") {
        head->s_AnimationType.clear();
        head->sfxSound.clear();
        controller_->startWalkAnimation();
    }
}

// Poses a part by its own progress along the piece, so parts at different points of the hole show
// different frames.
void caterpillarTurn::digStep(caterPillarSegment& part, double progress) {
    part.clearAnimation();
    part.s_AnimationType = "dig";
    if (b_digdownStatus) {
        caterPillarSegment* head = controller_->lstSegments.empty() ? nullptr : controller_->lstSegments.front().get();
        // The tail is the last to go through. The flag is set only when the overlay was added, so
        // a failed attempt is made again on the next frame step.
        if (part.b_lastSegment && head && !b_dirtFellIn && digintile) {
            // The earth falls back into this dig's hole, on the dig tile, once.
            if (head->addOverLayAnimation("tileOverlayDirtFallIn", true, false, false, true, -1, false, nullptr, false,
                                          digintile)) {
                b_dirtFellIn = true;
                head->removeOverLayAnimation("DirtPiles", digintile);
            }
        }
        playSfx(part, "sfx_dig_hole_in");
        part.setFrameOnTime(progress, segmentFrames::goingDown.first,
                            segmentFrames::goingDown.last - segmentFrames::goingDown.first - 0);
        return;
    }
    if (b_digUpStatus) {
        playSfx(part, "SFX_dig_hole_out");
        // Coming up takes the second half of the piece: progress 0.7 is passed on as 0.2.
        part.setFrameOnTime(progress - 0.5, 100, 10, segmentFrames::rest);
        if (progress > 0.95) {
            part.s_AnimationType.clear();
            controller_->startWalkAnimation();
        }
    }
}

void caterpillarTurn::climbStep(caterPillarSegment& part, double progress) {
    part.clearAnimation();
    part.s_AnimationType = "climb";
    if (!b_climbEnd) {
        if (progress > 0.5) {
            playSfx(part, part.isHead() ? "SFX_Climb_Up" : "sfx_climb_body");
            // Climbing up fills the second half of the piece, so progress 0.75 becomes 0.5 of the
            // frames.
            part.setFrameOnTime((progress - 0.5) * 2, segmentFrames::climbUp.first, 6);
            if (progress > 0.95) {
                part.s_AnimationType.clear();
                controller_->startWalkAnimation();
                controller_->setScaleValOfSegments(1.2, &part);
                // The type goes back to climb after the walk has started, as startTurning looks
                // for it on the head to find the end of the climb.
                part.s_AnimationType = "climb";
            }
        }
        return;
    }
    // Coming down fills the first half: progress 0.25 becomes 0.5 of the frames, and the part is
    // back at its own scale from the start.
    if (progress < 0.5) {
        if (part.isHead()) playSfx(part, "SFX_Climb_Down");
        controller_->setScaleValOfSegments(1, &part);
        part.setFrameOnTime(progress * 2, segmentFrames::climbDown.first, 6, segmentFrames::rest);
    } else if (b_anotherClimb) {
        b_climbEnd = false; // from now on a climb-up piece, also for the parts that come later
        part.s_AnimationType = "climb";
    } else {
        part.s_AnimationType.clear();
        controller_->startWalkAnimation();
    }
}

void caterpillarTurn::swimStep(caterPillarSegment& part) {
    if (!b_Endswim) {
        // The type marks a part as already swimming, so its clip and splash start once, when the
        // part reaches the piece.
        if (part.s_AnimationType != "swim") {
            part.playAnimation(segmentFrames::swim.first + 1, segmentFrames::swim.last + 1,
                               segmentFrames::swim.last + 1, nullptr, "", true, "swim");
            part.addOverLayAnimation(part.b_lastSegment ? "TailSplash" : "SegmentSplash", false, true, false, false,
                                     1.7);
            if (!part.isHead()) playSfx(part, "sfx_swim_body");
        }
        return;
    }
    // A part that already walks is left alone, or it would be set back to the rest frame on every
    // frame step.
    if (part.s_AnimationType != "walk") {
        part.s_AnimationType.clear();
        part.b_loopAnimation = false;
        part.clearAnimation();
        if (part.theSegmentMC) part.theSegmentMC->setCurrentFrame(segmentFrames::rest);
        controller_->startWalkAnimation(&part);
        part.removeOverLayAnimation();
    }
}

plat::Point caterpillarTurn::getpoint(caterPillarSegment& part, caterPillarSegment* preceding, double progress) {
    double s = progress;
    // The head has no preceding part and moves itself; the others come with their progress already
    // worked out. At setting 3 and adjustment 0, iturnSpeed is 1000 / 60 x 0.0019 x 0.6 = 0.019,
    // so a swim at 0.5 moves the head 0.0095 a step.
    if (!preceding && thecaterPillarTurnSpeed) s += thecaterPillarTurnSpeed->iturnSpeed * varyspeed;
    const plat::Point point = curve(p0, p1, p2, s);
    t = s;
    part.currentTime = s;
    const caterpillarTurn* headPiece = controller_->lstTileTweens.last();
    if (part.tilePosition && part.tilePosition->getIsDestination()) {
        b_SwimStatus = 0;
        b_swim = true;
        b_Endswim = true; // beyond the target everything walks again
    }
    if (headPiece && headPiece->varyspeed == 0) return point; // the whole body is frozen with the head
    if (b_dig) {
        if (varyspeed > 0) digStep(part, s);
    } else if (b_climb) {
        if (varyspeed > 0) climbStep(part, s);
    } else if (b_swim) {
        swimStep(part);
    } else if (b_eat) {
        if (part.isHead() && part.s_AnimationType != "eat")
            part.playAnimation(
                segmentFrames::shortEat.first + 1, segmentFrames::shortEat.last + 1, segmentFrames::shortEat.last + 1,
                guarded([](caterpillarTurn& p, caterPillarSegment* seg) { p.doneEat(seg); }), "", false, "eat");
    } else {
        // A piece without an action clears the latch, so the next action is heard even if its
        // sound is the same as the last.
        part.sfxSound.clear();
    }
    return point;
}

// The tile's animation passes no part and just counts down; the head's also marks it as dig, which
// startTurning looks for when it brings the head up.
void caterpillarTurn::holedug(caterPillarSegment* part) {
    --iNumDigAnimations;
    if (part) part->s_AnimationType = "dig"; // the head keeps its dig pose underground
    if (iNumDigAnimations <= 0) {
        varyspeed = 1;
        b_stopped = false;
    }
}

void caterpillarTurn::doneEat(caterPillarSegment* part) {
    if (!part) return;
    // SFX_Eat was the last sound, so without this playSfx would skip it.
    part->sfxSound.clear();
    playSfx(*part, "SFX_Eat");
    part->playAnimation(1, 1, 1, guarded([](caterpillarTurn& p, caterPillarSegment* s) { p.doneEatagain(s); }), "eat",
                        false, "eat");
}

void caterpillarTurn::doneEatagain(caterPillarSegment* part) {
    if (part) {
        part->s_AnimationType.clear();
        controller_->startWalkAnimation(part);
    }
    // Needed once the type is cleared: with b_eat still set, getpoint would see a head that is not
    // eating and start again.
    b_eat = false;
    varyspeed = 1;
}

void caterpillarTurn::headlightsTurnedOn() {
    varyspeed = 1;
    b_stopped = false;
}

void caterpillarTurn::playheadSplash(caterPillarSegment* part) {
    if (part) part->addOverLayAnimation("HeadSplash", false, true, false, false, 3);
}

// Takes back what startTurning stopped for the special: speed, movement and walk.
void caterpillarTurn::specialCompleted(caterPillarSegment*) {
    varyspeed = 1;
    controller_->removeOverLayAnimation();
    controller_->resumeCaterPillar();
    controller_->startWalkAnimation();
    controller_->removeheadlightbeams();
}

} // namespace quorbit
