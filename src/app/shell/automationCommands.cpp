/*
 * Fills one set of script extensions from maze, feeding and menus in turn; only the menus receive
 * the probe, which may be null.
 */
#include "app/shell/automationCommands.h"

#include "app/feeding/feedAutomation.h"
#include "app/maze/mazeAutomation.h"
#include "app/menus/menuAutomation.h"

namespace quorbit {

plat::ScriptExtensions automationCommands(std::shared_ptr<menuProbe> menus) {
    plat::ScriptExtensions ext;
    mazeAutomation::addTo(ext);
    feedAutomation::addTo(ext);
    menuAutomation::addTo(ext, std::move(menus));
    return ext;
}

} // namespace quorbit
