/*
 * Turns touches on a panel icon into calls on the controller and keeps the state of that one drag.
 * startDrag claims the controller's single drag slot, moveDrag forwards positions, and endDrag
 * frees the slot before it releases the copy. The touch handler is one caller of these three, and
 * they work without a touch id for callers that bring their own coordinates. Switching the events
 * off cancels a drag without a drop, and destroy relies on that while the icon and the controller
 * are still set.
 */
#include "app/maze/dragItem.h"

#include "app/audio/audioXML.h"
#include "app/caterpillar/caterPillarController.h"
#include "app/maze/commandTable.h"
#include "app/maze/dragDropController.h"
#include "app/caterpillar/mazeGame.h"
#include "app/stage/glintResizer.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Container.h"

namespace quorbit {

using namespace plat::stage2d;

namespace {
ambientCaterpillargame1* idleOf(mazeGame* g) {
    caterPillarController* c = g ? g->thecaterPillarController() : nullptr;
    return c ? c->theambientCaterpillargame1.get() : nullptr;
}
} // namespace

dragItem::dragItem(mazeGame& game, std::string id, std::string texture, dragDropController& controller)
    : theID(std::move(id)), sTextureid(std::move(texture)), thegame_(&game), thedragDropController_(&controller) {
    const AssetStore* store = game.assets();
    theMc = make<MovieClip>(store ? store->getTextures(sTextureid) : std::vector<TextureRef>{}, 12);
    theMc->setName("command_" + theID);
    const plat::Rect b = theMc->localBounds();
    // Positions set on the icon from here on mean its centre, not its corner.
    theMc->setPivot(b.w / 2, b.h / 2);
    initPosition = {theMc->x(), theMc->y()};
    game.scene().addChild(theMc);
}

dragItem::~dragItem() { destroy(); }

void dragItem::setOrginalDimensionandResizer(const plat::Rect& designRect) {
    if (!theMc) return;
    glintResizer::expandToScreen(*theMc, designRect);
    // The fitted place becomes the home position, which the layout later overwrites through
    // setXinitPos and setYinitPos.
    initPosition = {theMc->x(), theMc->y()};
}

void dragItem::setXinitPos(double x) {
    initPosition.x = x;
    if (theMc) theMc->setX(x);
}

void dragItem::setYinitPos(double y) {
    initPosition.y = y;
    if (theMc) theMc->setY(y);
}

void dragItem::showTool(bool show, double tileSize) {
    // Must be set before addEvents, which refuses to listen for an item that is done.
    b_isdone = !show;
    addEvents(show);
    if (!theMc) return;
    const double unscaled = theMc->localBounds().w;
    // The floating copy is made as wide as a tile: a tile size of 80 and an icon 160 wide give
    // 0.5. An icon without width keeps the scale 1 and avoids a division by zero.
    scaleUpWhenDragged = unscaled > 0 ? tileSize / unscaled : 1;
    theMc->setVisible(show);
}

void dragItem::addEvents(bool on) {
    if (!theMc) return;
    // Removing first keeps a single listener however often the events are switched on.
    theMc->touch.removeOwner(this);
    if (on) {
        if (!b_isdone) theMc->touch.add(this, [this](TouchEvent& e) { startendDrag(e); });
        return;
    }
    // Read before the reset so that only the owner of the drag slot frees it. The floating copy
    // below goes in either case, even when another item started it.
    const bool wasActive = thedragDropController_ && thedragDropController_->activeDrag() == this;
    b_dragging = false;
    mState = state::up;
    touchId_ = -1;
    if (thedragDropController_) {
        if (wasActive) thedragDropController_->setActiveDrag(nullptr);
        thedragDropController_->removeDraggableitem();
    }
}

void dragItem::startendDrag(TouchEvent& e) {
    if (!theMc) return;
    const Touch* t = e.getTouch(*theMc);
    if (!t) {
        mState = state::up;
        return;
    }
    switch (t->phase) {
    case TouchPhase::Began:
        // The finger is remembered only when startDrag accepts, so a refused touch can neither
        // move nor end the drag of another item.
        if (mState != state::down && startDrag(t->globalX, t->globalY)) touchId_ = t->id;
        return;
    case TouchPhase::Moved:
        if (b_dragging && t->id == touchId_) moveDrag(t->globalX, t->globalY);
        return;
    case TouchPhase::Ended:
        if (mState == state::down && t->id == touchId_) {
            touchId_ = -1;
            endDrag();
            if (auto* idle = idleOf(thegame_)) idle->stopAmbients();
        }
        return;
    case TouchPhase::Hover:
        return;
    }
}

bool dragItem::startDrag(double x, double y) {
    if (!thedragDropController_) return false;
    if (dragItem* other = thedragDropController_->activeDrag(); other) return false;
    thedragDropController_->setActiveDrag(this);
    b_dragging = true;
    b_playAudioOnMove = true;
    mState = state::down;
    if (auto* idle = idleOf(thegame_)) {
        idle->startAmbients(true);
        idle->stopAmbients();
    }
    thedragDropController_->createDraggableItem(*this, x, y, scaleUpWhenDragged);
    if (audioXML* a = thegame_->audio()) a->playSound("sfx_command_pickup", audioXML::SFX);
    return true;
}

void dragItem::moveDrag(double x, double y) {
    if (!b_dragging || !thedragDropController_) return;
    if (b_playAudioOnMove) {
        // Cleared on the first move even if the voice is not allowed now, so it is tried once per
        // drag, and a press without a move stays silent.
        b_playAudioOnMove = false;
        if (thegame_->b_enable) {
            if (caterPillarController* c = thegame_->thecaterPillarController()) c->starttalking();
            if (audioXML* a = thegame_->audio())
                a->playSound(
                    "qrb_command_pickup_" + getCommandNameForSound(theID), audioXML::voiceOver,
                    [this, alive = life_.token()](const soundNotice&) {
                        // The voice can outlast this item; the token goes dead in destroy and
                        // keeps the callback off a freed object.
                        if (alive) audioDoneForCommand();
                    },
                    true);
        }
    }
    thedragDropController_->moveDraggableItem(x, y);
}

void dragItem::endDrag() {
    if (auto* idle = idleOf(thegame_)) idle->startAmbients(true);
    const bool was = b_dragging;
    b_dragging = false;
    mState = state::up;
    if (!thedragDropController_) return;
    if (thedragDropController_->activeDrag() == this) thedragDropController_->setActiveDrag(nullptr);
    // A drag that was cancelled before has b_dragging false already, so ending it again drops
    // nothing.
    if (was) thedragDropController_->releaseDraggableItem();
}

void dragItem::audioDoneForCommand() {
    if (!thegame_) return;
    if (caterPillarController* c = thegame_->thecaterPillarController()) c->stoptalking();
}

std::string dragItem::getCommandNameForSound(const std::string& id) {
    // An id missing from the table gives an empty name, and the callers then ask for a sound made
    // of the prefix alone.
    const commandEntry* c = findCommand(id);
    return c ? c->commandSoundName : "";
}

void dragItem::destroy() {
    // Ended first, so that a voice callback arriving during the teardown does nothing.
    life_.end();
    if (!theMc) return;
    b_dragging = false;
    // Needs both theMc and the controller, so it runs before either is cleared.
    addEvents(false);
    b_isdone = false;
    theMc->setPosition(initPosition.x, initPosition.y);
    theMc->pause();
    theMc->removeFromParent(true);
    theMc.reset();
    thedragDropController_ = nullptr;
}

} // namespace quorbit
