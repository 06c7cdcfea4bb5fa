#pragma once
// The hand-over points between the shell and the online content. The online content reads and
// writes the settings store (globalSettings) itself and keeps only its own addresses in
// onlineSettings, so there is nothing to copy today; the shell calls these where a copy would
// belong, so that a future online-only setting has its place.
#include "app/common/onlineSettings.h"

namespace quorbit::onlineBridge {

void toOnline(onlineSettings& s);
void fromOnline(const onlineSettings& s);

} // namespace quorbit::onlineBridge
