/*
 * Keeps the tile under the floating copy in selectedTileTarget and uses it across a whole drop.
 * Moves set it, dropped starts the fly-in towards it, and tweenCompleted hands it the command and
 * lets the controller remove the copy. The target therefore has to survive from the release to the
 * landing. tween_ is the only sign that a fly-in is running, so each way out of one has to reset
 * it.
 */
#include "app/maze/dropAreaMaze.h"

#include <algorithm>

#include "app/audio/audioXML.h"
#include "app/maze/dragDropController.h"
#include "app/caterpillar/mazeGame.h"
#include "app/maze/tile.h"
#include "app/maze/tilesMazeController.h"
#include "platform/stage2d/MovieClip.h"
#include "platform/stage2d/Tween.h"

using namespace std::chrono_literals;

namespace quorbit {

using namespace plat::stage2d;

dropAreaMaze::dropAreaMaze(dragDropController& controller) : thedragDropController_(&controller) {}

dropAreaMaze::~dropAreaMaze() { destroy(); }

mazeGame* dropAreaMaze::game() const { return thedragDropController_ ? thedragDropController_->thegame() : nullptr; }

void dropAreaMaze::checkObjectOverTargetAndHighlight(DisplayObject& copy, const void* canvas) {
    if (!theMazeController) return;
    const DisplayObject* space = theMazeController->parent();
    // The copy is measured in the space of the grid's parent, not in that of the grid itself.
    tile* target = theMazeController->getTileOverRect(copy.getBounds(space), canvas);
    if (target) {
        // The previous tile loses its highlight before the new one is stored, so at most one tile
        // stays lit by the drag.
        if (selectedTileTarget && selectedTileTarget != target) selectedTileTarget->highlightmc(false);
        selectedTileTarget = target;
        target->highlightmc(true);
    } else if (selectedTileTarget) {
        selectedTileTarget->highlightmc(false);
        selectedTileTarget = nullptr;
    }
}

bool dropAreaMaze::dropped(DisplayObject& copy) {
    mazeGame* game = this->game();
    audioXML* audio = game ? game->audio() : nullptr;
    if (selectedTileTarget) {
        createTween(copy);
        selectedTileTarget->highlightmc(false);
        if (audio) audio->playSound("SFX_Drop_Command", audioXML::SFX);
        return true;
    }
    if (audio) audio->playSound("sfx_Drop_Bounce_Back", audioXML::SFX);
    return false;
}

void dropAreaMaze::createTween(DisplayObject& copy) {
    clearTween();
    mazeGame* game = this->game();
    if (!game || !selectedTileTarget) return;
    const plat::Rect local = copy.localBounds();
    const double cell = 2 * selectedTileTarget->tileradiusturn;
    // The larger ratio wins, so the copy covers the cell both ways: a cell of 80 and a copy of 100
    // by 160 give 0.8 and 0.5, and the copy lands at 80 by 128.
    const double scale = std::max(local.w > 0 ? cell / local.w : 1, local.h > 0 ? cell / local.h : 1);
    const plat::Rect pic =
        selectedTileTarget->theTile ? selectedTileTarget->theTile->getBounds(theMazeController) : plat::Rect{};
    // The picture's centre is in grid coordinates, and the maze position and scroll offset are
    // added to it: 100 + 40 / 2 + 200 + 10 gives 330.
    const double x = pic.x + pic.w / 2 + theMazeController->mazePosX + theMazeController->getXScrollAreaOffset();
    const double y = pic.y + pic.h / 2 + theMazeController->mazePosY + theMazeController->getYScrollAreaOffset();
    auto tw = game->animationClock().tween(&copy, 200ms, transitions::easeInOutElastic);
    tw->scaleTo(copy, scale).moveTo(copy, x, y);
    tw->onComplete = [this] { tweenCompleted(); };
    tween_ = game->animationClock().idOf(tw.get());
}

void dropAreaMaze::clearTween() {
    if (tween_)
        if (mazeGame* game = this->game()) game->animationClock().removeByID(tween_);
    tween_ = plat::kNoTimer;
}

bool dropAreaMaze::flying() const { return tween_ != plat::kNoTimer; }

void dropAreaMaze::finishFlyIn() {
    if (!tween_) return;
    mazeGame* game = this->game();
    // If the clock no longer knows the tween, no completion comes, so the id is cleared here and
    // flying() turns false.
    if (!game || !game->animationClock().finishNow(tween_)) tween_ = plat::kNoTimer;
}

void dropAreaMaze::tweenCompleted() {
    // Cleared first because removeDraggableitem calls clearTween, which would otherwise remove the
    // tween that is just completing.
    tween_ = plat::kNoTimer;
    tile* target = selectedTileTarget;
    // The command is handed over before the copy is removed, since that removal clears
    // selectedTileTarget.
    if (target && thedragDropController_) target->setDragItemOnTile(thedragDropController_->theSelecteddragItem);
    if (thedragDropController_) thedragDropController_->removeDraggableitem();
}

void dropAreaMaze::destroy() {
    clearTween();
    selectedTileTarget = nullptr;
    theMazeController = nullptr;
}

} // namespace quorbit
