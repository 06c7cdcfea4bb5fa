#pragma once
// Frames drawn by code: each generator writes the SVG of one frame from its parameters, in the
// frame's own 3x pixel space (so one drawing serves every scale). Colours are "#rrggbb".
#include <optional>
#include <string>
#include <vector>

#include "Manifest.h"
#include "SvgKit.h"

namespace atlas {

struct SvgResult {
    std::optional<std::string> svg;
    std::optional<PixelRect> keep; // the part of the frame kept (3x pixels); none: all of it
    std::string error;
    int shiftX = 0, shiftY = 0; // where the drawn picture goes in the frame (3x pixels)
};

// The SVG of a generated frame of width x height (3x pixels); an unknown generator or a bad
// parameter gives an error naming it.
SvgResult generateSvg(const std::string& generator, const Params& params, int width, int height);

std::vector<std::string> generatorNames();

} // namespace atlas
