/*
 * Runs property animations from a clock that starts below zero for a delay and restarts at 0 for
 * every repeat. The animate calls collect getter and setter pairs; the first advance past the
 * delay reads the start values, and from then on each pass writes interpolated values through the
 * setters. Both advanceTime and finish set values before calling onUpdate, and mark the tween
 * complete before onComplete.
 */
#include "platform/stage2d/Tween.h"

#include <cmath>
#include <numbers>

#include "platform/stage2d/DisplayObject.h"

namespace plat::stage2d {

Tween::Tween(const void* target, Duration length, Transition transition)
    : target_(target), total_(length.count() > 0 ? length.count() : 0), transition_(std::move(transition)) {
    // Calling an empty std::function throws, so an empty curve is replaced by the linear one.
    if (!transition_) transition_ = transitions::linear;
}

Tween& Tween::animate(std::function<double()> get, std::function<void(double)> set, double endValue) {
    props_.push_back(Prop{std::move(get), std::move(set), 0, endValue, false});
    return *this;
}

// Keeps the address of `value`, which must stay valid for as long as the tween may read or write
// it.
Tween& Tween::animate(double& value, double endValue) {
    double* p = &value;
    return animate([p] { return *p; }, [p](double v) { *p = v; }, endValue);
}

Tween& Tween::animate(DisplayObject& object, TweenProperty property, double endValue) {
    std::weak_ptr<DisplayObject> weak = object.weak_from_this();
    // Wraps an accessor so that it locks the object on each call. If the object is gone or
    // disposed, a getter yields 0 and a setter does nothing.
    auto with = [weak](auto fn) {
        return [weak, fn](auto... v) {
            if (auto o = weak.lock(); o && !o->disposed()) return fn(*o, v...);
            return decltype(fn(std::declval<DisplayObject&>(), v...))();
        };
    };
    std::function<double()> get;
    std::function<void(double)> set;
    switch (property) {
    case TweenProperty::X:
        get = with([](DisplayObject& o) { return o.x(); });
        set = with([](DisplayObject& o, double v) { o.setX(v); });
        break;
    case TweenProperty::Y:
        get = with([](DisplayObject& o) { return o.y(); });
        set = with([](DisplayObject& o, double v) { o.setY(v); });
        break;
    case TweenProperty::ScaleX:
        get = with([](DisplayObject& o) { return o.scaleX(); });
        set = with([](DisplayObject& o, double v) { o.setScaleX(v); });
        break;
    case TweenProperty::ScaleY:
        get = with([](DisplayObject& o) { return o.scaleY(); });
        set = with([](DisplayObject& o, double v) { o.setScaleY(v); });
        break;
    // The start comes from scaleX alone, whatever scaleY is; the setter then gets one value for
    // both.
    case TweenProperty::Scale:
        get = with([](DisplayObject& o) { return o.scaleX(); });
        set = with([](DisplayObject& o, double v) { o.setScale(v); });
        break;
    case TweenProperty::Rotation:
        get = with([](DisplayObject& o) { return o.rotation(); });
        set = with([](DisplayObject& o, double v) { o.setRotation(v); });
        break;
    case TweenProperty::Alpha:
        get = with([](DisplayObject& o) { return o.alpha(); });
        set = with([](DisplayObject& o, double v) { o.setAlpha(v); });
        break;
    case TweenProperty::PivotX:
        get = with([](DisplayObject& o) { return o.pivotX(); });
        set = with([](DisplayObject& o, double v) { o.setPivotX(v); });
        break;
    case TweenProperty::PivotY:
        get = with([](DisplayObject& o) { return o.pivotY(); });
        set = with([](DisplayObject& o, double v) { o.setPivotY(v); });
        break;
    case TweenProperty::SkewX:
        get = with([](DisplayObject& o) { return o.skewX(); });
        set = with([](DisplayObject& o, double v) { o.setSkewX(v); });
        break;
    case TweenProperty::SkewY:
        get = with([](DisplayObject& o) { return o.skewY(); });
        set = with([](DisplayObject& o, double v) { o.setSkewY(v); });
        break;
    }
    props_.push_back(Prop{std::move(get), std::move(set), 0, endValue, property == TweenProperty::Rotation});
    return *this;
}

Tween& Tween::moveTo(DisplayObject& o, double x, double y) {
    animate(o, TweenProperty::X, x);
    return animate(o, TweenProperty::Y, y);
}
Tween& Tween::scaleTo(DisplayObject& o, double s) { return animate(o, TweenProperty::Scale, s); }
Tween& Tween::fadeTo(DisplayObject& o, double a) { return animate(o, TweenProperty::Alpha, a); }

// Runs once, on the first advance that reaches time 0 or from finish(). Repeats reuse the start
// values read here.
void Tween::begin() {
    started_ = true;
    for (auto& p : props_) {
        p.start = p.get();
        if (p.angle) {
            constexpr double kPi = std::numbers::pi;
            // Rewrites the end as start plus the shorter turn. From 3 to -3 the difference is -6,
            // which becomes about 0.283, so the end is about 3.283 and the object turns slightly
            // forward.
            double delta = std::fmod(p.end - p.start, 2 * kPi);
            if (delta <= -kPi) delta += 2 * kPi;
            if (delta > kPi) delta -= 2 * kPi;
            p.end = p.start + delta;
        }
    }
    if (onStart) {
        // Callbacks are called through a copy, so one that replaces or clears its own member does
        // not destroy the function being run.
        auto f = onStart;
        f();
    }
}

void Tween::apply(double eased) {
    for (auto& p : props_) p.set(p.start + (p.end - p.start) * eased);
}

// A zero-length tween has no time to divide by: it counts as 0 before it starts and 1 afterwards,
// so its first update applies the end values.
double Tween::ratio() const { return total_ > 0 ? currentTime() / total_ : (started_ ? 1.0 : 0.0); }

double Tween::progress() const {
    // A backward pass feeds the curve falling input, so it retraces the forward motion: a quarter
    // of the way in, the curve is evaluated at 0.75.
    const double r = backwards_ ? 1.0 - ratio() : ratio();
    return transition_(r);
}

void Tween::advanceTime(Duration step) {
    double seconds = step.count();
    // One pass a round: the time left over at the end of a pass goes into the next one, as often
    // as it reaches (a long step over a short repeating tween never deepens the stack).
    for (;;) {
        if (complete_) return;
        const double previous = current_;
        current_ += seconds;
        // Still in the delay. The step that crosses zero keeps its surplus: a delay of 0.5 and a
        // step of 0.6 start the tween at 0.1.
        if (current_ < 0 || (previous >= total_ && total_ > 0)) return;
        if (!started_) begin();
        if (current_ > total_) current_ = total_;
        apply(progress());
        if (onUpdate) {
            auto f = onUpdate;
            f();
        }
        if (current_ < total_) return;
        // End of a pass.
        if (repeatCount_ == 0 || repeatCount_ > 1) {
            // The count includes the current pass, so 3 goes to 2, then 1, and the third pass
            // completes. Zero is never counted down and repeats forever.
            if (repeatCount_ > 1) --repeatCount_;
            if (reverse_) backwards_ = !backwards_;
            // Worked out from `previous` because current_ has been clamped. With a length of 1 and
            // a step of 2.5 from 0, the carry is 1.5, then 0.5, which leaves the third pass half
            // done.
            const double carry = (previous + seconds) - total_;
            current_ = 0;
            if (onRepeat) {
                auto f = onRepeat;
                f();
            }
            // A zero-length repeating tween stops here after one pass per advance; otherwise its
            // carry would never shrink and the loop would not end.
            if (!(carry > 0 && total_ > 0)) return;
            seconds = carry;
            continue;
        }
        complete_ = true;
        if (onComplete) {
            auto f = onComplete;
            f();
        }
        return;
    }
}

void Tween::finish() {
    if (complete_) return;
    if (!started_) begin();
    // An even number of passes left, including this one, means the last runs opposite to the
    // current. With 2 left on a forward pass, the tween ends on its start values.
    if (repeatCount_ > 1 && reverse_ && repeatCount_ % 2 == 0) backwards_ = !backwards_;
    repeatCount_ = 1;
    current_ = total_;
    apply(progress());
    if (onUpdate) {
        auto f = onUpdate;
        f();
    }
    complete_ = true;
    if (onComplete) {
        auto f = onComplete;
        f();
    }
}

} // namespace plat::stage2d
