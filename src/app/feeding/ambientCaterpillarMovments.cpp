/*
 * Runs the idle cycle as a chain of one-shot delays and end callbacks. startAmbients schedules a
 * tick, playAmbient then speaks the prompt or plays an animation, and the end callback of either
 * calls startAmbients again with `next` set, which keeps the counters and the time-out. The
 * juggler is reached through the character, so once destroy() has cleared that pointer nothing
 * more is scheduled.
 */
#include "app/feeding/ambientCaterpillarMovments.h"

#include "app/audio/game2/lipsManager.h"
#include "app/feeding/caterpillarFeeder.h"
#include "app/feeding/game2Controller.h"
#include "app/feeding/makeDecisions.h"
#include "app/feeding/quorbit.h"
#include "app/stage/GameCombined.h"
#include "app/stage/utils.h"

using namespace std::chrono_literals;

namespace quorbit {

using plat::TimerId;
using plat::kNoTimer;

ambientCaterpillarMovments::ambientCaterpillarMovments(quorbit& character, int still)
    : thequorbit(&character), still_(still) {
    // Entries marked "yes" are played facing the screen: a head turn comes before them and a turn
    // back after them.
    lstAmbients = {{73, 79, "yes"},  {271, 284, "yes"}, {287, 306, "yes"}, {309, 320, "yes"},
                   {332, 338, "no"}, {341, 354, "no"},  {357, 376, "no"},  {379, 390, "no"}};
    lstAmbients = utils::randomiseObjects(lstAmbients, character.thegame2controller.random());
    iCurrentAmbients = 0;
}

ambientCaterpillarMovments::~ambientCaterpillarMovments() { destroy(); }

plat::stage2d::Juggler* ambientCaterpillarMovments::juggler() const {
    return thequorbit ? thequorbit->thegame2controller.juggler() : nullptr;
}

void ambientCaterpillarMovments::cancel(plat::TimerId& id) {
    if (id != plat::kNoTimer)
        if (auto* j = juggler()) j->removeByID(id);
    // Cleared even when there is no juggler, since timeoutArmed and tickPending judge by the id
    // alone.
    id = plat::kNoTimer;
}

void ambientCaterpillarMovments::startAmbients(bool skipVoice, bool next) {
    if (!thequorbit) return;
    if (!next) {
        cancel(iAnimatableTimeout);
        playaudioAfterpromptcurrent = 0;
        iCurrentAmbients = 0;
        lstAmbients = utils::randomiseObjects(lstAmbients, thequorbit->thegame2controller.random());
    }
    b_skipVoiceOver = skipVoice;
    // Drops a tick still waiting, so that repeated starts never leave two running.
    cancel(animatable);
    b_playing = false;
    if (auto* j = juggler()) animatable = j->delayedCall(life_.guard([this] { playAmbient(); }), idleTime);
    thequorbit->addRemoveClickon(true);
}

void ambientCaterpillarMovments::playAmbient() {
    // This tick has fired, so its id is forgotten before anything tests tickPending.
    animatable = plat::kNoTimer;
    if (!thequorbit) return;
    b_playing = true;
    playaudioAfterpromptcurrent += 1;
    // Holding the counter at 0 keeps it from reaching 2, so no prompt is spoken when voice is
    // skipped or the time-out is running.
    if (b_skipVoiceOver || timeoutArmed()) playaudioAfterpromptcurrent = 0;
    game2Controller& ctl = thequorbit->thegame2controller;
    const makeDecisions* referee = ctl.themakeDecisions.get();
    const std::string prompt = referee && referee->activeRound ? referee->activeRound->eventPrompt : std::string();
    if (playaudioAfterpromptcurrent == playaudioAfterprompt && !prompt.empty()) {
        playaudioAfterpromptcurrent = 0;
        thequorbit->playLips(
            prompt, true, [this] { playPromptDone(); }, true, true, false, 1, true);
        if (ctl.thefoodItems) ctl.thefoodItems->disableEnableForAnimations(true);
        b_playPrompt = true;
        return;
    }
    // The prompt is still being spoken: this tick plays nothing and schedules nothing, because
    // playPromptDone starts the next wait.
    if (b_playPrompt) {
        playaudioAfterpromptcurrent = 0;
        return;
    }
    if (lstAmbients.empty()) return;
    if (iCurrentAmbients >= int(lstAmbients.size())) iCurrentAmbients = 0;
    ambient = lstAmbients[std::size_t(iCurrentAmbients)];
    iCurrentAmbients = (iCurrentAmbients + 1) % int(lstAmbients.size());
    stopAmbients();
    b_playing = true;
    if (ambient.turn == "yes") {
        thequorbit->playAnimation(
            64, 70, [this] { turnonToScreenDone(); }, false);
    } else {
        // The table counts from 1, so {332, 338} is played from 331 to 338.
        thequorbit->playAnimation(ambient.startFrame - 1, ambient.endFrame, [this] { ambientCompleted(); });
    }
}

void ambientCaterpillarMovments::turnonToScreenDone() {
    if (thequorbit)
        thequorbit->playAnimation(ambient.startFrame - 1, ambient.endFrame, [this] { turnoffFromScreen(); });
}

void ambientCaterpillarMovments::turnoffFromScreen() {
    if (thequorbit) thequorbit->playAnimation(21, 26, [this] { ambientCompleted(); });
}

void ambientCaterpillarMovments::ambientCompleted() {
    stopAmbients();
    b_playing = false;
    // iCurrentAmbients already points at the next entry: after the third animation it is 3, and 3
    // + 1 reaches 4. Later animations leave a running time-out alone.
    if (iCurrentAmbients + 1 >= 4 && !timeoutArmed())
        if (auto* j = juggler()) iAnimatableTimeout = j->delayedCall(life_.guard([this] { timeouttomenu(); }), 180s);
    startAmbients(b_skipVoiceOver, true);
}

void ambientCaterpillarMovments::playPromptDone() {
    b_playPrompt = false;
    b_playing = false;
    startAmbients(b_skipVoiceOver, true);
    if (thequorbit) thequorbit->thegame2controller.disableEnableForAnimations(true);
}

// Stops the prompt and the waiting tick but leaves the 180 s time-out running; only a fresh start
// or destroy() cancels that.
void ambientCaterpillarMovments::stopAmbients() {
    if (b_playPrompt) {
        b_playPrompt = false;
        if (thequorbit && thequorbit->thelipsManager) thequorbit->thelipsManager->interrupt();
    }
    cancel(animatable);
}

void ambientCaterpillarMovments::timeouttomenu() {
    iAnimatableTimeout = plat::kNoTimer;
    if (!thequorbit) return;
    if (GameCombined* flow = thequorbit->thegame2controller.flow()) flow->playGame(3, true);
}

void ambientCaterpillarMovments::destroy() {
    // Renewed first, so that delayed calls guarded earlier no longer run. The character pointer
    // goes last because cancel needs it to reach the juggler.
    life_.renew();
    cancel(iAnimatableTimeout);
    cancel(animatable);
    thequorbit = nullptr;
}

} // namespace quorbit
