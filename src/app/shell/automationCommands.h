#pragma once
// The game's own commands of the automation script language, gathered from the subsystems that
// add them (each adds its commands and dump-tree lines with an addTo of its own).
#include "platform/automation/ScriptExtensions.h"

namespace quorbit {

plat::ScriptExtensions automationCommands();

} // namespace quorbit
