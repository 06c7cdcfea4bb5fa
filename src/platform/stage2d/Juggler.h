#pragma once
// The frame scheduler of the GPU stage: time that advances only while its stage runs
// (Stage::step), in steps of plat::Duration. It drives animatables: texture clips, tweens and
// delayed or repeating calls.
//
// It is a plat::Scheduler: delays as plat::Duration, ids of the one type plat::TimerId (never 0,
// never reused). Removing by id or by pointer drops an entry without calling anything. Adding an
// animatable that is already present keeps its place and id.
//
// Changes while advancing follow plat::DispatchList's rule: entries present when an advance
// starts are advanced in the order added unless removed before their turn; entries added during
// an advance are first advanced by the next one; the scheduler may be destroyed by one of its own
// callbacks (the advance then stops at once). Finished tweens and calls are dropped after their
// last callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/runtime/DispatchList.h"
#include "platform/runtime/Scheduler.h"
#include "platform/stage2d/Transitions.h"

namespace plat::stage2d {

class Tween;

class Animatable {
public:
    virtual ~Animatable() = default;
    virtual void advanceTime(Duration step) = 0;
    // True once it has nothing more to do; the scheduler then drops it.
    virtual bool isComplete() const { return false; }
};

// A call after a delay, optionally repeated (repeatCount 0: forever). Time left over after a call
// carries into the next interval, so a long advance can make several calls; an interval of 0 or
// less calls at most once per advance.
class DelayedCall : public Animatable {
public:
    DelayedCall(std::function<void()> fn, Duration delay, int repeatCount = 1)
        : fn_(std::move(fn)), delay_(delay.count()), repeatCount_(repeatCount) {}
    void advanceTime(Duration step) override;
    bool isComplete() const override { return complete_; }
    // Calls it now (once) and ends it.
    void complete();
    Duration currentTime() const { return Duration(current_); }
    Duration delay() const { return Duration(delay_); }

private:
    std::function<void()> fn_;
    double delay_;
    int repeatCount_;
    double current_ = 0;
    bool complete_ = false;
};

class Juggler final : public Scheduler {
public:
    Juggler() = default;
    ~Juggler() override { endScheduler(); }
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    // `owner` groups entries for removeOwner() (a tween's target is its owner).
    TimerId add(std::shared_ptr<Animatable> a, const void* owner = nullptr);
    bool remove(const Animatable* a);
    bool removeByID(TimerId id);
    // Drops every entry of one owner (for tweens: every tween of that target).
    void removeOwner(const void* owner);
    void removeTweens(const void* target) { removeOwner(target); }
    bool contains(const Animatable* a) const;
    bool containsID(TimerId id) const;
    void purge();
    std::size_t size() const;

    // fn(args...) after `delay`; the arguments are copied now.
    template <class F, class... A>
    TimerId delayedCall(F&& fn, Duration delay, A&&... args) {
        return add(std::make_shared<DelayedCall>(bindCall(std::forward<F>(fn), std::forward<A>(args)...), delay, 1));
    }
    // fn(args...) every `interval`, repeatCount times (0: until removed).
    template <class F, class... A>
    TimerId repeatCall(F&& fn, Duration interval, int repeatCount, A&&... args) {
        return add(std::make_shared<DelayedCall>(bindCall(std::forward<F>(fn), std::forward<A>(args)...), interval,
                                                 repeatCount));
    }

    // Scheduler (stage time)
    TimerId after(Duration delay, std::function<void()> fn) override { return delayedCall(std::move(fn), delay); }
    TimerId every(Duration interval, std::function<void()> fn) override {
        return repeatCall(std::move(fn), interval, 0);
    }
    void cancel(TimerId id) override { removeByID(id); }
    bool isPending(TimerId id) const override { return containsID(id); }
    // A new tween on this scheduler; set it up through the returned pointer before the next
    // advance. Its id is tweenId(tween).
    std::shared_ptr<Tween> tween(const void* target, Duration length, Transition transition = transitions::linear);
    TimerId idOf(const Animatable* a) const;

    // Ends an entry now with its completion: a tween jumps to its end values and completes, a
    // delayed call is made once; either is then dropped. False when there is no such entry.
    bool finishNow(TimerId id);

    void advanceTime(Duration step);
    Duration elapsedTime() const { return Duration(elapsed_); }

private:
    template <class F, class... A>
    static std::function<void()> bindCall(F&& fn, A&&... args) {
        return [f = std::forward<F>(fn), tup = std::make_tuple(std::forward<A>(args)...)]() mutable {
            std::apply(f, tup);
        };
    }
    struct Entry {
        TimerId id;
        std::shared_ptr<Animatable> anim;
        const void* owner;
    };
    Entry* find(TimerId id);

    DispatchList<Entry> entries_;
    TimerId nextId_ = 1;
    double elapsed_ = 0;
};

} // namespace plat::stage2d
