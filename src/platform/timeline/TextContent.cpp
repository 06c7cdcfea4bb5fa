#include "platform/timeline/TextContent.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontLibrary.h"

namespace plat::timeline {

namespace {

// Puts a new result in front of a short most-recent-first list.
template <class T>
void remember(std::vector<T>& list, T entry, std::size_t most) {
    // A cache hit does not reorder the list, so the entry dropped is the one made longest ago:
    // with a limit of 4, the fifth result pushes out the first.
    list.insert(list.begin(), std::move(entry));
    if (list.size() > most) list.pop_back();
}

} // namespace

std::shared_ptr<const TextContent> TextContent::empty() {
    static const std::shared_ptr<const TextContent> none = std::make_shared<const TextContent>();
    return none;
}

std::shared_ptr<const TextContent> TextContent::fromPlain(std::string_view text, const TextFormat& format) {
    auto c = std::make_shared<TextContent>();
    c->runs = plainTextRuns(text, format);
    c->plain = runsText(c->runs);
    return c;
}

std::shared_ptr<const TextContent> TextContent::fromHtml(std::string html, const TextFormat& format) {
    auto c = std::make_shared<TextContent>();
    // Parsing comes before the move below, which empties html.
    c->runs = htmlTextRuns(html, format);
    c->plain = runsText(c->runs);
    c->html = std::move(html);
    c->isHtml = true;
    return c;
}

std::shared_ptr<const TextContent> TextContent::appended(std::string_view text, const TextFormat& format) const {
    auto c = std::make_shared<TextContent>();
    c->runs = runs;
    for (auto& r : plainTextRuns(text, format)) c->runs.push_back(std::move(r));
    c->plain = runsText(c->runs);
    c->html = html;
    c->isHtml = isHtml;
    return c;
}

// The result stays in the definition, so a later change to its text or format is not picked up
// once the content exists.
std::shared_ptr<const TextContent> TextContent::of(const TextDef& def) {
    if (!def.shared.content)
        def.shared.content = def.html ? fromHtml(def.text, def.format) : fromPlain(def.text, def.format);
    return def.shared.content;
}

std::shared_ptr<const TextLayout> TextContent::layout(FontLibrary* fonts, double areaWidth, bool multiline,
                                                      bool wordWrap) const {
    // Widths are compared exactly; the slightest difference in areaWidth makes a new layout.
    for (const LaidOut& l : layouts_)
        if (l.fonts == fonts && l.areaWidth == areaWidth && l.multiline == multiline && l.wordWrap == wordWrap)
            return l.layout;
    auto laid = std::make_shared<const TextLayout>(layoutText(runs, fonts, areaWidth, multiline, wordWrap));
    remember(layouts_, LaidOut{fonts, areaWidth, multiline, wordWrap, laid}, kRemembered);
    return laid;
}

std::shared_ptr<const Pixmap> TextContent::raster(const std::shared_ptr<const TextLayout>& layout, FontLibrary* fonts,
                                                  int width, int height, double scale, double inset) const {
    if (!layout || !fonts || width <= 0 || height <= 0 || !(scale > 0) || plain.empty()) return nullptr;
    for (const Drawn& d : rasters_)
        if (d.layout == layout && d.fonts == fonts && d.width == width && d.height == height && d.scale == scale &&
            d.inset == inset)
            return d.pixels;
    const int w = std::max(1, static_cast<int>(std::ceil(width * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(height * scale)));
    auto img = std::make_shared<Pixmap>(w, h);
    // Glyph advances do not scale exactly with the size (a small size rounds them differently),
    // and over a long run their error adds up: at any other scale than 1 the text is laid out
    // again in the pixel sizes it is drawn in, so that each run starts where the one before it
    // ends (the space before a bold run stays a space) and lines break where the drawn words fit.
    std::vector<TextRun> scaledRuns;
    TextLayout scaled;
    const std::vector<TextRun>* drawnRuns = &runs;
    const TextLayout* drawn = layout.get();
    double unit = scale; // pixels per layout unit
    if (scale != 1) {
        scaledRuns = runs;
        for (TextRun& r : scaledRuns) r.format.size = std::max(1.0, std::round(r.format.size * scale));
        scaled = layoutText(scaledRuns, fonts, layout->areaWidth * scale, layout->multiline, layout->wordWrap);
        drawnRuns = &scaledRuns;
        drawn = &scaled;
        unit = 1;
    }
    for (const auto& line : drawn->lines) {
        for (const auto& s : line.spans) {
            const TextFormat& f = (*drawnRuns)[static_cast<std::size_t>(s.run)].format;
            const int size = std::max(1, static_cast<int>(std::lround(f.size * unit)));
            const FontStyle st{f.face, size, f.bold, f.italic, f.underline};
            Pixmap part = fonts->renderLine(st, s.text, f.color);
            if (!part.valid()) continue;
            const auto m = fonts->metrics(st);
            img->draw(part, static_cast<int>(std::lround(inset * scale + (line.x + s.x) * unit)),
                      static_cast<int>(std::lround(inset * scale + (line.y + line.ascent) * unit - m.ascent)));
        }
    }
    remember(rasters_, Drawn{layout, fonts, width, height, scale, inset, img}, kRemembered);
    return img;
}

} // namespace plat::timeline
