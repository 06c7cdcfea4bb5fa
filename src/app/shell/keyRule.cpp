#include "app/shell/keyRule.h"

namespace quorbit {

keyRule::action keyRule::forState(const state& s) {
    if (s.exitDialogArmed) return s.exitDialogReady ? action::playExitDialog : action::ignore;
    // A main menu whose controller is not there yet answers as one that does not take the key.
    if (s.label == "mommyMenu1") return s.mainMenuExists ? action::offerToMainMenu : action::exitUnlessPinned;
    if (s.frame <= kLastExitFrame) return action::exitUnlessPinned;
    return action::ignore;
}

bool launchArguments::fromSiblingApp(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().empty()) return false;
    const std::string& link = arguments.front();
    return link.starts_with("pennowick") && link.find("://drumlet") != std::string::npos;
}

} // namespace quorbit
