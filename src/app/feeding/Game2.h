#pragma once
// The feeding game's scene: a container on the GPU stage that, once added to the stage, builds
// its controller and the whole scene from the root's asset store, and starts no round by itself.
// The level flow calls startMusic at once and startGame when the leaf shower has faded.
#include <memory>

#include "app/stage/gameInterface.h"
#include "app/stage/utils.h"

namespace quorbit {

class Root;
class game2Controller;

class Game2 : public feedingScene {
public:
    // random: the game's draws (empty: the runtime's seeded source).
    explicit Game2(Root& root, utils::randomSource random = {});
    ~Game2() override;

    void startMusic() override;
    void startGame() override;
    // The tester's jump: the level is rebuilt from round 1 and played at once, with its music.
    void loadlevel(int level) override;
    void setLevel(int) override {}
    void destroy() override;

    game2Controller* controller() const { return thegame2Controller.get(); }
    const char* typeName() const override { return "Game2"; }

    // The maker the level flow is given (gameFactories::game2).
    static std::shared_ptr<feedingScene> make(Root& root);

    std::unique_ptr<game2Controller> thegame2Controller;

private:
    void build();
    Root& root_;
    utils::randomSource random_;
};

} // namespace quorbit
