#pragma once
// The display-object properties a tween of either display tree moves. Units are the tree's own:
// the timeline list turns in degrees, the GPU stage in radians. The timeline list has no pivot or
// skew: its tweens of those change nothing. Scale moves both scales.
#include <cstdint>

namespace plat {

enum class TweenProperty : std::uint8_t { X, Y, ScaleX, ScaleY, Scale, Rotation, Alpha, PivotX, PivotY, SkewX, SkewY };

} // namespace plat
