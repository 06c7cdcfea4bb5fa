#include "app/stage/gameScenes.h"

namespace quorbit {

gameFactories gameScenes() {
    gameFactories games;
    games.particles = gameFactories::standardParticles();
    return games;
}

} // namespace quorbit
