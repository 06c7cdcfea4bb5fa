#include "platform/native/ExtensionContext.h"

#include "platform/runtime/EventLoop.h"

namespace plat {

ExtensionContext::ExtensionContext(std::string id, EventLoop& loop) : id_(std::move(id)), loop_(loop) {}

ExtensionContext::~ExtensionContext() { *alive_ = false; }

void ExtensionContext::postStatus(std::string code, std::string level) {
    loop_.post([this, alive = alive_, ev = StatusEvent{std::move(code), std::move(level)}] {
        if (*alive) status_.emit(ev);
    });
}

void ExtensionContext::dispose() {
    *alive_ = false;
    status_.clear();
}

} // namespace plat
