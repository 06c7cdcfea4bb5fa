#include "app/shell/automationCommands.h"

#include "app/maze/mazeAutomation.h"

namespace quorbit {

plat::ScriptExtensions automationCommands() {
    plat::ScriptExtensions ext;
    mazeAutomation::addTo(ext);
    return ext;
}

} // namespace quorbit
