#include "app/shell/automationCommands.h"

#include "app/feeding/feedAutomation.h"
#include "app/maze/mazeAutomation.h"

namespace quorbit {

plat::ScriptExtensions automationCommands() {
    plat::ScriptExtensions ext;
    mazeAutomation::addTo(ext);
    feedAutomation::addTo(ext);
    return ext;
}

} // namespace quorbit
