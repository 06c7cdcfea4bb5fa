#pragma once
// The maze caterpillar, drawn by code: the head, five body designs and the tail on one shared
// frame map of 812 frames (docs/caterpillar.md), the overlays of its actions and the headlights
// picture.
//
// Every frame is drawn in caterpillar units (a maze tile is 40) with the origin on the part's
// pivot, the point that lies on the path, facing right. The body parts and the tail are seen from
// above, centred across their way, so they read at every heading; the head shows its face from
// the front, upright (the game keeps it upright at every heading). Each part's round lies on the
// middle the placement table gives (segmentKind.h), so the whole caterpillar runs along the middle
// of its path.
//
// Generators (manifest parameters):
//   caterpillar    part=head|body|tail design=1..5 (body) frame=0..811
//   caterpillarfx  effect=eatmess|splashenter|headsplash|segmentsplash|tailsplash|dirtpiles|dirtfly|dirtfallin
//                  frame=N count=N
//   headlights     (no parameters): the light cone over a 60 % dark frame
#include <string>
#include <vector>

#include "SvgKit.h"
#include "app/caterpillar/segmentFrames.h"
#include "app/caterpillar/segmentKind.h"

namespace atlas {

Drawing caterpillarFrame(Args& args, int width, int height);
Drawing caterpillarEffectFrame(Args& args, int width, int height);
Drawing headlightsFrame(Args& args, int width, int height);

namespace caterpillar {

// The caterpillar's palette (the house palette: body, belly and head greens, accents, earth and
// water) as the drawings and the overlays use it.
namespace colour {
constexpr const char* body = "#8bd34a";
constexpr const char* belly = "#d8f07a";
constexpr const char* head = "#6fbf3a";
constexpr const char* leg = "#5aa832";
constexpr const char* leaf = "#4caf50";
constexpr const char* berry = "#ef5350";
constexpr const char* sun = "#ffd54f";
constexpr const char* purple = "#9575cd";
constexpr const char* earth = "#8d6e63";
constexpr const char* earthLight = "#a1887f";
constexpr const char* earthDark = "#6d4c41";
constexpr const char* water = "#4fc3f7";
constexpr const char* mouth = "#7b2d26";
constexpr const char* glow = "#fff59d";
constexpr const char* cheek = "#ffab91";
constexpr const char* dark = "#2b3a2e";
} // namespace colour

// "x y" of a point, for SVG path data.
std::string P(double x, double y);

// A point in caterpillar units.
struct Point {
    double x, y;
};

// The SVG of one frame of a part (w x h pixels at 3x) and the part of the frame kept.
Drawing drawPart(quorbit::segmentKind kind, int design, int frame, int width, int height);

} // namespace caterpillar
} // namespace atlas
