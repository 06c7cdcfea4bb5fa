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
// An SVG of w x h pixels whose user space is `unitsW` units wide (the frame's design units).
std::string unitSvg(int w, int h, double unitsW, const std::string& body, const std::string& defs = "");

} // namespace atlas
