#pragma once
// The makers of the game scenes that the shell's game stage runs: each game adds its maker to
// gameScenes() (gameScenes.cpp) once it exists; until then that part of a level is skipped.
#include "app/stage/stageServices.h"

namespace quorbit {

gameFactories gameScenes();

} // namespace quorbit
