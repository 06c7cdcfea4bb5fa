#pragma once
// Glyphs for the stage's text fields from the packaged fonts (plat::FontLibrary). Every font
// name the games use maps to the library's face of that name (unknown names: its sans face).
// Lines split at '\n'; each line is drawn left-aligned, one line skip apart.
#include "platform/render/FontLibrary.h"
#include "platform/stage2d/TextField.h"

namespace plat::stage2d {

class FontTextRenderer final : public TextRenderer {
public:
    explicit FontTextRenderer(FontLibrary& fonts) : fonts_(fonts) {}
    Point measure(const std::string& text, const std::string& font, double size) override;
    Pixmap render(const std::string& text, const std::string& font, double size, double pixelsPerPoint) override;

private:
    FontLibrary& fonts_;
};

} // namespace plat::stage2d
