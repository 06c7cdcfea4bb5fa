#pragma once
// The atlas manifest: a text file naming one atlas, the game folder it belongs to and its frames.
// Each frame comes from an SVG file or from a generator that draws it from parameters; sizes are
// pixels at 3x (the 2x and 1x atlases are made at 2/3 and 1/2 of them). Format: docs/art.md.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace atlas {

using Params = std::map<std::string, std::string>;

struct FrameSpec {
    std::string name;
    int width = 0, height = 0; // pixels at 3x
    std::string svgFile; // relative to the manifest's folder; empty for a generated frame
    std::string generator; // name of the generator; empty for an SVG frame
    Params params;
    int line = 0;
};

struct Manifest {
    std::string atlas; // file name of the atlas (without .png / .xml)
    std::string folder; // "game1" or "game2"
    int padding = 2; // pixels between frames (edges are extruded into it)
    std::vector<FrameSpec> frames;
};

struct ManifestResult {
    std::optional<Manifest> manifest;
    std::string error;
};

ManifestResult readManifest(std::string_view text);

} // namespace atlas
