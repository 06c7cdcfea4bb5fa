#pragma once
// One thing the child can feed the caterpillar: a clump of one to five leaves of one colour,
// maybe with a numeral 1 to 10, standing on one of the ten tree places.
//
// Display: `containerWithNumber` (a child of the scene; its bounds, hidden filler leaves and the
// numeral included, are what the drop test and the hint use) holds the leaf container (fitted to
// the place's design rectangle) with the turned and skewed clump, and the numeral above it.
//
// Drag: one finger, one item in the whole game at a time (`b_oneDragged`). A press picks the item
// up (drawn above everything through a swap with the controller's top layer), every move follows
// the finger (whole pixels, no threshold) and says the number once per drag, the release asks
// the feeder: eaten (destroyed), refused or missed (both fly back in 0.5 s, staying touchable).
// An item destroyed while held clears the game's drag lock and the feeder's drag mark, so the
// next pickup and the caterpillar's idle cycle go on.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/feeding/clumpsOfLeaves.h"
#include "platform/render/Geometry.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/Juggler.h"
#include "platform/stage2d/Touch.h"

namespace quorbit {

class game2Controller;
class caterpillarFeeder;

class foodItem {
public:
    foodItem(game2Controller& controller, caterpillarFeeder& feeder, std::string itemId, plat::Rect place,
             int number = -1, int leaves = 1, double scaleUp = 1, double rotation = 0, double skewX = 0,
             double skewY = 0, std::string colour = "green", int vineID = 1, bool fill = false);
    ~foodItem();
    foodItem(const foodItem&) = delete;
    foodItem& operator=(const foodItem&) = delete;

    void addEvents(bool on = true);
    const std::string& getItemId() const { return sitemID; }
    int getItemNumber() const { return iNumber; }
    int getNumberOfLeaves() const { return inumleaves; }
    void setLeafColor(const std::string& colour);
    // Up: scale 0 to 1 in 0.2 s; down: scale 0 at once.
    void addTweenZoomUpDown(bool up = true);
    void clearTweenZoomUpDown();
    void setVisible(bool visible = true);
    // Flashes blank and coloured six times, 0.2 s apart, then calls back once.
    void highlightCorrectItem(std::function<void()> callback);
    void startendDrag(plat::stage2d::TouchEvent& e);
    void startDrag(double stageX, double stageY);
    void moveDrag(double stageX, double stageY);
    void endDrag();
    void clearTween();
    void destroy();
    void pause(bool) {}

    bool dragging() const { return b_dragging; }
    bool eventsOn() const { return b_enabledEvents; }
    bool flying() const { return thetween != nullptr; }

    std::string sitemID;
    int iNumber = -1;
    int inumleaves = 1;
    std::string thecolor;
    int vineID = 1;
    plat::Point startPoint;
    static bool b_oneDragged;

    std::shared_ptr<plat::stage2d::Sprite> containerWithNumber;
    std::shared_ptr<plat::stage2d::Sprite> theContainer;
    std::shared_ptr<clumpsOfLeaves> theclumbofLeaves;
    std::shared_ptr<plat::stage2d::Image> theNumber;
    int iflashes = 0;
    const int imaxflashes = 6;

private:
    void flashStep();

    game2Controller* controller_;
    caterpillarFeeder* feeder_;
    bool b_dragging = false;
    bool down_ = false;
    int touchId_ = -1;
    double xDragDist = 0, yDragDist = 0;
    bool b_enabledEvents = false;
    std::shared_ptr<plat::stage2d::Tween> thetween, tweenZoom;
    plat::TimerId flashCall_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
    std::function<void()> flashDone_;
    bool destroyed_ = false;
};

} // namespace quorbit
