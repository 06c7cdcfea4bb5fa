#pragma once
// The drop target of the current maze grid: while a floating copy moves it finds and highlights
// the gap under it; on release it flies the copy into that gap (0.2 s) and hands the command to
// the gap's tile, or refuses and the copy vanishes with a bounce-back sound.
#include <memory>

#include "platform/stage2d/Juggler.h"

namespace plat::stage2d {
class DisplayObject;
}

namespace quorbit {

class dragDropController;
class mazeGame;
class tile;
class tilesMazeController;

class dropAreaMaze {
public:
    explicit dropAreaMaze(dragDropController& controller);
    ~dropAreaMaze();

    void setDropObject(tilesMazeController* grid) { theMazeController = grid; }
    void checkObjectOverTargetAndHighlight(plat::stage2d::DisplayObject& copy, const void* canvas = nullptr);
    // True when a tile was chosen (the fly-in starts).
    bool dropped(plat::stage2d::DisplayObject& copy);
    void createTween(plat::stage2d::DisplayObject& copy);
    void clearTween();
    void tweenCompleted();
    // Ends a running fly-in at once with its completion (the command lands on its tile).
    void finishFlyIn();
    bool flying() const;
    void destroy();

    tilesMazeController* theMazeController = nullptr;
    tile* selectedTileTarget = nullptr;

private:
    mazeGame* game() const;
    dragDropController* thedragDropController_;
    plat::TimerId tween_ = plat::kNoTimer;
};

} // namespace quorbit
