#pragma once
// The command panel: the 13 command items, which of them a maze shows and in which order, the
// new-command marks and the help movie path, the single floating copy that follows the finger
// during a drag, and the drop target on the current maze grid.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Geometry.h"
#include "platform/stage2d/MovieClip.h"
#include "platform/stage2d/Quad.h"

namespace quorbit {

class dragItem;
class dragItemLayoutAnimator;
class dropAreaMaze;
class mazeGame;
class tilesMazeController;

class dragDropController {
public:
    dragDropController(mazeGame& game, plat::Rect panel);
    ~dragDropController();
    dragDropController(const dragDropController&) = delete;
    dragDropController& operator=(const dragDropController&) = delete;

    void addDragItem(const std::string& id, const std::string& texture, const plat::Rect& designRect);
    void setDropObject(tilesMazeController* grid);
    void showTools(const std::vector<std::string>& names, double tileSize);
    void repositionDraggableItems();
    void animateIn(std::function<void()> done = nullptr);
    void createDraggableItem(dragItem& item, double x, double y, double scale);
    void moveDraggableItem(double x, double y);
    void releaseDraggableItem();
    void removeDraggableitem();
    std::vector<std::string> getSpecialDraggableTileIDs() const;
    void addEvents(bool on = true);
    void destroy();

    // The drag under way (from its start to its release or cut-off), or null.
    dragItem* activeDrag() const { return activeDrag_; }
    void setActiveDrag(dragItem* item) { activeDrag_ = item; }
    // The item of an id, or null.
    dragItem* item(const std::string& id) const;
    mazeGame* thegame() const { return thegame_; }

    std::vector<std::shared_ptr<dragItem>> lstDraggables;
    std::unique_ptr<dropAreaMaze> thedropArea;
    dragItem* theSelecteddragItem = nullptr;
    std::shared_ptr<plat::stage2d::MovieClip> mcDraggable;
    std::unique_ptr<dragItemLayoutAnimator> thedragitemlayoutAnimator;
    std::shared_ptr<plat::stage2d::Canvas> mctest;
    bool b_showNewToolsOnce = true;

private:
    mazeGame* thegame_;
    dragItem* activeDrag_ = nullptr;
};

} // namespace quorbit
