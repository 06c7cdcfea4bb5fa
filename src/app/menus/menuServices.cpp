/*
 * Thin shortcuts from the menus to the runtime behind the loaded-screen services, with a "menus: "
 * prefix on their trace lines and a traced result for links.
 */
#include "app/menus/menuServices.h"

#include "platform/native/UrlOpener.h"
#include "platform/runtime/Runtime.h"

namespace quorbit {

plat::EventLoop& menuServices::loop() const { return screens.runtime.loop(); }
plat::FramePump& menuServices::frames() const { return screens.runtime.frames(); }
double menuServices::random() const { return screens.runtime.random().next(); }
void menuServices::trace(const std::string& line) const { screens.runtime.trace().write("menus: " + line); }

bool menuServices::openLink(const std::string& url) const {
    // Without an opener the test stops at the null pointer, which counts as not opened.
    const bool opened = urls && urls->open(url);
    trace((opened ? "link opened: " : "link not opened: ") + url);
    return opened;
}

} // namespace quorbit
