/*
 * Covers the stage with a still picture and takes it away again, on request or by timer.
 * takeScreenGrab() clears the previous cover, settles on a picture, puts it in the one reused
 * holder and arms the timer; resetTimer() leads to destroy() when the timer fires, and the
 * destructor ends there too. The static calls at the end reach the cover through
 * main::thedisplayPreloadImage and do nothing while it is null.
 */
#include "app/shell/displayPreloadImage.h"

#include <cmath>
#include <string>

#include "app/shell/main.h"
#include "app/common/resizeForAndroid.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Bitmap.h"
#include "platform/timeline/BitmapData.h"
#include "platform/timeline/Container.h"
#include "platform/timeline/Stage.h"

namespace quorbit {

using namespace plat::timeline;

namespace {

// Whole pixels of a stage side; the display stage's own size while fitting has not set one.
int side(double fitted, double fallback) {
    // NaN, infinity and anything below 1 fall back to the stage's size: 0.4 with a fallback of 800
    // gives 800, while 1279.6 gives 1279. The final max keeps the side at least 1 pixel long even
    // if the fallback is 0.
    const double v = std::isfinite(fitted) && fitted >= 1 ? fitted : fallback;
    return std::max(1, static_cast<int>(std::trunc(v)));
}

} // namespace

displayPreloadImage::displayPreloadImage(plat::Runtime& runtime, Stage& stage, std::shared_ptr<DisplayObject> scene,
                                         sceneRenderer render)
    : runtime_(runtime), stage_(stage), scene_(scene), render_(std::move(render)),
      holder_(std::make_shared<Container>()) {
    holder_->setMouseChildren(false);
    // Presses on the picture stop here: the holder is their target, nothing below sees them.
    for (PointerType t : {PointerType::Press, PointerType::Release})
        holder_->addListener(t, this, [](DisplayEvent&) {});
}

displayPreloadImage::~displayPreloadImage() {
    destroy();
    // The holder is shared through holder() and may outlive this object, so its listeners must go.
    holder_->removeListenersOf(this);
    if (main::thedisplayPreloadImage == this) main::thedisplayPreloadImage = nullptr;
}

void displayPreloadImage::takeScreenGrab(DisplayObject*, std::shared_ptr<BitmapData> picture) {
    destroy();
    if (!picture) {
        const int w = side(resizeForAndroid::stageWidth, stage_.stageWidth());
        const int h = side(resizeForAndroid::stageHeight, stage_.stageHeight());
        picture = std::make_shared<BitmapData>(w, h, true, plat::Color::rgb(0xffffff));
        const std::shared_ptr<DisplayObject> scene = scene_.lock();
        if (scene && render_) {
            const plat::Pixmap shot = render_(*scene, w, h);
            if (shot.valid()) picture->drawImage(shot, 0, 0);
        }
    }
    picture_ = std::move(picture);
    shown_ = std::make_shared<Bitmap>(picture_);
    holder_->addChild(shown_);
    holder_->setName("screenCapture");
    holder_->setPosition(0, 0);
    stage_.addChild(holder_);
    resetTimer();
}

void displayPreloadImage::resetTimer() {
    // One removal at most is pending: a call 4000 ms after showing moves the removal to 14000 ms
    // after showing.
    runtime_.loop().cancel(removal_);
    removal_ = runtime_.loop().setTimeout(kRemoveAfter, life_.guard([this] {
        // The timer has fired, so its id is dropped before destroy() would cancel it.
        removal_ = plat::kNoTimer;
        destroy();
    }));
}

void displayPreloadImage::appendDraw(const BitmapData* bitmap, double x, double y) {
    if (!bitmap || !picture_ || bitmap->disposed()) return;
    // Halves round away from zero: x = 10.5 paints at 11, -2.5 at -3.
    picture_->drawImage(*bitmap->image(), static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

void displayPreloadImage::destroy() {
    life_.renew();
    runtime_.loop().cancel(removal_);
    removal_ = plat::kNoTimer;
    holder_->removeChildren();
    if (Container* parent = holder_->parent()) parent->removeChild(holder_.get());
    shown_.reset();
    if (picture_) picture_->dispose();
    picture_.reset();
}

// The shell's static entry points to the one cover.

void main::showScreenShot(bool b_show, std::shared_ptr<plat::timeline::BitmapData> picture) {
    displayPreloadImage* cover = thedisplayPreloadImage;
    if (!cover) return;
    cover->runtime().trace().write(std::string("showScreenShot ") + (b_show ? "true" : "false"));
    if (b_show) cover->takeScreenGrab(nullptr, std::move(picture));
    else cover->destroy();
}

void main::screenShotResetTimer() {
    if (thedisplayPreloadImage) thedisplayPreloadImage->resetTimer();
}

} // namespace quorbit
