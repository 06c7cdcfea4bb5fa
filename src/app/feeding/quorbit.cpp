/*
 * Builds the caterpillar's clips on the scene and runs its frame ranges, spoken lines, idle cycle
 * and head tap. A range enters through playAnimation, is watched by endTest on the head's
 * enterFrame and leaves through animationCompleted, which also breaks off a running range. A tap
 * stops the idle cycle, speaks the round's prompt through playLips and asks for the idle cycle
 * again when the line is over. The controller must outlive this object, because destroy() still
 * asks it for the juggler. After destroy(), playAnimation, playLips and stopStartAmbients do
 * nothing.
 */
#include "app/feeding/quorbit.h"

#include "app/audio/game2/lipsManager.h"
#include "app/feeding/ambientCaterpillarMovments.h"
#include "app/feeding/caterpillarFeeder.h"
#include "app/feeding/game2Controller.h"
#include "app/feeding/makeDecisions.h"
#include "app/stage/glintResizer.h"
#include "app/stage/kinoletButton.h"
#include "platform/runtime/Trace.h"
#include "platform/stage2d/AssetStore.h"

namespace quorbit {

using namespace plat::stage2d;

caterpillarRewards::caterpillarRewards(class quorbit& character, int still) : character_(character), still_(still) {
    if (still_ == -1) still_ = (character.getMc() ? character.getMc()->currentFrame() : 0) + 1;
}

// Frames 12 to 18 are six steps, about half a second at 12 frames per second. The callback holds a
// bare pointer to this player; destroy() ends a running range as an interrupt, so the callback is
// not run once the player is freed.
void caterpillarRewards::playReward() {
    const auto& r = lstRewardAnimations.front();
    character_.playAnimation(r.startFrame, r.endFrame, [this] { rewardCompleted(); });
}

void caterpillarRewards::rewardCompleted() {
    if (character_.theMCHead) character_.theMCHead->setCurrentFrame(character_.stillFrame);
    if (character_.theMCBody) character_.theMCBody->setCurrentFrame(character_.stillFrame);
}

quorbit::quorbit(game2Controller& controller) : thegame2controller(controller) {
    const AssetStore* store = controller.assets();
    // Without an asset store the clips are built from empty frame lists, so the clip members are
    // non-null either way.
    const auto frames = [store](const char* name) {
        return store ? store->getTextures(name) : std::vector<TextureRef>{};
    };
    const auto clip = [](std::vector<TextureRef> f, const char* name) {
        auto c = make<MovieClip>(std::move(f), 12);
        c->setName(name);
        // endTest needs this: a clip that does not loop reports ended() at its last frame, which
        // finishes a range the art is too short for.
        c->setLoop(false);
        return c;
    };
    const std::vector<TextureRef> body = frames("L01_QRBBody"), head = frames("L02_QRBHead");
    theMCBody = clip(body, "QRBBody");
    theMCShadow = clip(body, "QRBShadow");
    theMCHead = clip(head, "QRBHead");
    Container* scene = controller.scene();
    const plat::Rect bodyRect{75.8, 194.5, 130, 112}, headRect{136.1, 181.1, 78, 109};
    if (scene) scene->addChild(theMCShadow);
    glintResizer::expandToScreen(*theMCShadow, bodyRect, body.empty() ? nullptr : body.front().get());
    // The shadow is built from the body's frames but rests on its own frame; playAnimation moves
    // body and head and leaves it alone.
    theMCShadow->setCurrentFrame(414);
    theMCShadow->setTouchable(false);
    if (scene) scene->addChild(theMCBody);
    glintResizer::expandToScreen(*theMCBody, bodyRect, body.empty() ? nullptr : body.front().get());
    theMCBody->setTouchable(false);
    stillFrame = 26;
    if (scene) scene->addChild(theMCHead);
    glintResizer::expandToScreen(*theMCHead, headRect, head.empty() ? nullptr : head.front().get());
    theMCHead->setTouchable(false);
    // The helpers come after the clips and stillFrame because their constructors are handed them.
    theambientCaterpillarMovments = std::make_unique<ambientCaterpillarMovments>(*this, stillFrame);
    thelipsManager = std::make_unique<game2::lipsManager>(this, theMCHead, controller.audio());
    thecaterpillarRewards = std::make_unique<caterpillarRewards>(*this, stillFrame);
    theMCBody->setCurrentFrame(stillFrame);
    theMCHead->setCurrentFrame(stillFrame);
}

quorbit::~quorbit() {
    *alive_ = false;
    destroy();
}

void quorbit::addbodyHead() {
    if (Container* scene = thegame2controller.scene()) {
        scene->addChild(theMCBody);
        scene->addChild(theMCHead);
    }
}

void quorbit::stillFrames() {
    theMCHead->setCurrentFrame(stillFrame);
    theMCBody->setCurrentFrame(stillFrame);
}

void quorbit::playAnimation(int startFrame, int endFrame, std::function<void()> completed, bool reset) {
    if (destroyed_) return;
    funcAnimationCompleted = nullptr;
    // The old range ends while b_resettostillFrame still holds its own choice. Storing the new
    // flag before this call would apply the new range's choice to the old one.
    animationCompleted(true);
    b_playingAnimation = true;
    b_resettostillFrame = reset;
    funcAnimationCompleted = std::move(completed);
    iframeEndAnimation = endFrame;
    if (Juggler* j = thegame2controller.juggler()) {
        j->add(theMCBody);
        j->add(theMCHead);
    }
    theMCBody->setCurrentFrame(startFrame);
    theMCHead->setCurrentFrame(startFrame);
    theMCBody->play();
    theMCHead->play();
    theMCHead->enterFrame.add(this, [this](double) { endTest(); });
}

// Runs on each enterFrame of the head while a range plays. With 50 frames of art and an end frame
// of 70, the head stops at frame 49 and never reaches 70, so ended() finishes the range instead. A
// clip of one frame or none finishes at the first test.
void quorbit::endTest() {
    if (theMCHead->currentFrame() >= iframeEndAnimation) return animationCompleted(false);
    // A sequence shorter than the range (art that lacks frames) ends at its last frame.
    if (!theMCHead->ended() && theMCHead->numFrames() > 1) return;
    // Traced once per caterpillar, since short art would otherwise write a line for every range
    // that runs out.
    if (!shortTraced_) {
        shortTraced_ = true;
        thegame2controller.trace().write("feeding game: the caterpillar has " + std::to_string(theMCHead->numFrames()) +
                                         " frames, too few for frame " + std::to_string(iframeEndAnimation) +
                                         "; its animations end at the last one");
    }
    animationCompleted(false);
}

// The common end of a range, reached or broken off. The listener and both clips are unhooked even
// when nothing is playing, so an extra call does no harm; the callback runs only for a range that
// was playing and was not interrupted.
void quorbit::animationCompleted(bool interrupt) {
    if (theMCHead) theMCHead->enterFrame.remove(this);
    if (Juggler* j = thegame2controller.juggler()) {
        if (theMCBody) j->remove(theMCBody.get());
        if (theMCHead) j->remove(theMCHead.get());
    }
    if (!b_playingAnimation) return;
    if (b_resettostillFrame && theMCHead) stillFrames();
    b_playingAnimation = false;
    // Moved to a local and the flag cleared first, because the callback may call playAnimation,
    // which stores a new callback in the same member.
    std::function<void()> done = std::move(funcAnimationCompleted);
    funcAnimationCompleted = nullptr;
    if (done && !interrupt) done();
}

bool quorbit::anythingHappening() const { return b_playingAnimation || (thelipsManager && thelipsManager->b_playing); }

// Once destroyed, the request is dropped and its callback is never called. A caller that passes
// its own callback together with leavesOff takes over switching the leaves back on, since
// lipsCompleted then does not run.
void quorbit::playLips(const std::string& event, bool random, std::function<void()> completed, bool headTurn,
                       bool leavesOff, bool eating, int channel, bool fromPrompt) {
    if (destroyed_ || !thelipsManager) return;
    if (!completed) completed = [this] { lipsCompleted(); };
    if (leavesOff) thegame2controller.disableEnableForAnimations(false);
    thelipsManager->playLipsAnimation(event, std::move(completed), headTurn, random, {}, eating, channel, fromPrompt);
}

void quorbit::lipsCompleted() { thegame2controller.disableEnableForAnimations(true); }

// The idle cycle starts only when the controller reports nothing happening, and the head takes
// taps only if it did start. A start refused for that reason therefore also removes an existing
// tap button. With skipVoice the tap button is left as it is.
void quorbit::stopStartAmbients(bool start, bool skipVoice) {
    if (destroyed_ || !theambientCaterpillarMovments) return;
    bool tap = false;
    if (start) {
        if (!thegame2controller.anythingHappening()) {
            theambientCaterpillarMovments->startAmbients(skipVoice);
            tap = true;
        }
    } else {
        theambientCaterpillarMovments->stopAmbients();
    }
    if (!skipVoice) addRemoveClickon(tap);
}

// Adding first removes the old button, so there is at most one. The head is touchable only while a
// button exists, and none is made during the start-up block or after destroy().
void quorbit::addRemoveClickon(bool add) {
    if (gButtonTube) {
        std::unique_ptr<kinoletButton> old = std::move(gButtonTube);
        old->destroy(); // frees the app-wide press lock too
        theMCHead->setTouchable(false);
    }
    if (!add || game2Controller::b_disableClicksOnstartUp || destroyed_) return;
    theMCHead->setTouchable(true);
    gButtonTube = std::make_unique<kinoletButton>(theMCHead, kinoletButton::touchCallback{},
                                                  [this](TouchEvent&) { caterpillarTap(); });
    gButtonTube->addEvents(true);
}

void quorbit::caterpillarTap() {
    stopStartAmbients(false);
    const makeDecisions* referee = thegame2controller.themakeDecisions.get();
    // Before the first round is published there is no active record, and the prompt is then an
    // empty string.
    const std::string prompt = referee && referee->activeRound ? referee->activeRound->eventPrompt : std::string();
    playLips(
        prompt, true, [this] { caterpillarTapdone(); }, true, true);
    // playLips has just switched the leaves off, and this tap's callback does not go through
    // lipsCompleted, so the feeder is switched on again here, without waiting for the line to end.
    if (thegame2controller.thefoodItems) thegame2controller.thefoodItems->disableEnableForAnimations(true);
}

void quorbit::caterpillarTapdone() { stopStartAmbients(true); }

void quorbit::playReward() {
    if (thecaterpillarRewards) thecaterpillarRewards->playReward();
}

// Takes the first range of the feeder's table, or frames 65 to 70 when the table is empty;
// turnBack does the same with its own table and 22 to 27.
game2::frameRangeRecord quorbit::turnToScreen() const {
    return caterpillarFeeder::lstCaterpillarturnTocorrect.empty()
               ? game2::frameRangeRecord{65, 70, ""}
               : caterpillarFeeder::lstCaterpillarturnTocorrect.front();
}

game2::frameRangeRecord quorbit::turnBack() const {
    return caterpillarFeeder::lstCaterpillarturnBack.empty() ? game2::frameRangeRecord{22, 27, ""}
                                                             : caterpillarFeeder::lstCaterpillarturnBack.front();
}

void quorbit::destroy() {
    if (destroyed_) return;
    // Ending the range below must not send the clips to the still frame while they are being taken
    // down.
    b_resettostillFrame = false;
    addRemoveClickon(false);
    // Set before the helpers are destroyed, so any call they make back into playAnimation,
    // playLips or stopStartAmbients returns at once.
    destroyed_ = true;
    if (theambientCaterpillarMovments) theambientCaterpillarMovments->destroy();
    theambientCaterpillarMovments.reset();
    if (thecaterpillarRewards) thecaterpillarRewards->destroy();
    thecaterpillarRewards.reset();
    funcAnimationCompleted = nullptr;
    animationCompleted(true);
    if (thelipsManager) thelipsManager->destroy();
    Juggler* j = thegame2controller.juggler();
    for (auto* clip : {&theMCBody, &theMCHead, &theMCShadow}) {
        if (!*clip) continue;
        if (j) {
            j->remove(clip->get());
            j->removeTweens(clip->get());
        }
        (*clip)->removeFromParent(true);
    }
    // Released after its destroy() has run, and before the members let go of the clips, since it
    // was built on the head clip.
    thelipsManager.reset();
    theMCBody.reset();
    theMCHead.reset();
    theMCShadow.reset();
}

} // namespace quorbit
