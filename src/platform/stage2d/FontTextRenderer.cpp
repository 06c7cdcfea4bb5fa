/*
 * Measures and draws multi-line text by splitting it into lines, choosing a whole-pixel font style
 * and stacking the lines at a fixed skip.
 */
#include "platform/stage2d/FontTextRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace plat::stage2d {

namespace {
// The views point into the caller's text, which must outlive them. There is at least one line: ""
// gives one empty line and "a\n" gives two.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    for (;;) {
        const auto nl = text.find('\n');
        out.push_back(text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return out;
}
FontStyle styleFor(const std::string& font, double pixels) {
    FontStyle s;
    s.face = font.empty() ? "sans" : font;
    // Rounded, then held to 1..400, so 12 points at 2 pixels per point asks for 24 and a size of 0
    // still asks for 1.
    s.size = std::clamp(int(std::lround(pixels)), 1, 400);
    return s;
}
} // namespace

Point FontTextRenderer::measure(const std::string& text, const std::string& font, double size) {
    const FontStyle style = styleFor(font, size);
    const auto ls = lines(text);
    int w = 0;
    for (auto l : ls) w = std::max(w, fonts_.textWidth(style, l));
    const int skip = std::max(fonts_.metrics(style).lineSkip, style.size);
    return {double(w), double(skip) * double(ls.size())};
}

Pixmap FontTextRenderer::render(const std::string& text, const std::string& font, double size, double pixelsPerPoint) {
    const FontStyle style = styleFor(font, size * pixelsPerPoint);
    const auto ls = lines(text);
    int w = 0;
    for (auto l : ls) w = std::max(w, fonts_.textWidth(style, l));
    const int skip = std::max(fonts_.metrics(style).lineSkip, style.size);
    if (w <= 0) return Pixmap();
    Pixmap out(w, skip * int(ls.size()));
    int y = 0;
    for (auto l : ls) {
        Pixmap line = fonts_.renderLine(style, l, Color{1, 1, 1, 1});
        if (line.valid()) out.draw(line, 0, y);
        // Advances even when a line yields no pixmap, so blank lines keep their height.
        y += skip;
    }
    return out;
}

} // namespace plat::stage2d
