#pragma once
// The feeding game's automation commands (docs/automation.md):
//   feed KIND N        a finger drags a leaf from the tree to the caterpillar's mouth and lets go:
//                      KIND place (or leaf, clump): the item on tree place N; right / wrong: the
//                      N-th item (from 1) the caterpillar takes / refuses now; number: the first
//                      item with the numeral N
//   feed-until STATE MS  frames run until the child may feed (ready) / the level has ended (ended)
//   feed-round MS      every leaf the caterpillar takes is fed, one drag after the other, until
//                      the round is complete
//   feed-expect TEXT   some feed-state line contains TEXT
// and the game's state in dump-tree (lines starting with "feed-state").
#include <ostream>

#include "platform/automation/ScriptExtensions.h"

namespace quorbit {

class game2Controller;

namespace feedAutomation {
void addTo(plat::ScriptExtensions& extensions);
// The feeding game's controller on the running stage, or null.
game2Controller* runningFeeding();
// Every leaf of the round shown and touchable, and the caterpillar at rest: the child may feed.
bool ready(game2Controller& game);
// The state lines of the feeding game.
void describe(game2Controller& game, std::ostream& out);
} // namespace feedAutomation

} // namespace quorbit
