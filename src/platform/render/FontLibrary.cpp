/*
 * Opens font files of one directory through SDL2_ttf, measures lines of text and draws them into
 * pixmaps. Metrics, width and drawing go through open(), which finds or loads the font for a style
 * and caches it by file and size. When no font can be had, measuring falls back to estimates from
 * the size, while drawing gives an empty Pixmap.
 */
#include "platform/render/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/render/Utf8.h"
#include "platform/runtime/Trace.h"

namespace plat {

namespace {

bool fileExists(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return f.good();
}

int clampSize(int size) { return std::clamp(size, 1, 400); }

} // namespace

FontLibrary::FontLibrary(std::string fontDir, Trace* trace) : dir_(std::move(fontDir)), trace_(trace) {
    ttfStarted_ = TTF_Init() == 0; // SDL2_ttf counts its users
}

// Fonts have to be closed before TTF_Quit shuts the library down. Null entries stand for files
// that could not be opened.
FontLibrary::~FontLibrary() {
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

std::string FontLibrary::fileFor(const FontStyle& style, bool withStyle) const {
    std::string base = style.face == "mono" ? "DejaVuSansMono" : "DejaVuSans";
    if (withStyle) {
        if (style.bold && style.italic) base += "-BoldOblique";
        else if (style.bold) base += "-Bold";
        else if (style.italic) base += "-Oblique";
    }
    return dir_ + "/" + base + ".ttf";
}

// A cached font is shared by styles that differ only in underline or a faked bold or italic. The
// style is therefore set on each call, and the returned font keeps it only until the next open().
TTF_Font* FontLibrary::open(const FontStyle& style) {
    if (!ttfStarted_) return nullptr;
    const int size = clampSize(style.size);
    for (bool withStyle : {true, false}) {
        const std::string file = fileFor(style, withStyle);
        const auto key = std::make_tuple(file, size);
        auto it = fonts_.find(key);
        if (it == fonts_.end()) {
            TTF_Font* f = fileExists(file) ? TTF_OpenFont(file.c_str(), size) : nullptr;
            // A failure is cached as null too, so a missing file is not looked for again.
            it = fonts_.emplace(key, f).first;
        }
        if (it->second) {
            int want = TTF_STYLE_NORMAL;
            if (style.underline) want |= TTF_STYLE_UNDERLINE;
            // Without the styled file, let SDL2_ttf fake the style.
            if (!withStyle && style.bold) want |= TTF_STYLE_BOLD;
            if (!withStyle && style.italic) want |= TTF_STYLE_ITALIC;
            // Setting a style makes SDL2_ttf drop its cached glyphs, so an unchanged one is left
            // alone.
            if (TTF_GetFontStyle(it->second) != want) TTF_SetFontStyle(it->second, want);
            return it->second;
        }
        if (style.face == "mono") return open(FontStyle{"sans", style.size, style.bold, style.italic, style.underline});
    }
    if (!warned_ && trace_) {
        warned_ = true;
        trace_->write("fonts: cannot open " + fileFor(style, false) + "; text is measured by estimate");
    }
    return nullptr;
}

bool FontLibrary::available() { return open(FontStyle{}) != nullptr; }

// SDL2_ttf gives the descent as a negative number, which is turned positive here to match the
// estimate. Without a font, size 20 gives 19, 5 and 24.
FontLibrary::LineMetrics FontLibrary::metrics(const FontStyle& style) {
    if (TTF_Font* f = open(style)) return {TTF_FontAscent(f), -TTF_FontDescent(f), TTF_FontLineSkip(f)};
    const int size = clampSize(style.size);
    return {static_cast<int>(std::lround(size * 0.95)), static_cast<int>(std::lround(size * 0.25)),
            static_cast<int>(std::lround(size * 1.2))};
}

int FontLibrary::textWidth(const FontStyle& style, std::string_view utf8) {
    if (utf8.empty()) return 0;
    if (TTF_Font* f = open(style)) {
        int w = 0, h = 0;
        const std::string s(utf8);
        if (TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0) return w;
    }
    // Ten code points at size 20 are taken to be 120 wide.
    return static_cast<int>(std::lround(codePoints(utf8) * clampSize(style.size) * 0.6));
}

Pixmap FontLibrary::renderLine(const FontStyle& style, std::string_view utf8, Color color) {
    if (utf8.empty()) return {};
    TTF_Font* f = open(style);
    if (!f) return {};
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    const SDL_Color c{ch(color.r), ch(color.g), ch(color.b), ch(color.a)};
    // SDL2_ttf needs a terminated string, which a string_view does not promise.
    const std::string s(utf8);
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), c);
    if (!surf) return {};
    return Pixmap(surf);
}

} // namespace plat
