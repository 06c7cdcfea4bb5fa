/*
 * Posts status events to the loop under a guard, so those still queued when the context ends are
 * dropped.
 */
#include "platform/native/ExtensionContext.h"

#include "platform/runtime/EventLoop.h"

namespace plat {

ExtensionContext::ExtensionContext(std::string id, EventLoop& loop) : id_(std::move(id)), loop_(loop) {}

// Queued tasks hold a plain this, so their guard must end here.
ExtensionContext::~ExtensionContext() { life_.end(); }

void ExtensionContext::postStatus(std::string code, std::string level) {
    loop_.post(life_.guard([this, ev = StatusEvent{std::move(code), std::move(level)}] { status_.emit(ev); }));
}

void ExtensionContext::dispose() {
    life_.end();
    status_.clear();
}

} // namespace plat
