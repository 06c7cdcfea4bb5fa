#pragma once
// A tween: moves number properties from their values at its start to end values over a time in
// seconds along an easing curve. Start values are read when the tween starts (after its delay).
//
// Per advance: values set, then onUpdate; at the end, in this order: the last values (exactly the
// end values, or the start values for an odd repeat with reverse), onUpdate, onComplete, and the
// scheduler drops it. Removing it from the scheduler stops it without completion; finish() (or
// Juggler::finishNow) jumps to the end and completes.
//
// Display-object properties are held through a weak reference: a tween of a disposed or freed
// object changes nothing. Rotation takes the shorter way round (the change is brought into
// (-pi, pi]).
#include <functional>
#include <memory>
#include <vector>

#include "platform/display/TweenProperty.h"
#include "platform/stage2d/Juggler.h"
#include "platform/stage2d/Transitions.h"

namespace plat::stage2d {

class DisplayObject;

using plat::TweenProperty;

class Tween : public Animatable {
public:
    Tween(const void* target, Duration length, Transition transition = transitions::linear);

    // Any number property.
    Tween& animate(std::function<double()> get, std::function<void(double)> set, double endValue);
    Tween& animate(double& value, double endValue);
    // A display-object property (the object must be owned by a shared_ptr, as all are).
    Tween& animate(DisplayObject& object, TweenProperty property, double endValue);
    Tween& moveTo(DisplayObject& object, double x, double y);
    Tween& scaleTo(DisplayObject& object, double scale);
    Tween& fadeTo(DisplayObject& object, double alpha);

    Tween& setDelay(Duration delay) {
        const double seconds = delay.count();
        delay_ = seconds;
        current_ = -seconds;
        return *this;
    }
    // 1: once (default); 0: forever; n: n passes. With reverse every second pass runs backwards.
    Tween& setRepeatCount(int n) {
        repeatCount_ = n;
        return *this;
    }
    Tween& setReverse(bool r) {
        reverse_ = r;
        return *this;
    }
    Tween& setTransition(Transition t) {
        transition_ = std::move(t);
        return *this;
    }

    std::function<void()> onStart, onUpdate, onRepeat, onComplete;

    void advanceTime(Duration step) override;
    bool isComplete() const override { return complete_; }
    // Jumps to the end of the last pass and completes (values, onUpdate, onComplete).
    void finish();

    const void* target() const { return target_; }
    double totalTime() const { return total_; }
    double currentTime() const { return current_ < 0 ? 0 : (current_ > total_ ? total_ : current_); }
    // Linear progress 0..1 of the current pass, and the eased progress.
    double ratio() const;
    double progress() const;

private:
    struct Prop {
        std::function<double()> get;
        std::function<void(double)> set;
        double start = 0, end = 0;
        bool angle = false;
    };
    void begin();
    void apply(double eased);

    const void* target_;
    double total_;
    Transition transition_;
    std::vector<Prop> props_;
    double delay_ = 0, current_ = 0;
    int repeatCount_ = 1;
    bool reverse_ = false, backwards_ = false, started_ = false, complete_ = false;
};

} // namespace plat::stage2d
