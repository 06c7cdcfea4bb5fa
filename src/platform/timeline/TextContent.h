#pragma once
// What a text field shows: its styled runs, its text without markup and, for HTML, the source.
// Immutable and shared: every field made from one definition shows the same content (a document
// may place one long text many times) until code gives a field a text of its own. Layouts and
// rasters of a content are shared the same way by the fields that show it alike (same fonts,
// width and wrapping; same box and pixel scale).
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Pixmap.h"
#include "platform/timeline/ArtDefs.h"
#include "platform/timeline/TextLayout.h"

namespace plat {
class FontLibrary;
}

namespace plat::timeline {

struct TextContent {
    std::vector<TextRun> runs;
    std::string plain; // the runs' text with line breaks
    std::string html; // the HTML it was made from ("" for plain text)
    bool isHtml = false;

    static std::shared_ptr<const TextContent> empty();
    static std::shared_ptr<const TextContent> fromPlain(std::string_view text, const TextFormat& format);
    static std::shared_ptr<const TextContent> fromHtml(std::string html, const TextFormat& format);
    // This content with plain text appended in `format` (HTML stays HTML, its source unchanged).
    std::shared_ptr<const TextContent> appended(std::string_view text, const TextFormat& format) const;
    // A definition's content: made on the first call, the same pointer afterwards.
    static std::shared_ptr<const TextContent> of(const TextDef& def);

    // The runs laid out in an area `areaWidth` wide (see layoutText).
    std::shared_ptr<const TextLayout> layout(FontLibrary* fonts, double areaWidth, bool multiline, bool wordWrap) const;
    // `layout` (one of this content's) drawn into a box of width x height, at `scale` pixels per
    // unit, the text `inset` units inside the box; null when nothing can be drawn.
    std::shared_ptr<const Pixmap> raster(const std::shared_ptr<const TextLayout>& layout, FontLibrary* fonts, int width,
                                         int height, double scale, double inset) const;

private:
    // The last few results, most recent first.
    static constexpr std::size_t kRemembered = 4;
    struct LaidOut {
        const FontLibrary* fonts;
        double areaWidth;
        bool multiline, wordWrap;
        std::shared_ptr<const TextLayout> layout;
    };
    struct Drawn {
        std::shared_ptr<const TextLayout> layout;
        const FontLibrary* fonts;
        int width, height;
        double scale, inset;
        std::shared_ptr<const Pixmap> pixels;
    };
    mutable std::vector<LaidOut> layouts_;
    mutable std::vector<Drawn> rasters_;
};

} // namespace plat::timeline
