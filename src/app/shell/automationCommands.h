#pragma once
// The game's own commands of the automation script language, gathered from the subsystems that
// add them (each adds its commands and dump-tree lines with an addTo of its own).
#include <memory>

#include "platform/automation/ScriptExtensions.h"

namespace quorbit {

struct menuProbe;

// `menus` is what the menus' commands read; the shell started with the same probe fills it.
plat::ScriptExtensions automationCommands(std::shared_ptr<menuProbe> menus = nullptr);

} // namespace quorbit
