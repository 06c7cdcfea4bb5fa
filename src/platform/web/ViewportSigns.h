#pragma once
// What a web view's viewport shows while it has no page: three dots lit in turn while the first
// page is on its way, and, when it could not be loaded, a little meadow in the game's colours with
// a sleeping cloud and a badge with a cross, so that nobody takes a blank viewport for a broken
// screen. Both are drawn in the middle of the viewport at the view's
// CSS pixel size and need no words, so they serve every language. A viewport
// smaller than 100 CSS pixels either way shows neither.
#include "platform/render/Geometry.h"

namespace plat {
class Renderer;
}

namespace plat::web {

void drawLoadingDots(Renderer& r, const Rect& viewport, double pixelRatio, double nowMs);
void drawNoPageSign(Renderer& r, const Rect& viewport, double pixelRatio);

} // namespace plat::web
