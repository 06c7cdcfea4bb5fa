#pragma once
// The feeding game's art, drawn by code: the meadow, the tree and its vine, the corner plants,
// the creatures, the caterpillar seen close (body and head on one frame map), the six leaves,
// the numerals and number words, and the board. Each generator draws one frame in its frame's
// 3x pixel space; docs/art.md lists them with their parameters.
#include <map>
#include <string>

#include "SvgKit.h"

namespace atlas {

std::map<std::string, Draw> feedingGenerators();

// Parts of feedingGenerators(), one per source file.
void addFeedingLeaves(std::map<std::string, Draw>& out);
void addFeedingScene(std::map<std::string, Draw>& out);
void addFeedingCaterpillar(std::map<std::string, Draw>& out);

// Two faint dots (2 % opacity) at the frame's left and right edge on row `y`: the first frame of
// a laid-out sequence keeps its full width and its top at `y` when trimmed, so the stage places
// and scales it by the frame, whichever width it measures.
std::string anchorDots(int w, double y = 0);
// "x y" of a point, for path data.
inline std::string pt(double x, double y) { return num(x) + " " + num(y); }
// A stroked path with round ends and joins, and a filled one.
inline std::string strokePath(const std::string& d, const std::string& colour, double width,
                              const std::string& extra = "") {
    return "<path d='" + d + "' fill='none' stroke='" + colour + "' stroke-width='" + num(width) +
           "' stroke-linecap='round' stroke-linejoin='round'" + extra + "/>";
}
inline std::string fillPath(const std::string& d, const std::string& colour, const std::string& extra = "") {
    return "<path d='" + d + "' fill='" + colour + "'" + extra + "/>";
}
// An SVG of w x h pixels whose user space is `unitsW` units wide (the frame's design units).
std::string unitSvg(int w, int h, double unitsW, const std::string& body, const std::string& defs = "");

} // namespace atlas
