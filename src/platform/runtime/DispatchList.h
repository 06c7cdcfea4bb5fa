#pragma once
// The one list for entries that may be added and removed while the list is being walked:
// listeners (Signal), the GPU stage's scheduler, the timeline's tweens and the event loop's
// timers all keep their entries in one. The rule, tested once for all of them:
//   - a walk visits the entries present when it started, in the order they were added, except
//     those removed before their turn;
//   - entries added during a walk are first visited by the next walk;
//   - an entry removed during a walk stays in memory (so a callback that removes itself may go
//     on running) and is erased when the outermost walk ends;
//   - the list may be destroyed by the code a walk calls: forEach() then stops at once and
//     returns false, and the caller must touch nothing the list belonged to.
// Entries live in a deque: adding never moves the entries a walk is visiting.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include "platform/runtime/Lifetime.h"

namespace plat {

template <class T>
class DispatchList {
public:
    DispatchList() = default;
    DispatchList(const DispatchList&) = delete;
    DispatchList& operator=(const DispatchList&) = delete;

    // Adds at the end; returns the new entry (valid until it is removed and erased).
    T& add(T value) {
        slots_.push_back(Slot{std::move(value), true});
        ++live_;
        return slots_.back().value;
    }

    // Removes the live entries that `pred` picks; returns how many.
    template <class Pred>
    std::size_t removeIf(Pred&& pred) {
        std::size_t n = 0;
        for (auto& s : slots_)
            if (s.live && pred(s.value)) {
                s.live = false;
                ++n;
            }
        live_ -= n;
        compact();
        return n;
    }
    // Removes one entry that a walk or findIf handed out.
    void remove(T& entry) {
        for (auto& s : slots_)
            if (s.live && &s.value == &entry) {
                s.live = false;
                --live_;
                break;
            }
        compact();
    }
    void clear() {
        removeIf([](const T&) { return true; });
    }

    // The first live entry that `pred` picks, or null.
    template <class Pred>
    T* findIf(Pred&& pred) {
        for (auto& s : slots_)
            if (s.live && pred(s.value)) return &s.value;
        return nullptr;
    }
    template <class Pred>
    const T* findIf(Pred&& pred) const {
        for (const auto& s : slots_)
            if (s.live && pred(s.value)) return &s.value;
        return nullptr;
    }
    bool contains(const T& entry) const {
        return findIf([&](const T& v) { return &v == &entry; }) != nullptr;
    }

    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    bool walking() const { return depth_ != 0; }

    // The walk of the rule above; fn(T&) for each entry. False when the list was destroyed by
    // what fn called.
    template <class F>
    bool forEach(F&& fn) {
        const LifeToken alive = life_.token();
        const std::size_t n = slots_.size();
        ++depth_;
        for (std::size_t i = 0; i < n; ++i) {
            if (!slots_[i].live) continue;
            fn(slots_[i].value);
            if (!alive) return false;
        }
        --depth_;
        compact();
        return true;
    }

    // The same walk over the entries `pick` chooses when it starts, in the order `less` gives
    // (ties keep the order added). The event loop fires its due timers this way.
    template <class Pick, class Less, class F>
    bool forEachSorted(Pick&& pick, Less&& less, F&& fn) {
        std::vector<Slot*> order;
        order.swap(scratch_); // its storage is reused from walk to walk; a nested walk makes its own
        order.clear();
        for (auto& s : slots_)
            if (s.live && pick(s.value)) order.push_back(&s);
        std::stable_sort(order.begin(), order.end(),
                         [&](const Slot* x, const Slot* y) { return less(x->value, y->value); });
        const LifeToken alive = life_.token();
        ++depth_;
        for (Slot* s : order) {
            if (!s->live) continue;
            fn(s->value);
            if (!alive) return false;
        }
        --depth_;
        order.clear();
        if (order.capacity() > scratch_.capacity()) scratch_.swap(order);
        compact();
        return true;
    }

    // Every live entry, in order, outside any walk rule (for reading: size, lookups, dumps).
    template <class F>
    void forEachLive(F&& fn) const {
        for (const auto& s : slots_)
            if (s.live) fn(s.value);
    }

private:
    struct Slot {
        T value;
        bool live;
    };
    void compact() {
        if (depth_ != 0 || live_ == slots_.size()) return;
        std::erase_if(slots_, [](const Slot& s) { return !s.live; });
    }

    std::deque<Slot> slots_;
    std::vector<Slot*> scratch_;
    std::size_t live_ = 0;
    int depth_ = 0;
    Lifetime life_;
};

} // namespace plat
