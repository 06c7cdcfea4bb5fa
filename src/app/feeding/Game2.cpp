/*
 * Owns the feeding controller and passes the level flow's calls on to it; startMusic and startGame
 * do nothing while there is no controller.
 */
#include "app/feeding/Game2.h"

#include "app/feeding/game2Controller.h"
#include "app/stage/Root.h"

namespace quorbit {

Game2::Game2(Root& root, utils::randomSource random) : root_(root), random_(std::move(random)) {
    setName("Game2");
    addedToStage.add(this, [this] {
        // Being added to the stage again keeps a controller that already exists.
        if (!thegame2Controller) build();
    });
}

Game2::~Game2() { destroy(); }

std::shared_ptr<feedingScene> Game2::make(Root& root) { return std::make_shared<Game2>(root); }

void Game2::build() {
    thegame2Controller = std::make_unique<game2Controller>(*this, root_, random_);
    thegame2Controller->buildScene();
}

void Game2::startMusic() {
    if (thegame2Controller) thegame2Controller->startMusic();
}

void Game2::startGame() {
    if (thegame2Controller) thegame2Controller->startGame();
}

void Game2::loadlevel(int level) {
    // The old controller is torn down before build puts a new one on the same scene.
    destroy();
    root_.settings().setGameLevel(level);
    build();
    thegame2Controller->startGame();
    thegame2Controller->startMusic(); // the old controller's teardown stopped every sound
}

void Game2::destroy() {
    // Lets the destructor follow an explicit destroy.
    if (!thegame2Controller) return;
    thegame2Controller->destroy();
    thegame2Controller.reset();
}

} // namespace quorbit
