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

#include "app/caterpillar/caterpillarMaze.h"
#include "app/maze/tile.h"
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

// The headings, mazeScale and tileTunnel are the caterpillar's view's (caterpillarMaze).
class tilesMazeController : public plat::stage2d::Sprite, public caterpillarMaze {
public:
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
    tile* getTile(double x, double y) const override;
    void removeDragItemFromMaze(dragItem* item);
    dragItem* getDragItemFromCell(int column, int row) const;
    bool setDragItemtoCell(int column, int row, dragItem* item);
    tile* getTileFromMaze(int column, int row) const override;
    void startGame() {}
    void pause(bool paused = false);
    void addEvents(bool on = true) override;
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
    imaginaryTile addImaginaryTile(double x, double y, const std::string& label,
                                   const caterpillarTile* = nullptr) override;
    std::optional<imaginaryTile> getImaginaryTile(double x, double y, bool exact = false) const override;
    plat::stage2d::Container& display() override { return *this; }
    void destroy();

    const plat::Rect& thearea() const { return thearea_; }
    mazeGame* thegame() const { return thegame_; }
    double mazePosX = 0, mazePosY = 0;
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
