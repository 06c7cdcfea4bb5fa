#pragma once
// The level flow: one level is one pass through it, asked for step by step with a code:
//   1 start the maze game;
//   2 leaf shower, the feeding game's textures load, the feeding game is shown (its first round
//     starts once the last leaf is gone, and never before the feeding game exists);
//   3 end of the level behind a still picture, back to the level menu (b_timeout: the idle
//     time-out; it neither reports the end nor unlocks nor marks the game completed);
//   4 leave after a lost GPU context.
// A code that does not fit the flow's phase (code 1 once the flow runs, code 2 outside the maze
// game, code 3 after 3 or 4, anything after 4) is ignored with a trace, and leaves the stored
// b_timeout as it was. Code 4 after code 3 takes over the pending end (a lost context wins).
// The tester's jump acts only while the maze game or the feeding game is fully shown. Frame-clock steps run on the stage's scheduler, the 500 ms step on a runtime timer;
// all are cancelled when the flow is destroyed.
#include <memory>
#include <vector>

#include "app/stage/QAScreen.h"
#include "app/stage/gameInterface.h"
#include "app/stage/particleRegistry.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"
#include "platform/stage2d/Juggler.h"

namespace plat::stage2d {
class AssetStore;
}

namespace quorbit {

class Root;

class GameCombined {
public:
    enum class phase { idle, maze, transition, loadingGame2, feeding, ending, left };

    explicit GameCombined(Root& theRoot);
    ~GameCombined();
    GameCombined(const GameCombined&) = delete;
    GameCombined& operator=(const GameCombined&) = delete;

    void playGame(int idGame, bool b_timeout = false, bool b_fromLostContext = false);
    void loadMazeLevel(int iLevel = -1, int iMaze = -1);
    // Tears the games down (b_gotoGame2: the maze game keeps its background and stays).
    void destroy(bool b_gotoGame2 = false);

    // The timed steps.
    void showNextSceneFromTransistion();
    void loadedCompleted(plat::stage2d::AssetStore& store);
    void transitioncompleted();
    void destroytimeout();
    void destroytimeoutreturn(bool b_fromLostContext = false);

    static particleRegistry* theparticleManager;
    static QAScreen* theQAScreen;

    const std::shared_ptr<mazeScene>& thegame1() const { return thegame1_; }
    const std::shared_ptr<feedingScene>& thegame2() const { return thegame2_; }
    const std::shared_ptr<plat::stage2d::DisplayObject>& theparticles() const { return theparticles_; }
    bool b_timeout() const { return b_timeout_; }
    phase currentPhase() const { return phase_; }

private:
    void ensureParticles();
    void cancelPending();
    void frameCall(plat::Duration delay, std::function<void()> fn);

    Root& theRoot_;
    std::shared_ptr<mazeScene> thegame1_;
    std::shared_ptr<feedingScene> thegame2_;
    std::shared_ptr<plat::stage2d::DisplayObject> theparticles_;
    std::shared_ptr<QAScreen> qa_;
    bool b_timeout_ = false;
    bool transitionEnded_ = false;
    phase phase_ = phase::idle;
    std::vector<plat::TimerId> frameCalls_;
    plat::TimerId endTimer_ = plat::kNoTimer;
    plat::Lifetime life_;
};

} // namespace quorbit
