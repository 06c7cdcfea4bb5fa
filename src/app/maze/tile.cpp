/*
 * Shows one maze cell, holds the command dropped on it and judges whether that command fits.
 * createTile builds the pictures and hangs them in the grid. setDragItemOnTile stores the item,
 * picks the exit option that fits it and turns its icon; getDragItemCorrect later judges with that
 * stored option. A press on a filled gap lifts the item into a drag, which tileMove carries on and
 * tileRelease ends. Hints, tweens and clips run on the game's clock, so destroy takes them off it
 * before the pointers go.
 */
#include "app/maze/tile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "app/audio/audioXML.h"
#include "app/caterpillar/caterPillarController.h"
#include "app/common/cellOptions.h"
#include "app/maze/commandTable.h"
#include "app/maze/dragDropController.h"
#include "app/maze/dragItem.h"
#include "app/caterpillar/mazeGame.h"
#include "app/maze/tilesMazeController.h"
#include "app/stage/Scaffold_Mobile.h"
#include "app/stage/glintResizer.h"
#include "app/stage/kinoletButton.h"
#include "app/stage/particleRegistry.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/MovieClip.h"
#include "platform/stage2d/Tween.h"

using namespace std::chrono_literals;

namespace quorbit {

using namespace plat::stage2d;

namespace {
constexpr double kPi = std::numbers::pi;

std::string lower(std::string s) {
    // The cast matters: tolower is undefined for negative values, which a plain char can hold.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Pivot at the centre of the object's own (unscaled) bounds.
void centrePivot(DisplayObject& o) {
    // Taken before scaling, so the centre stays the centre at any scale: bounds of 80 by 60 from
    // (0, 0) give the pivot (40, 30).
    const plat::Rect b = o.localBounds();
    o.setPivot(b.x + b.w / 2, b.y + b.h / 2);
}

// Turn in radians for a picture drawn facing up; "up" and unknown headings give 0.
double turnOf(const std::string& h) {
    if (h == "down") return kPi;
    if (h == "right") return kPi / 2;
    if (h == "left") return -kPi / 2;
    return 0;
}
} // namespace

// options reads *thetileInfo, which the base class has already built at that point. A null game is
// allowed and leaves the tile without assets, clock or sound.
tile::tile(tilesMazeController* grid, const nlohmann::json& cell, mazeGame* game)
    : caterpillarTile(std::make_unique<tileInfo>(cell, game ? game->assets() : nullptr)), theContainer(make<Sprite>()),
      options(*thetileInfo), grid_(grid), game_(game) {}

tile::~tile() { destroy(); }

std::string tile::dragItemID() const { return thedragItem ? thedragItem->theID : ""; }

// Null without a game and after destroy, so the callers test it each time.
Juggler* tile::clock() const { return game_ ? &game_->animationClock() : nullptr; }

double tile::baseScale() const { return tilesMazeController::mazeScale * Scaffold_Mobile::scaleupdownfix; }

int tile::getCellXPos() const { return destroyed_ ? -1 : thetileInfo->xCellPos; }
int tile::getCellYPos() const { return destroyed_ ? -1 : thetileInfo->yCellPos; }

// The exit of the option picked by the last getFrameToDisplayOnTile call.
std::string tile::getDirection() const { return options.exit(iOptionsDirection); }

plat::Rect tile::getBoundsFromScrollArea() const {
    if (!theTile) return {};
    // Measured in the coordinates of the grid's parent, so a scrolled grid is taken into account.
    const DisplayObject* space = grid_ ? grid_->parent() : nullptr;
    return theTile->getBounds(space);
}

void tile::createTile(double x, double y, double s, double w, int column, int row) {
    tileInfo& info = *thetileInfo;
    xposFromCornor = x;
    yposFromCornor = y;
    theTile = info.createTile(column, row);
    // With a grid, firstMissingPicture decides whether this picture id is reported; without one,
    // the tile reports it itself.
    if (info.pictureMissing && game_ && (!grid_ || grid_->firstMissingPicture(info.graphicId))) {
        const std::string piece = info.isPath() ? standInPicture(info) : "";
        const bool drawn = theTile->numFrames() > 0;
        game_->trace().write("maze game: no picture \"" + info.graphicId + "\" in the atlas; " +
                             (drawn           ? "the cell is drawn as \"" + piece + "\""
                              : info.isPath() ? "nor its piece \"" + piece + "\": the cell shows none"
                                              : std::string("the decoration is left out")));
    }
    const AssetStore* store = game_ ? game_->assets() : nullptr;
    std::string overlay = info.s_animateGraphicObject;
    // A pond that names no overlay of its own gets the fish.
    if (overlay.empty() && info.graphicId == "pond") overlay = "Fish1";
    if (!overlay.empty() && store) {
        auto frames = store->getTextures(overlay);
        if (!frames.empty()) theAnimateTileOntop = make<MovieClip>(std::move(frames), 12);
    }
    tunnelTile = info.createTunnelTile();

    theContainer->addChild(theTile);
    if (theAnimateTileOntop) theContainer->addChild(theAnimateTileOntop);
    if (grid_) grid_->addChild(theContainer);

    if (tunnelTile) {
        // The tunnel is a child of the grid and not of theContainer, so displayOverCaterpillar can
        // raise it alone.
        if (grid_) grid_->addChild(tunnelTile);
        const double imgH = tunnelTile->localBounds().h;
        // Fits the height to 0.6 of 80 scaled units: s = 1 and a height of 96 give f = 0.5, and
        // 0.65 for the y scale. A picture without height keeps the factor 1 instead of dividing by
        // zero.
        const double f = imgH > 0 ? s * 80 / imgH * 0.6 : 1;
        tunnelTile->setScaleX(f);
        tunnelTile->setScaleY(1.3 * f);
        centrePivot(*tunnelTile);
        // The tunnel's centre sits in the middle of the cell edge that idirection names: for x =
        // 100, y = 200, w = 80 and "right" that is (180, 240).
        const std::string& d = info.idirection;
        if (d == "up") {
            tunnelTile->setPosition(x + w / 2, y);
            tunnelTile->setRotation(kPi / 2);
        } else if (d == "down") {
            tunnelTile->setPosition(x + w / 2, y + w);
            tunnelTile->setRotation(3 * kPi / 2);
        } else if (d == "right") {
            tunnelTile->setPosition(x + w, y + w / 2);
            tunnelTile->setRotation(kPi);
        } else if (d == "left") {
            tunnelTile->setPosition(x, y + w / 2);
        } else {
            tunnelTile->setPosition(x, y);
        }
    }

    theTile->setCurrentFrame(0);
    const double c = s * Scaffold_Mobile::scaleupdownfix;
    theTile->setScale(c);
    const bool plainPath = info.isPath() && !info.b_startPosition && !info.bDestination;
    if (plainPath) {
        // The pivot stays in the corner, so half of the surplus is taken off: a width of 90 in a
        // cell of 80 moves the picture by -5. The same shift serves both axes.
        const double W = theTile->width();
        theTile->setPosition(x - (W - w) / 2, y - (W - w) / 2);
    } else {
        // These pictures are turned, so their pivot has to be the centre and their position the
        // middle of the cell.
        centrePivot(*theTile);
        theTile->setPosition(x + w / 2, y + w / 2);
        theTile->setRotation(turnOf(info.idirection));
    }

    if (theAnimateTileOntop) {
        theAnimateTileOntop->setScale(c);
        centrePivot(*theAnimateTileOntop);
        // Counted from theTile's position, which is near the cell's corner for a plain path and
        // its middle for the others, so theTile must be placed first.
        theAnimateTileOntop->setPosition(theTile->x() + w / 2, theTile->y() + w / 2);
        // Up to 4 units over the cell size are allowed: with w = 80 a width of 84 still fits, 85
        // does not.
        const bool oversize = theAnimateTileOntop->width() > w + 4 || theAnimateTileOntop->height() > w + 4;
        if (info.s_animateGraphicObject != "rock" && oversize && (info.idirection == "up" || info.idirection == "down"))
            theAnimateTileOntop->setRotation(kPi / 2);
    }

    xposCenter = x + w / 2;
    yposCenter = y + w / 2;
    tileradiusturn = w / 2;

    if (info.bDestination) {
        // Makes a press on the target start the run; tileTap tests this flag before it looks for a
        // dropped item.
        bClickToPlayAnimation = true;
        addRemoveClickon(true);
        theTile->setLoop(true);
        theTile->play();
        if (Juggler* j = clock()) j->add(theTile, this);
    }

    // Comes last because offsets and scale are applied on top of the values set above. The
    // rotation replaces the one from idirection and is given in degrees.
    if (!info.isPath()) {
        theTile->setPosition(theTile->x() + info.xposOffset * s, theTile->y() + info.yposOffset * s);
        theTile->setRotation(info.irotationblock * kPi / 180);
        theTile->setScale(theTile->scaleX() * info.iscale);
        if (theAnimateTileOntop) {
            auto& o = *theAnimateTileOntop;
            // Only 90 and 0 degrees have a position correction; at other angles the overlay is
            // just turned and scaled.
            if (info.irotationblock == 90)
                o.setPosition(o.x() + (info.xposOffset - 50) * s, o.y() + (info.yposOffset - 60) * s);
            else if (info.irotationblock == 0)
                o.setPosition(o.x() + (info.xposOffset - 15) * s, o.y() + info.yposOffset * s);
            o.setRotation(info.irotationblock * kPi / 180);
            o.setScale(o.scaleX() * info.iscale);
        }
    }
}

void tile::playfishjumpAnimation() {
    if (thetileInfo->graphicId != "pond" || !theAnimateTileOntop) return;
    auto clip = theAnimateTileOntop;
    // Removed before it is added, so a second call does not leave two listeners.
    clip->completed.removeOwner(this);
    clip->completed.add(this, [this] { playfishjumpAnimationCompleted(); });
    clip->setLoop(true);
    clip->setCurrentFrame(0);
    clip->play();
    if (Juggler* j = clock()) j->add(clip, this);
}

void tile::playfishjumpAnimationCompleted() {
    // destroy calls this for any overlay, not just a pond's, so it must cope with a clip that was
    // not playing.
    if (!theAnimateTileOntop) return;
    theAnimateTileOntop->completed.removeOwner(this);
    theAnimateTileOntop->setCurrentFrame(0);
    if (Juggler* j = clock()) j->remove(theAnimateTileOntop.get());
}

void tile::highlightmc(bool on) {
    // Pictures of a single frame have no highlighted state and are left alone.
    if (theTile && theTile->numFrames() > 1) theTile->setCurrentFrame(on ? 1 : 0);
}

void tile::highlightCorrect(bool on) {
    if (!theTile || theTile->numFrames() <= 1) return;
    // The command is judged only when the highlight is switched on; a wrong or missing one shows
    // frame 0, the same as off.
    theTile->setCurrentFrame(on && getDragItemCorrect() ? 2 : 0);
}

std::shared_ptr<Image> tile::makeIcon(const std::string& id) const {
    const AssetStore* store = game_ ? game_->assets() : nullptr;
    const std::string name = tileIconOf(id);
    // Without a store or an icon name the image is still made, with a null texture, so callers get
    // an object in each case.
    TextureRef t = store && !name.empty() ? store->getTexture(name) : nullptr;
    auto img = make<Image>(std::move(t));
    centrePivot(*img);
    img->setScale(baseScale());
    const double W = theTile ? theTile->width() : 0;
    if (theTile) img->setPosition(theTile->x() + W / 2, theTile->y() + W / 2);
    img->setTouchable(false);
    return img;
}

void tile::addhintGraphic(bool add, const std::string& id, double rotation) {
    if (!add) {
        // The timer goes first, so no pulse runs for a sprite that is gone.
        if (Juggler* j = clock(); j && pulse_) j->removeByID(pulse_);
        pulse_ = plat::kNoTimer;
        if (thehintsprite) thehintsprite->removeFromParent(true);
        thehintsprite.reset();
        return;
    }
    // One hint at a time: another id has no effect until the old hint is removed.
    if (thehintsprite) return;
    thehintsprite = makeIcon(id);
    thehintsprite->setName("hint");
    thehintsprite->setRotation(rotation);
    hintAlpha_ = 0;
    pulseRising_ = true;
    thehintsprite->setAlpha(0);
    theContainer->addChild(thehintsprite);
    if (Juggler* j = clock()) {
        if (pulse_) j->removeByID(pulse_);
        // The guard ties the call to life_, which destroy renews.
        pulse_ = j->repeatCall(life_.guard([this] { pulsetheHint(); }), 40ms, 0);
    }
}

void tile::pulsetheHint() {
    if (pulseRising_) {
        // Rises by 0.02 each 40 ms to just over 0.6, which takes about 30 steps or 1.2 seconds,
        // and then falls at the same pace.
        hintAlpha_ += 0.02;
        if (hintAlpha_ > 0.6) pulseRising_ = false;
    } else {
        // Cut at 0, as the subtraction could end a little below it through rounding.
        hintAlpha_ = std::max(0.0, hintAlpha_ - 0.02);
        if (hintAlpha_ <= 0) pulseRising_ = true;
    }
    if (thehintsprite) thehintsprite->setAlpha(hintAlpha_);
}

void tile::setHintVisible(bool visible) {
    if (thehintsprite) thehintsprite->setVisible(visible);
}

void tile::showHint(bool show) {
    // Stays empty without a game or a panel; hintFor then works without special ids.
    std::vector<std::string> specials;
    if (game_)
        if (dragDropController* p = game_->thedragDropController()) specials = p->getSpecialDraggableTileIDs();
    const std::optional<hintChoice> h = hintFor(*thetileInfo, options, specials);
    if (!h) return;
    addhintGraphic(show, h->id, h->angle);
    // A hint hidden by a dropped command already exists, so addhintGraphic leaves it as it is and
    // this line brings it back.
    setHintVisible(true);
}

std::string tile::getSpecialIDTile() const {
    if (!game_) return "";
    dragDropController* p = game_->thedragDropController();
    if (!p) return "";
    const auto ids = p->getSpecialDraggableTileIDs();
    return ids.empty() ? "" : ids.front();
}

void tile::setDragItemOnTile(dragItem* item) {
    if (!item) {
        clearArrowTween();
        removeArrow();
        highlightmc(false);
        // A locked gap whose command is taken away (after a failed run) takes drops again.
        b_disableTile = false;
    } else {
        // Hidden and not removed, so that tileTap can show it again when the command is lifted.
        setHintVisible(false);
        getFrameToDisplayOnTile(item->theID);
    }
    thedragItem = item;
    if (item) {
        if (theTile) theTile->setCurrentFrame(0);
        // The table is searched with the id in lower case. An empty dropSound means that the
        // command makes no sound.
        const commandEntry* c = findCommand(lower(item->theID));
        if (c && *c->dropSound)
            if (audioXML* a = game_ ? game_->audio() : nullptr) a->playSound(c->dropSound, audioXML::SFX);
        // The lock must be set before addRemoveClickon below, which gives a locked tile no button;
        // the command then cannot be lifted.
        if (locksAtPlacement(*thetileInfo, options, item->theID)) b_disableTile = true;
    }
    addRemoveClickon(item != nullptr);
}

int tile::getFrameToDisplayOnTile(const std::string& id) {
    const optionChoice c = chooseOption(*thetileInfo, options, id);
    // Option and label are kept for getDirection and getDragItemCorrect. They must be set before
    // rotateArrow, which replaces the label on effect and special tiles.
    iOptionsDirection = c.option;
    scurrentLabelDirection = c.label;
    rotateArrow(id, c.angle);
    return theTile ? theTile->currentFrame() : 0;
}

void tile::rotateArrow(const std::string& id, double angle, bool) {
    // Also stops the old icon's turn, so a second drop leaves one icon and one tween.
    removeArrow();
    arrowSprite = makeIcon(id);
    arrowSprite->setName("command");
    theContainer->addChild(arrowSprite);
    // The icon stays unturned here, and the label is the tile's own direction instead of the
    // chosen one.
    if (thetileInfo->b_effectTile || thetileInfo->b_Special) {
        scurrentLabelDirection = thetileInfo->idirection;
        return;
    }
    if (Juggler* j = clock()) {
        auto tw = j->tween(arrowSprite.get(), 0.5, transitions::easeInBounce);
        tw->animate(*arrowSprite, TweenProperty::Rotation, angle);
        // The id is kept so that clearArrowTween can stop the turn halfway. Without a clock the
        // icon gets its final angle at once.
        arrowTurn_ = j->idOf(tw.get());
    } else {
        arrowSprite->setRotation(angle);
    }
    // An icon that needs no turn makes no align sound.
    if (angle != 0)
        if (audioXML* a = game_ ? game_->audio() : nullptr) a->playSound("sfx_command_align", audioXML::SFX, {}, true);
}

void tile::removeArrow() {
    // The tween works on arrowSprite through a plain pointer, so it is stopped before the sprite
    // is released.
    clearArrowTween();
    if (arrowSprite) arrowSprite->removeFromParent(true);
    arrowSprite.reset();
}

void tile::setArrowVisible(bool visible) {
    if (arrowSprite) arrowSprite->setVisible(visible);
}

void tile::clearArrowTween() {
    if (Juggler* j = clock(); j && arrowTurn_) j->removeByID(arrowTurn_);
    arrowTurn_ = plat::kNoTimer;
}

void tile::addRemoveClickon(bool on) {
    const bool keep = on && !b_disableTile;
    if (keep && button_) {
        // A button that is pressed right now keeps its press (its touch goes on to its release).
        button_->addEvents(true);
        return;
    }
    if (button_) {
        button_->addEvents(false);
        // Moved aside and not destroyed, because this can run inside one of the button's own
        // callbacks. It is released when the next button retires or in destroy.
        retired_ = std::move(button_);
    }
    if (!keep) return;
    // The callbacks come in the order release, press, move. Move positions lose their fraction:
    // 12.7 becomes 12 and -3.5 becomes -3.
    button_ = std::make_unique<kinoletButton>(
        theContainer, [this](TouchEvent& e) { tileRelease(&e); }, [this](TouchEvent& e) { tileTap(&e); },
        [this](double x, double y) { tileMove(std::trunc(x), std::trunc(y)); });
    button_->addEvents(true);
}

void tile::tileTap(TouchEvent* e) {
    if (bClickToPlayAnimation) {
        if (!e || !game_) return;
        if (grid_)
            if (caterPillarController* c = grid_->theCaterPillar(); c && c->theambientCaterpillargame1) {
                c->theambientCaterpillargame1->startAmbients(true);
                c->theambientCaterpillargame1->stopAmbients();
            }
        game_->onButtonTriggered();
        return;
    }
    if (!thedragItem || !e) return;
    dragDropController* panel = game_ ? game_->thedragDropController() : nullptr;
    if (panel && panel->activeDrag()) return; // another finger's drag is under way
    const Touch* t = e->getTouch(*theContainer, TouchPhase::Began);
    if (!t) return;
    setHintVisible(true);
    if (theTile) theTile->setCurrentFrame(0);
    // The item changes fields: from here on the tile counts as empty for getDragItemCorrect, and
    // tileMove and tileRelease work on dragItemFromTile.
    dragItemFromTile = thedragItem;
    thedragItem = nullptr;
    removeArrow();
    if (!dragItemFromTile->startDrag(t->globalX, t->globalY)) {
        dragItemFromTile = nullptr;
        return;
    }
    // Puts the item at the press point without waiting for the first move event.
    dragItemFromTile->moveDrag(t->globalX, t->globalY);
}

void tile::tileMove(double x, double y) {
    if (dragItemFromTile) dragItemFromTile->moveDrag(x, y);
}

void tile::tileRelease(TouchEvent*) {
    // The field is cleared and the button retired before endDrag runs, so if that call leads back
    // to this tile, it finds no drag held and can set up a new button.
    dragItem* lifted = dragItemFromTile;
    dragItemFromTile = nullptr;
    if (button_) {
        button_->addEvents(false);
        retired_ = std::move(button_);
    }
    if (lifted) lifted->endDrag();
}

void tile::playEndTargetSparkles() {
    if (!thetileInfo->bDestination) return;
    // Sized against a width of 960: a full-screen width of 1920 gives 2.
    const double scale = glintResizer::ifullscreenWidth / 960.0;
    caterPillarController* c = grid_ ? grid_->theCaterPillar() : nullptr;
    // The caterpillar's controller is preferred, the registry is the fallback. The scale and the
    // 2.5 stand in different places in the two calls.
    if (c) {
        c->createParticles("game1target", nullptr, xposCenter, yposCenter, scale, 2.5);
    } else if (particleRegistry* r = game_ ? game_->particles() : nullptr; r && grid_) {
        r->createParticles("game1target", *grid_, xposCenter, yposCenter, 2.5, nullptr, scale);
    }
}

void tile::addEvents(bool on) {
    // A locked tile ignores this call, so switching events on for the whole grid does not open it.
    if (!button_ || b_disableTile) return;
    button_->addEvents(on);
}

bool tile::getDragItemCorrect(const std::string& arrival, bool atTile) {
    if (!thedragItem) return false;
    const std::string id = thedragItem->theID;
    // Judged with the option and label stored at the drop, so only the arrival heading is new
    // here.
    const judgement j = judge(*thetileInfo, options, iOptionsDirection, scurrentLabelDirection, id, arrival);
    // With atTile false nothing changes on screen or in sound, so callers can ask for a judgement
    // at any time.
    if (j.digMatched && atTile && j.labelIsExit) setArrowVisible(false);
    // Runs whatever the judgement was: a dance starts its sound, any other command on a special
    // tile clears the effect sounds.
    if (thetileInfo->b_Special && atTile) {
        if (audioXML* a = game_ ? game_->audio() : nullptr) {
            if (lower(id) == "specialdance") a->playSound("sfx_dance", audioXML::SFX);
            else a->clearaudio(audioXML::SFX);
        }
    }
    return j.ok;
}

void tile::displayOnTop(bool all) {
    const tileInfo& info = *thetileInfo;
    if (!info.isPath() || info.s_animateGraphicObject.find("pond") != std::string::npos) return;
    // A container that has left the grid is not touched. With all set, path tiles are raised even
    // without b_displayinfront.
    if ((all || info.b_displayinfront) && grid_ && theContainer->parent() == grid_)
        grid_->moveToTop(theContainer.get());
}

void tile::displayOverCaterpillar() {
    if (tunnelTile && grid_ && tunnelTile->parent() == grid_) grid_->moveToTop(tunnelTile.get());
}

void tile::reset() {
    // Brings back the icon that a matched dig hid. The command, its option and the lock stay as
    // they are.
    setArrowVisible(true);
    if (theTile && theTile->numFrames() > 1) theTile->setCurrentFrame(0);
    if (theAnimateTileOntop) theAnimateTileOntop->setCurrentFrame(0);
}

void tile::disableTile(bool disable) {
    b_disableTile = disable;
    // Releasing the lock does not switch the button on again; that takes a call of addEvents or
    // addRemoveClickon.
    if (disable && button_) button_->addEvents(false);
}

void tile::playAnimation(int startFrame, int endFrame, int stillFrame, std::function<void()> callback) {
    // Without an overlay nothing is played, and the callback is neither kept nor called.
    if (!theAnimateTileOntop || theAnimateTileOntop->numFrames() == 0) return;
    auto& o = *theAnimateTileOntop;
    const int last = o.numFrames() - 1;
    // An end beyond the clip's frames ends on its last frame, so the caller always hears back.
    animEnd_ = std::clamp(endFrame, 0, last);
    animStill_ = stillFrame;
    animCallback_ = std::move(callback);
    animating_ = true;
    o.setLoop(false);
    o.setCurrentFrame(startFrame);
    o.play();
    if (Juggler* j = clock()) j->add(theAnimateTileOntop, this);
    // A replay before the end would otherwise be watched by two listeners.
    o.enterFrame.removeOwner(this);
    o.enterFrame.add(this, [this](double) { moniterAnimation(); });
}

void tile::moniterAnimation() {
    if (!animating_ || !theAnimateTileOntop) return;
    auto& o = *theAnimateTileOntop;
    // Not tested for equality, since one long step of the clock can carry the clip past the end
    // frame.
    if (o.currentFrame() < animEnd_) return;
    animating_ = false;
    o.enterFrame.removeOwner(this);
    if (Juggler* j = clock()) j->remove(&o);
    o.setCurrentFrame(animStill_);
    // Taken out of the field before the call, because the callback may start a new animation and
    // set the field again. No member is used after it returns.
    auto cb = std::move(animCallback_);
    animCallback_ = nullptr;
    if (cb) cb();
}

void tile::clearAnimation() {
    // The waiting callback is dropped without being called.
    animating_ = false;
    animCallback_ = nullptr;
    if (!theAnimateTileOntop) return;
    theAnimateTileOntop->enterFrame.removeOwner(this);
    if (Juggler* j = clock()) j->remove(theAnimateTileOntop.get());
}

void tile::destroy() {
    // Stands before the test below, so guarded calls are cut off on each pass. The destructor
    // comes here again after an explicit destroy and stops at the test.
    life_.renew();
    if (destroyed_) return;
    destroyed_ = true;
    // The clock is reached through game_, and so are the clean-up calls below; for that reason
    // game_ is cleared at the very end.
    if (Juggler* j = clock()) {
        j->removeOwner(this);
        if (theTile) j->remove(theTile.get());
        if (theAnimateTileOntop) j->remove(theAnimateTileOntop.get());
        if (arrowSprite) j->removeTweens(arrowSprite.get());
    }
    clearAnimation();
    playfishjumpAnimationCompleted();
    removeArrow();
    // The retired button may still exist next to the current one, so both are ended.
    if (button_) button_->destroy();
    if (retired_) retired_->destroy();
    button_.reset();
    retired_.reset();
    addhintGraphic(false, "", 0);
    if (theTile) theTile->removeFromParent(true);
    if (theContainer) theContainer->removeFromParent(true);
    if (tunnelTile) tunnelTile->removeFromParent(true);
    if (theAnimateTileOntop) theAnimateTileOntop->removeFromParent(true);
    theTile.reset();
    theAnimateTileOntop.reset();
    tunnelTile.reset();
    // From here on the cell data is not to be used, which is why getCellXPos and getCellYPos test
    // destroyed_ first.
    thetileInfo->destroy();
    dragItemFromTile = nullptr;
    thedragItem = nullptr;
    game_ = nullptr;
    grid_ = nullptr;
}

} // namespace quorbit
