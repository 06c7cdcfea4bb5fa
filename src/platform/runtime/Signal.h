#pragma once
// A list of listeners for one kind of event, keyed by (owner, tag).
//
// The one rule for changes during dispatch, used by every listener list, timer list and tween
// list of the platform layer:
//   - listeners present when an emit starts are called in the order they were added, unless they
//     are removed before their turn comes;
//   - listeners added during an emit are first called by the next emit;
//   - adding a key that is already present keeps its place and replaces its callback (adding the
//     same listener twice never doubles it);
//   - the signal may be destroyed by one of its own listeners: the emit then stops at once.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace plat {

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    ~Signal() { *alive_ = false; }

    void add(const void* owner, Fn fn, std::uintptr_t tag = 0) {
        for (auto& e : entries_) {
            if (e.live && e.owner == owner && e.tag == tag) {
                // The old callback may be the one running now: it stays alive until the
                // outermost emit has finished.
                if (depth_ != 0) retired_.push_back(std::move(e.fn));
                e.fn = std::move(fn);
                return;
            }
        }
        entries_.push_back(Entry{owner, tag, std::move(fn), true});
    }

    void remove(const void* owner, std::uintptr_t tag = 0) {
        for (auto& e : entries_)
            if (e.live && e.owner == owner && e.tag == tag) e.live = false;
        compact();
    }

    // Removes every listener of one owner (used by destroy()).
    void removeOwner(const void* owner) {
        for (auto& e : entries_)
            if (e.live && e.owner == owner) e.live = false;
        compact();
    }

    void clear() {
        for (auto& e : entries_) e.live = false;
        compact();
    }

    bool has(const void* owner, std::uintptr_t tag = 0) const {
        for (auto& e : entries_)
            if (e.live && e.owner == owner && e.tag == tag) return true;
        return false;
    }

    std::size_t size() const {
        std::size_t n = 0;
        for (auto& e : entries_) n += e.live ? 1 : 0;
        return n;
    }
    bool empty() const { return size() == 0; }

    void emit(Args... args) {
        std::shared_ptr<bool> alive = alive_;
        const std::size_t n = entries_.size();
        ++depth_;
        for (std::size_t i = 0; i < n; ++i) {
            if (!entries_[i].live) continue;
            // Entries live in a deque: adding during the call never moves this one, and a
            // removed entry keeps its callback until the outermost emit has finished.
            entries_[i].fn(args...);
            if (!*alive) return;
        }
        --depth_;
        compact();
    }

private:
    struct Entry {
        const void* owner;
        std::uintptr_t tag;
        Fn fn;
        bool live;
    };

    void compact() {
        if (depth_ != 0) return;
        std::erase_if(entries_, [](const Entry& e) { return !e.live; });
        retired_.clear();
    }

    std::deque<Entry> entries_;
    std::vector<Fn> retired_; // callbacks replaced during an emit
    int depth_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace plat
