#pragma once
// What a laid-out page draws, recorded once per layout as a list of simple operations in CSS
// pixels (page coordinates, origin at the page's top-left corner), then replayed through the
// renderer as often as the page is drawn (PagePainter).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/FontLibrary.h"
#include "platform/render/Geometry.h"

namespace plat::web {

// A font as the page asked for it, at the size it is rasterised (device pixels).
struct PageFont {
    FontStyle style; // device pixels
    bool lineThrough = false;
    bool overline = false;
    int ascent = 0, descent = 0, height = 0; // CSS pixels (what the layout sees)
};

struct PaintOp {
    enum class Kind : std::uint8_t { Fill, Text, Picture, Disc, Ring, ClipPush, ClipPop };
    Kind kind = Kind::Fill;
    Rect rect; // CSS pixels; for Text the text box (its bottom less the descent is the baseline)
    Color color;
    int font = -1; // Text: index into the page's fonts
    std::string text; // Text: the UTF-8 run; Picture: the picture's address
};

struct PagePaint {
    std::vector<PaintOp> ops;
    std::vector<PageFont> fonts;
    double width = 0, height = 0; // the laid-out page, CSS pixels
};

} // namespace plat::web
