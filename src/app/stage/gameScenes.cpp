/*
 * Supplies the maze scene and standard particle makers, leaving game2 and mazeLevelsFault unset.
 */
#include "app/stage/gameScenes.h"

#include "app/maze/Game1.h"

namespace quorbit {

gameFactories gameScenes() {
    gameFactories games;
    games.game1 = Game1::make;
    games.particles = gameFactories::standardParticles();
    return games;
}

} // namespace quorbit
