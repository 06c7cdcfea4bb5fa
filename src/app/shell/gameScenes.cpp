/*
 * Fills one gameFactories value with the two game makers, the standard particles and the maze
 * levels' fault hook.
 */
#include "app/shell/gameScenes.h"

#include "app/feeding/Game2.h"
#include "app/maze/Game1.h"
#include "app/maze/mazeCheck.h"

namespace quorbit {

gameFactories gameScenes() {
    gameFactories games;
    games.game1 = Game1::make;
    games.game2 = Game2::make;
    games.particles = gameFactories::standardParticles();
    games.mazeLevelsFault = downloadedLevelsFault;
    return games;
}

} // namespace quorbit
