#pragma once
// A text box of a given size with one line style (font name, size in points, colour), optional
// border, and auto-size: the box can grow or shrink to its text horizontally, vertically or both
// (from its top-left corner). The box (0, 0, width, height) is its bounds and its hit area.
//
// Glyphs come from a TextRenderer that the stage provides (Stage::setTextRenderer); without one
// the text is measured with a fixed estimate (0.6 em per character, 1.2 em per line) and no
// glyphs are drawn, which is what tests without fonts see.
#include <memory>
#include <string>

#include "platform/display/RasterScale.h"
#include "platform/render/Pixmap.h"
#include "platform/stage2d/DisplayObject.h"
#include "platform/stage2d/Texture.h"

namespace plat::stage2d {

class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    // Size of the text in points (lines split at '\n').
    virtual Point measure(const std::string& text, const std::string& font, double size) = 0;
    // The text drawn in white on transparent at `pixelsPerPoint` pixels per point.
    virtual Pixmap render(const std::string& text, const std::string& font, double size, double pixelsPerPoint) = 0;
};

enum class TextAutoSize { None, Horizontal, Vertical, Both };
enum class TextAlign { Left, Center, Right, Top, Bottom };

class TextField : public DisplayObject {
public:
    TextField(double width, double height, std::string text = {}, std::string font = "Verdana", double fontSize = 12,
              unsigned color = 0x000000);

    const std::string& text() const { return text_; }
    void setText(std::string t);
    const std::string& fontName() const { return font_; }
    void setFontName(std::string f);
    double fontSize() const { return fontSize_; }
    void setFontSize(double s);
    unsigned color() const { return color_; }
    void setColor(unsigned c) { color_ = c; }
    TextAutoSize autoSize() const { return autoSize_; }
    void setAutoSize(TextAutoSize a);
    bool border() const { return border_; }
    void setBorder(bool b) { border_ = b; }
    void setHAlign(TextAlign a) { hAlign_ = a; }
    void setVAlign(TextAlign a) { vAlign_ = a; }
    void setTextRenderer(TextRenderer* r);

    double boxWidth() const { return w_; }
    double boxHeight() const { return h_; }
    void setBoxSize(double w, double h) {
        w_ = w;
        h_ = h;
    }
    // Size of the text alone.
    Point textSize() const;

    Rect localBounds() const override { return {0, 0, w_, h_}; }
    void render(DrawList& list, const RenderState& state) const override;
    void dispose() override;
    const char* typeName() const override { return "TextField"; }
    void dumpDetails(std::ostream& out) const override;

private:
    TextRenderer* renderer() const;
    void relayout();

    double w_, h_;
    std::string text_, font_;
    double fontSize_;
    unsigned color_;
    TextAutoSize autoSize_ = TextAutoSize::None;
    bool border_ = false;
    TextAlign hAlign_ = TextAlign::Center, vAlign_ = TextAlign::Center;
    TextRenderer* renderer_ = nullptr;
    mutable TextureRef glyphs_;
    mutable bool glyphsDirty_ = true;
    mutable RasterScaleWatch glyphScale_;
};

} // namespace plat::stage2d
