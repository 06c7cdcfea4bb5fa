#pragma once
// Asks the native extension "kelvane.pinning" whether the device is in screen-pinning mode. The
// shell asks before it exits on the back or home key: a pinned device keeps the app open.
//
// - getInstance(host): the single instance, made on first use; making it makes the extension
//   context and listens to its status events. A direct construction while the instance exists
//   throws std::logic_error(kSingletonError).
// - checkPinning(pinned, notPinned): on a device whose manufacturer text contains "Android" it
//   remembers both callbacks (replacing earlier ones) and calls "isPinned"; the answer comes later
//   as the status event "CHECK_PINNED" with level "true" (pinned) or "false" (not pinned), which
//   calls the matching remembered callback when it is set. The callbacks stay remembered. Other
//   codes and levels are ignored. On any other device notPinned runs at once.
// - When the platform has no pinning extension, the answer would never come: checkPinning then
//   traces it and runs notPinned at once, as on a device that cannot pin.
//
// One thread; callbacks run on the loop, never inside checkPinning (except the at-once cases).
#include <functional>

#include "app/shell/kelvane/extensionWrapper.h"

namespace quorbit {

class Pinning : public extensionWrapper<Pinning> {
public:
    static constexpr const char* EXTENSION_ID = "kelvane.pinning";

    explicit Pinning(const extensionHost& host);

    void checkPinning(std::function<void()> onPinned = {}, std::function<void()> onNotPinned = {});

private:
    friend class extensionWrapper<Pinning>;
    void onStatus(const plat::StatusEvent& e);

    extensionHost host_;
    std::function<void()> pinned_;
    std::function<void()> notPinned_;
};

} // namespace quorbit
