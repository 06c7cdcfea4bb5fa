#pragma once
// The online content keeps its own copy of the settings it reads and writes (onlineSettings).
// The shell copies the settings store into it before handing over to an online class, and back
// when that class saves.
#include "app/online/onlineSettings.h"

namespace quorbit::onlineBridge {

void toOnline(onlineSettings& s);
void fromOnline(const onlineSettings& s);

} // namespace quorbit::onlineBridge
