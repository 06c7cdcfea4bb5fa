#pragma once
// The timeline list's tweens ease with the curves both display trees share.
#include "platform/display/Easing.h"

namespace plat::timeline {
using plat::Ease;
using plat::ease;
} // namespace plat::timeline
