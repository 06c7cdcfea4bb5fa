/*
 * Reports the pinning state through one of two callbacks, either at once when the host rules out a
 * question, or later when the extension's reply reaches onStatus(). The callbacks are stored
 * before the call, ready for that reply.
 */
#include "app/shell/kelvane/Pinning.h"

#include "platform/runtime/Trace.h"

namespace quorbit {

Pinning::Pinning(const extensionHost& host) : extensionWrapper(host, EXTENSION_ID), host_(host) {}

void Pinning::checkPinning(std::function<void()> onPinned, std::function<void()> onNotPinned) {
    if (host_.manufacturer.find("Android") == std::string::npos) {
        if (onNotPinned) onNotPinned();
        return;
    }
    if (!context_) {
        if (host_.trace) host_.trace->write("screen pinning: no pinning extension; treated as not pinned");
        if (onNotPinned) onNotPinned();
        return;
    }
    pinned_ = std::move(onPinned);
    notPinned_ = std::move(onNotPinned);
    context_->call("isPinned", {});
}

void Pinning::onStatus(const plat::StatusEvent& e) {
    if (e.code != "CHECK_PINNED") return;
    // A copy: the callback may start the next check.
    std::function<void()> chosen;
    if (e.level == "true") chosen = pinned_;
    else if (e.level == "false") chosen = notPinned_;
    // Empty for an unknown level or unset callback; calling an empty std::function would throw.
    if (chosen) chosen();
}

} // namespace quorbit
