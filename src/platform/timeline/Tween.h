#pragma once
// Property tweens of display objects: x, y, scaleX, scaleY (or both), rotation and alpha, over a
// length of time on the runtime clock, with an easing curve and an optional completion.
//
// Timing: a tween starts at the clock time of start() and is applied by step() (the stage runs
// it once per frame, after the timelines), so its values follow the clock, not the frame count.
// Completion order: the final values are written, the tween leaves the list, then its
// completion runs (which may start new tweens, also on the same object).
// Overlapping tweens on the same property are allowed: each writes in turn, the last started
// wins for that frame.
// Changes during step() follow plat::DispatchList's rule: tweens started during a step are first
// applied by the next step; a tween stopped before its turn is not applied. A completion may
// destroy the tweener itself (its stage): the step then ends at once.
// Ownership: a tween holds its target weakly; a target that is gone or destroyed() drops its
// tweens silently (no completion). Writes go through the public setters, so tweened properties
// count as set by code for the timeline.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/display/TweenProperty.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DispatchList.h"
#include "platform/runtime/Time.h"
#include "platform/timeline/Easing.h"

namespace plat::timeline {

class DisplayObject;

using plat::TweenProperty;
using TweenId = std::uint64_t; // 0 is never a tween

class Tweener {
public:
    explicit Tweener(const Clock& clock) : clock_(clock) {}
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // Tweens the properties from their current values to `to` over `length`. A length <= 0
    // completes on the next step. Returns 0 (and does nothing) for a null target.
    TweenId start(const std::shared_ptr<DisplayObject>& target,
                  std::initializer_list<std::pair<TweenProperty, double>> to, Duration length, Ease curve,
                  std::function<void()> onComplete = {});
    TweenId start(const std::shared_ptr<DisplayObject>& target, TweenProperty property, double to, Duration length,
                  Ease curve, std::function<void()> onComplete = {});

    // Stops a tween where it stands (no completion). False when it is not running.
    bool stop(TweenId id);
    void stopAllOf(const DisplayObject* target);
    void clear();
    bool running(TweenId id) const;
    std::size_t size() const;

    void step();

    static double read(const DisplayObject& o, TweenProperty p);
    static void write(DisplayObject& o, TweenProperty p, double v);

private:
    struct Channel {
        TweenProperty property;
        double from, to;
    };
    struct Item {
        TweenId id;
        std::weak_ptr<DisplayObject> target;
        std::vector<Channel> channels;
        std::int64_t startUs;
        double seconds;
        Ease curve;
        std::function<void()> onComplete;
    };

    const Clock& clock_;
    DispatchList<Item> items_;
    TweenId next_ = 1;
};

} // namespace plat::timeline
