/*
 * Builds the maze grid from a JSON description and answers cell lookups for the caterpillar and
 * for dragged commands. buildMaze() fixes the cell size first, because the position lookups divide
 * by it, then fills rows of cells that each own one tile and may point to a command. The
 * bounds-checked lookups go through cellAt(), while the calls that affect the whole maze loop over
 * the list from tiles(). Off-grid cells live in a separate list, matched by position instead of by
 * index. destroy() empties it all and also runs from the destructor.
 */
#include "app/maze/tilesMazeController.h"

#include <algorithm>
#include <cmath>

#include "app/caterpillar/caterPillarController.h"
#include "app/caterpillar/mazeGame.h"
#include "app/maze/tile.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/MovieClip.h"

namespace quorbit {

tilesMazeController::tilesMazeController(plat::Rect area, mazeGame* game, std::function<void()> callback)
    : thearea_(area), thegame_(game), callback_(std::move(callback)) {
    setName("maze");
}

tilesMazeController::~tilesMazeController() { destroy(); }

void tilesMazeController::buildMaze(nlohmann::json& rows, int R, int C) {
    // Tiles are destroyed before the layout is cleared, so what they scheduled stops while they
    // still exist. Tile pointers obtained earlier dangle after this.
    for (auto& row : mazeLayout_)
        for (auto& c : row)
            if (c.thetile) c.thetile->destroy();
    mazeLayout_.clear();
    lstImaginaryTiles_.clear();
    startPosition.reset();
    tunnels_ = std::make_shared<std::vector<std::shared_ptr<plat::stage2d::Image>>>();
    tileTunnel = tunnels_;

    // Clamping to 1 keeps the divisions below from dividing by zero.
    R = std::max(R, 1);
    C = std::max(C, 1);
    const double w = thearea_.w / C, h = thearea_.h / R;
    // The smaller side wins so the nominal grid fits both ways. An 800 x 600 area with C = 10 and
    // R = 5 gives w = 80 and h = 120, so size is 80, mazeScale is 2, and the 200 spare pixels of
    // height put the grid 100 below the area's top.
    const double size = w <= h ? w : h;
    tileWidthHeight = size;
    mazeScale = size / 40;
    mazePosX = thearea_.x + (thearea_.w - size * C) / 2;
    mazePosY = thearea_.y + (thearea_.h - size * R) / 2;
    setPosition(mazePosX, mazePosY);

    if (!rows.is_array()) return;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        auto& line = rows[r];
        // The row is added before its type is checked, so a malformed row stays as an empty one
        // and later rows keep their index.
        mazeLayout_.emplace_back();
        if (!line.is_array()) continue;
        for (std::size_t c = 0; c < line.size(); ++c) {
            auto& cellText = line[c];
            // cellText is a reference, so the replacement is written into the caller's JSON too.
            // It applies to anything that is not an array, not just numbers.
            if (!cellText.is_array()) cellText = nlohmann::json::array({"block", "tile1"});
            auto t = std::make_unique<tile>(this, cellText, thegame_);
            t->createTile(double(c) * size, double(r) * size, mazeScale, size, int(c), int(r));
            if (t->tunnelTile) tunnels_->push_back(t->tunnelTile);
            // If several cells are marked as start, the last in reading order wins.
            if (t->getIsStartPosition()) startPosition = plat::Point{double(c), double(r)};
            mazeLayout_.back().push_back(cell{std::move(t), nullptr});
        }
    }
    displayTilesOntop(true);
    displayTilesOntop(false);
}

// The list is a fresh copy, but its pointers are non-owning and last only until the next
// buildMaze() or destroy().
std::vector<tile*> tilesMazeController::tiles() const {
    std::vector<tile*> out;
    for (const auto& row : mazeLayout_)
        for (const auto& c : row)
            if (c.thetile) out.push_back(c.thetile.get());
    return out;
}

void tilesMazeController::startCapterpillarMovement() {
    if (theCaterPillar_) theCaterPillar_->b_render = true;
}

tilesMazeController::cell* tilesMazeController::cellAt(int column, int row) {
    if (row < 0 || row >= numRows() || column < 0 || column >= numColumns()) return nullptr;
    auto& line = mazeLayout_[std::size_t(row)];
    // Rows may be shorter than the first, so the column is checked again against this row's own
    // length.
    return std::size_t(column) < line.size() ? &line[std::size_t(column)] : nullptr;
}

const tilesMazeController::cell* tilesMazeController::cellAt(int column, int row) const {
    return const_cast<tilesMazeController*>(this)->cellAt(column, row);
}

// Returns the row first: with 80-pixel cells, x = 170 and y = 90 give {1, 2}. Before a maze is
// built the size falls back to 1 to avoid dividing by zero.
std::pair<int, int> tilesMazeController::getTilePosition(double x, double y) const {
    const double s = tileWidthHeight > 0 ? tileWidthHeight : 1;
    return {int(std::floor((y - getYScrollAreaOffset()) / s)), int(std::floor((x - getXScrollAreaOffset()) / s))};
}

tile* tilesMazeController::getTile(double x, double y) const {
    if (!(tileWidthHeight > 0) || !std::isfinite(x) || !std::isfinite(y)) return nullptr;
    // Truncating toward zero comes before the floor, so x = -0.5 still lands in column 0 while x =
    // -1 is outside. The range check is done on doubles, so huge positions are rejected before the
    // conversion to int.
    const double xi = std::trunc(x), yi = std::trunc(y);
    const double row = std::floor(yi / tileWidthHeight), col = std::floor(xi / tileWidthHeight);
    if (row < 0 || col < 0 || row >= numRows() || col >= numColumns()) return nullptr;
    return getTileFromMaze(int(col), int(row));
}

tile* tilesMazeController::getTileFromMaze(int column, int row) const {
    const cell* c = cellAt(column, row);
    return c ? c->thetile.get() : nullptr;
}

// Clears just the cells' pointers; a tile's own thedragItem is left as it was.
void tilesMazeController::removeDragItemFromMaze(dragItem* item) {
    for (auto& row : mazeLayout_)
        for (auto& c : row)
            if (c.item == item) c.item = nullptr;
}

dragItem* tilesMazeController::getDragItemFromCell(int column, int row) const {
    const cell* c = cellAt(column, row);
    return c ? c->item : nullptr;
}

// Overwrites whatever the cell held, and null empties it. Returns false outside the grid, with
// nothing stored.
bool tilesMazeController::setDragItemtoCell(int column, int row, dragItem* item) {
    cell* c = cellAt(column, row);
    if (!c) return false;
    c->item = item;
    return true;
}

void tilesMazeController::pause(bool paused) {
    for (tile* t : tiles()) {
        t->pause(paused);
        t->addEvents(!paused);
    }
}

void tilesMazeController::addEvents(bool on) {
    for (tile* t : tiles()) t->addEvents(on);
}

void tilesMazeController::displayOverCaterpillar() {
    for (tile* t : tiles()) t->displayOverCaterpillar();
}

void tilesMazeController::displayTilesOntop(bool all) {
    for (tile* t : tiles()) t->displayOnTop(all);
}

void tilesMazeController::showHints(bool show) {
    for (tile* t : tiles()) t->showHint(show);
}

tile* tilesMazeController::getTileOverRect(const plat::Rect& rect, const void*) const {
    if (!(tileWidthHeight > 0) || numRows() == 0) return nullptr;
    // The rect arrives in scene coordinates, so the grid's origin is subtracted to find candidate
    // cells. The overlap below is measured in scene coordinates on both sides.
    const double x0 = std::trunc(rect.x - mazePosX), y0 = std::trunc(rect.y - mazePosY);
    const double x1 = std::trunc(rect.x + rect.w - mazePosX), y1 = std::trunc(rect.y + rect.h - mazePosY);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return nullptr;
    const int r0 = std::max(0, int(std::floor(y0 / tileWidthHeight)));
    const int r1 = std::min(numRows() - 1, int(std::floor(std::min(y1, 1e9) / tileWidthHeight)));
    const int c0 = std::max(0, int(std::floor(x0 / tileWidthHeight)));
    const int c1 = std::min(numColumns() - 1, int(std::floor(std::min(x1, 1e9) / tileWidthHeight)));
    tile* best = nullptr;
    double bestArea = 0;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            tile* t = getTileFromMaze(c, r);
            if (!t || !t->thetileInfo->isPath()) continue;
            const plat::Rect b = t->getBoundsFromScrollArea();
            const double ix = std::max(0.0, std::min(rect.x + rect.w, b.x + b.w) - std::max(rect.x, b.x));
            const double iy = std::max(0.0, std::min(rect.y + rect.h, b.y + b.h) - std::max(rect.y, b.y));
            const double area = std::trunc(ix * iy);
            // The strict comparison drops overlaps under one whole pixel and gives ties to the
            // earlier tile in reading order: 600.8 and 600.2 both count as 600.
            if (area > bestArea) {
                bestArea = area;
                best = t;
            }
        }
    // Refusal is tested after the winner is chosen, so a command held mostly over a filled or
    // disabled tile gets null and is not diverted to a neighbour.
    if (!best || best->b_disableTile || !best->thetileInfo->isPath() || best->getfilledin()) return nullptr;
    return best;
}

// The verdict is discarded; the call is made with its default arguments, on tiles that hold a
// command.
void tilesMazeController::disablecorrectItems() {
    for (tile* t : tiles())
        if (t->thedragItem) t->getDragItemCorrect();
}

// Removes the command without judging it, so the caller must already have decided that it is
// wrong.
void tilesMazeController::removeincorrectTiles(tile* t) {
    if (t && t->thedragItem) t->setDragItemOnTile(nullptr);
}

// Returns null when the step leaves the grid; off-grid cells are not searched.
tile* tilesMazeController::getNextTileinDirection(const tile* t, const std::string& h) const {
    if (!t) return nullptr;
    int dc = 0, dr = 0;
    heading::step(h, dc, dr);
    return getTileFromMaze(t->getCellXPos() + dc, t->getCellYPos() + dr);
}

void tilesMazeController::playSparkleOnDestination() {
    // No touch lies behind this tap, so tileTap() must accept a null event.
    for (tile* t : tiles())
        if (t->getIsDestination()) t->tileTap(nullptr);
}

void tilesMazeController::highlightCorrectTiles(bool on) {
    for (tile* t : tiles())
        if (!t->getfilledin()) t->highlightCorrect(on);
}

void tilesMazeController::playEndTargetSparkles() {
    for (tile* t : tiles())
        if (t->getIsDestination()) t->playEndTargetSparkles();
}

void tilesMazeController::reset() {
    for (tile* t : tiles()) t->reset();
}

void tilesMazeController::addCaterPillar(std::shared_ptr<caterPillarController> caterpillar) {
    theCaterPillar_ = std::move(caterpillar);
    if (theCaterPillar_) addChild(theCaterPillar_);
}

imaginaryTile tilesMazeController::addImaginaryTile(double x, double y, const std::string& label,
                                                    const caterpillarTile*) {
    const double s = tileWidthHeight > 0 ? tileWidthHeight : 1;
    // Floor also snaps negative positions to a cell corner: with 80-pixel cells, (-30, 100)
    // becomes (-80, 80). A cell already listed there is returned with its first label, and the new
    // label is ignored.
    const double left = std::floor(x / s) * s, top = std::floor(y / s) * s;
    if (auto found = getImaginaryTile(left, top, true)) return *found;
    lstImaginaryTiles_.push_back(imaginaryTile{left, top, tileWidthHeight, label});
    return lstImaginaryTiles_.back();
}

std::optional<imaginaryTile> tilesMazeController::getImaginaryTile(double x, double y, bool exact) const {
    if (!exact) {
        const double s = tileWidthHeight > 0 ? tileWidthHeight : 1;
        x = std::floor(x / s) * s;
        y = std::floor(y / s) * s;
    }
    // The one-pixel tolerance absorbs rounding when corners are computed from a fractional cell
    // size.
    for (const auto& it : lstImaginaryTiles_)
        if (std::fabs(it.left - x) <= 1 && std::fabs(it.top - y) <= 1) return it;
    return std::nullopt;
}

// A repeated call finds everything already empty, which matters because the destructor calls this
// again. The caterpillar leaves the display list before its pointer is reset, since removeChild()
// needs that pointer.
void tilesMazeController::destroy() {
    thegame_ = nullptr;
    if (theCaterPillar_) removeChild(theCaterPillar_.get());
    theCaterPillar_.reset();
    lstImaginaryTiles_.clear();
    for (auto& row : mazeLayout_)
        for (auto& c : row)
            if (c.thetile) c.thetile->destroy();
    mazeLayout_.clear();
    // tileTunnel is cleared only while it still refers to this grid's list, so a list assigned to
    // it from elsewhere stays.
    if (tileTunnel == tunnels_) tileTunnel.reset();
    tunnels_.reset();
}

} // namespace quorbit
