/*
 * Both hand-over functions have empty bodies, so calling them changes nothing.
 */
#include "app/shell/onlineBridge.h"

namespace quorbit::onlineBridge {

void toOnline(onlineSettings&) {}

void fromOnline(const onlineSettings&) {}

} // namespace quorbit::onlineBridge
