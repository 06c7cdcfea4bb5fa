#include "platform/timeline/Tween.h"

#include "platform/timeline/DisplayObject.h"

namespace plat::timeline {

double Tweener::read(const DisplayObject& o, TweenProperty p) {
    switch (p) {
    case TweenProperty::X: return o.x();
    case TweenProperty::Y: return o.y();
    case TweenProperty::ScaleX: return o.scaleX();
    case TweenProperty::ScaleY: return o.scaleY();
    case TweenProperty::Rotation: return o.rotation();
    case TweenProperty::Alpha: return o.alpha();
    case TweenProperty::Scale: return o.scaleX();
    case TweenProperty::PivotX:
    case TweenProperty::PivotY:
    case TweenProperty::SkewX:
    case TweenProperty::SkewY: return 0; // the timeline list has no pivot or skew
    }
    return 0;
}

void Tweener::write(DisplayObject& o, TweenProperty p, double v) {
    switch (p) {
    case TweenProperty::X: o.setX(v); break;
    case TweenProperty::Y: o.setY(v); break;
    case TweenProperty::ScaleX: o.setScaleX(v); break;
    case TweenProperty::ScaleY: o.setScaleY(v); break;
    case TweenProperty::Rotation: o.setRotation(v); break;
    case TweenProperty::Alpha: o.setAlpha(v); break;
    case TweenProperty::Scale: o.setScale(v); break;
    case TweenProperty::PivotX:
    case TweenProperty::PivotY:
    case TweenProperty::SkewX:
    case TweenProperty::SkewY: break;
    }
}

TweenId Tweener::start(const std::shared_ptr<DisplayObject>& target,
                       std::initializer_list<std::pair<TweenProperty, double>> to, double seconds, Ease curve,
                       std::function<void()> onComplete) {
    if (!target || target->destroyed()) return 0;
    Item it{next_++, target, {}, clock_.nowUs(), seconds, curve, std::move(onComplete), true};
    for (const auto& [prop, value] : to) it.channels.push_back(Channel{prop, read(*target, prop), value});
    items_.push_back(std::move(it));
    return items_.back().id;
}

TweenId Tweener::start(const std::shared_ptr<DisplayObject>& target, TweenProperty property, double to,
                       double seconds, Ease curve, std::function<void()> onComplete) {
    return start(target, {{property, to}}, seconds, curve, std::move(onComplete));
}

bool Tweener::stop(TweenId id) {
    for (auto& it : items_)
        if (it.live && it.id == id) {
            it.live = false;
            it.onComplete = nullptr;
            compact();
            return true;
        }
    return false;
}

void Tweener::stopAllOf(const DisplayObject* target) {
    for (auto& it : items_) {
        auto t = it.target.lock();
        if (it.live && t.get() == target) {
            it.live = false;
            it.onComplete = nullptr;
        }
    }
    compact();
}

void Tweener::clear() {
    for (auto& it : items_) {
        it.live = false;
        it.onComplete = nullptr;
    }
    compact();
}

bool Tweener::running(TweenId id) const {
    for (const auto& it : items_)
        if (it.live && it.id == id) return true;
    return false;
}

std::size_t Tweener::size() const {
    std::size_t n = 0;
    for (const auto& it : items_) n += it.live ? 1 : 0;
    return n;
}

void Tweener::step() {
    const std::int64_t now = clock_.nowUs();
    const std::size_t n = items_.size();
    ++depth_;
    for (std::size_t i = 0; i < n; ++i) {
        if (!items_[i].live) continue;
        auto target = items_[i].target.lock();
        if (!target || target->destroyed()) {
            items_[i].live = false;
            items_[i].onComplete = nullptr;
            continue;
        }
        const double elapsed = static_cast<double>(now - items_[i].startUs) / 1e6;
        const bool done = items_[i].seconds <= 0 || elapsed >= items_[i].seconds;
        const double k = done ? 1.0 : ease(items_[i].curve, elapsed / items_[i].seconds);
        for (const auto& c : items_[i].channels) write(*target, c.property, c.from + (c.to - c.from) * k);
        if (done) {
            items_[i].live = false;
            // Moved out first: the completion may start tweens (items_ may grow and move).
            std::function<void()> fn = std::move(items_[i].onComplete);
            items_[i].onComplete = nullptr;
            if (fn) {
                const std::shared_ptr<bool> alive = alive_;
                fn();
                if (!*alive) return; // the completion destroyed this tweener
            }
        }
    }
    --depth_;
    compact();
}

void Tweener::compact() {
    if (depth_ != 0) return;
    std::erase_if(items_, [](const Item& it) { return !it.live; });
}

} // namespace plat::timeline
