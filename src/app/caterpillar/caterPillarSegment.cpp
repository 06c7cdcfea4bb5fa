/*
 * Drives one drawn part of the caterpillar from its creation to its teardown. createtheSegment
 * builds the clip from the asset store, and init then places it behind the part ahead, so parts
 * have to be set up from the head backwards. From there setDirection lays a path piece for each
 * cell entered, and render looks up the piece and progress in the controller's shared tween list,
 * moves the clip and turns it. Frame animations and overlay clips run on the controller's juggler
 * and report back through handlers owned by the part, which the teardown removes. Positions are
 * divided by mazeScale when they pass from maze pixels to the clip.
 */
#include "app/caterpillar/caterPillarSegment.h"

#include <cmath>
#include <numbers>

#include "app/audio/audioXML.h"
#include "app/caterpillar/caterPillarController.h"
#include "app/caterpillar/caterpillarTurn.h"
#include "app/caterpillar/segmentFrames.h"
#include "app/common/cellOptions.h"
#include "app/caterpillar/mazeGame.h"
#include "app/caterpillar/caterpillarMaze.h"
#include "app/stage/glintResizer.h"
#include "app/stage/particleRegistry.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Quad.h"

namespace quorbit {

using namespace plat::stage2d;
constexpr double kPi = std::numbers::pi;

// Text that is none of the three tested headings gives 0, which agrees with stepOfHeading, where
// unknown text steps right. Facing and offset therefore match even for an empty heading.
double rotationOfHeading(const std::string& heading) {
    if (heading == caterpillarMaze::UP_DIRECTION) return 3 * kPi / 2;
    if (heading == caterpillarMaze::LEFT_DIRECTION) return kPi;
    if (heading == caterpillarMaze::DOWN_DIRECTION) return kPi / 2;
    return 0;
}

plat::Point stepOfHeading(const std::string& h) {
    int dc = 0, dr = 0;
    heading::step(h, dc, dr);
    // A heading that leaves both steps at zero would put a part on top of the one ahead and make a
    // cell's exit its centre, so it is turned into a step right.
    if (dc == 0 && dr == 0) dc = 1;
    return {double(dc), double(dr)};
}

const std::map<std::string, caterPillarSegment::namedAnimation>& caterPillarSegment::theAnimationFrames() {
    using namespace segmentFrames;
    // Built once, on the first call. The third value restricts a name to the head, and the fourth
    // is the frame at which the middle callback fires; special1 spells out false only to reach
    // that fourth value.
    static const std::map<std::string, namedAnimation> table = {
        {"talk", {talk.first, talk.last}},
        {"ambient1", {idle.first, idle.last, true}},
        {"eat", {eat.first, eat.last}},
        {"specialsleep", {sleep.first, sleep.last}},
        {"specialdance", {dance.first, dance.last}},
        {"specialparty", {party.first, party.last}},
        {"special1", {lightUp.first, lightUp.last, false, lightUpMiddle}},
        {"flashred", {flashRed.first, flashRed.last}},
    };
    return table;
}

// initDirection is declared before iDirection, so it is copied from initialHeading before the move
// empties that string. Swapping the two declarations would leave initDirection empty.
caterPillarSegment::caterPillarSegment(mazeGame& game, caterPillarController& controller, std::string prefix,
                                       caterPillarSegment* ahead, std::string initialHeading, double, bool isTail,
                                       std::string, int, double designHeight)
    : theSegmentMCID(std::move(prefix)), preceedingSegment(ahead), b_lastSegment(isTail),
      theCaterPillarController(&controller), initDirection(initialHeading), iDirection(std::move(initialHeading)),
      orgHeightwithinTile(designHeight), game_(&game) {}

caterPillarSegment::~caterPillarSegment() { destroy(); }

// The result is used as a divisor throughout, so a scale that is zero or negative counts as 1.
double caterPillarSegment::mazeScale() const { return caterpillarMaze::mazeScale > 0 ? caterpillarMaze::mazeScale : 1; }

void caterPillarSegment::createtheSegment(std::shared_ptr<Sprite> lowerLayer, std::shared_ptr<Sprite> topLayer) {
    lower_ = std::move(lowerLayer);
    top_ = std::move(topLayer);
    const AssetStore* store = game_->assets();
    std::vector<TextureRef> frames = store ? store->getTextures(theSegmentMCID) : std::vector<TextureRef>{};
    // Too few frames are only traced. The part is still created, and the code below and
    // playAnimation cope with a short or empty clip.
    if (frames.size() < std::size_t(kSegmentFrames))
        game_->trace().write("caterpillar: the clip " + theSegmentMCID + " has " + std::to_string(frames.size()) +
                             " of " + std::to_string(kSegmentFrames) + " frames");
    theSegmentMC = make<MovieClip>(frames, 12);
    theSegmentMC->setName(theSegmentMCID);
    theSegmentMC->setCurrentFrame(segmentFrames::rest);
    theSegmentMC->pause();
    theSegmentMC->setTouchable(false);
    const double w = frames.empty() ? 0 : frames.front()->frameWidth(),
                 h = frames.empty() ? 0 : frames.front()->frameHeight();
    const double assetScale = glintResizer::assetScale > 0 ? glintResizer::assetScale : kSegmentAssetScale;
    // The scale makes the frame height times the asset scale equal the design height. With a
    // design height of 160, a frame 100 high and an asset scale of 4 it is 160 / 400 = 0.4, so the
    // clip is drawn 40 units high. Without frames the height is 0 and the scale stays 1, which
    // avoids the division.
    scalevalueSegment = h > 0 ? orgHeightwithinTile / (h * assetScale) : 1;
    setScaleValOfSegments(1);
    const segmentKindInfo info = segmentKindOf(kind());
    glintResizer::setRegPoint(w * info.pivotX * assetScale, h * info.pivotY * assetScale, *theSegmentMC);
    theCaterPillarController->addChild(theSegmentMC);
    if (isHead()) {
        hotspotArea = make<Sprite>();
        hotspotArea->setName("caterpillarTapArea");
        // The quad is fully transparent and takes the size of the first frame; without frames it
        // falls back to 1 by 1.
        auto area = make<Quad>(w > 0 ? w : 1, h > 0 ? h : 1, 0xffffff, 0.0);
        hotspotArea->addChild(area);
        hotspotArea->setPivot(w / 2, h / 2);
        hotspotArea->setScale(scalevalueSegment);
        hotspotArea->setTouchable(false);
        theCaterPillarController->addChild(hotspotArea);
    }
}

// Does nothing before createtheSegment has made the clip. For a follower, the part ahead must
// already have been through init, because its position and timeDistance are read here.
void caterPillarSegment::init(double x, double y, double gap, caterPillarSegment* head, caterpillarTile* startTile) {
    b_dontCheckTileBugNextTile = nullptr;
    if (!theSegmentMC) return;
    caterpillarMaze* maze = theCaterPillarController->theMaze;
    const double s = mazeScale();
    if (preceedingSegment && preceedingSegment->theSegmentMC) {
        theHeadFollower = head;
        const plat::Point back = stepOfHeading(initDirection);
        // The step points forwards, so subtracting it puts this part behind. Both positions are in
        // caterpillar units, as is gap, so no scaling is needed.
        theSegmentMC->setPosition(preceedingSegment->theSegmentMC->x() - back.x * gap,
                                  preceedingSegment->theSegmentMC->y() - back.y * gap);
        const double tileSize = maze && maze->tileWidthHeight > 0 ? maze->tileWidthHeight : 40 * s;
        // Distance behind the head, counted in tiles and summed along the chain. With a gap of 20,
        // a maze scale of 2 and tiles of 80 pixels, each part adds 20 * 2 / 80 = 0.5, so the
        // second follower is 1.0 behind. render hands this value to the tween list.
        timeDistance = gap * s / tileSize + preceedingSegment->timeDistance;
    } else {
        theHeadFollower = nullptr;
        theSegmentMC->setPosition(x / s, y / s);
        timeDistance = 0;
    }
    // Progress on the cell under the part: how far it has come in from the cell's entry edge.
    const double px = theSegmentMC->x() * s, py = theSegmentMC->y() * s;
    // A size of 0 means that there is no maze to ask, and currentTime then keeps its value.
    double left = 0, top = 0, size = 0;
    if (caterpillarTile* t = maze ? maze->getTile(px, py) : nullptr) {
        left = t->xposFromCornor, top = t->yposFromCornor, size = 2 * t->tileradiusturn;
    } else if (maze) {
        // A part that starts outside the grid, as a long tail may, gets a made-up cell so that its
        // progress can still be measured.
        const imaginaryTile cell = maze->addImaginaryTile(px, py, "down", startTile);
        left = cell.left, top = cell.top, size = cell.size;
    }
    if (size > 0) {
        // Progress runs from 0 at the entry edge to 1 at the exit edge, so up and left measure
        // from the far side. Going up in a cell with top 100 and size 80, a part at y 120 has come
        // (180 - 120) / 80 = 0.75 of the way.
        if (initDirection == caterpillarMaze::UP_DIRECTION) currentTime = (top + size - py) / size;
        else if (initDirection == caterpillarMaze::LEFT_DIRECTION) currentTime = (left + size - px) / size;
        else if (initDirection == caterpillarMaze::DOWN_DIRECTION) currentTime = (py - top) / size;
        else currentTime = (px - left) / size;
    }
    faceAlong(rotationOfHeading(initDirection));
    placeFollowers();
}

void caterPillarSegment::setDirection(const std::string& heading, const std::string&, caterpillarTile* thetile,
                                      double entryX, double entryY, const std::optional<imaginaryTile>& cell) {
    bool swim = false, eat = false, special = false, climb = false, headlights = false;
    // Read outside the level check below, so digging is still passed on after the level has ended,
    // while the other actions stay off.
    const bool dig = thetile && thetile->thetileInfo && thetile->thetileInfo->b_dig;
    if (!game_->b_levelEnded) {
        const tileInfo* before = tilePosition ? tilePosition->thetileInfo.get() : nullptr;
        const tileInfo* entered = thetile ? thetile->thetileInfo.get() : nullptr;
        // Swimming and eating come from the tile being left, whereas special, climb and headlights
        // come from the tile being entered. tilePosition must therefore not be overwritten until
        // these are read.
        swim = before && before->b_swim;
        eat = before && before->b_eat;
        if (eat) b_iseating = true;
        else if (entered && entered->b_Fillin && !entered->bDestination) eat = b_iseating;
        else b_iseating = false;
        if (entered) special = entered->b_Special, climb = entered->b_climb, headlights = entered->b_Headlights;
    }
    sfxSound.clear();
    iDirection = heading;
    tilePosition = thetile;
    double cx = 0, cy = 0, half = 0;
    // An off-grid cell takes precedence over the tile. It stores its corner and full size, while a
    // tile stores its centre and half size.
    if (cell) {
        half = cell->size / 2;
        cx = cell->left + half, cy = cell->top + half;
    } else if (thetile) {
        cx = thetile->xposCenter, cy = thetile->yposCenter, half = thetile->tileradiusturn;
    }
    const plat::Point dir = stepOfHeading(heading);
    // The middle of the edge the heading leads to. With a centre of (160, 100), a half size of 40
    // and a heading right, the exit is (200, 100).
    const plat::Point exit{cx + dir.x * half, cy + dir.y * half};
    // Heading up or down the guard is the next tile; left or right the tile just entered.
    caterpillarMaze* maze = theCaterPillarController->theMaze;
    // The 6 pixels move the lookup off the edge shared by two tiles. For an exit at (200, 100),
    // heading right looks up (194, 100), and heading down looks up (200, 106).
    const plat::Point guard =
        (dir.y != 0) ? plat::Point{exit.x, exit.y + dir.y * 6} : plat::Point{exit.x - dir.x * 6, exit.y};
    b_dontCheckTileBugNextTile = maze ? maze->getTile(guard.x, guard.y) : nullptr;
    // A progress of 1.08 on the old piece becomes 0.08 on the new one, so the speed does not hitch
    // at the border. The first piece has no predecessor and keeps the progress set by init.
    if (theCaterpillarTurning) currentTime -= 1; // the overshoot carries into the new piece
    auto piece =
        std::make_shared<caterpillarTurn>(*theCaterPillarController, theCaterPillarController->thecaterPillarSpeed);
    // The list and this part share the piece. The followers do not get their own; render finds it
    // for them in the list.
    theCaterPillarController->lstTileTweens.addTweenTile(piece);
    theCaterpillarTurning = piece;
    piece->startTurning(this, {entryX, entryY}, {cx, cy}, exit, 0, 1, swim, eat, dig, climb, headlights, special);
}

void caterPillarSegment::render() {
    if (!theSegmentMC) return;
    caterPillarController& c = *theCaterPillarController;
    const caterPillarSegment* head = c.lstSegments.empty() ? nullptr : c.lstSegments.front().get();
    // The head passes 0 here, since its own currentTime already goes in as the second argument.
    const double headProgress = (head && head != this) ? head->currentTime : 0;
    auto [piece, progress] =
        c.lstTileTweens.getTweenTileAndTime(headProgress, currentTime, timeDistance, b_lastSegment);
    if (!piece) return;
    theCaterpillarTurning = piece;
    const plat::Point p = piece->getpoint(*this, preceedingSegment, progress);
    if (!theSegmentMC) return; // the piece's actions may have torn the caterpillar down
    const double s = mazeScale();
    // The step has to be taken before setPosition, as it compares the new point with the clip's
    // old place.
    const double dx = p.x / s - theSegmentMC->x(), dy = p.y / s - theSegmentMC->y();
    theSegmentMC->setPosition(p.x / s, p.y / s);
    placeFollowers();
    // Facing follows the real movement. Without a step, atan2(0, 0) would give 0 and snap the part
    // to the right, so a standing part keeps its last facing.
    if (!caterpillarTurn::b_stopped && (dx != 0 || dy != 0) && piece->varyspeed > 0) faceAlong(std::atan2(dy, dx));
}

// The body parts and the tail are drawn from above and turn with their way. The head shows its
// face from the front: it stays upright at every heading, mirrored while its way leads left (so
// it glances ahead); it changes sides only well past the vertical, so a walk straight up or down
// never flickers between the two. The way itself is kept for what follows the head's heading
// (the headlights).
void caterPillarSegment::faceAlong(double rotation) {
    way_ = rotation;
    if (!preceedingSegment) {
        // A cosine of 0.2 lies about 11.5 degrees off the vertical. Between the two limits neither
        // branch runs and b_mirrored keeps its last value.
        constexpr double kChangeSides = 0.2; // cosine of the way past which the side changes
        const double c = std::cos(rotation);
        if (c < -kChangeSides) b_mirrored = true;
        else if (c > kChangeSides) b_mirrored = false;
        theSegmentMC->setRotation(0);
    } else {
        theSegmentMC->setRotation(rotation);
    }
    mirror(*theSegmentMC);
}

// Takes caterpillar units, so nothing is divided by the maze scale here. The turn comes before
// placeFollowers because the followers copy the clip's rotation and mirroring.
void caterPillarSegment::placeAt(plat::Point at, double rotation) {
    if (!theSegmentMC) return;
    theSegmentMC->setPosition(at.x, at.y);
    faceAlong(rotation);
    placeFollowers();
}

void caterPillarSegment::mirror(plat::stage2d::DisplayObject& o) const {
    // Taking the absolute value first makes repeated calls harmless: the sign depends on
    // b_mirrored alone and does not flip back and forth.
    o.setScaleX(std::abs(o.scaleX()) * (b_mirrored ? -1 : 1));
}

void caterPillarSegment::placeFollowers() {
    if (!theSegmentMC) return;
    if (hotspotArea) {
        hotspotArea->setPosition(theSegmentMC->x(), theSegmentMC->y());
        hotspotArea->setRotation(theSegmentMC->rotation());
    }
    for (auto& o : lstOverLayAnimations)
        if (!o.onTile && o.container) {
            o.container->setPosition(theSegmentMC->x(), theSegmentMC->y());
            o.container->setRotation(theSegmentMC->rotation());
            mirror(*o.container);
        }
}

void caterPillarSegment::playAnimation(int start, int end, int still, callback endCallback, const std::string& name,
                                       bool loop, const std::string& type, callback midCallback) {
    // Whatever was playing is dropped together with its callbacks, which are not called. A caller
    // waiting for the earlier end will not hear it.
    clearAnimation();
    if (!theSegmentMC) return;
    anim_ = animationState{};
    // The arguments count from 1 and the state from 0. A name replaces the first frame, the end
    // and the middle below, but restart and still keep coming from the numbers passed in.
    anim_.restart = start - 1;
    anim_.end = end - 1;
    anim_.still = still - 1;
    anim_.middle = -1;
    anim_.endCallback = std::move(endCallback);
    anim_.midCallback = std::move(midCallback);
    s_AnimationType = type;
    b_loopAnimation = loop;
    int from = start - 1;
    if (!name.empty()) {
        const auto it = theAnimationFrames().find(name);
        if (it == theAnimationFrames().end()) {
            // An unknown name is only traced. Nothing plays, and neither callback will be called.
            game_->trace().write("caterpillar: no animation named " + name);
            anim_ = animationState{};
            return;
        }
        from = it->second.start;
        anim_.end = it->second.end;
        anim_.middle = it->second.middle;
        if (name == "specialsleep")
            if (audioXML* a = game_->audio()) a->playSound("SFX_Sleep", audioXML::SFX);
        if (it->second.onlyHead && !isHead()) {
            anim_ = animationState{}; // nothing plays and no callback will come
            return;
        }
    }
    // A clip shorter than the animation (art missing from the atlases) ends it on its last
    // frame, so whoever waits for the end hears it.
    const int last = theSegmentMC->numFrames() - 1;
    // An empty clip gives last = -1, so the end becomes -1 and the first check already counts as
    // the end.
    if (anim_.end > last) anim_.end = last;
    if (anim_.middle > last) anim_.middle = last;
    anim_.playing = true;
    if (Juggler* j = theCaterPillarController->clock()) j->add(theSegmentMC, this);
    // The clip itself may wrap round; the end of the animation is found by checkAnimation
    // comparing frames, not by the clip finishing.
    theSegmentMC->setLoop(true);
    theSegmentMC->setCurrentFrame(from);
    theSegmentMC->play();
    theSegmentMC->enterFrame.add(this, [this](double) { checkAnimation(); });
}

// Runs on the clip's enterFrame. The middle callback is handled before the end, so an animation
// that reaches both in one step still makes both calls in order.
void caterPillarSegment::checkAnimation() {
    if (!anim_.playing || !theSegmentMC) return;
    const int frame = theSegmentMC->currentFrame();
    // With no middle frame set (-1), the middle callback fires at the first check.
    if (anim_.midCallback && (anim_.middle < 0 || frame >= anim_.middle)) {
        anim_.middle = -1;
        // Moved out and cleared before the call, so it fires once and the callback is free to
        // replace the animation state.
        auto cb = std::move(anim_.midCallback);
        anim_.midCallback = nullptr;
        plat::LifeToken alive = life_.token();
        cb(this);
        // The callback may have destroyed the part or stopped the animation, so the token is
        // tested first, before any member is touched.
        if (!alive || !anim_.playing || !theSegmentMC) return;
    } else if (anim_.middle >= 0 && frame >= anim_.middle) {
        anim_.middle = -1;
    }
    // A comparison for equality could miss the end when a frame step jumps over it.
    if (frame < anim_.end) return;
    theSegmentMC->setCurrentFrame(anim_.still);
    if (b_loopAnimation) {
        theSegmentMC->setCurrentFrame(anim_.restart);
        return;
    }
    // clearAnimation empties the callback, so it is taken out first. It is called last because it
    // may start another animation or tear the part down.
    auto cb = std::move(anim_.endCallback);
    clearAnimation();
    s_AnimationType.clear();
    if (cb) cb(this);
}

void caterPillarSegment::clearAnimation() {
    anim_.playing = false;
    anim_.endCallback = nullptr;
    anim_.midCallback = nullptr;
    if (!theSegmentMC) return;
    // Removes the handler that playAnimation added under this owner; left in place, it would run
    // beside the one of the next animation.
    theSegmentMC->enterFrame.removeOwner(this);
    if (Juggler* j = theCaterPillarController ? theCaterPillarController->clock() : nullptr)
        j->remove(theSegmentMC.get());
    // Type dig keeps its current frame, because setFrameOnTime sets its frames from the path
    // progress. Other types go back to the rest frame.
    if (s_AnimationType != "dig") {
        theSegmentMC->setCurrentFrame(segmentFrames::rest);
        s_AnimationType.clear();
    }
}

void caterPillarSegment::setFrameOnTime(double progress, int start, int length, int endFrame) {
    if (!theSegmentMC || (s_AnimationType != "dig" && s_AnimationType != "climb")) return;
    if (progress <= 1) {
        // For start 10 and length 8, a progress of 0.55 gives 14.4, which is cut to frame 14.
        theSegmentMC->setCurrentFrame(int(start + progress * length)); // cut to a whole frame
    } else if (endFrame >= 0) {
        // Clearing the type makes later calls return at the guard above until a new dig or climb
        // begins. Without an end frame the type stays and the last frame is held.
        s_AnimationType.clear();
        theSegmentMC->setCurrentFrame(endFrame);
    } else {
        theSegmentMC->setCurrentFrame(start + length - 1);
    }
}

void caterPillarSegment::setScaleValOfSegments(double factor) {
    if (!theSegmentMC) return;
    theSegmentMC->setScale(scalevalueSegment * factor);
    // setScale writes a positive horizontal scale, so a head looking left would turn round without
    // this.
    mirror(*theSegmentMC);
}

bool caterPillarSegment::addOverLayAnimation(const std::string& name, bool onTile, bool repeat, bool keepLastFrame,
                                             bool onlyIfNew, double sizeFactor, bool onTop, callback endCallback,
                                             bool sameContainer, caterpillarTile* onTileOf) {
    // Only the oldest overlay in the list is compared. A false result means that nothing was added
    // and endCallback will not be called.
    if (onlyIfNew && !lstOverLayAnimations.empty() && lstOverLayAnimations.front().name == name) return false;
    if (!theSegmentMC) return false;
    const AssetStore* store = game_->assets();
    std::vector<TextureRef> frames = store ? store->getTextures(name) : std::vector<TextureRef>{};
    auto clip = make<MovieClip>(frames, 12);
    clip->setName(name);
    clip->setLoop(!keepLastFrame);
    clip->setTouchable(false);
    overlay record;
    record.name = name;
    record.clip = clip;
    record.onTile = onTile;
    record.keepLastFrame = keepLastFrame;
    record.endCallback = std::move(endCallback);
    // Sharing joins the new clip to the container of the latest overlay, so both move and turn
    // together.
    if (sameContainer && !lstOverLayAnimations.empty()) record.container = lstOverLayAnimations.back().container;
    else {
        record.container = make<Sprite>();
        record.container->setTouchable(false);
    }
    const caterpillarTile* where = onTileOf ? onTileOf : tilePosition;
    record.where = onTile ? where : nullptr;
    if (Juggler* j = theCaterPillarController->clock()) j->add(clip, this);
    // Only an overlay that does not repeat listens for its end, so endCallback is not called for a
    // repeating one. The raw pointer serves to find the record again.
    if (!repeat) clip->completed.add(this, [this, c = clip.get()] { overlayCompleted(c); });
    const double w = frames.empty() ? 0 : frames.front()->frameWidth(),
                 h = frames.empty() ? 0 : frames.front()->frameHeight();
    clip->setPivot(w / 2, h / 2);
    record.container->addChild(clip);
    // A shared container that already hangs in a layer stays there, whatever onTop says.
    if (!sameContainer || !record.container->parent()) (onTop ? top_ : lower_)->addChild(record.container);
    const double s = mazeScale();
    const caterpillarTile* head = theCaterPillarController->lstSegments.empty()
                                      ? nullptr
                                      : theCaterPillarController->lstSegments.front()->tilePosition;
    // The head's tile sets the size for the overlays of all parts, so they match along the body.
    // Without it the chosen tile serves, and then 20 units, half of a 40-unit tile.
    const double radius = head ? head->tileradiusturn : (where ? where->tileradiusturn : 20 * s);
    if (onTile) {
        // Scales the clip to the width of a tile: with radius 40, a frame 100 wide and a maze
        // scale of 2 it is 2 * 40 / 100 / 2 = 0.4, drawn 40 units wide.
        if (w > 0) clip->setScale(2 * radius / w / s);
        if (where) record.container->setPosition(where->xposCenter / s, where->yposCenter / s);
        record.container->setRotation(rotationOfHeading(iDirection));
    } else {
        // The default of -1 stands for 1.5 tile radii; with the same numbers the clip is drawn 30
        // units wide.
        const double size = sizeFactor == -1 ? 1.5 : sizeFactor;
        if (w > 0) clip->setScale(radius * size / w / s);
        record.container->setPosition(theSegmentMC->x(), theSegmentMC->y());
        record.container->setRotation(theSegmentMC->rotation());
        mirror(*record.container);
    }
    if (name == "EatingMessDouble")
        if (particleRegistry* r = game_->particles()) {
            r->clearReset("eat");
            r->createParticles("eat", *record.container, clip->x(), clip->y(), 1, nullptr,
                               0.85 * glintResizer::ifullscreenWidth / 960.0 / s);
        }
    lstOverLayAnimations.push_back(std::move(record));
    return true;
}

void caterPillarSegment::overlayCompleted(MovieClip* clip) {
    for (std::size_t i = 0; i < lstOverLayAnimations.size(); ++i) {
        overlay& o = lstOverLayAnimations[i];
        if (o.clip.get() != clip) continue;
        clip->completed.removeOwner(this);
        // Callback and name are copied because the removal erases the record that o refers to. The
        // callback comes last, as it may change the list or destroy the part.
        callback cb = o.endCallback;
        const std::string name = o.name;
        if (!o.keepLastFrame) removeOverLayAnimation(name);
        if (cb) cb(this);
        return;
    }
}

void caterPillarSegment::dropOverlay(std::size_t index) {
    // This copy keeps the clip and container alive after the record is erased. The index must be
    // in range.
    overlay o = lstOverLayAnimations[index];
    lstOverLayAnimations.erase(lstOverLayAnimations.begin() + std::ptrdiff_t(index));
    o.clip->completed.removeOwner(this);
    if (Juggler* j = theCaterPillarController ? theCaterPillarController->clock() : nullptr) j->remove(o.clip.get());
    if (o.container) {
        o.container->removeChild(o.clip.get());
        // A container may hold clips of several overlays, so it leaves the screen only with the
        // last of them. The record does not say which layer holds it, so both are asked.
        if (o.container->numChildren() == 0) {
            if (lower_) lower_->removeChild(o.container.get());
            if (top_) top_->removeChild(o.container.get());
        }
    }
    o.clip->dispose();
}

void caterPillarSegment::removeOverLayAnimation(const std::string& name, const caterpillarTile* onTile) {
    for (std::size_t i = 0; i < lstOverLayAnimations.size();) {
        const overlay& o = lstOverLayAnimations[i];
        const bool match = name == "*" || (o.name == name && (!onTile || o.where == onTile));
        if (!match) {
            ++i;
            continue;
        }
        // The erase moves the next record to this index, so i does not advance. name is read again
        // afterwards, so callers must not pass a reference to the record's own name;
        // overlayCompleted passes a copy.
        dropOverlay(i);
        if (name != "*") return;
    }
}

bool caterPillarSegment::hasOverlay(const std::string& name) const {
    for (const auto& o : lstOverLayAnimations)
        if (o.name == name) return true;
    return false;
}

// Overlays and animation go first, since they need the controller's clock to leave the juggler;
// only then is the controller pointer cleared. The destructor calls this again, and a second run
// finds the list and pointers empty. With the clip gone, render, init and placeAt return at once.
void caterPillarSegment::destroy() {
    b_iseating = false;
    removeOverLayAnimation();
    if (theCaterPillarController && theSegmentMC) clearAnimation();
    if (hotspotArea) {
        hotspotArea->removeFromParent(true);
        hotspotArea.reset();
    }
    if (theSegmentMC) {
        theSegmentMC->stop();
        theSegmentMC->removeFromParent(true);
        theSegmentMC.reset();
    }
    theCaterpillarTurning.reset();
    theCaterPillarController = nullptr;
    tilePosition = nullptr;
    b_dontCheckTileBugNextTile = nullptr;
    // Ends the tokens taken in checkAnimation, which is how it learns that its callback destroyed
    // the part.
    life_.end();
}

} // namespace quorbit
