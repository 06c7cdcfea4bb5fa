#pragma once
// Owner-scoped guards: an owner that hands callbacks to others (posted work, timers, completions
// of other objects) keeps one Lifetime and wraps those callbacks in guard(); once the owner ends
// it (destroy(), or its destructor), none of them runs. A LifeToken is the copyable observer of a
// Lifetime: it outlives the owner safely and says whether the owner still lasts, so code that
// calls out (a listener, a completion) can tell afterwards whether that call ended its owner:
//
//     LifeToken alive = life_.token();
//     onDone_();              // may destroy this
//     if (!alive) return;     // it did: touch nothing
//
// Tokens and guarded callbacks may be copied to and from other threads; they are checked on the
// loop thread that runs them.
#include <memory>
#include <utility>

namespace plat {

class LifeToken {
public:
    LifeToken() = default; // a token of nothing: never alive
    explicit operator bool() const { return state_ && *state_; }
    bool alive() const { return static_cast<bool>(*this); }

private:
    friend class Lifetime;
    explicit LifeToken(std::shared_ptr<const bool> s) : state_(std::move(s)) {}
    std::shared_ptr<const bool> state_;
};

class Lifetime {
public:
    Lifetime() = default;
    ~Lifetime() { end(); }
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // Every token and guarded callback of this lifetime is dead from now on. Calling it again
    // does nothing.
    void end() { *state_ = false; }
    bool ended() const { return !*state_; }
    // A fresh lifetime after end(): tokens and callbacks handed out before stay dead.
    void renew() {
        end();
        state_ = std::make_shared<bool>(true);
    }

    LifeToken token() const { return LifeToken(state_); }

    // `fn` wrapped so that it runs only while this lifetime lasts (its arguments are passed on;
    // a call after the end does nothing).
    template <class F>
    auto guard(F fn) const {
        return [alive = token(), fn = std::move(fn)](auto&&... args) mutable {
            if (alive) fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<bool> state_ = std::make_shared<bool>(true);
};

} // namespace plat
