#pragma once
// Renders one frame of a screen document into a picture, on the headless renderer: the root
// timeline goes to the frame (a number, or a label's exact text) and stops; every clip then has
// its first tick; the picture is the document's stage scaled to the size asked for.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/Pixmap.h"

namespace scrdoclint {

struct RenderRequest {
    std::filesystem::path document;
    std::string frame = "1";
    int width = 0, height = 0; // 0: the document's own size
    std::filesystem::path appDir; // fonts (assets/fonts) and documents in `with`
    std::vector<std::filesystem::path> with; // documents whose symbols the document places
    unsigned background = 0xffffffff; // 0xRRGGBBAA
};

// Returns an invalid image and sets `error` when the document cannot be read or the frame does
// not exist.
plat::Pixmap renderFrame(const RenderRequest& request, std::string& error);

} // namespace scrdoclint
