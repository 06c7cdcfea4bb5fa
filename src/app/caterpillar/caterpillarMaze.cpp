/*
 * Defines the maze's shared statics: scale 1, no tunnel images yet.
 */
#include "app/caterpillar/caterpillarMaze.h"

namespace quorbit {

double caterpillarMaze::mazeScale = 1;
std::shared_ptr<std::vector<std::shared_ptr<plat::stage2d::Image>>> caterpillarMaze::tileTunnel;

} // namespace quorbit
