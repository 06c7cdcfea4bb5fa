#pragma once
// One cell of the maze grid: its block, empty or path picture with overlay and tunnel image and,
// on a gap, the command the child placed there. The tile chooses which of the cell's options the
// command answers, turns the command's icon the way the caterpillar will travel, locks a command
// that answers the cell's only option, and judges the command when the caterpillar arrives
// (cellOptions.h holds the rule). It shows a pulsing hint after repeated failures, turns a press
// on the target into Go, lets the child lift a placed command out again, and plays the overlay
// animations the caterpillar's actions ask for.
//
// Owned by the grid. Everything it schedules (icon turn, hint pulse, target loop, overlay check)
// stops in destroy().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/cellOptions.h"
#include "app/caterpillar/caterpillarMaze.h"
#include "app/common/tileInfo.h"
#include "platform/render/Geometry.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/Juggler.h"

namespace plat::stage2d {
class Image;
class MovieClip;
class TouchEvent;
} // namespace plat::stage2d

namespace quorbit {

class dragItem;
class kinoletButton;
class mazeGame;
class tilesMazeController;

class tile : public caterpillarTile {
public:
    // Parses the cell (an integer cell was replaced by the grid already).
    tile(tilesMazeController* grid, const nlohmann::json& cell, mazeGame* game);
    ~tile();
    tile(const tile&) = delete;
    tile& operator=(const tile&) = delete;

    void setPreviousTileinMaze(tile*) {}
    // The base clip's bounds in the game scene's coordinates.
    plat::Rect getBoundsFromScrollArea() const;
    const void* getMask() const { return nullptr; }
    // Builds the pictures for the cell whose top-left corner is (x, y), cell size w.
    void createTile(double x, double y, double scale, double w, int column, int row);
    void playfishjumpAnimation();
    void playfishjumpAnimationCompleted();
    void pause(bool = true) {}
    void highlightmc(bool on = true);
    void highlightCorrect(bool on = true);
    void addhintGraphic(bool add, const std::string& id, double rotation);
    void pulsetheHint();
    void setHintVisible(bool visible = true);
    void showHint(bool show = true);
    const std::string& getType() const { return thetileInfo->type; }
    int getCellXPos() const override;
    int getCellYPos() const override;
    bool getIsStartPosition() const { return thetileInfo->b_startPosition; }
    // The exit of the chosen option.
    std::string getDirection() const override;
    // Places a command (null removes it).
    void setDragItemOnTile(dragItem* item);
    int getFrameToDisplayOnTile(const std::string& id);
    void rotateArrow(const std::string& id, double angle, bool = false);
    void removeArrow();
    void setArrowVisible(bool visible = true) override;
    bool hasTopAnimation() const override { return theAnimateTileOntop != nullptr; }
    void clearArrowTween();
    void addRemoveClickon(bool on = true);
    void tileRelease(plat::stage2d::TouchEvent* e);
    void tileMove(double x, double y);
    void tileTap(plat::stage2d::TouchEvent* e);
    void playEndTargetSparkles();
    void addEvents(bool on = true);
    bool getDragItemCorrect(const std::string& arrival = "", bool atTile = false);
    std::string getEffectIDTile() const { return effectIdOf(*thetileInfo); }
    std::string getSpecialIDTile() const;
    void displayOnTop(bool all = true);
    void displayOverCaterpillar();
    void reset();
    void disableTile(bool disable = true);
    void playAnimation(int startFrame, int endFrame, int stillFrame, std::function<void()> callback = nullptr) override;
    std::string dragItemID() const override;
    void moniterAnimation();
    void clearAnimation();
    void destroy();

    std::shared_ptr<plat::stage2d::Sprite> theContainer;
    std::shared_ptr<plat::stage2d::MovieClip> theTile;
    std::shared_ptr<plat::stage2d::MovieClip> theAnimateTileOntop;
    std::shared_ptr<plat::stage2d::Image> tunnelTile;
    cellOptions options;
    std::size_t iOptionsDirection = 0;
    std::string scurrentLabelDirection;
    dragItem* thedragItem = nullptr;
    bool b_disableTile = false;
    bool bClickToPlayAnimation = false;
    dragItem* dragItemFromTile = nullptr;
    // The command icon and the hint (null while there is none).
    std::shared_ptr<plat::stage2d::Image> arrowSprite;
    std::shared_ptr<plat::stage2d::Image> thehintsprite;
    const kinoletButton* gButtonTube() const { return button_.get(); }
    bool pulseRising() const { return pulseRising_; }
    double hintAlpha() const { return hintAlpha_; }

private:
    plat::stage2d::Juggler* clock() const;
    std::shared_ptr<plat::stage2d::Image> makeIcon(const std::string& id) const;
    double baseScale() const;

    tilesMazeController* grid_;
    mazeGame* game_;
    std::unique_ptr<kinoletButton> button_;
    std::unique_ptr<kinoletButton> retired_; // removed inside its own callback; freed later
    plat::TimerId arrowTurn_ = plat::kNoTimer;
    plat::TimerId pulse_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
    bool pulseRising_ = true;
    double hintAlpha_ = 0;
    // Overlay animation in progress.
    bool animating_ = false;
    int animEnd_ = 0, animStill_ = 0;
    std::function<void()> animCallback_;
    bool destroyed_ = false;
};

} // namespace quorbit
