#pragma once
// Builds one manifest's atlas at the three folder scales: <root>/<folder>/{1,2,3}x/<atlas>.png
// and .xml. 3x is the frames' own pixel size, 2x two thirds of it and 1x half of it; every frame
// is drawn afresh at each scale (SVG is rasterised at the target size, not shrunk).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Manifest.h"
#include "Packer.h"

namespace atlas {

struct FolderScale {
    int folder; // 1, 2 or 3
    double ratio; // of the 3x pixel size
};
constexpr FolderScale kFolderScales[] = {{1, 0.5}, {2, 2.0 / 3.0}, {3, 1.0}};

// The pixel size of a 3x length at a ratio (never below 1).
int scaledSize(int size3x, double ratio);

// Draws every frame of the manifest at a ratio; SVG files are read relative to sourceDir.
std::optional<std::vector<SourceFrame>> renderFrames(const Manifest& manifest, const std::filesystem::path& sourceDir,
                                                     double ratio, std::string& error);

// Writes all three scales; false with an error when a frame cannot be drawn, the atlas cannot
// be packed or a file cannot be written.
bool buildAtlas(const Manifest& manifest, const std::filesystem::path& sourceDir,
                const std::filesystem::path& texturesRoot, std::string& error);

} // namespace atlas
