#pragma once
// Definitions of the leaf display objects a document (or code) describes: vector shapes,
// bitmaps and text fields. Plain data, shared (read-only) by every instance made from them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Geometry.h"
#include "platform/render/Pixmap.h"

namespace plat::timeline {

// One item of vector art, in the shape's own coordinates (pixels at scale 1).
struct ShapeItem {
    enum class Kind { Rect, RoundRect, Ellipse, Path, Svg };
    Kind kind = Kind::Rect;
    Rect box; // Rect, RoundRect, Ellipse: the box; Path, Svg: where the art sits
    double radius = 0; // RoundRect: corner radius
    std::string data; // Path: SVG path data ("M0 0 L10 0 ..."); Svg: a whole SVG document
    std::optional<Color> fill; // none = not filled
    std::optional<Color> stroke;
    double strokeWidth = 1;
    double alpha = 1; // multiplies fill and stroke alpha
};

struct ShapeDef {
    std::vector<ShapeItem> items; // drawn in order (first at the bottom)
};

// A bitmap: a picture, optionally a sub-rectangle of it (atlas). The loader decodes the file into
// `image`; `source` keeps the path for traces and the tree dump.
struct BitmapDef {
    std::string source;
    std::shared_ptr<const Pixmap> image;
    std::optional<Rect> region; // sub-rectangle in image pixels; none = whole image
    bool smoothing = true;
};

enum class TextAlign { Left, Center, Right };

// Character format of a run of text.
struct TextFormat {
    std::string face = "sans"; // font face; unknown faces fall back to the packaged sans
    double size = 12; // pixels
    Color color = Color::rgb(0x000000);
    bool bold = false, italic = false, underline = false;
    TextAlign align = TextAlign::Left; // paragraph alignment
};

struct TextContent; // TextContent.h

// The content a definition's fields show, made by the first field made from it and shared by every
// later one. A copy of the definition starts without it (the copy may then be edited).
class SharedTextContent {
public:
    SharedTextContent() = default;
    SharedTextContent(const SharedTextContent&) {}
    SharedTextContent& operator=(const SharedTextContent&) {
        content.reset();
        return *this;
    }
    mutable std::shared_ptr<const TextContent> content;
};

struct TextDef {
    std::string text; // plain text, or HTML when `html` is set
    bool html = false; // b, i, u, br, p align, font color/size/face, a href
    TextFormat format; // default format
    double width = 100, height = 20; // the field's box (before autosize)
    bool multiline = false;
    bool wordWrap = false;
    bool autoSize = false; // grow/shrink the box to the text, keeping the left edge
    bool input = false; // editable input field
    bool selectable = false;
    int maxChars = 0; // input: 0 = no limit
    SharedTextContent shared; // not authored: see above
};

} // namespace plat::timeline
