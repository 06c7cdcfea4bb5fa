#pragma once
// The menus' automation command (docs/automation.md):
//   gate-answer right|wrong   a finger types the code of the parental gate on screen (the main
//                             menu's gate or the partner gate), or three digits that are not it
//   levels-until ready MS     frames run until the level menu takes a child's touches
// The command reads the gate through a probe that the running shell fills (and empties when it
// goes), so nothing global is involved.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/automation/ScriptExtensions.h"

namespace quorbit {

struct menuProbe {
    // The code of the parental gate that waits for its keys now; none while no gate does.
    std::function<std::optional<std::string>()> gateCode;
    // The level menu shows and takes touches.
    std::function<bool()> levelMenuReady;
};

namespace menuAutomation {
void addTo(plat::ScriptExtensions& extensions, std::shared_ptr<menuProbe> probe);
// Three digits, all different, that are not the code.
std::string wrongCode(const std::string& code);
} // namespace menuAutomation

} // namespace quorbit
