#pragma once
// The maze game's automation commands (docs/automation.md):
//   maze-place CMD COL ROW   a finger drags the panel item of CMD (a command id or its name in a
//                            maze's tools: forward, left, turnleft, dance, ...) to the centre of
//                            the cell and lets go; then the fly-in lands
//   maze-drop CMD WHERE      maze-place on a cell named gap1, gap2, ..., block, start or target
//   maze-solve               maze-place for every command of the maze's solution (quorbit-maze check's)
//   maze-lift COL ROW TOCOL TOROW   a finger lifts the command of a cell and drops it on another
//   maze-expect TEXT         some maze-state line holds TEXT
//   maze-go                  a finger presses and releases the target tile
//   maze-open ID             the maze with that id becomes the current round (the tester's jump)
//   maze-until ready|target|feeding MS   frames run until the child may act / the caterpillar
//                            is on the target / the feeding game is asked for
// and the maze's state in dump-tree (lines starting with "maze-state").
#include "platform/automation/ScriptExtensions.h"

namespace quorbit {

class Game1;

namespace mazeAutomation {
void addTo(plat::ScriptExtensions& extensions);
// The maze screen of the running stage, or null.
Game1* runningMaze();
// The state lines of a maze screen.
void describe(Game1& game, std::ostream& out);
} // namespace mazeAutomation

} // namespace quorbit
