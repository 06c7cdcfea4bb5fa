#pragma once
// Text rasterising with the packaged fonts (SDL2_ttf): opens faces by name, size and style,
// measures lines and renders them into images. Shared by both display trees' text fields.
//
// Faces: "sans" (and every unknown face) is the packaged DejaVu Sans; "mono" is DejaVu Sans Mono
// when packaged. Bold and italic pick the matching font file (falling back to the regular one);
// underline is drawn by SDL2_ttf. Sizes are pixels (1..400). Fonts are opened on first use and
// kept until the library is destroyed. When no font file can be opened, measuring uses an
// estimate (0.6 em per character, 1.2 em per line) and rendering gives empty images; that
// failure is traced once.
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/render/Geometry.h"
#include "platform/render/Pixmap.h"

typedef struct _TTF_Font TTF_Font;

namespace plat {

class Trace;

struct FontStyle {
    std::string face = "sans";
    int size = 12;
    bool bold = false, italic = false, underline = false;
};

class FontLibrary {
public:
    // `fontDir` holds the font files (<appdir>/assets/fonts).
    explicit FontLibrary(std::string fontDir, Trace* trace = nullptr);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    struct LineMetrics {
        int ascent = 0; // pixels above the baseline
        int descent = 0; // pixels below (positive)
        int lineSkip = 0; // recommended distance between baselines
    };
    LineMetrics metrics(const FontStyle& style);
    // Width in pixels of one line of UTF-8 text.
    int textWidth(const FontStyle& style, std::string_view utf8);
    // One line rendered (anti-aliased, straight alpha) in a colour; invalid image for "".
    Pixmap renderLine(const FontStyle& style, std::string_view utf8, Color color);

    // True when at least the regular face opened.
    bool available();

private:
    TTF_Font* open(const FontStyle& style);
    std::string fileFor(const FontStyle& style, bool withStyle) const;

    std::string dir_;
    Trace* trace_;
    bool ttfStarted_ = false;
    bool warned_ = false;
    std::map<std::tuple<std::string, int>, TTF_Font*> fonts_; // (file, size)
};

} // namespace plat
