#pragma once
// The maze grid: the display container of one maze. It lays the maze's cells out as square tiles
// inside the maze area, sized so that the maze's nominal rows and columns fit and centred in it,
// and answers the cell lookups: the tile under a position, at a column and row, the neighbour in a
// heading, and the drop target under a dragged command. It is the display parent of the tiles,
// the tunnel images, the caterpillar and the caterpillar's particle effects, and keeps the
// off-grid cells the caterpillar walks through before the start and after the target.
//
// Positions are maze pixels: stage pixels from the grid's top-left corner (the grid is not
// scaled). The cell in column c and row r covers [c, c+1) x [r, r+1) times `tileWidthHeight`.
// The first row's length bounds the columns of every row.
#include <memory>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/Geometry.h"
#include "platform/stage2d/Container.h"

namespace plat::stage2d {
class Image;
}

namespace quorbit {

class caterPillarController;
class dragItem;
class mazeGame;
class tile;

// An off-grid cell: left, top (maze pixels, whole multiples of the cell size), size and a label.
struct imaginaryTile {
    double left = 0;
    double top = 0;
    double size = 0;
    std::string label;
};

class tilesMazeController : public plat::stage2d::Sprite {
public:
    static constexpr const char* UP_DIRECTION = "up";
    static constexpr const char* DOWN_DIRECTION = "down";
    static constexpr const char* LEFT_DIRECTION = "left";
    static constexpr const char* RIGHT_DIRECTION = "right";
    // The tile size of the maze built last divided by 40 (1 before the first build).
    static double mazeScale;
    // The tunnel images of the current maze in reading order; null after destroy().
    static std::shared_ptr<std::vector<std::shared_ptr<plat::stage2d::Image>>> tileTunnel;

    // The area is in the coordinates of the game scene (the grid's parent).
    tilesMazeController(plat::Rect area, mazeGame* game, std::function<void()> callback = nullptr);
    ~tilesMazeController() override;

    double getXScrollAreaOffset() const { return 0; }
    double getYScrollAreaOffset() const { return 0; }
    void stopScrolling(bool = true) {}
    // Builds the tiles from a grid description (rows of cells); whole-number cells are replaced in
    // `rows` by ["block","tile1"]. R and C (the nominal rows and columns) size the cells only.
    void buildMaze(nlohmann::json& rows, int R, int C);
    void scrollToStart(bool = false, bool = false, bool = false) {}
    void startCapterpillarMovement();
    void updateScrollPosition() {}
    void scrollScreen() {}
    // (row, column) under a position, unchecked.
    std::pair<int, int> getTilePosition(double x, double y) const;
    tile* getTile(double x, double y) const;
    void removeDragItemFromMaze(dragItem* item);
    dragItem* getDragItemFromCell(int column, int row) const;
    bool setDragItemtoCell(int column, int row, dragItem* item);
    tile* getTileFromMaze(int column, int row) const;
    void startGame() {}
    void pause(bool paused = false);
    void addEvents(bool on = true);
    void displayOverCaterpillar();
    void displayTilesOntop(bool all = true);
    bool areAllTubesCorrect() const { return true; }
    void showHints(bool show = true);
    // The unlocked path tile needing a command with the largest whole-pixel overlap with the rect
    // (game-scene coordinates); none when that tile is refused.
    tile* getTileOverRect(const plat::Rect& rect, const void* canvas = nullptr) const;
    void disablecorrectItems();
    void removeincorrectTiles(tile* t);
    tile* getNextTileinDirection(const tile* t, const std::string& heading) const;
    void playSparkleOnDestination();
    void highlightCorrectTiles(bool highlight = true);
    void playEndTargetSparkles();
    void reset();
    void addCaterPillar(std::shared_ptr<caterPillarController> caterpillar);
    imaginaryTile addImaginaryTile(double x, double y, const std::string& label, const tile* = nullptr);
    std::optional<imaginaryTile> getImaginaryTile(double x, double y, bool exact = false) const;
    void destroy();

    const plat::Rect& thearea() const { return thearea_; }
    mazeGame* thegame() const { return thegame_; }
    double tileWidthHeight = 0;
    double mazePosX = 0, mazePosY = 0;
    // Column (x) and row (y) of the start tile.
    std::optional<plat::Point> startPosition;
    caterPillarController* theCaterPillar() const { return theCaterPillar_.get(); }
    const std::vector<imaginaryTile>& lstImaginaryTiles() const { return lstImaginaryTiles_; }
    int numRows() const { return int(mazeLayout_.size()); }
    int numColumns() const { return mazeLayout_.empty() ? 0 : int(mazeLayout_.front().size()); }
    // Every tile in reading order.
    std::vector<tile*> tiles() const;
    const char* typeName() const override { return "tilesMazeController"; }
    // True the first time a maze reports that the atlas lacks this picture (each is traced once).
    bool firstMissingPicture(const std::string& name) { return missingPictures_.insert(name).second; }

private:
    struct cell {
        std::unique_ptr<tile> thetile;
        dragItem* item = nullptr;
    };
    cell* cellAt(int column, int row);
    const cell* cellAt(int column, int row) const;

    plat::Rect thearea_;
    mazeGame* thegame_;
    std::function<void()> callback_;
    std::vector<std::vector<cell>> mazeLayout_;
    std::shared_ptr<caterPillarController> theCaterPillar_;
    std::vector<imaginaryTile> lstImaginaryTiles_;
    std::shared_ptr<std::vector<std::shared_ptr<plat::stage2d::Image>>> tunnels_;
    std::set<std::string> missingPictures_;
};

} // namespace quorbit
