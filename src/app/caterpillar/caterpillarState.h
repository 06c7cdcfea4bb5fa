#pragma once
// The caterpillar's state as one text line for the automation mode's dump (the maze's
// "maze-state" lines): where its head is, whether it moves, the light, the shared action state,
// and each part's animation type ("-" for none), frame and, when raised, its scale ("x1.2").
// Scripts expect on it.
#include <ostream>

namespace quorbit {

class caterPillarController;

void describeCaterpillar(const caterPillarController& c, std::ostream& out);

} // namespace quorbit
