#pragma once
// A list of listeners for one kind of event, keyed by (owner, tag).
//
// The one rule for changes during dispatch (plat::DispatchList's, used by every listener list,
// timer list and tween list of the platform layer):
//   - listeners present when an emit starts are called in the order they were added, unless they
//     are removed before their turn comes;
//   - listeners added during an emit are first called by the next emit;
//   - adding a key that is already present keeps its place and replaces its callback (adding the
//     same listener twice never doubles it);
//   - the signal may be destroyed by one of its own listeners: the emit then stops at once.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/runtime/DispatchList.h"

namespace plat {

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    void add(const void* owner, Fn fn, std::uintptr_t tag = 0) {
        if (Entry* e = entries_.findIf([&](const Entry& x) { return x.owner == owner && x.tag == tag; })) {
            // The old callback may be the one running now: it stays alive until the outermost
            // emit has finished.
            if (entries_.walking()) retired_.push_back(std::move(e->fn));
            e->fn = std::move(fn);
            return;
        }
        entries_.add(Entry{owner, tag, std::move(fn)});
    }

    void remove(const void* owner, std::uintptr_t tag = 0) {
        entries_.removeIf([&](const Entry& e) { return e.owner == owner && e.tag == tag; });
        dropRetired();
    }

    // Removes every listener of one owner (used by destroy()).
    void removeOwner(const void* owner) {
        entries_.removeIf([&](const Entry& e) { return e.owner == owner; });
        dropRetired();
    }

    void clear() {
        entries_.clear();
        dropRetired();
    }

    bool has(const void* owner, std::uintptr_t tag = 0) const {
        return entries_.findIf([&](const Entry& e) { return e.owner == owner && e.tag == tag; }) != nullptr;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    void emit(Args... args) {
        if (entries_.empty()) return;
        if (!entries_.forEach([&](Entry& e) { e.fn(args...); })) return; // destroyed by a listener
        dropRetired();
    }

private:
    struct Entry {
        const void* owner;
        std::uintptr_t tag;
        Fn fn;
    };

    void dropRetired() {
        if (!entries_.walking() && !retired_.empty()) retired_.clear();
    }

    DispatchList<Entry> entries_;
    std::vector<Fn> retired_; // callbacks replaced during an emit
};

} // namespace plat
