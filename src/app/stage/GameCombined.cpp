/*
 * Runs one level as a small state machine: playGame() checks each step code against phase_ and
 * either starts the step or traces the code as ignored. Between the two games, the end of the leaf
 * effect and the end of the texture load can come in either order, so transitionEnded_ and phase_
 * together let the later one start the first round. Steps that wait are kept as ids in frameCalls_
 * and endTimer_, so ending or leaving the level can cancel them before the games are torn down.
 */
#include "app/stage/GameCombined.h"

#include "app/audio/audioXML.h"
#include "app/stage/Root.h"
#include "app/stage/Scaffold_Mobile.h"
#include "app/stage/glintResizer.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Stage.h"

using namespace std::chrono_literals;

namespace quorbit {

particleRegistry* GameCombined::theparticleManager = nullptr;
QAScreen* GameCombined::theQAScreen = nullptr;

namespace {
const char* kTransition = "gameTransition";
}

GameCombined::GameCombined(Root& theRoot) : theRoot_(theRoot) {
    qa_ = std::make_shared<QAScreen>(theRoot_);
    theQAScreen = qa_.get();
    qa_->init();
}

GameCombined::~GameCombined() {
    // Tokens are ended first, so a load or timer callback that still arrives finds its token dead
    // and does not touch this object.
    life_.end();
    cancelPending();
    // A newer flow may already have put its own overlay here; only our own pointer is cleared.
    if (theQAScreen == qa_.get()) theQAScreen = nullptr;
    qa_->destroy();
}

// Ids of calls that have already run stay in frameCalls_ until this clears the list, so it can
// hold spent ids as well as pending ones.
void GameCombined::cancelPending() {
    for (auto id : frameCalls_) theRoot_.juggler().removeByID(id);
    frameCalls_.clear();
    if (endTimer_ != plat::kNoTimer) theRoot_.services().runtime.loop().cancel(endTimer_);
    endTimer_ = plat::kNoTimer;
}

void GameCombined::frameCall(plat::Duration delay, std::function<void()> fn) {
    frameCalls_.push_back(theRoot_.juggler().delayedCall(std::move(fn), delay));
}

void GameCombined::ensureParticles() {
    if (!theRoot_.particles()) theRoot_.makeParticles();
}

void GameCombined::playGame(int idGame, bool b_timeout, bool b_fromLostContext) {
    plat::Trace& trace = theRoot_.services().runtime.trace();
    stageShell& shell = theRoot_.shell();
    stageSettings& settings = theRoot_.settings();
    audioXML* audio = theRoot_.audio();
    switch (idGame) {
    case 1: {
        // phase_ never goes back to idle, so a flow plays a single level and the next one needs a
        // new GameCombined.
        if (phase_ != phase::idle) break;
        b_timeout_ = b_timeout;
        shell.customevent("start_Level", settings.gameLevel());
        trace.write("level flow: level " + std::to_string(settings.gameLevel()) + " starts with the maze game");
        destroy();
        // Without a factory the maze game stays null, yet the phase still moves on, so code 2 is
        // accepted afterwards.
        if (auto& make = theRoot_.services().games.game1) thegame1_ = make(theRoot_);
        if (thegame1_) theRoot_.addChild(thegame1_);
        ensureParticles();
        phase_ = phase::maze;
        return;
    }
    case 2: {
        if (phase_ != phase::maze) break;
        b_timeout_ = b_timeout;
        phase_ = phase::transition;
        ensureParticles();
        // Effect offset and scale follow the screen width: at 1920 wide f is 2 and the start point
        // lies at y = -160; at 480 wide f is 0.5 and y is -40.
        const double f = glintResizer::ifullscreenWidth / 960.0;
        if (audio) audio->fadeoutMusic();
        // Cleared before the effect is created, so that a completion can only set it afterwards
        // and is not overwritten.
        transitionEnded_ = false;
        if (particleRegistry* p = theRoot_.particles())
            theparticles_ = p->createParticles(
                kTransition, theRoot_, 0, -80 * f, 0, [this] { transitioncompleted(); }, f);
        if (!theparticles_) transitionEnded_ = true; // nothing to wait for
        // The wait is fixed and does not depend on the leaves: the load begins after 3 s of stage
        // time even while they still fall.
        frameCall(3s, [this] { showNextSceneFromTransistion(); });
        return;
    }
    case 3: {
        // Any earlier phase may end the level, also the transition and the load; a load that
        // finishes later is dropped by the phase check in loadedCompleted().
        if (phase_ == phase::ending || phase_ == phase::left) break;
        phase_ = phase::ending;
        b_timeout_ = b_timeout;
        // Drops the pending 3 s step, which would otherwise belong to a level that is over.
        cancelPending();
        if (!b_timeout) shell.customevent("end_Level", settings.gameLevel());
        if (audio) audio->clearaudio();
        if (Scaffold_Mobile* sc = theRoot_.theScaffold()) shell.showScreenShot(true, sc->snapshot());
        const plat::LifeToken alive = life_.token();
        endTimer_ = theRoot_.services().runtime.loop().setTimeout(500ms, [this, alive] {
            if (!alive) return;
            // The timer has fired, so its id is forgotten before the tear-down and cancelPending()
            // will not cancel a spent one.
            endTimer_ = plat::kNoTimer;
            destroytimeout();
        });
        // An idle time-out on the last level is not finishing the game.
        if (!b_timeout && settings.gameLevel() >= 13) {
            settings.setGameCompleted(true);
            settings.setPlayRewardCelebration(true);
            shell.saveData();
        }
        return;
    }
    case 4: {
        if (phase_ == phase::left) break;
        phase_ = phase::left;
        b_timeout_ = b_timeout;
        // Must come before destroytimeoutreturn(), which queues a frame call of its own that this
        // would remove. It also stops the 500 ms end step if code 3 came first.
        cancelPending();
        if (audio) audio->clearaudio();
        destroytimeoutreturn(b_fromLostContext);
        return;
    }
    default:
        break;
    }
    // Reached only through break: an accepted code returns from its case.
    trace.write("level flow: code " + std::to_string(idGame) + " ignored");
}

void GameCombined::showNextSceneFromTransistion() {
    if (phase_ != phase::transition) return;
    // Set before loadAssets(), because loadedCompleted() accepts the result in this phase only.
    phase_ = phase::loadingGame2;
    theRoot_.shell().addProgress();
    // The leaves are frozen for the load and resumed in loadedCompleted(), so they neither move
    // nor end meanwhile.
    if (theparticles_)
        if (particleRegistry* p = theRoot_.particles()) p->pauseResumeAnimation(*theparticles_, true);
    destroy(true);
    Scaffold_Mobile* sc = theRoot_.theScaffold();
    if (!sc) return;
    const plat::LifeToken alive = life_.token();
    sc->loadAssets(
        Scaffold_Mobile::scaleFactor,
        [this, alive](plat::stage2d::AssetStore& store) {
            if (alive) loadedCompleted(store);
        },
        true);
}

void GameCombined::loadedCompleted(plat::stage2d::AssetStore&) {
    if (phase_ != phase::loadingGame2) return;
    theRoot_.shell().endProgress();
    if (particleRegistry* p = theRoot_.particles()) {
        if (theparticles_) p->pauseResumeAnimation(*theparticles_, false);
        // Stops new leaves only after the resume, as a paused effect would not step to its end and
        // never report completion.
        p->stopAnim(kTransition);
    }
    if (auto& make = theRoot_.services().games.game2) thegame2_ = make(theRoot_);
    if (thegame2_) {
        theRoot_.addChild(thegame2_);
        thegame2_->startMusic();
    }
    // Adding the effect again lifts it above the feeding game that was just added, so the last
    // leaves fall in front of it.
    if (theparticles_ && theparticles_->parent() == &theRoot_) theRoot_.addChild(theparticles_);
    // Second tear-down of the maze game: destroy(true) left it in place as the background, and now
    // the feeding game covers it.
    if (thegame1_) {
        thegame1_->destroy(false);
        thegame1_->removeFromParent(true);
        thegame1_.reset();
    }
    if (Scaffold_Mobile* sc = theRoot_.theScaffold()) sc->GameNum = 2;
    phase_ = phase::feeding;
    // The leaves may all have gone while the textures loaded: the first round starts now.
    if (transitionEnded_ && thegame2_) thegame2_->startGame();
}

// Called when the last leaf is gone. Before the feeding phase it only records the fact, and
// loadedCompleted() starts the round; in the feeding phase it starts the round itself. The early
// return keeps a repeated call from starting it twice.
void GameCombined::transitioncompleted() {
    theparticles_.reset();
    if (transitionEnded_) return;
    transitionEnded_ = true;
    if (phase_ == phase::feeding && thegame2_) thegame2_->startGame();
}

void GameCombined::destroytimeout() {
    destroy();
    theRoot_.shell().gotoLevelMenu(b_timeout_);
}

void GameCombined::destroytimeoutreturn(bool b_fromLostContext) {
    destroy();
    // Queued after the games are gone; the shell is asked to go back half a second later on the
    // stage's clock.
    frameCall(500ms, [this, b_fromLostContext] { theRoot_.shell().goBacktoLevels(false, b_fromLostContext); });
}

void GameCombined::destroy(bool b_gotoGame2) {
    if (thegame1_) {
        thegame1_->destroy(b_gotoGame2);
        if (!b_gotoGame2) {
            thegame1_->removeFromParent(true);
            thegame1_.reset();
        }
    }
    if (thegame2_) {
        thegame2_->destroy();
        thegame2_->removeFromParent(true);
        thegame2_.reset();
    }
}

void GameCombined::loadMazeLevel(int iLevel, int iMaze) {
    // The maze game uses only iMaze and the feeding game only iLevel. The phase is checked as well
    // as the pointer, since thegame1_ is still set during the transition and the load.
    if (phase_ == phase::maze && thegame1_) thegame1_->loadMaze(iMaze);
    else if (phase_ == phase::feeding && thegame2_) thegame2_->loadlevel(iLevel);
    else theRoot_.services().runtime.trace().write("level flow: tester jump ignored while no game is shown");
}

} // namespace quorbit
