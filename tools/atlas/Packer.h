#pragma once
// Packs frames into one atlas image: every frame is trimmed of its transparent border, frames
// with the same trimmed pixels share one rectangle (each keeps its own name and trim frame),
// rectangles are packed (stb_rect_pack) into the smallest power-of-two page that holds them, and
// each rectangle's edge pixels are extruded into the padding so filtering never shows a seam.
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Pixmap.h"

namespace atlas {

struct SourceFrame {
    std::string name;
    plat::Pixmap image; // the whole, untrimmed frame
};

struct PackedFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0; // the trimmed pixels inside the atlas
    bool trimmed = false;
    int frameX = 0, frameY = 0; // <= 0: where the atlas pixels sit inside the frame (negated)
    int frameWidth = 0, frameHeight = 0; // the untrimmed size
};

struct PackedAtlas {
    plat::Pixmap image;
    std::vector<PackedFrame> frames; // sorted by name
    int distinctRectangles = 0;
};

struct PackResult {
    std::optional<PackedAtlas> atlas;
    std::string error;
};

constexpr int kLargestPage = 4096;

PackResult pack(std::vector<SourceFrame> frames, int padding);

// The Sparrow-format description of a packed atlas.
std::string sparrowXml(const PackedAtlas& atlas, const std::string& imagePath);

// The bounds of the pixels with alpha above 0; an all-transparent image gives a 1x1 rectangle
// at its top left (so the frame still exists).
struct PixelBox {
    int x, y, width, height;
};
PixelBox opaqueBounds(const plat::Pixmap& image);

} // namespace atlas
