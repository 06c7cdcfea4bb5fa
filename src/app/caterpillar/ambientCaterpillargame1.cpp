/*
 * Keeps at most two delayed calls for the waiting caterpillar, the next idle step and the
 * time-out, and moves between them as steps finish or the child acts. startAmbients and
 * keepWaiting schedule playAmbient, which plays a head animation, has the instruction spoken or
 * closes the pass; the end of the animation or voice leads back to startAmbients. The controller
 * supplies clock, audio and random source, so nothing is scheduled once it is destroyed.
 */
#include "app/caterpillar/ambientCaterpillargame1.h"

#include "app/audio/audioXML.h"
#include "app/caterpillar/caterPillarController.h"
#include "app/stage/GameCombined.h"
#include "app/stage/Root.h"
#include "platform/runtime/Random.h"

namespace quorbit {

using namespace plat::stage2d;

ambientCaterpillargame1::ambientCaterpillargame1(caterPillarController& controller, int, std::function<void()> leave)
    : controller_(&controller), leave_(std::move(leave)) {}

ambientCaterpillargame1::~ambientCaterpillargame1() { destroy(); }

Juggler* ambientCaterpillargame1::clock() const { return controller_ ? controller_->clock() : nullptr; }

void ambientCaterpillargame1::cancel(plat::TimerId& id) {
    if (id != plat::kNoTimer)
        if (Juggler* j = clock()) j->removeByID(id);
    id = plat::kNoTimer;
}

void ambientCaterpillargame1::later(plat::TimerId& id, plat::Duration delay, void (ambientCaterpillargame1::*step)()) {
    cancel(id);
    if (Juggler* j = clock())
        id = j->delayedCall(life_.guard([this, &id, step] {
            // Cleared before the step runs, because the step may fill the same slot again and
            // keepWaiting reads a set id as a call still pending.
            id = plat::kNoTimer;
            (this->*step)();
        }),
                            delay);
}

void ambientCaterpillargame1::schedule(plat::Duration delay) {
    later(animatable, delay, &ambientCaterpillargame1::playAmbient);
}

void ambientCaterpillargame1::arm() { later(iAnimatableTimeout, kTimeout, &ambientCaterpillargame1::timeouttomenu); }

void ambientCaterpillargame1::startAmbients(bool interrupt) {
    if (!controller_) return;
    cancel(iAnimatableTimeout);
    if (interrupt) {
        i_playCntCurrent = 0;
        playaudioAfterpromptcurrent = 0;
    }
    // With the pass over no idle step is due; while the child is awaited, stopAmbients arms a
    // fresh time-out through keepWaiting, the old one having been cancelled above.
    if (passEnded()) {
        stopAmbients();
        return;
    }
    const double r = controller_->random() ? controller_->random()->next() : 0;
    schedule(idleTime + plat::Duration(r * 3));
}

void ambientCaterpillargame1::stopAmbients() {
    cancel(animatable);
    keepWaiting();
}

// While the caterpillar waits for the child something is always pending: the next idle step
// (after a voice line that may still play) or, once the pass has ended, the time-out. While it
// does not wait (a run, the help movie) nothing times out.
void ambientCaterpillargame1::keepWaiting() {
    if (!controller_ || controller_->destroyed()) return;
    if (!controller_->waitingForChild()) {
        cancel(iAnimatableTimeout);
        return;
    }
    if (animatable != plat::kNoTimer || iAnimatableTimeout != plat::kNoTimer) return;
    if (passEnded()) {
        arm();
        return;
    }
    plat::Duration voice{};
    if (audioXML* a = controller_->audio()) {
        const double total = a->getTotalTime(audioXML::voiceOver), at = a->getPosition(audioXML::voiceOver);
        // Only a voice in mid-play adds its rest: 4000 ms long and now at 1500 gives 2500, so the
        // step comes 7.5 to 10.5 s from now.
        if (total > 0 && at >= 0 && at < total) voice = plat::Milliseconds(total - at);
    }
    const double r = controller_->random() ? controller_->random()->next() : 0;
    schedule(voice + idleTime + plat::Duration(r * 3));
}

void ambientCaterpillargame1::playAmbient() {
    if (!controller_) return;
    if (++playaudioAfterpromptcurrent >= playaudioAfterprompt) {
        playaudioAfterpromptcurrent = 0;
        controller_->caterpillartaptalk(); // the next start comes when the voice line ends
        return;
    }
    const std::string entry =
        lstAmbients.empty() ? "" : lstAmbients[std::size_t(iCurrentAmbients) % lstAmbients.size()];
    if (++iCurrentAmbients >= iTotalAmbients) {
        iCurrentAmbients = 0;
        // One above the total makes passEnded() true at once: with the defaults 4 against 3, so
        // the entry picked above is not played on this step.
        i_playCntCurrent = i_playCntTotal + 1;
    }
    stopAmbients();
    if (!passEnded()) {
        controller_->playAnimation(entry, [this](caterPillarSegment* part) { ambientCompleted(part); });
        return;
    }
    arm();
}

void ambientCaterpillargame1::ambientCompleted(caterPillarSegment*) {
    stopAmbients();
    startAmbients();
}

void ambientCaterpillargame1::timeouttomenu() {
    if (leave_) {
        leave_();
        return;
    }
    if (Root::theGameCombined) Root::theGameCombined->playGame(3, true);
}

void ambientCaterpillargame1::destroy() {
    // Renewing voids the guarded calls already handed out. Cancelling needs the controller's
    // clock, so the pointer is cleared last.
    life_.renew();
    if (!controller_) return;
    cancel(animatable);
    cancel(iAnimatableTimeout);
    controller_ = nullptr;
}

} // namespace quorbit
