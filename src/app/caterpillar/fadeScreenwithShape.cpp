/*
 * Darkens the screen and then shows a light at the head, using one container that holds a canvas
 * for the darkness and, while the beam shows, the light image. fadeOutScreen covers the screen and
 * fades the container; fadeCompleted waits another second before fadeCompletedAtterDelay, which a
 * subclass overrides to go on. showBeam redraws the canvas around the light, and renderBeam moves
 * the container with the head. One tween and one delayed call are held at a time, and clearFade
 * cancels both.
 */
#include "app/caterpillar/fadeScreenwithShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/caterpillar/caterPillarSegment.h"
#include "app/caterpillar/mazeGame.h"
#include "app/caterpillar/caterpillarMaze.h"
#include "app/stage/Scaffold_Mobile.h"
#include "app/stage/glintResizer.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Transitions.h"

using namespace std::chrono_literals;

namespace quorbit {

using namespace plat::stage2d;

namespace {
// Used as a divisor, so a zero or negative scale falls back to 1.
double mazeScale() { return caterpillarMaze::mazeScale > 0 ? caterpillarMaze::mazeScale : 1; }
} // namespace

fadeScreenwithShape::fadeScreenwithShape(caterPillarSegment& head, mazeGame& game, const std::string& lightTexture,
                                         std::shared_ptr<Sprite> holder, double offsetX, double offsetY)
    : theheadsegment(&head), headlightsSprite(std::move(holder)), xoffsetWithMaze(offsetX), yoffsetWithMaze(offsetY),
      game_(&game) {
    theContainer = make<Sprite>();
    theContainer->setName("beamcontainer");
    theContainer->setTouchable(false);
    thecanvas = make<Canvas>();
    thecanvas->setTouchable(false);
    theContainer->addChild(thecanvas);
    const AssetStore* store = game.assets();
    theBeams = make<Image>(store ? store->getTexture(lightTexture) : nullptr);
    theBeams->setName("beamShadow");
    theBeams->setTouchable(false);
    const double h = theBeams->texture() ? theBeams->texture()->frameHeight() : 0;
    // The pivot is the middle of the light's left edge, so the container turns it about the head.
    theBeams->setPivot(0, h / 2);
    // The light is drawn at 4 pixels of the 3x art to a caterpillar unit on every texture folder,
    // so it is as large against the maze everywhere.
    theBeams->setScale(Scaffold_Mobile::scaleupdownfix > 0 ? Scaffold_Mobile::scaleupdownfix : 1);
}

fadeScreenwithShape::~fadeScreenwithShape() { fadeScreenwithShape::destroy(); }

double fadeScreenwithShape::reach() const {
    // Width plus height is no less than the screen's diagonal, so the dark rectangles pass the
    // corners at whatever angle. For 1024 x 768 at scale 0.5 it is 3584; at scale 2 the 896 is
    // raised to 1000.
    const double screen = double(glintResizer::ifullscreenWidth) + double(glintResizer::ifullscreenheight);
    return std::max(1000.0, screen / mazeScale());
}

void fadeScreenwithShape::drawAroundBeams() {
    if (destroyed_) return;
    thecanvas->clear();
    if (b_dontDrawAroundBeam) return;
    thecanvas->setAlpha(fadeValue);
    thecanvas->beginFill(0x000000, 1);
    // In the container's own axes the light spans x 0 to w and y -h/2 to h/2. With w 400, h 200
    // and r 1000, the strips beside it cover x -1000 to 0 and 400 to 1400, and those above and
    // below run from -1000 to 1400, so the four meet without overlapping.
    const double w = theBeams->width(), h = theBeams->height(), r = reach();
    thecanvas->drawRectangle(-r, -h / 2, r, h); // behind the light
    thecanvas->drawRectangle(w, -h / 2, r, h); // beyond it
    thecanvas->drawRectangle(-r, -r, w + 2 * r, r - h / 2); // above
    thecanvas->drawRectangle(-r, h / 2, w + 2 * r, r); // below
}

void fadeScreenwithShape::fadeOutScreen(bool fadeOut, std::function<void(Tween&)> perUpdate) {
    if (destroyed_) return;
    b_FadeOut = fadeOut;
    renderFadeCallBack = std::move(perUpdate);
    if (headlightsSprite && theContainer->parent() != headlightsSprite.get()) headlightsSprite->addChild(theContainer);
    // The caterpillar's layer is scaled by the maze scale: the screen's corner and size in it.
    const double s = mazeScale();
    theContainer->setRotation(0);
    // An offset of 100 at scale 0.5 becomes -200 here, which the layer's scale turns back into
    // -100 pixels.
    theContainer->setPosition(-xoffsetWithMaze / s, -yoffsetWithMaze / s);
    thecanvas->clear();
    thecanvas->setAlpha(fadeValue);
    thecanvas->beginFill(0x000000, 1);
    thecanvas->drawRectangle(0, 0, glintResizer::ifullscreenWidth / s, glintResizer::ifullscreenheight / s);
    clearFade();
    Juggler& clock = game_->animationClock();
    // With fadeOut false the darkness comes in, from 0 to 1; its depth is fadeValue, set on the
    // canvas.
    if (!fadeOut) theContainer->setAlpha(0);
    tweenFade = clock.tween(theContainer.get(), 1.0, transitions::easeIn);
    tweenFade->fadeTo(*theContainer, fadeOut ? 0.0 : 1.0);
    // A raw pointer, because a tween holding a shared pointer to itself would not be freed.
    Tween* raw = tweenFade.get();
    tweenFade->onUpdate = [this, raw] {
        if (renderFadeCallBack) renderFadeCallBack(*raw);
    };
    tweenFade->onComplete = [this] { fadeCompleted("done"); };
}

void fadeScreenwithShape::fadeoutGradually(double seconds, std::function<void()> done) {
    if (destroyed_) return;
    clearFade();
    tweenFade = game_->animationClock().tween(theContainer.get(), seconds, transitions::easeIn);
    tweenFade->fadeTo(*theContainer, 0);
    tweenFade->onComplete = [done = std::move(done)] {
        if (done) done();
    };
}

void fadeScreenwithShape::fadeCompleted(const std::string& argument) {
    clearFade();
    // The guard drops the call once destroy() has renewed life_.
    animateDelay = game_->animationClock().delayedCall(life_.guard([this](const std::string& a) {
        // The timer has fired, so its id is forgotten before clearFade can try to remove it.
        animateDelay = plat::kNoTimer;
        fadeCompletedAtterDelay(a);
    }),
                                                       1s, argument);
}

void fadeScreenwithShape::fadeCompletedAtterDelay(const std::string&) { clearFade(); }

void fadeScreenwithShape::clearFade() {
    if (tweenFade) {
        game_->animationClock().remove(tweenFade.get());
        tweenFade.reset();
    }
    if (animateDelay != plat::kNoTimer) game_->animationClock().removeByID(animateDelay);
    animateDelay = plat::kNoTimer;
}

void fadeScreenwithShape::fixBugWithRotation() {
    const double rotation = theContainer->rotation();
    // A rotation of 1.62 leaves a remainder of about 0.05 and becomes exactly a quarter turn; 0.5
    // is left as it is.
    const double r = std::fmod(rotation, std::numbers::pi / 2);
    if (std::abs(r) < 0.1) theContainer->setRotation(rotation - r);
}

void fadeScreenwithShape::showBeam(bool show, bool noDarknessAround) {
    if (destroyed_) return;
    b_show = show;
    b_dontDrawAroundBeam = noDarknessAround;
    if (show) {
        if (headlightsSprite && theContainer->parent() != headlightsSprite.get())
            headlightsSprite->addChild(theContainer);
        if (theBeams->parent() != theContainer.get()) theContainer->addChild(theBeams);
        drawAroundBeams();
        renderBeam();
        drawAroundBeams();
        return;
    }
    // Without the beam the container leaves the layer, and the darkness on its canvas goes with
    // it.
    theContainer->setRotation(0);
    theContainer->setPosition(0, 0);
    if (headlightsSprite && theContainer->parent() == headlightsSprite.get())
        headlightsSprite->removeChild(theContainer.get());
    if (theBeams->parent() == theContainer.get()) theContainer->removeChild(theBeams.get());
}

void fadeScreenwithShape::renderBeam() {
    if (!b_show || destroyed_ || !theheadsegment || !theheadsegment->theSegmentMC) return;
    theContainer->setPosition(theheadsegment->theSegmentMC->x(), theheadsegment->theSegmentMC->y());
    theContainer->setRotation(theheadsegment->wayRotation());
}

void fadeScreenwithShape::reset() { clearFade(); }

void fadeScreenwithShape::destroy() {
    // Comes before the check, so guarded callbacks are cut off on every call.
    life_.renew();
    if (destroyed_) return;
    clearFade();
    thecanvas->clear();
    thecanvas->removeFromParent(true);
    theBeams->removeFromParent(true);
    theContainer->removeFromParent(true);
    headlightsSprite.reset();
    theheadsegment = nullptr;
    destroyed_ = true;
}

} // namespace quorbit
