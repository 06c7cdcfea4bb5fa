#pragma once
// The maze grid as the caterpillar sees it: the tiles it walks over and the few lookups and
// off-grid cells it needs. The maze's `tile` is a caterpillarTile and its `tilesMazeController`
// a caterpillarMaze; tests give the caterpillar grids of their own through the same classes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/tileInfo.h"
#include "platform/render/Geometry.h"

namespace plat::stage2d {
class Container;
class Image;
} // namespace plat::stage2d

namespace quorbit {

// An off-grid cell: left, top (maze pixels, whole multiples of the cell size), size and a label.
struct imaginaryTile {
    double left = 0;
    double top = 0;
    double size = 0;
    std::string label;
};

// One cell of the grid: where it is, what it is, and its own animation.
class caterpillarTile {
public:
    explicit caterpillarTile(std::unique_ptr<tileInfo> info = nullptr) : thetileInfo(std::move(info)) {}
    virtual ~caterpillarTile() = default;

    virtual int getCellXPos() const = 0;
    virtual int getCellYPos() const = 0;
    // The heading out of the start tile.
    virtual std::string getDirection() const = 0;
    bool getfilledin() const { return thetileInfo->b_Fillin; }
    bool getIsDestination() const { return thetileInfo->bDestination; }
    // The id of the command placed on the tile; empty without one.
    virtual std::string dragItemID() const = 0;
    virtual void playAnimation(int startFrame, int endFrame, int stillFrame,
                               std::function<void()> callback = nullptr) = 0;
    // Whether the tile has an animation drawn over the caterpillar (the dig hole).
    virtual bool hasTopAnimation() const = 0;
    virtual void setArrowVisible(bool visible = true) = 0;

    std::unique_ptr<tileInfo> thetileInfo;
    double xposFromCornor = 0, yposFromCornor = 0;
    double xposCenter = 0, yposCenter = 0;
    double tileradiusturn = 0;
    std::optional<std::string> thebodyTubeDirection; // written by the caterpillar
};

class caterpillarMaze {
public:
    static constexpr const char* UP_DIRECTION = "up";
    static constexpr const char* DOWN_DIRECTION = "down";
    static constexpr const char* LEFT_DIRECTION = "left";
    static constexpr const char* RIGHT_DIRECTION = "right";
    // The tile size of the maze built last divided by 40 (1 before the first build).
    static double mazeScale;
    // The tunnel images of the current maze in reading order; null after destroy().
    static std::shared_ptr<std::vector<std::shared_ptr<plat::stage2d::Image>>> tileTunnel;

    virtual ~caterpillarMaze() = default;

    virtual caterpillarTile* getTile(double x, double y) const = 0;
    virtual caterpillarTile* getTileFromMaze(int column, int row) const = 0;
    virtual void addEvents(bool on = true) = 0;
    virtual imaginaryTile addImaginaryTile(double x, double y, const std::string& label,
                                           const caterpillarTile* = nullptr) = 0;
    virtual std::optional<imaginaryTile> getImaginaryTile(double x, double y, bool exact = false) const = 0;
    // The grid's display container (in the game scene): the parent of the caterpillar's effects.
    virtual plat::stage2d::Container& display() = 0;

    double tileWidthHeight = 0;
    // Column (x) and row (y) of the start tile.
    std::optional<plat::Point> startPosition;
};

} // namespace quorbit
