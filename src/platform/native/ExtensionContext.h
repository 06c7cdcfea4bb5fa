#pragma once
// A native extension context: the program calls named functions of an extension with text
// arguments, and the extension answers with status events (a code text and a level text).
//
// Status events are always delivered on a later loop turn, never inside call(); a context that
// has been disposed or destroyed delivers nothing more. Listeners follow the rules of Signal.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Lifetime.h"
#include "platform/runtime/Signal.h"

namespace plat {

class EventLoop;

struct StatusEvent {
    std::string code;
    std::string level;
};

class ExtensionContext {
public:
    ExtensionContext(std::string id, EventLoop& loop);
    virtual ~ExtensionContext();
    ExtensionContext(const ExtensionContext&) = delete;
    ExtensionContext& operator=(const ExtensionContext&) = delete;

    const std::string& id() const { return id_; }

    // Calls a function of the extension; its answer, if any, comes later as a status event.
    virtual void call(const std::string& name, const std::vector<std::string>& args) = 0;

    Signal<const StatusEvent&>& statusEvents() { return status_; }

    // Queues a status event for a later loop turn. Thread-safe.
    void postStatus(std::string code, std::string level);

    // Ends the context: queued and later status events are dropped.
    void dispose();
    bool disposed() const { return life_.ended(); }

protected:
    EventLoop& loop() { return loop_; }

private:
    std::string id_;
    EventLoop& loop_;
    Signal<const StatusEvent&> status_;
    Lifetime life_; // ends with dispose(): posted statuses then do nothing
};

} // namespace plat
