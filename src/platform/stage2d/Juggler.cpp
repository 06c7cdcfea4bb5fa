#include "platform/stage2d/Juggler.h"

#include "platform/stage2d/Tween.h"

#include <cmath>

namespace plat::stage2d {

void DelayedCall::advanceTime(double seconds) {
    if (complete_) return;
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

CallId Juggler::add(std::shared_ptr<Animatable> a, const void* owner) {
    if (!a) return kNoCall;
    for (auto& e : entries_)
        if (e.live && e.anim == a) return e.id;
    const CallId id = nextId_++;
    entries_.push_back(Entry{id, std::move(a), owner, true});
    return id;
}

bool Juggler::remove(const Animatable* a) {
    bool found = false;
    for (auto& e : entries_)
        if (e.live && e.anim.get() == a) {
            e.live = false;
            found = true;
        }
    compact();
    return found;
}

bool Juggler::removeByID(CallId id) {
    Entry* e = find(id);
    if (!e) return false;
    e->live = false;
    compact();
    return true;
}

void Juggler::removeOwner(const void* owner) {
    if (!owner) return;
    for (auto& e : entries_)
        if (e.live && e.owner == owner) e.live = false;
    compact();
}

bool Juggler::contains(const Animatable* a) const {
    for (auto& e : entries_)
        if (e.live && e.anim.get() == a) return true;
    return false;
}

bool Juggler::containsID(CallId id) const {
    for (auto& e : entries_)
        if (e.live && e.id == id) return true;
    return false;
}

CallId Juggler::idOf(const Animatable* a) const {
    for (auto& e : entries_)
        if (e.live && e.anim.get() == a) return e.id;
    return kNoCall;
}

void Juggler::purge() {
    for (auto& e : entries_) e.live = false;
    compact();
}

std::size_t Juggler::size() const {
    std::size_t n = 0;
    for (auto& e : entries_) n += e.live ? 1 : 0;
    return n;
}

std::shared_ptr<Tween> Juggler::tween(const void* target, double seconds, Transition transition) {
    auto t = std::make_shared<Tween>(target, seconds, std::move(transition));
    add(t, target);
    return t;
}

Juggler::Entry* Juggler::find(CallId id) {
    for (auto& e : entries_)
        if (e.live && e.id == id) return &e;
    return nullptr;
}

bool Juggler::finishNow(CallId id) {
    Entry* e = find(id);
    if (!e) return false;
    std::shared_ptr<Animatable> a = e->anim;
    e->live = false; // dropped first, so the completion may add a new entry freely
    std::shared_ptr<bool> alive = alive_;
    if (auto* t = dynamic_cast<Tween*>(a.get())) t->finish();
    else if (auto* c = dynamic_cast<DelayedCall*>(a.get())) c->complete();
    if (*alive) compact();
    return true;
}

void Juggler::advanceTime(double seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0; // NaN would stall every call for good
    elapsed_ += seconds;
    std::shared_ptr<bool> alive = alive_;
    const std::size_t n = entries_.size();
    ++depth_;
    for (std::size_t i = 0; i < n; ++i) {
        if (!entries_[i].live) continue;
        std::shared_ptr<Animatable> a = entries_[i].anim;
        a->advanceTime(seconds);
        if (!*alive) return;
        if (a->isComplete() && entries_[i].live && entries_[i].anim == a) entries_[i].live = false;
    }
    --depth_;
    compact();
}

void Juggler::compact() {
    if (depth_ != 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
}

} // namespace plat::stage2d
