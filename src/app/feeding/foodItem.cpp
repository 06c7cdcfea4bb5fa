/*
 * Builds one feedable item as nested sprites and runs its drag, fly-back, zoom and flashing. The
 * constructor hangs the sprites in the controller's scene and hooks up one touch handler, which
 * turns press, move and release into startDrag, moveDrag and endDrag. On release the feeder gives
 * a verdict, and the item is either removed or sent back to startPoint. Tweens and the flash timer
 * run on the controller's juggler and call back into the item, so destroy() cancels them before
 * the sprites go. The controller and the feeder must outlive the item.
 */
#include "app/feeding/foodItem.h"

#include <cmath>
#include <numbers>

#include "app/audio/audioXML.h"
#include "app/audio/game2/lipsManager.h"
#include "app/feeding/caterpillarFeeder.h"
#include "app/feeding/game2Controller.h"
#include "app/feeding/quorbit.h"
#include "app/stage/glintResizer.h"
#include "app/stage/utils.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Tween.h"

using namespace std::chrono_literals;

namespace quorbit {

using namespace plat::stage2d;

// Shared by all items: a press on any item is ignored while this is set, until endDrag or destroy
// clears it.
bool foodItem::b_oneDragged = false;

namespace {
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
} // namespace

foodItem::foodItem(game2Controller& controller, caterpillarFeeder& feeder, std::string itemId, plat::Rect place,
                   int number, int leaves, double scaleUp, double rotation, double skewX, double skewY,
                   std::string colour, int vine, bool fill)
    : sitemID(std::move(itemId)), iNumber(number), inumleaves(leaves), thecolor(std::move(colour)), vineID(vine),
      controller_(&controller), feeder_(&feeder) {
    containerWithNumber = make<Sprite>();
    containerWithNumber->setName("place" + std::to_string(vine));
    theContainer = make<Sprite>();
    containerWithNumber->addChild(theContainer);
    // An empty colour asks for a random pick from the controller's leaf colours. If that list is
    // empty too, the name stays empty, matches no frame, and the leaves keep the frame they have.
    if (thecolor.empty() && !controller.lstLeafColors.empty())
        thecolor = utils::randomiseObjects(controller.lstLeafColors, controller.random()).front();
    theclumbofLeaves = make<clumpsOfLeaves>(controller.assets(), sitemID, inumleaves, thecolor, fill);
    theclumbofLeaves->setLeafColor(thecolor);
    theContainer->addChild(theclumbofLeaves);
    if (Container* scene = controller.scene()) scene->addChild(containerWithNumber);

    // The fit comes before the turn and skew further down, so the place's rectangle sizes the
    // upright clump. scaleUp multiplies the fitted scale: 2 with a scaleUp of 1.5 gives 3.
    glintResizer::expandToScreen(*theContainer, place);
    theContainer->setScaleX(theContainer->scaleX() * scaleUp);
    theContainer->setScaleY(theContainer->scaleY() * scaleUp);
    // The fitted position moves to the outer sprite and the inner one goes to 0,0. Drag, fly-back
    // and zoom then act on one sprite that carries leaves and numeral together, and zooming
    // between 0 and 1 leaves the fitted scale alone.
    containerWithNumber->setPosition(theContainer->x(), theContainer->y());
    theContainer->setPosition(0, 0);
    startPoint = {containerWithNumber->x(), containerWithNumber->y()};

    addEvents(true);

    theclumbofLeaves->setRotation(radians(rotation));
    theclumbofLeaves->setSkewX(radians(skewX));
    theclumbofLeaves->setSkewY(radians(skewY));

    // Numbers outside 1 to 10, such as the default -1, get no numeral. Texture names carry four
    // digits: 7 gives numbers0007 and 10 gives numbers0010.
    if (iNumber >= 1 && iNumber <= 10) {
        const std::string name = iNumber == 10 ? "numbers0010" : "numbers000" + std::to_string(iNumber);
        const AssetStore* store = controller.assets();
        if (TextureRef t = store ? store->getTexture(name) : nullptr) {
            theNumber = make<Image>(t);
            theNumber->setName("numeral");
            const plat::Rect l = theNumber->localBounds();
            theNumber->setPivot(l.x + l.w / 2, l.y + l.h / 2);
            // The numeral is 5 % of the screen height whatever its picture's size: on a screen 800
            // high, a picture 100 high is scaled by 0.4.
            if (l.h > 0) theNumber->setScale(glintResizer::ifullscreenheight * 0.05 / l.h);
            // Measured after the clump was turned and skewed, so the numeral is centred on its
            // final bounds.
            const plat::Rect b = theContainer->getBounds(containerWithNumber.get());
            theNumber->setPosition(b.x + b.w / 2, b.y + b.h / 2);
            containerWithNumber->addChild(theNumber);
        }
    }
}

foodItem::~foodItem() { destroy(); }

void foodItem::addEvents(bool on) {
    b_enabledEvents = on;
    if (!containerWithNumber) return;
    // Removing this item's handler first keeps repeated addEvents(true) calls from stacking
    // handlers, which would run each touch twice.
    containerWithNumber->touch.removeOwner(this);
    if (on) containerWithNumber->touch.add(this, [this](TouchEvent& e) { startendDrag(e); });
}

void foodItem::setLeafColor(const std::string& colour) {
    if (theclumbofLeaves) theclumbofLeaves->setLeafColor(colour);
}

void foodItem::clearTweenZoomUpDown() {
    if (tweenZoom)
        if (Juggler* j = controller_->juggler()) j->remove(tweenZoom.get());
    tweenZoom.reset();
}

void foodItem::addTweenZoomUpDown(bool up) {
    clearTweenZoomUpDown();
    if (!containerWithNumber) return;
    // Both directions start from scale 0, so zooming down ends here and zooming up has its
    // starting value.
    containerWithNumber->setScale(0);
    if (!up) return;
    Juggler* j = controller_->juggler();
    if (!j) {
        containerWithNumber->setScale(1);
        return;
    }
    tweenZoom = j->tween(containerWithNumber.get(), 0.2, transitions::linear);
    tweenZoom->scaleTo(*containerWithNumber, 1);
    tweenZoom->onComplete = [this] { tweenZoom.reset(); };
}

void foodItem::setVisible(bool visible) {
    if (containerWithNumber) containerWithNumber->setVisible(visible);
}

void foodItem::highlightCorrectItem(std::function<void()> callback) {
    flashDone_ = std::move(callback);
    iflashes = imaxflashes;
    flashStep();
}

// One step of the countdown. From 6 the steps see 5, 4, 3, 2, 1, 0 and -1: odd values show the
// flash frame, even ones the colour. The step at -1 restores the colour and calls back, six waits
// of 200 ms (1.2 s) after the first step. The test for >= 0 is needed because -1 % 2 is -1 in C++,
// which also counts as odd.
void foodItem::flashStep() {
    flashCall_ = plat::kNoTimer;
    --iflashes;
    setLeafColor(iflashes % 2 != 0 && iflashes >= 0 ? std::string(leafColor::flash) : thecolor);
    if (iflashes >= 0) {
        if (Juggler* j = controller_->juggler())
            flashCall_ = j->delayedCall(life_.guard([this] { flashStep(); }), 200ms);
        return;
    }
    // The callback is moved out before it runs, so it can start a new highlight without its own
    // callback being overwritten here.
    if (auto done = std::move(flashDone_)) {
        flashDone_ = nullptr;
        done();
    }
}

void foodItem::startendDrag(TouchEvent& e) {
    if (!b_enabledEvents || !containerWithNumber) return;
    // Once the item is held, only the finger that picked it up is looked for; a second finger on
    // the item can neither move nor drop it.
    const Touch* t =
        down_ ? e.getTouch(*containerWithNumber, std::nullopt, touchId_) : e.getTouch(*containerWithNumber);
    if (!t) return; // another finger's touch, or none of this item's
    const double x = std::trunc(t->globalX), y = std::trunc(t->globalY);
    switch (t->phase) {
    case TouchPhase::Began:
        if (down_ || b_oneDragged) return;
        b_oneDragged = true;
        touchId_ = t->id;
        startDrag(x, y);
        return;
    case TouchPhase::Moved:
        if (down_) moveDrag(x, y);
        return;
    case TouchPhase::Ended:
        if (down_) endDrag();
        return;
    case TouchPhase::Hover:
        return;
    }
}

void foodItem::startDrag(double stageX, double stageY) {
    b_dragging = true;
    down_ = true;
    // Stops a flight back, so the item can be caught in the air. startPoint is untouched, so a
    // later miss still returns it to its own place.
    clearTween();
    if (Container* scene = controller_->scene())
        if (controller_->mcLayerOnTop && controller_->mcLayerOnTop->parent() == scene &&
            containerWithNumber->parent() == scene)
            scene->swapChildren(containerWithNumber.get(), controller_->mcLayerOnTop.get());
    const plat::Point p = containerWithNumber->parent() ? containerWithNumber->parent()->globalToLocal({stageX, stageY})
                                                        : plat::Point{stageX, stageY};
    // Keeps the grip point under the finger: with the item at x 200 and the finger at 212 the
    // offset is -12, so a finger at 250 puts the item at 238.
    xDragDist = containerWithNumber->x() - p.x;
    yDragDist = containerWithNumber->y() - p.y;
    feeder_->stopStartAmbients(false);
    if (audioXML* a = controller_->audio()) a->playSound("SFX_Pluck_Leaf", audioXML::SFX);
}

void foodItem::moveDrag(double stageX, double stageY) {
    if (!b_dragging || !containerWithNumber) return;
    const plat::Point p = containerWithNumber->parent() ? containerWithNumber->parent()->globalToLocal({stageX, stageY})
                                                        : plat::Point{stageX, stageY};
    containerWithNumber->setPosition(std::trunc(p.x + xDragDist), std::trunc(p.y + yDragDist));
    feeder_->playAudioWhenItemMoved(*this);
}

void foodItem::endDrag() {
    b_oneDragged = false;
    if (!b_dragging) return;
    feeder_->resetSelectedFoodItem();
    feeder_->stopStartAmbients(true);
    // Undoes the swap made in startDrag. It has to happen before the verdict, while the item is
    // still in the scene, or the top layer would stay at the item's old depth.
    if (Container* scene = controller_->scene())
        if (controller_->mcLayerOnTop && controller_->mcLayerOnTop->parent() == scene &&
            containerWithNumber->parent() == scene)
            scene->swapChildren(containerWithNumber.get(), controller_->mcLayerOnTop.get());
    b_dragging = false;
    down_ = false;
    touchId_ = -1;
    clearTween();
    if (controller_->thequorbit) controller_->thequorbit->animationCompleted(false);
    const int result = feeder_->itemDropped(*this);
    audioXML* a = controller_->audio();
    if (result == 1) {
        if (controller_->thequorbit && controller_->thequorbit->thelipsManager)
            controller_->thequorbit->thelipsManager->interrupt();
        feeder_->removeFoodItem(this); // destroys this item: nothing may follow
        return;
    }
    if (result == -1) {
        if (a) a->playSound("SFX_Leaf_Bounce_Back", audioXML::SFX);
        feeder_->playhintifincorrectwasInterrupted();
    } else {
        // Any result other than 1 and -1 lands here, and only these drops count in the total that
        // the controller reports at the end of the round.
        if (a) a->playSound("SFX_Drop_Leaf", audioXML::SFX);
        controller_->inumIncorrect += 1;
    }
    if (destroyed_ || !containerWithNumber) return;
    if (Juggler* j = controller_->juggler()) {
        // A tween held here is what flying() reports, so the completion handler must let go of it.
        thetween = j->tween(containerWithNumber.get(), 0.5, transitions::easeInOut);
        thetween->moveTo(*containerWithNumber, startPoint.x, startPoint.y);
        thetween->onComplete = [this] { thetween.reset(); };
    } else {
        containerWithNumber->setPosition(startPoint.x, startPoint.y);
    }
}

void foodItem::clearTween() {
    if (thetween)
        if (Juggler* j = controller_->juggler()) j->remove(thetween.get());
    thetween.reset();
}

void foodItem::destroy() {
    // Runs even on a repeated call; the rest happens once, so an explicit destroy() followed by
    // the destructor does no harm.
    life_.renew();
    if (destroyed_) return;
    destroyed_ = true;
    clearTweenZoomUpDown();
    b_oneDragged = false;
    if (b_dragging) {
        // Destroyed while held: no release comes, so the feeder's drag mark goes here.
        b_dragging = false;
        down_ = false;
        feeder_->releaseDragMark();
    }
    if (flashCall_ != plat::kNoTimer)
        if (Juggler* j = controller_->juggler()) j->removeByID(flashCall_);
    flashCall_ = plat::kNoTimer;
    // Dropped uncalled: a highlight cut short by destruction never reports that it is done.
    flashDone_ = nullptr;
    if (!containerWithNumber) return;
    clearTween();
    addEvents(false);
    if (theclumbofLeaves) {
        theclumbofLeaves->destroy();
        theContainer->removeChild(theclumbofLeaves.get(), true);
        theclumbofLeaves.reset();
    }
    if (theNumber) {
        containerWithNumber->removeChild(theNumber.get(), true);
        theNumber.reset();
    }
    containerWithNumber->removeChild(theContainer.get(), true);
    theContainer.reset();
    // Tweens aimed at the outer sprite leave the juggler before the sprite is disposed of.
    if (Juggler* j = controller_->juggler()) j->removeTweens(containerWithNumber.get());
    containerWithNumber->removeFromParent(true);
    containerWithNumber.reset();
}

} // namespace quorbit
