/*
 * Moves a thumb along its track in proportion to the scroll value and fades the whole bar; render
 * needs the range that init stores, and the clips are held weakly, so they may go first.
 */
#include "app/menus/scroller/scrollbar.h"

#include "platform/timeline/Clip.h"
#include "platform/display/Easing.h"

namespace quorbit {

using namespace plat::timeline;

scrollbar::scrollbar(std::shared_ptr<Clip> clip, Tweener& tweens) : clip_(clip), tweens_(tweens) {
    if (!clip) return;
    thumb_ = clip->childByName("scrollThumb");
    track_ = clip->childByName("scrollbg");
    visible_ = clip->visible();
}

scrollbar::~scrollbar() { destroy(); }

void scrollbar::init(double largest) {
    largest_ = largest;
    auto thumb = thumb_.lock();
    auto track = track_.lock();
    travel_ = (thumb && track) ? track->height() - thumb->height() : 0;
    render(0);
}

// With a track of 200, a thumb of 40 and a largest value of 400 the travel is 160, so value 100
// puts the thumb at 40. A largest value of 0 would divide by zero.
void scrollbar::render(double value) {
    auto thumb = thumb_.lock();
    if (!thumb || largest_ <= 0) return;
    thumb->setY(value / largest_ * travel_);
}

void scrollbar::fadeInOut(bool in) {
    auto clip = clip_.lock();
    if (!clip || !visible_) return;
    if (fade_) tweens_.stop(fade_);
    fade_ = tweens_.start(clip, TweenProperty::Alpha, in ? 1.0 : 0.0, plat::Duration(0.2), Ease::Linear,
                          [this] { fade_ = 0; });
}

void scrollbar::setVisible(bool b) {
    visible_ = b;
    if (auto clip = clip_.lock()) clip->setVisible(b);
}

void scrollbar::destroy() {
    // The fade's end handler holds `this`, so it must not outlive the bar.
    if (fade_) tweens_.stop(fade_);
    fade_ = 0;
    if (auto clip = clip_.lock()) clip->setAlpha(1);
}

} // namespace quorbit
