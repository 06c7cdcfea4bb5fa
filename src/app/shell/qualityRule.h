#pragma once
// The stage quality the shell asks for on the menus (high) and in the game (low): a low-spec
// device, or a forced request, gets "high" or "medium" as asked; an ordinary device is raised to
// "high" and never lowered. Empty: the quality stays as it is.
#include <optional>
#include <string>

namespace quorbit {

struct qualityRule {
    static std::optional<std::string> forRequest(bool high, bool lowSpecDevice, bool force) {
        std::optional<std::string> quality;
        if (lowSpecDevice || force) quality = high ? "high" : "medium";
        if (!lowSpecDevice && high) quality = "high";
        return quality;
    }
};

} // namespace quorbit
