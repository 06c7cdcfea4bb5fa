#pragma once
// What the automation mode asks of the game, filled in by the parts of the game that know the
// answers (the shell's main timeline, the settings store, the alert extension). A hook that is not
// filled makes the script commands that need it fail with a clear message.
#include <functional>
#include <optional>
#include <string>

namespace plat {

struct AutomationHooks {
    // The label on the main timeline's current frame; empty optional while there is no main
    // timeline. The text "" is a frame without label.
    std::function<std::optional<std::string>()> mainLabel;
    // A setting's current value as text; empty optional for a name the settings store does not know.
    std::function<std::optional<std::string>(const std::string& name)> settingText;
    // Presses button 0 or 1 of the system alert that is showing; false when no alert shows.
    std::function<bool(int button)> answerAlert;
};

} // namespace plat
