#pragma once
// One command of the command panel: its icon, its home position, the scale of its floating copy
// and its new-command mark. Touches on the icon become a drag: a floating copy follows the finger
// (dragDropController), the pickup sound and the caterpillar's pickup voice play, and on release
// the copy is offered to the drop target. A tile holding the command drives the same drag when the
// child lifts the command out (startDrag, moveDrag, endDrag).
//
// One drag at a time: a touch that begins while another drag is under way (a second finger) is
// ignored, and the drag follows only the finger that started it.
#include <memory>
#include <string>

#include "platform/render/Geometry.h"
#include "platform/runtime/Lifetime.h"
#include "platform/stage2d/MovieClip.h"
#include "platform/stage2d/Touch.h"

namespace quorbit {

class dragDropController;
class mazeGame;

class dragItem {
public:
    dragItem(mazeGame& game, std::string id, std::string texture, dragDropController& controller);
    ~dragItem();
    dragItem(const dragItem&) = delete;
    dragItem& operator=(const dragItem&) = delete;

    // Fits the icon to a design rectangle (position from its corner, scale from its width).
    void setOrginalDimensionandResizer(const plat::Rect& designRect);
    void setXinitPos(double x);
    void setYinitPos(double y);
    void showTool(bool show = true, double tileSize = 40);
    void addEvents(bool on = true);
    void startendDrag(plat::stage2d::TouchEvent& e);
    // Stage pixels. startDrag returns false when another drag is under way.
    bool startDrag(double x, double y);
    void moveDrag(double x, double y);
    void endDrag();
    void audioDoneForCommand();
    static std::string getCommandNameForSound(const std::string& id);
    void destroy();

    std::string theID;
    std::string sTextureid;
    std::shared_ptr<plat::stage2d::MovieClip> theMc;
    plat::Point initPosition;
    double scaleUpWhenDragged = 1;
    bool newItem = false;
    bool b_isdone = false;
    bool b_dragging = false;
    enum class state { up, down };
    state mState = state::up;
    bool b_playAudioOnMove = false;

private:
    mazeGame* thegame_;
    dragDropController* thedragDropController_;
    int touchId_ = -1;
    plat::Lifetime life_;
};

} // namespace quorbit
