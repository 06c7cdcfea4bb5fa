/*
 * Shows a native alert and turns the reported click back into a C++ callback. The constructor
 * settles once whether this host supports alerts, showAlert() stores the callbacks before it calls
 * the extension, and onStatus() takes them out when the click arrives.
 */
#include "app/shell/kelvane/AirAlert.h"

#include <stdexcept>

namespace quorbit {

AirAlert::AirAlert(const extensionHost& host) : extensionWrapper(host, EXTENSION_ID), supported_(isSupported(host)) {
    if (!context_) throw std::runtime_error("extension context is missing");
}

bool AirAlert::isSupported(const extensionHost& host) {
    return host.manufacturer.find("iOS") != std::string::npos || host.manufacturer.find("Android") != std::string::npos;
}

void AirAlert::showAlert(const std::string& title, const std::string& message, const std::string& firstCaption,
                         std::function<void()> onFirst, std::optional<std::string> secondCaption,
                         std::function<void()> onSecond) {
    if (!supported_) {
        if (onFirst) onFirst();
        return;
    }
    first_ = std::move(onFirst);
    second_ = std::move(onSecond);
    std::vector<std::string> args{title, message, firstCaption};
    if (secondCaption) args.push_back(*secondCaption);
    context_->call("AirAlertShowAlert", args);
}

void AirAlert::hideAlert() {
    if (supported_) context_->call("AirAlertHideAlert", {});
}

void AirAlert::onStatus(const plat::StatusEvent& e) {
    if (e.code != "CLICK") return;
    // Both are taken out before either runs, so a callback that calls showAlert() can store a new
    // pair that is not wiped afterwards.
    std::function<void()> first = std::move(first_);
    std::function<void()> second = std::move(second_);
    // A moved-from std::function has an unspecified state, so both are emptied explicitly.
    first_ = nullptr;
    second_ = nullptr;
    if (e.level == "0" && first) first();
    else if (e.level == "1" && second) second();
}

} // namespace quorbit
