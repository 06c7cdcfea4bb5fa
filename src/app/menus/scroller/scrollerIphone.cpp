/*
 * Scrolls content under a mask by finger and lets it run on after the finger lifts. A press on the
 * clip adds the drag listeners, each move places the content, and the release picks a motion
 * direction and hands over to step(), which runs once a frame until renderFinished() takes it off.
 * The direction and the finger speed are the state these share. The scroll range is measured and
 * not followed, so whatever changes the content's height must measure it again, as setText and
 * addImage do.
 */
#include "app/menus/scroller/scrollerIphone.h"

#include <algorithm>
#include <cmath>

#include "app/menus/fadepostionItemsSpinner.h"
#include "app/menus/scroller/scrollbar.h"
#include "app/menus/showversionInfoFromScroller.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Stage.h"
#include "platform/timeline/TextField.h"

namespace quorbit {

using namespace plat::timeline;

scrollerIphone::scrollerIphone(plat::Runtime& runtime, std::shared_ptr<Clip> clip,
                               std::shared_ptr<Container> parentClip, showversionInfoFromScroller* versionInfo)
    : runtime_(runtime), clip_(clip), parent_(parentClip), versionInfo_(versionInfo) {
    if (!clip) return;
    mask_ = clip->childByName("theMask");
    area_ = clip->childByName("scrollArea");
    if (auto barClip = clip->childByNameAs<Clip>("theScrollBar")) {
        Tweener& tweens = clip->stage() ? clip->stage()->tweens() : fallbackTweens();
        bar_ = std::make_unique<scrollbar>(barClip, tweens);
    }
    init();
}

// Made on first use and kept, because the bar holds a reference to it. `ownTweens_` is declared
// before `bar_`, so the bar is destroyed first and can still stop its fade.
Tweener& scrollerIphone::fallbackTweens() {
    if (!ownTweens_) ownTweens_ = std::make_unique<Tweener>(runtime_.clock());
    return *ownTweens_;
}

scrollerIphone::~scrollerIphone() { destroy(); }

DisplayObject* scrollerIphone::scrollArea() const { return area_.lock().get(); }

double scrollerIphone::contentHeight() const {
    auto area = area_.lock();
    return area ? area->height() : 0;
}

void scrollerIphone::init() {
    auto clip = clip_.lock();
    auto mask = mask_.lock();
    if (!clip || !mask || !area_.lock()) return;
    mask->setMouseEnabled(false);
    // Measured in the clip's own units, the same ones the content's y is compared with.
    maskHeight_ = mask->bounds(clip.get()).h;
    maxScroll_ = contentHeight() - maskHeight_;
    lastY_ = 0;
    speedFing_ = 0;
    bounceDirection_ = 0;
    addEvents(true);
    if (bar_) bar_->init(maxScroll_);
    if (versionInfo_) versionInfo_->showBottomHotspots(false);
}

// Arming takes effect only when the content is taller than the mask. With nothing to scroll, a
// call to arm falls through to the disarming half and hides the bar. Disarming also drops the
// listeners of a drag under way.
void scrollerIphone::addEvents(bool arm) {
    auto clip = clip_.lock();
    if (!clip) return;
    if (arm && maxScroll_ > 0) {
        clip->addListener(PointerType::Press, this, [this](DisplayEvent& e) { press(e); });
        armed_ = true;
        if (bar_) bar_->setVisible(true);
        return;
    }
    if (maxScroll_ <= 0 && bar_) bar_->setVisible(false);
    clip->removeListener(PointerType::Press, this);
    armed_ = false;
    listenDrag(false);
}

// The press is heard on the clip, but the drag is followed on a surface of its own: the spinner's,
// else the parent, else the clip itself.
Container* scrollerIphone::dragSurface() const {
    if (spinner_) return spinner_->stageEventsClip();
    if (auto parent = parent_.lock()) return parent.get();
    return clip_.lock().get();
}

void scrollerIphone::listenDrag(bool on) {
    Container* surface = dragSurface();
    auto clip = clip_.lock();
    if (on) {
        // The spinner's surface is visible only for the length of a drag.
        if (spinner_ && surface) surface->setVisible(true);
        if (surface) {
            surface->addListener(PointerType::Move, this, [this](DisplayEvent& e) { move(e); });
            surface->addListener(PointerType::Release, this, [this](DisplayEvent&) { release(); });
        }
        // A release away from the surface ends the drag as well.
        if (clip) clip->addListener(PointerType::ReleaseOutside, this, [this](DisplayEvent&) { release(); });
        return;
    }
    if (surface) {
        surface->removeListener(PointerType::Move, this);
        surface->removeListener(PointerType::Release, this);
        if (spinner_) surface->setVisible(false);
    }
    if (clip) clip->removeListener(PointerType::ReleaseOutside, this);
}

// Converted to the clip's units, so the content keeps pace with the finger when the clip is
// scaled. The clip stands still while its content moves, which keeps the reference steady.
double scrollerIphone::pointerY(const DisplayEvent& e) const {
    auto clip = clip_.lock();
    return clip ? clip->globalToLocal(e.stagePoint).y : e.stagePoint.y;
}

void scrollerIphone::press(DisplayEvent& e) {
    auto clip = clip_.lock();
    auto area = area_.lock();
    if (!clip || !area) return;
    if (versionInfo_) versionInfo_->checkClickOn(clip.get(), e);
    lastY_ = pointerY(e);
    listenDrag(true);
    // A finger put down on moving content stops it at once; the teardown form neither fades the
    // bar out nor reports a selection to the spinner. It also zeroes the speed, so nothing of an
    // earlier fling is left for this drag.
    renderFinished(true);
    if (spinner_) spinner_->startEndRender(true);
    dragging_ = true;
    moves_ = 0;
    dragStartPointer_ = lastY_;
    dragStartContent_ = area->y();
    if (bar_) bar_->fadeInOut(true);
}

void scrollerIphone::move(DisplayEvent& e) {
    auto area = area_.lock();
    if (!dragging_ || !area) return;
    const double y = pointerY(e);
    const double h = contentHeight();
    area->setX(0);
    // Placed from the drag's start, not from the last move, so no error adds up. With a mask of
    // 300 and content of 800, y stays within -600 to 100. The inner min keeps the lower bound from
    // passing the upper one, which std::clamp requires, when the content is short.
    area->setY(std::clamp(dragStartContent_ + (y - dragStartPointer_), std::min(maskHeight_ - h - 100, 100.0), 100.0));
    if (bar_) bar_->render(-area->y());
    // The first move after a press sets no speed, so a press with a single move is released
    // without a fling.
    if (++moves_ >= 2) speedFing_ = std::clamp(y - lastY_, -14.0, 14.0);
    lastY_ = y;
}

void scrollerIphone::release() {
    auto area = area_.lock();
    // The listeners go even when no drag is on; the `dragging_` test then makes a second release,
    // from the surface and the clip both, do nothing.
    listenDrag(false);
    if (!dragging_ || !area) return;
    dragging_ = false;
    const double top = area->y(), bottom = top + contentHeight();
    // With a mask of 300 and content of 800, y -520 leaves the bottom at 280 and bounces to the
    // bottom, y 30 bounces to the top, and y -200 flings on.
    bounceDirection_ = bottom < maskHeight_ ? 2 : top > 0 ? 1 : 3;
    rendering_ = true;
    runtime_.frames().enterFrame.add(this, [this] { step(); });
}

void scrollerIphone::step() {
    auto area = area_.lock();
    if (!area) {
        renderFinished(true);
        return;
    }
    const double h = contentHeight();
    if (bar_) bar_->render(-area->y());
    double stepBy = 0;
    switch (bounceDirection_) {
    case 2:
        stepBy = maskHeight_ - (area->y() + h);
        break;
    case 1:
        stepBy = 0 - area->y();
        break;
    case 3:
    case 4:
        stepBy = speedFing_;
        speedFing_ *= 0.9;
        break;
    default:
        renderFinished();
        return;
    }
    // Positions are kept in twentieths of a unit, as the display keeps them, so that a bounce
    // back to an end arrives there instead of closing in on it for ever.
    // (Rounded the way it moves.)
    const double moved = (area->y() + (bounceDirection_ == 3 ? stepBy : stepBy / DampingSpeed)) * 20;
    // A fling moves by its whole step, the other motions by a third of it. From y 0.05 a bounce to
    // the top aims at 0.033, which is 0.67 twentieths, and floor makes that 0: it has arrived. The
    // 1e-9 keeps a floating-point error from pushing a value already on a twentieth one further.
    area->setY((stepBy < 0 ? std::floor(moved + 1e-9) : std::ceil(moved - 1e-9)) / 20);
    const double top = area->y(), bottom = top + h;
    switch (bounceDirection_) {
    case 2:
        if (bottom + 0.01 >= maskHeight_) {
            area->setY(maskHeight_ - h);
            renderFinished();
        }
        return;
    case 1:
        if (top <= 0) {
            area->setY(0);
            renderFinished();
        }
        return;
    case 3:
        if (top >= 0 && stepBy > 0) {
            // Past an end the speed drops to 0.09 of itself each frame. A fling that crosses the
            // top with a step of 10 goes on with 0.9 and then 0.081, which is under 0.45 and turns
            // it into a bounce.
            speedFing_ *= 0.1;
            if (stepBy < 0.45) {
                bounceDirection_ = 1;
                speedFing_ = 0;
            }
        } else if (bottom <= maskHeight_ && stepBy < 0) {
            speedFing_ *= 0.1;
            if (stepBy > -0.45) {
                bounceDirection_ = 2;
                speedFing_ = 0;
            }
        } else if (std::abs(stepBy) < 2) {
            // Between the ends a fling stops once its step is under 2: one released at 14 a frame
            // ends on its 20th frame.
            renderFinished();
        }
        return;
    case 4:
        // With the 0.9 above, the speed falls to 0.09 of itself a frame. snapTo(30) moves the
        // content by about 10, 0.9 and 0.1 units and then finishes.
        speedFing_ *= 0.1;
        if (std::abs(speedFing_) < 0.03) renderFinished();
        return;
    default:
        return;
    }
}

void scrollerIphone::renderFinished(bool fromTeardown) {
    // Read before the reset, so the spinner hears of a selection only when a motion was really
    // running. By the time it is told, the scroller is already at rest.
    const bool wasMoving = rendering_;
    runtime_.frames().enterFrame.remove(this);
    rendering_ = false;
    speedFing_ = 0;
    bounceDirection_ = 0;
    if (fromTeardown) return;
    if (bar_) bar_->fadeInOut(false);
    if (spinner_ && wasMoving) spinner_->itemSelectedFromSpinner();
}

void scrollerIphone::setText(const std::string& html) {
    auto area = std::dynamic_pointer_cast<Container>(area_.lock());
    if (!area) return;
    auto txt = area->childByNameAs<TextField>("txt");
    if (!txt) return;
    txt->setHtmlText(html);
    // The field must grow to its text before the height is read. A text height of 400 makes the
    // background 410 high and puts "close" at 405.
    txt->setAutoSize(true);
    const double th = txt->textHeight();
    if (auto bg = area->childByName("bkgrndScroll")) bg->setHeight(th + 10);
    if (auto close = area->childByName("close")) close->setY(th + 5);
    // The new height needs a new range and new listeners. destroy() also removes a picture and the
    // old link handler, so the link is connected after it.
    destroy();
    init();
    linkedText_ = txt;
    txt->link.add(this, [this](const std::string& href) {
        if (linkHandler_) linkHandler_(href);
    });
}

void scrollerIphone::addImage(std::shared_ptr<DisplayObject> picture) {
    auto area = std::dynamic_pointer_cast<Container>(area_.lock());
    if (!picture || !area) return;
    auto bg = area->childByName("bkgrndScroll");
    auto holder = area->childByNameAs<Container>("imageObject");
    if (!bg || !holder) return;
    const double bgW = bg->width(), bgH = bg->height();
    // A background 330 wide and a picture 98 wide give a scale of 3; the picture becomes 294 wide
    // and sits at x 18. Position and background height below use the scaled size.
    const double scale = (bgW - 30) / (picture->width() + 2);
    picture->setScale(scale);
    picture->setY(bgH - 10);
    picture->setX((bgW - picture->width()) / 2);
    holder->addChild(picture);
    bg->setHeight(bgH + picture->height());
    maxScroll_ = contentHeight() - maskHeight_;
    // The taller content may be the first that can scroll, so the listeners and the bar's
    // visibility are decided again with the new range.
    addEvents(false);
    addEvents(true);
    if (bar_) bar_->init(maxScroll_);
}

void scrollerIphone::removeImage() {
    auto area = std::dynamic_pointer_cast<Container>(area_.lock());
    if (!area) return;
    if (auto holder = area->childByNameAs<Container>("imageObject")) holder->removeChildren();
}

// Leaves the scroller ready for another init(), which setText relies on.
void scrollerIphone::destroy() {
    renderFinished(true);
    dragging_ = false;
    addEvents(false);
    removeImage();
    if (auto txt = linkedText_.lock()) txt->link.remove(this);
    linkedText_.reset();
    // addEvents(false) returns early once the clip is gone, but the drag surface can still be
    // there with our listeners on it.
    listenDrag(false);
    if (bar_) bar_->destroy();
}

} // namespace quorbit
