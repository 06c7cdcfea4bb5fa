/*
 * Moves display object properties towards target values as the clock advances. Starting a tween
 * records the object's current values and the start time; each step then computes the values
 * afresh from the elapsed time, so late or uneven steps add up no error. Items share one dispatch
 * list, which starting, stopping and completion callbacks may change while a step walks it.
 */
#include "platform/timeline/Tween.h"

#include "platform/timeline/DisplayObject.h"

namespace plat::timeline {

double Tweener::read(const DisplayObject& o, TweenProperty p) {
    switch (p) {
    case TweenProperty::X:
        return o.x();
    case TweenProperty::Y:
        return o.y();
    case TweenProperty::ScaleX:
        return o.scaleX();
    case TweenProperty::ScaleY:
        return o.scaleY();
    case TweenProperty::Rotation:
        return o.rotation();
    case TweenProperty::Alpha:
        return o.alpha();
    case TweenProperty::Scale:
        // A Scale tween takes its starting value from scaleX alone, even when scaleY differs.
        return o.scaleX();
    case TweenProperty::PivotX:
    case TweenProperty::PivotY:
    case TweenProperty::SkewX:
    case TweenProperty::SkewY:
        return 0; // the timeline list has no pivot or skew
    }
    return 0;
}

// Counterpart of read(). Pivot and skew are accepted but change nothing; a tween of them still
// runs its length and completes.
void Tweener::write(DisplayObject& o, TweenProperty p, double v) {
    switch (p) {
    case TweenProperty::X:
        o.setX(v);
        break;
    case TweenProperty::Y:
        o.setY(v);
        break;
    case TweenProperty::ScaleX:
        o.setScaleX(v);
        break;
    case TweenProperty::ScaleY:
        o.setScaleY(v);
        break;
    case TweenProperty::Rotation:
        o.setRotation(v);
        break;
    case TweenProperty::Alpha:
        o.setAlpha(v);
        break;
    case TweenProperty::Scale:
        o.setScale(v);
        break;
    case TweenProperty::PivotX:
    case TweenProperty::PivotY:
    case TweenProperty::SkewX:
    case TweenProperty::SkewY:
        break;
    }
}

TweenId Tweener::start(const std::shared_ptr<DisplayObject>& target,
                       std::initializer_list<std::pair<TweenProperty, double>> to, Duration length, Ease curve,
                       std::function<void()> onComplete) {
    // Id 0 tells the caller that nothing was started; `onComplete` is then dropped without being
    // called.
    if (!target || target->destroyed()) return 0;
    Item& it = items_.add(Item{next_++, target, {}, clock_.nowUs(), length.count(), curve, std::move(onComplete)});
    // Start values are captured here, not at the first step, so a later change to the property
    // does not shift the tween's path.
    for (const auto& [prop, value] : to) it.channels.push_back(Channel{prop, read(*target, prop), value});
    return it.id;
}

TweenId Tweener::start(const std::shared_ptr<DisplayObject>& target, TweenProperty property, double to, Duration length,
                       Ease curve, std::function<void()> onComplete) {
    return start(target, {{property, to}}, length, curve, std::move(onComplete));
}

bool Tweener::stop(TweenId id) {
    return items_.removeIf([id](const Item& it) { return it.id == id; }) != 0;
}

void Tweener::stopAllOf(const DisplayObject* target) {
    // An expired target locks to null, so it matches no live object.
    items_.removeIf([target](const Item& it) { return it.target.lock().get() == target; });
}

void Tweener::clear() { items_.clear(); }

bool Tweener::running(TweenId id) const {
    return items_.findIf([id](const Item& it) { return it.id == id; }) != nullptr;
}

std::size_t Tweener::size() const { return items_.size(); }

void Tweener::step() {
    if (items_.empty()) return;
    // Read once, so every tween in this step is computed for the same moment.
    const std::int64_t now = clock_.nowUs();
    items_.forEach([&](Item& it) {
        // The lock keeps the object alive while its channels are written and the completion runs.
        auto target = it.target.lock();
        if (!target || target->destroyed()) {
            items_.remove(it);
            return;
        }
        const double elapsed = static_cast<double>(now - it.startUs) / 1e6;
        // A length of zero or less counts as done, which also keeps the division below from ever
        // seeing it.
        const bool done = it.seconds <= 0 || elapsed >= it.seconds;
        const double k = done ? 1.0 : ease(it.curve, elapsed / it.seconds);
        // With k at 0.5, a channel from 10 to 30 writes 20. When done, k is 1 whatever the curve
        // returns at its end.
        for (const auto& c : it.channels) write(*target, c.property, c.from + (c.to - c.from) * k);
        if (!done) return;
        // Out of the list first: the completion may start tweens, stop others or destroy the
        // tweener with its stage (the walk then ends at once).
        std::function<void()> fn = std::move(it.onComplete);
        items_.remove(it);
        // `fn` is a local, so it outlives the item, and nothing of the tweener is touched after
        // the call.
        if (fn) fn();
    });
}

} // namespace plat::timeline
