/*
 * Steps timed work forward by the seconds passed in and drops entries that report themselves
 * complete. Delayed calls accumulate time against their delay, while tweens are created here and
 * registered with their target as owner. Every lookup and removal goes through one entry list, by
 * id, pointer or owner. Callbacks run in the middle of the walk and may change that list, so state
 * is settled before each call and checked again after it.
 */
#include "platform/stage2d/Juggler.h"

#include "platform/stage2d/Tween.h"

#include <cmath>

namespace plat::stage2d {

void DelayedCall::advanceTime(Duration step) {
    const double seconds = step.count();
    if (complete_) return;
    // Handled apart because the loop below would never end for an endless call: subtracting a zero
    // delay leaves current_ >= delay_ true.
    if (delay_ <= 0) { // at most one call per advance
        if (repeatCount_ == 1) complete_ = true;
        else if (repeatCount_ > 1) --repeatCount_;
        auto f = fn_;
        f();
        return;
    }
    current_ += seconds;
    while (!complete_ && current_ >= delay_) {
        current_ -= delay_;
        // The count is settled before the call, so complete() from inside the last callback
        // returns at once instead of calling again. A count of 0 matches neither branch and
        // repeats forever. With delay 1, count 3 and a step of 2.5, two calls are made, leaving
        // count 1 and current_ 0.5.
        if (repeatCount_ == 1) complete_ = true;
        else if (repeatCount_ > 1) --repeatCount_;
        auto f = fn_; // the call may drop this object's last owner elsewhere; keep the function
        f();
    }
}

void DelayedCall::complete() {
    if (complete_) return;
    complete_ = true;
    auto f = fn_;
    f();
}

TimerId Juggler::add(std::shared_ptr<Animatable> a, const void* owner) {
    if (!a) return kNoTimer;
    // For a duplicate the owner passed now is ignored; the entry keeps its first one.
    if (const Entry* e = entries_.findIf([&](const Entry& x) { return x.anim == a; })) return e->id;
    const TimerId id = nextId_++;
    entries_.add(Entry{id, std::move(a), owner});
    return id;
}

bool Juggler::remove(const Animatable* a) {
    return entries_.removeIf([a](const Entry& e) { return e.anim.get() == a; }) != 0;
}

bool Juggler::removeByID(TimerId id) {
    return id != kNoTimer && entries_.removeIf([id](const Entry& e) { return e.id == id; }) != 0;
}

void Juggler::removeOwner(const void* owner) {
    // Entries added without an owner store null, so a null argument would otherwise drop all of
    // them.
    if (!owner) return;
    entries_.removeIf([owner](const Entry& e) { return e.owner == owner; });
}

bool Juggler::contains(const Animatable* a) const {
    return entries_.findIf([a](const Entry& e) { return e.anim.get() == a; }) != nullptr;
}

bool Juggler::containsID(TimerId id) const {
    return id != kNoTimer && entries_.findIf([id](const Entry& e) { return e.id == id; }) != nullptr;
}

TimerId Juggler::idOf(const Animatable* a) const {
    const Entry* e = entries_.findIf([a](const Entry& x) { return x.anim.get() == a; });
    return e ? e->id : kNoTimer;
}

void Juggler::purge() { entries_.clear(); }

std::size_t Juggler::size() const { return entries_.size(); }

std::shared_ptr<Tween> Juggler::tween(const void* target, Duration length, Transition transition) {
    auto t = std::make_shared<Tween>(target, length, std::move(transition));
    add(t, target);
    return t;
}

Juggler::Entry* Juggler::find(TimerId id) {
    return entries_.findIf([id](const Entry& e) { return e.id == id; });
}

bool Juggler::finishNow(TimerId id) {
    Entry* e = find(id);
    if (!e) return false;
    std::shared_ptr<Animatable> a = e->anim;
    entries_.remove(*e); // dropped first, so the completion may add a new entry freely
    // Any other kind of animatable is just dropped, and the result is still true.
    if (auto* t = dynamic_cast<Tween*>(a.get())) t->finish();
    else if (auto* c = dynamic_cast<DelayedCall*>(a.get())) c->complete();
    return true;
}

void Juggler::advanceTime(Duration step) {
    double seconds = step.count();
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0; // NaN would stall every call for good
    elapsed_ += seconds;
    const LifeToken alive = schedulerToken();
    entries_.forEach([&](Entry& e) {
        // Held here: the call may remove its own entry, or drop the animatable's last owner.
        const std::shared_ptr<Animatable> a = e.anim;
        a->advanceTime(Duration(seconds));
        if (!alive) return; // the scheduler went with the call: the walk stops too
        if (a->isComplete() && entries_.contains(e) && e.anim == a) entries_.remove(e);
    });
}

} // namespace plat::stage2d
