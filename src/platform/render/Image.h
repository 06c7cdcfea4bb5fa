#pragma once
// The old name of plat::Pixmap, kept while the branches that use it move over; it goes soon.
#include "platform/render/Pixmap.h"

namespace plat {
using Image = Pixmap;
}
