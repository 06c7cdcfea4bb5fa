#pragma once
// The fading scroll bar of a drag scroller: a thumb "scrollThumb" that travels the height of its
// track "scrollbg" as the content scrolls, and a 0.2 s linear fade of the whole clip.
#include <memory>

#include "platform/timeline/Tween.h"

namespace plat::timeline {
class Clip;
class DisplayObject;
class Tweener;
} // namespace plat::timeline

namespace quorbit {

class scrollbar {
public:
    scrollbar(std::shared_ptr<plat::timeline::Clip> clip, plat::timeline::Tweener& tweens);
    ~scrollbar();

    // The largest scroll value (content height less the mask's).
    void init(double largest);
    // Places the thumb for a scroll value (0 = top).
    void render(double value);
    // While visible: fades the clip's alpha to 1 (in) or 0 (out) from where it stands.
    void fadeInOut(bool in = true);
    void setVisible(bool b);
    bool visible() const { return visible_; }
    void destroy();

    double travel() const { return travel_; }

private:
    std::weak_ptr<plat::timeline::Clip> clip_;
    std::weak_ptr<plat::timeline::DisplayObject> thumb_, track_;
    plat::timeline::Tweener& tweens_;
    plat::timeline::TweenId fade_ = 0;
    double travel_ = 0;
    double largest_ = 0;
    bool visible_ = true;
};

} // namespace quorbit
