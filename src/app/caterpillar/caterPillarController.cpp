/*
 * Builds the maze caterpillar from a head, body parts and a tail, and walks it along a trail of
 * curve pieces. Each renderFrame looks up the tile under the head, asks the game for a heading
 * when that tile is new, sets the head's direction and then renders the parts. buildCaterPillar
 * has to come first, since there is nothing to render or place without parts. Calls into the game
 * may stop or delete the caterpillar, so renderFrame checks a life token after them or returns at
 * once. The tap button, the talking and the idle behaviour switch one another on and off.
 */
#include "app/caterpillar/caterPillarController.h"

#include <algorithm>
#include <cmath>

#include "app/audio/audioXML.h"
#include "app/caterpillar/caterpillarTurn.h"
#include "app/caterpillar/segmentFrames.h"
#include "app/common/cellOptions.h"
#include "app/caterpillar/mazeGame.h"
#include "app/caterpillar/caterpillarMaze.h"
#include "app/stage/kinoletButton.h"
#include "app/stage/particleRegistry.h"
#include "platform/runtime/Trace.h"

namespace quorbit {

using namespace plat::stage2d;

// bodyLength counts only the parts between head and tail: it is limited to 0..MAXSEGMENTS and two
// are added, so 3 gives five parts.
caterPillarController::caterPillarController(mazeGame& game, int bodyLength, caterpillarMaze& maze,
                                             std::vector<std::string> headings)
    : thegame(&game), theMaze(&maze), numOfSegments(std::clamp(bodyLength, 0, MAXSEGMENTS) + 2),
      lstDirections(std::move(headings)) {
    setName("caterpillar");
    setTouchable(false);
    theambientCaterpillargame1 = std::make_unique<ambientCaterpillargame1>(*this, 1);
    setSpeed(iSpeed);
}

caterPillarController::~caterPillarController() { destroy(); }

// Null once destroyed_ is set, like audio and particles below; whatever still has a timer to
// cancel must do so before that.
Juggler* caterPillarController::clock() const { return thegame && !destroyed_ ? &thegame->animationClock() : nullptr; }
audioXML* caterPillarController::audio() const { return thegame && !destroyed_ ? thegame->audio() : nullptr; }
particleRegistry* caterPillarController::particles() const {
    return thegame && !destroyed_ ? thegame->particles() : nullptr;
}
const AssetStore* caterPillarController::assets() const { return thegame ? thegame->assets() : nullptr; }
plat::Random* caterPillarController::random() const { return thegame ? &thegame->random() : nullptr; }

void caterPillarController::setSpeed(int speed) {
    iSpeed = speed > MAXSPEED ? MAXSPEED : (speed < 0 ? 1 : speed);
    thecaterPillarSpeed = std::make_shared<caterPillarSpeed>(iSpeed);
}

caterpillarTile* caterPillarController::startTile() const {
    if (!theMaze || !theMaze->startPosition) return nullptr;
    return theMaze->getTileFromMaze(int(theMaze->startPosition->x), int(theMaze->startPosition->y));
}

// Parts are made only while the list is empty, whereas the light beams are remade on each call
// that finds a start tile.
void caterPillarController::buildCaterPillar() {
    if (destroyed_ || !theMaze) return;
    lstTileTweens = tilesTweenList{};
    ipreviousTileDirection.clear();
    caterpillarTile* start = startTile();
    if (!start) {
        // The maze game refuses a maze without a start tile; a caterpillar given one anyway
        // stays unbuilt, so it never moves or asks anything.
        thegame->trace().write("caterpillar: the maze has no start tile; nothing is built");
        return;
    }
    std::string startHeading = start->getDirection();
    if (!heading::isHeading(startHeading)) startHeading = caterpillarMaze::RIGHT_DIRECTION;
    const double x0 = start->xposCenter, y0 = start->yposCenter;
    if (!shadowSprite) {
        shadowSprite = make<Sprite>();
        shadowSpriteontop = make<Sprite>();
        headlightsSprite = make<Sprite>();
        shadowSprite->setTouchable(false);
        shadowSpriteontop->setTouchable(false);
        headlightsSprite->setTouchable(false);
        addChild(shadowSprite);
    }
    setPosition(0, 0);
    setVisible(true);
    setScale(caterpillarMaze::mazeScale);
    idirection = startHeading;
    icurrentCellX = start->getCellXPos();
    icurrentCellY = start->getCellYPos();
    if (lstSegments.empty()) {
        const int n = numOfSegments;
        caterPillarSegment* ahead = nullptr;
        for (int i = 0; i < n; ++i) {
            const bool tail = i == n - 1;
            // With n = 8 the names run caterpillarHead, body segments 1 to 5, then 1 again for i =
            // 6 since (6 - 1) % 5 + 1 = 1, and caterpillartail for i = 7.
            std::string prefix = i == 0 ? "caterpillarHead"
                                 : tail ? "caterpillartail"
                                        : "caterpillarbodyseg" + std::to_string((i - 1) % 5 + 1);
            const double height = i == 0 ? 159.6 : 110.25;
            auto part = std::make_shared<caterPillarSegment>(*thegame, *this, std::move(prefix), ahead, startHeading,
                                                             i == 1 ? partdist + 2 : partdist - 2, tail, "", i, height);
            ahead = part.get();
            lstSegments.push_back(std::move(part));
        }
        for (int i = n - 1; i >= 0; --i) lstSegments[std::size_t(i)]->createtheSegment(shadowSprite, shadowSpriteontop);
        addChild(shadowSpriteontop);
        caterPillarSegment* head = lstSegments.front().get();
        for (int i = 0; i < n; ++i) {
            auto& part = *lstSegments[std::size_t(i)];
            // The first body part is spaced 4 units wider than the rest (partdist + 2 against
            // partdist - 2); initcaterpillar repeats this rule and must agree with it.
            part.init(x0, y0, i == 1 ? partdist + 2 : partdist - 2, head, start);
            part.currentTime += 0.02;
        }
        // The trail may have to bend to stay on the grid and then reaches the start tile from
        // another side. The head walks in along the trail's heading, and trailExit_ keeps the
        // start's own for renderFrame to turn to on that tile.
        const std::string into = initTweenTilelist(start, startHeading, false);
        trailExit_.clear();
        if (into != startHeading) {
            trailExit_ = startHeading;
            idirection = into;
        }
    }
    headlightsSprite->setName("headlightContainer");
    if (thecaterpillarLightBeams) thecaterpillarLightBeams->destroy();
    thecaterpillarLightBeams =
        std::make_unique<caterpillarLightBeams>(*lstSegments.front(), *thegame, "HeadlightsBlacktest", headlightsSprite,
                                                theMaze->display().x(), theMaze->display().y());
    if (b_intro) moveBackATile();
}

// The walk-in starts a cell back: the head on the cell behind the start tile, every part on the
// trail behind it.
void caterPillarController::moveBackATile() {
    // The current cell moves back as well, so that the start tile counts as newly entered: heading
    // right from cell (3, 2) it becomes (2, 2).
    const plat::Point back = stepOfHeading(idirection);
    icurrentCellX -= int(back.x);
    icurrentCellY -= int(back.y);
    placeOnTrail();
}

namespace {
std::string headingOfStep(plat::Point d) {
    if (d.x > 0.5) return caterpillarMaze::RIGHT_DIRECTION;
    if (d.x < -0.5) return caterpillarMaze::LEFT_DIRECTION;
    return d.y < 0 ? caterpillarMaze::UP_DIRECTION : caterpillarMaze::DOWN_DIRECTION;
}
} // namespace

// Lays the trail under the body, walking cell by cell backwards from the start tile. Each cell
// stores the step that leaves it towards the head and the step that entered it. With fromStart the
// start tile gets a piece of its own, for a head standing on it; without, the trail ends at that
// tile's edge. The result is the heading with which the trail enters the start tile.
std::string caterPillarController::initTweenTilelist(caterpillarTile* start, const std::string& exitHeading,
                                                     bool fromStart) {
    lstTileTweens = tilesTweenList{};
    const double size = theMaze->tileWidthHeight;
    const double n = double(lstSegments.size());
    // Cells for the whole body plus two, rounded to the nearest: a body 100 long on cells of 40
    // gives 2.5 + 2 = 4.5, so 5. The walk-in needs one more because the head begins a cell further
    // back.
    int count = int(std::floor(n * partdist * caterpillarMaze::mazeScale / (size > 0 ? size : 40) + 2 + 0.5));
    if (b_intro) ++count;
    struct cell {
        int col, row;
        plat::Point enter, exit; // the steps in and out
    };
    const int sc = start->getCellXPos(), sr = start->getCellYPos();
    std::vector<cell> cells{{sc, sr, {}, stepOfHeading(exitHeading)}};
    auto used = [&](int c, int r) {
        for (const cell& k : cells)
            if (k.col == c && k.row == r) return true;
        return false;
    };
    auto onGrid = [&](int c, int r) { return theMaze->getTileFromMaze(c, r) != nullptr && !used(c, r); };
    auto offPath = [&](int c, int r) {
        const caterpillarTile* t = theMaze->getTileFromMaze(c, r);
        return t && !used(c, r) && !(t->thetileInfo && t->thetileInfo->isPath());
    };
    // Free cells in a row from (c, r) going back along d.
    auto room = [&](int c, int r, plat::Point d) {
        int k = 0;
        while (k < 4 && offPath(c - int(d.x) * (k + 1), r - int(d.y) * (k + 1))) ++k;
        return k;
    };
    // The start cell is always in the list, so when it gets no piece one more cell is collected
    // and the number of pieces stays the same.
    const std::size_t wanted = std::size_t(count) + (fromStart ? 0 : 1);
    while (cells.size() < wanted) {
        cell& here = cells.back();
        const plat::Point d = here.exit;
        const plat::Point sides[2] = {{d.y, -d.x}, {-d.y, d.x}};
        // The side with the longer run of free cells, counted up to 4, is tried first. Heading
        // right at the left edge, the sides are (0, -1), whose cells lie below, and (0, 1), whose
        // cells lie above; with two free cells each way the tie goes to the first, and the trail
        // comes up from below.
        const bool leftFirst = room(here.col, here.row, sides[0]) >= room(here.col, here.row, sides[1]);
        const plat::Point options[3] = {d, leftFirst ? sides[0] : sides[1], leftFirst ? sides[1] : sides[0]};
        plat::Point way = d; // with no cell on the grid, straight back off it
        bool found = false;
        // Straight back while the grid goes on; else to a side, a cell off the path first.
        if (onGrid(here.col - int(d.x), here.row - int(d.y))) found = true;
        for (const std::function<bool(int, int)>& test :
             {std::function<bool(int, int)>(offPath), std::function<bool(int, int)>(onGrid)})
            for (const plat::Point& o : options)
                if (!found && test(here.col - int(o.x), here.row - int(o.y))) way = o, found = true;
        // Written before push_back, which may move the cells and leave this reference dangling.
        // The step into this cell is also the step out of the one behind it.
        here.enter = way;
        cells.push_back({here.col - int(way.x), here.row - int(way.y), {}, way});
    }
    cells.back().enter = cells.back().exit;
    // Counts down so that the piece at the tail end is added first and the one nearest the head
    // last. Of five cells it visits 4 to 0 with fromStart and 4 to 1 without.
    for (std::size_t i = cells.size(); i-- > (fromStart ? 0u : 1u);) {
        const cell& k = cells[i];
        double cx = 0, cy = 0, r = 0;
        if (caterpillarTile* t = theMaze->getTileFromMaze(k.col, k.row)) {
            cx = t->xposCenter, cy = t->yposCenter, r = t->tileradiusturn;
        } else {
            // A cell beyond the grid has no tile, so its centre is worked out from the start
            // tile's: two columns to the left is 2 x size less in x.
            const imaginaryTile off = theMaze->addImaginaryTile(start->xposCenter + (k.col - sc) * size,
                                                                start->yposCenter + (k.row - sr) * size, "down", start);
            r = off.size / 2;
            cx = off.left + r, cy = off.top + r;
        }
        auto piece = std::make_shared<caterpillarTurn>(*this, thecaterPillarSpeed);
        // From the middle of the edge entered, by the centre, to the middle of the edge left:
        // centre (100, 60), r 20, in going right and out going down gives (80, 60), (100, 60),
        // (100, 80).
        piece->startTurning(nullptr, {cx - k.enter.x * r, cy - k.enter.y * r}, {cx, cy},
                            {cx + k.exit.x * r, cy + k.exit.y * r});
        lstTileTweens.addTweenTile(std::move(piece));
    }
    return headingOfStep(cells.front().enter);
}

void caterPillarController::placeOnTrail() {
    if (lstSegments.empty()) return;
    const double s = caterpillarMaze::mazeScale;
    const double headProgress = lstSegments.front()->currentTime;
    for (auto& part : lstSegments) {
        // Looked up as for any part: the tail's own lookup would drop the older pieces.
        auto [piece, progress] =
            lstTileTweens.getTweenTileAndTime(headProgress, part->currentTime, part->timeDistance, false);
        if (!piece) continue;
        // Pieces are in maze units while parts are placed in the caterpillar's own scaled space,
        // hence the division by the scale. A second point 0.01 further on gives the angle: moving
        // right, the difference in y is 0 and atan2 returns 0.
        const plat::Point p = caterpillarTurn::curve(piece->p0, piece->p1, piece->p2, progress);
        const plat::Point q = caterpillarTurn::curve(piece->p0, piece->p1, piece->p2, progress + 0.01);
        part->placeAt({p.x / s, p.y / s}, std::atan2(q.y - p.y, q.x - p.x));
    }
}

void caterPillarController::startCaterPillar() {
    if (b_start || destroyed_) return;
    if (theMaze) theMaze->addEvents(false);
    b_start = true;
    b_render = true;
    startWalkAnimation();
}

plat::Point caterPillarController::entryPoint(const caterpillarTile& t, const std::string& towards) const {
    const double r = t.tileradiusturn;
    const plat::Point d = stepOfHeading(towards);
    return {t.xposCenter - d.x * r, t.yposCenter - d.y * r};
}

bool caterPillarController::addImageryTileaftertheDestination(double x, double y, imaginaryTile& cell) {
    // An imaginary cell already at this point gives false, so renderFrame sets the head's
    // direction once for it and not on every frame.
    if (theMaze->getImaginaryTile(x, y)) return false;
    cell = theMaze->addImaginaryTile(x, y, "down");
    return true;
}

void caterPillarController::renderFrame(double adjustment) {
    if (!b_render || destroyed_ || lstSegments.empty() || !theMaze) return;
    plat::LifeToken alive = life_.token();
    thecaterPillarSpeed->updateSpeed(adjustment);
    caterPillarSegment& head = *lstSegments.front();
    if (!head.theSegmentMC) return;
    const double s = caterpillarMaze::mazeScale;
    const double hx = head.theSegmentMC->x() * s, hy = head.theSegmentMC->y() * s;
    ipreviousTileDirection = idirection;
    std::string newHeading = idirection;
    thetile = theMaze->getTile(hx, hy);
    if (thetile) previoustilenotnull = thetile;
    mazeGame& game = *thegame;
    // A tile marked in the head suspends these checks until the head is on that very tile; then
    // the mark is cleared and checking resumes.
    if (!game.b_levelEnded && (!head.getDontCheckTileBugTile() || head.getDontCheckTileBugTile() == thetile)) {
        head.clearDontCheckTileBugTile();
        plat::Point entry{hx, hy};
        if (thetile) entry = entryPoint(*thetile, idirection);
        // Only a cell differing from the current one is handled, so storing the new cell is what
        // keeps the game from being asked again on the next frame.
        if (thetile && (thetile->getCellXPos() != icurrentCellX || thetile->getCellYPos() != icurrentCellY)) {
            caterpillarTile* entered = thetile;
            // A filled-in tile other than the destination is crossed without asking. Without a
            // valid heading in the answer the head also goes straight on.
            if (!entered->getfilledin() || entered->getIsDestination()) {
                const std::optional<std::string> turn = game.caterPillarMakeDecision(entered, ipreviousTileDirection);
                if (!alive || destroyed_) return;
                if (turn && heading::isHeading(*turn)) newHeading = *turn;
                // The decision may have stopped the run. At the destination the head still gets
                // its last direction and starts talking; elsewhere the frame ends with the current
                // cell unchanged.
                if (!b_render || !b_start) {
                    if (entered->getIsDestination()) {
                        icurrentCellX = entered->getCellXPos();
                        icurrentCellY = entered->getCellYPos();
                        head.setDirection(idirection, ipreviousTileDirection, entered, entry.x, entry.y);
                        stopWalkAnimation();
                        starttalking();
                    }
                    return;
                }
            }
            if (!trailExit_.empty() && entered == startTile()) {
                // In from a trail that turns into the start tile: out along the start's heading.
                newHeading = trailExit_;
                trailExit_.clear();
            }
            if (head.s_AnimationType == "dig" && !entered->getfilledin()) {
                // Underground the head runs on along its old piece until it is 0.4 into the
                // tile, where it comes up; the decision is asked again until then.
                if (head.currentTime > 1.4) {
                    icurrentCellX = entered->getCellXPos();
                    icurrentCellY = entered->getCellYPos();
                    idirection = newHeading;
                    head.setDirection(newHeading, ipreviousTileDirection, entered, entry.x, entry.y);
                }
            } else {
                icurrentCellX = entered->getCellXPos();
                icurrentCellY = entered->getCellYPos();
                idirection = newHeading;
                head.setDirection(newHeading, ipreviousTileDirection, entered, entry.x, entry.y);
            }
            if (!alive || destroyed_) return;
        }
    }
    // After the level has ended the head keeps its heading, and where the grid stops an imaginary
    // cell is added for it to run over while the body follows.
    if (game.b_levelEnded) {
        if (!thetile) {
            imaginaryTile cell;
            if (addImageryTileaftertheDestination(hx, hy, cell)) {
                const double r = cell.size / 2;
                const plat::Point d = stepOfHeading(idirection);
                head.setDirection(idirection, ipreviousTileDirection, previoustilenotnull, cell.left + r - d.x * r,
                                  cell.top + r - d.y * r, cell);
            }
        } else if (thetile->getCellXPos() != icurrentCellX || thetile->getCellYPos() != icurrentCellY) {
            head.setDirection(idirection, ipreviousTileDirection, thetile, hx, hy);
            icurrentCellX = thetile->getCellXPos();
            icurrentCellY = thetile->getCellYPos();
        }
        if (!alive || destroyed_) return;
    }
    // The walk-in ends near the middle of the start tile. The flag is cleared before
    // startMazeintro, and nothing here is touched after that call.
    if (b_intro && thetile && thetile == startTile() && head.currentTime >= 0.49) {
        b_intro = false;
        stopWalkAnimation();
        game.startMazeintro();
        return;
    }
    // Works on a copy of the list: render() may lead to destroy(), which empties lstSegments, and
    // the copies keep the parts alive until the loop is left.
    for (auto& part : std::vector<std::shared_ptr<caterPillarSegment>>(lstSegments)) {
        part->render();
        if (!alive || destroyed_) return;
    }
    if (game.b_levelEnded) {
        caterPillarSegment& tail = *lstSegments.back();
        if (tail.theSegmentMC) {
            caterpillarTile* under = theMaze->getTile(tail.theSegmentMC->x() * s, tail.theSegmentMC->y() * s);
            // The tail decides, not the head: it must be over the destination and at least 0.9
            // along its piece, by which time the parts ahead have gone on.
            if (under && under->getIsDestination() && tail.currentTime >= 0.9) {
                game.resetCaterpillar(&tail);
                return;
            }
        }
    }
    if (thecaterpillarLightBeams) thecaterpillarLightBeams->renderBeam();
}

void caterPillarController::stopCaterpillar() {
    if (thecaterpillarLightBeams) thecaterpillarLightBeams->reset();
    b_render = false;
    b_start = false;
    caterpillarTurn::reset();
    // Static, so the stop is shared by all caterpillarTurn objects.
    caterpillarTurn::b_stopped = true;
    for (auto& part : lstSegments) part->clearAnimation();
    if (thecaterpillarLightBeams) thecaterpillarLightBeams->fixBugWithRotation();
    stopWalkAnimation();
}

// Setting up on the start tile again is skipped when destroying, as it would lay a new trail just
// before destroy() drops it.
void caterPillarController::reset(bool destroying) {
    b_start = false;
    setScaleValOfSegments(1);
    clearAnimations();
    for (auto& part : lstSegments) {
        part->removeOverLayAnimation();
        part->sfxSound.clear();
    }
    if (!destroying) initcaterpillar();
}

void caterPillarController::initcaterpillar() {
    caterpillarTile* start = startTile();
    if (!start || lstSegments.empty()) return;
    ipreviousTileDirection.clear();
    idirection = start->getDirection();
    if (!heading::isHeading(idirection)) idirection = caterpillarMaze::RIGHT_DIRECTION;
    icurrentCellX = start->getCellXPos();
    icurrentCellY = start->getCellYPos();
    caterPillarSegment* head = lstSegments.front().get();
    // A try starts clean: nothing of the stopped run (the tile it last entered, an eating mark,
    // a part left in its dig pose) carries over.
    head->tilePosition = nullptr;
    head->b_iseating = false;
    for (std::size_t i = 0; i < lstSegments.size(); ++i) {
        auto& part = *lstSegments[i];
        part.s_AnimationType.clear();
        part.theCaterpillarTurning.reset();
        part.initDirection = part.iDirection = idirection;
        if (part.theSegmentMC) part.theSegmentMC->setCurrentFrame(segmentFrames::rest);
        part.init(start->xposCenter, start->yposCenter, i == 1 ? partdist + 2 : partdist - 2, head, start);
    }
    // The head now stands on the start tile, so that tile needs a piece too. This piece already
    // leaves along the start's heading, hence no trailExit_ to remember.
    initTweenTilelist(start, idirection, true);
    trailExit_.clear();
    placeOnTrail();
}

void caterPillarController::destroy() {
    // The destructor calls this again after an explicit destroy(). Order matters below:
    // stoptalking() restarts the idle timer, so the idle behaviour is destroyed after it, and
    // destroyed_ is set later still because cancelling timers needs clock().
    if (destroyed_) return;
    addRemoveClickon(false);
    resetbeforeRedFlash();
    stoptalking();
    reset(true);
    b_render = false;
    clearAnimations();
    if (theambientCaterpillargame1) theambientCaterpillargame1->destroy();
    if (thecaterpillarLightBeams) thecaterpillarLightBeams->destroy();
    for (auto& part : lstSegments) part->destroy();
    for (auto* holder : {&shadowSprite, &shadowSpriteontop, &headlightsSprite})
        if (*holder) {
            (*holder)->removeFromParent(true);
            holder->reset();
        }
    lstTileTweens.destroy();
    lstSegments.clear();
    if (caterpillarTurn::digintile) caterpillarTurn::digintile = nullptr; // the maze's tiles go with it
    destroyed_ = true;
    life_.end();
    thetile = previoustilenotnull = nullptr;
}

void caterPillarController::startWalkAnimation(caterPillarSegment* part) {
    // playAnimation takes frames counted from 1 while setCurrentFrame counts from 0, hence the + 1
    // here and the - 1 below.
    const int first = segmentFrames::walk.first + 1, last = segmentFrames::walk.last + 1;
    if (part) {
        part->playAnimation(first, last, last, nullptr, "", true, "walk");
        return;
    }
    const int n = int(lstSegments.size());
    int f = first;
    for (auto& p : lstSegments) {
        // Neighbouring parts start one frame apart, so the steps ripple along the body. A part
        // busy with another animation keeps it, and its frame becomes the base for those behind.
        if (p->s_AnimationType.empty()) {
            p->playAnimation(first, last, last, nullptr, "", true, "walk");
            if (p->theSegmentMC) p->theSegmentMC->setCurrentFrame(f - 1);
        } else if (p->theSegmentMC) {
            f = p->theSegmentMC->currentFrame();
        }
        ++f;
        if (f > n) f = first + (f - n);
    }
}

void caterPillarController::stopWalkAnimation() {
    for (auto& part : lstSegments) part->clearAnimation();
}

void caterPillarController::setScaleValOfSegments(double factor, caterPillarSegment* part) {
    if (part) {
        part->setScaleValOfSegments(factor);
        return;
    }
    for (auto& p : lstSegments) p->setScaleValOfSegments(factor);
}

void caterPillarController::addRemoveClickon(bool add) {
    caterPillarSegment* head = lstSegments.empty() ? nullptr : lstSegments.front().get();
    // An existing button is removed first, so adding twice leaves one. It must be gone before
    // stopAmbients() and in place before startAmbients(), since idle steps and time-out belong to
    // the time the button is on.
    if (gButtonTube) {
        gButtonTube->destroy();
        gButtonTube.reset();
        setTouchable(false);
        if (head && head->hotspotArea) head->hotspotArea->setTouchable(false);
        if (theambientCaterpillargame1) theambientCaterpillargame1->stopAmbients();
    }
    if (!add || destroyed_ || !head || !head->hotspotArea) return;
    setTouchable(true);
    head->hotspotArea->setTouchable(true);
    gButtonTube =
        std::make_unique<kinoletButton>(head->hotspotArea, nullptr, [this](TouchEvent&) { caterpillarTap(); });
    gButtonTube->addEvents();
    if (theambientCaterpillargame1) theambientCaterpillargame1->startAmbients();
}

void caterPillarController::caterpillarTap() {
    if (thegame && !destroyed_) thegame->onButtonTriggered();
}

void caterPillarController::starttalking() {
    if (theambientCaterpillargame1) theambientCaterpillargame1->stopAmbients();
    if (!lstSegments.empty()) lstSegments.front()->playAnimation(1, 1, 1, nullptr, "talk", true, "talk");
}

void caterPillarController::stoptalking(const void*) {
    // Started without the interrupt flag, so the idle counts go on from where they were.
    if (theambientCaterpillargame1) theambientCaterpillargame1->startAmbients();
    if (!lstSegments.empty()) lstSegments.front()->clearAnimation();
}

void caterPillarController::caterpillartaptalk() {
    starttalking();
    if (audioXML* a = audio()) {
        // The voice may end after the caterpillar is gone; the copied token then keeps the
        // callback from touching it.
        plat::LifeToken alive = life_.token();
        a->playSound(
            "QRB_Instruction", audioXML::voiceOver,
            [this, alive](const soundNotice&) {
                if (!!alive) stoptalking();
            },
            true);
    }
    // After the voice has started, so that the idle behaviour knows how long it plays.
    if (theambientCaterpillargame1) theambientCaterpillargame1->stopAmbients();
}

} // namespace quorbit
