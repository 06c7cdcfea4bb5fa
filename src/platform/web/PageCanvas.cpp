/*
 * Turns the layout library's callbacks into a recorded list of paint operations (fills, text,
 * pictures, markers, clips) and answers its questions about fonts, pictures, style sheets and the
 * window. Nothing is painted here: drawing callbacks build an operation and hand it to `add`,
 * which keeps it while a recording is attached. Positions stay in CSS pixels, while fonts are
 * measured in device pixels and divided back by the ratio. `create_font` must come first, since
 * measuring and drawing text look fonts up by the handle it returns. Addresses go through
 * `resolve`, which works from the base address that `set_base_url` changes.
 */
#include "platform/web/PageCanvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/render/FontLibrary.h"
#include "platform/web/WebAddress.h"

namespace plat::web {
namespace {

Color toColor(litehtml::web_color c) { return {c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f, c.alpha / 255.0f}; }

Rect toRect(const litehtml::position& p) { return {double(p.x), double(p.y), double(p.width), double(p.height)}; }

// Picks between two faces by searching the whole name in lower case, so "Courier New" and
// "monospace" both give "mono". A null name falls through to "sans".
std::string faceFor(const char* faceName) {
    std::string f = faceName ? faceName : "";
    std::transform(f.begin(), f.end(), f.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return (f.find("mono") != std::string::npos || f.find("courier") != std::string::npos) ? "mono" : "sans";
}

bool drawnStyle(litehtml::border_style s) {
    return s != litehtml::border_style_none && s != litehtml::border_style_hidden;
}

// Roman numerals for list markers (1..3999; others in digits).
std::string roman(int n, bool upper) {
    if (n <= 0 || n >= 4000) return std::to_string(n);
    // Must stay in descending order with the subtractive pairs (cm, xc, iv) in place, because the
    // loop below takes the largest value that still fits. 1994 becomes m, cm, xc, iv.
    static const std::pair<int, const char*> table[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                                        {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                                                        {5, "v"},    {4, "iv"},   {1, "i"}};
    std::string out;
    for (const auto& [v, s] : table)
        while (n >= v) {
            out += s;
            n -= v;
        }
    if (upper)
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

// Letters for list markers, counting a to z, then aa, ab and so on. Zero and negative numbers are
// written in digits.
std::string alpha(int n, bool upper) {
    if (n <= 0) return std::to_string(n);
    std::string out;
    while (n > 0) {
        // There is no zero letter, so the number is shifted down before each division. 28 becomes
        // 27, giving 'b' (27 % 26 = 1) with 1 left; that becomes 0, giving 'a', so the result is
        // "ab".
        --n;
        out.insert(out.begin(), char((upper ? 'A' : 'a') + n % 26));
        n /= 26;
    }
    return out;
}

std::string markerText(const litehtml::list_marker& m) {
    switch (m.marker_type) {
    case litehtml::list_style_type_decimal_leading_zero:
        return (m.index < 10 ? "0" : "") + std::to_string(m.index) + ".";
    case litehtml::list_style_type_lower_roman:
        return roman(m.index, false) + ".";
    case litehtml::list_style_type_upper_roman:
        return roman(m.index, true) + ".";
    case litehtml::list_style_type_lower_alpha:
    case litehtml::list_style_type_lower_latin:
        return alpha(m.index, false) + ".";
    case litehtml::list_style_type_upper_alpha:
    case litehtml::list_style_type_upper_latin:
        return alpha(m.index, true) + ".";
    default:
        return std::to_string(m.index) + ".";
    }
}

} // namespace

// A ratio of zero or less becomes 1, so the later divisions by it are sound.
PageCanvas::PageCanvas(FontLibrary* fonts, PageResources& resources, double pixelRatio)
    : fontLib_(fonts), resources_(resources), ratio_(pixelRatio > 0 ? pixelRatio : 1.0) {}

// A base given by the caller, such as a style sheet's address, is itself resolved against the
// page's base first; without one, the page's base is used.
std::string PageCanvas::resolve(const char* src, const char* baseurl) const {
    const std::string ref = src ? src : "";
    std::string base = (baseurl && *baseurl) ? resolveAddress(base_, baseurl) : base_;
    // A bare fragment replaces the one on the base: "#top" on "page.html#old" gives
    // "page.html#top".
    if (!ref.empty() && ref[0] == '#') return std::string(withoutFragment(base)) + ref;
    return resolveAddress(base, ref);
}

// Without an attached recording the operation is dropped, so drawing callbacks may run at any
// time.
void PageCanvas::add(PaintOp op) {
    if (paint_) paint_->ops.push_back(std::move(op));
}

void PageCanvas::fill(const litehtml::position& pos, litehtml::web_color color) {
    if (color.alpha == 0 || pos.width <= 0 || pos.height <= 0) return;
    PaintOp op;
    op.kind = PaintOp::Kind::Fill;
    op.rect = toRect(pos);
    op.color = toColor(color);
    add(std::move(op));
}

litehtml::uint_ptr PageCanvas::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                           litehtml::font_style italic, unsigned int decoration,
                                           litehtml::font_metrics* fm) {
    FontStyle style;
    style.face = faceFor(faceName);
    // Glyphs are sized in device pixels: 16 CSS pixels at a ratio of 1.5 ask for 24. The clamp
    // keeps zero or huge sizes within 1 to 400.
    style.size = std::clamp(int(std::lround(std::max(size, 1) * ratio_)), 1, 400);
    style.bold = weight >= 600;
    style.italic = italic == litehtml::fontStyleItalic;
    style.underline = (decoration & litehtml::font_decoration_underline) != 0;
    // The full decoration is part of the key because line-through and overline live in the font
    // entry, not in the style. Two fonts that differ only there need separate entries.
    const auto key = std::make_tuple(style.face, style.size, style.bold, style.italic, decoration);
    auto found = fontIndex_.find(key);
    std::size_t index;
    if (found != fontIndex_.end()) {
        index = found->second;
    } else {
        PageFont f;
        f.style = style;
        f.lineThrough = (decoration & litehtml::font_decoration_linethrough) != 0;
        f.overline = (decoration & litehtml::font_decoration_overline) != 0;
        int ascent = 0, descent = 0;
        if (fontLib_ && fontLib_->available()) {
            const auto m = fontLib_->metrics(style);
            ascent = m.ascent;
            descent = m.descent;
        } else {
            ascent = int(std::lround(style.size * 0.93));
            descent = int(std::lround(style.size * 0.24));
        }
        f.ascent = int(std::lround(ascent / ratio_));
        f.descent = int(std::lround(descent / ratio_));
        // Summed from the rounded parts, not rounded on its own, so that subtracting the descent
        // from the box's bottom leaves exactly the ascent above the baseline.
        f.height = f.ascent + f.descent;
        index = fonts_.size();
        fonts_.push_back(f);
        fontIndex_[key] = index;
    }
    if (fm) {
        const PageFont& f = fonts_[index];
        fm->ascent = f.ascent;
        fm->descent = f.descent;
        fm->height = f.height;
        fm->x_height = std::max(1, f.ascent / 2);
        // Spaces must be drawn under these decorations, or the line would break between words.
        fm->draw_spaces =
            (decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough)) != 0;
    }
    // Handles are the index plus one, which leaves 0 to mean no font. Users of a handle check it
    // and subtract one.
    return litehtml::uint_ptr(index + 1);
}

int PageCanvas::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    if (!text || hFont == 0 || hFont > fonts_.size()) return 0;
    const PageFont& f = fonts_[hFont - 1];
    const std::string_view t(text);
    // Without fonts the guess is 0.6 of the size per byte, so a character of several bytes counts
    // several times.
    const double device =
        (fontLib_ && fontLib_->available()) ? fontLib_->textWidth(f.style, t) : f.style.size * 0.6 * double(t.size());
    // Rounded up so the text fits its box: 31 device pixels at 1.5 are 20.67, hence 21. The small
    // subtraction keeps floating-point noise from turning an exact 20 into 21.
    return int(std::ceil(device / ratio_ - 1e-6));
}

void PageCanvas::draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr hFont,
                           litehtml::web_color color, const litehtml::position& pos) {
    if (!text || !*text || hFont == 0 || hFont > fonts_.size()) return;
    PaintOp op;
    op.kind = PaintOp::Kind::Text;
    op.rect = toRect(pos);
    op.color = toColor(color);
    op.font = int(hFont - 1);
    op.text = text;
    const PageFont& f = fonts_[op.font];
    const bool blank = op.text.find_first_not_of(" \t\n") == std::string::npos;
    // Blank text is worth recording only for its underline. The operation is copied, not moved,
    // since `bar` still reads its color below.
    if (!blank || f.style.underline) add(op);
    // Lines through or over the text: thin bars across its box.
    const double thickness = std::max(1.0, f.height / 14.0);
    // The box's bottom less the descent is the baseline, from which both bars are measured upward.
    const double baseline = pos.y + pos.height - f.descent;
    auto bar = [&](double y) {
        PaintOp b;
        b.kind = PaintOp::Kind::Fill;
        b.rect = {double(pos.x), y, double(pos.width), thickness};
        b.color = op.color;
        add(std::move(b));
    };
    if (f.lineThrough) bar(baseline - f.ascent * 0.35);
    if (f.overline) bar(baseline - f.ascent);
}

void PageCanvas::draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) {
    const Rect box = toRect(marker.pos);
    // A picture takes precedence over the marker type, even when that type is none.
    if (!marker.image.empty()) {
        PaintOp op;
        op.kind = PaintOp::Kind::Picture;
        op.rect = box;
        op.text = resolve(marker.image.c_str(), marker.baseurl);
        add(std::move(op));
        return;
    }
    PaintOp op;
    op.rect = box;
    op.color = toColor(marker.color);
    switch (marker.marker_type) {
    case litehtml::list_style_type_none:
        return;
    case litehtml::list_style_type_disc:
        op.kind = PaintOp::Kind::Disc;
        break;
    case litehtml::list_style_type_circle:
        op.kind = PaintOp::Kind::Ring;
        break;
    case litehtml::list_style_type_square:
        op.kind = PaintOp::Kind::Fill;
        break;
    default: {
        // Numbered markers: the number ends a little before the item's text, on its line.
        if (marker.font == 0 || marker.font > fonts_.size()) return;
        op.kind = PaintOp::Kind::Text;
        op.font = int(marker.font - 1);
        op.text = markerText(marker);
        const PageFont& f = fonts_[op.font];
        const int w = text_width(op.text.c_str(), marker.font);
        const double baseline = box.bottom() + (f.height - box.h) / 2.0;
        // The text's right edge meets the marker box's right edge, so numbers of different lengths
        // line up. The top is one ascent above the baseline, as height less descent is the ascent.
        op.rect = {box.right() - w, baseline - f.height + f.descent, double(w), double(f.height)};
        break;
    }
    }
    add(std::move(op));
}

void PageCanvas::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    int w = 0, h = 0;
    // The size is discarded here; the request uses the same resolved address that `get_image_size`
    // and the drawing callbacks use.
    resources_.pictureSize(resolve(src, baseurl), w, h);
}

void PageCanvas::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) {
    int w = 0, h = 0;
    resources_.pictureSize(resolve(src, baseurl), w, h);
    sz.width = w;
    sz.height = h;
}

void PageCanvas::draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) {
    // The color goes in before the picture, so it shows through wherever the picture is
    // transparent or does not reach.
    fill(bg.clip_box, bg.color);
    if (bg.image.empty()) return;
    const std::string url = resolve(bg.image.c_str(), bg.baseurl.c_str());
    const int w = bg.image_size.width, h = bg.image_size.height;
    // An empty size would divide by zero below and keep the tile loops from advancing. Returning
    // before the clip is pushed also keeps pushes and pops paired.
    if (w <= 0 || h <= 0) return;
    const Rect clip = toRect(bg.clip_box);
    // The layout gives the picture's position on the page already (its origin box included).
    const double x0 = bg.position_x, y0 = bg.position_y;
    const bool rx =
        bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
    const bool ry =
        bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
    // Tiles cover the clip box from the picture's position in both directions (at most 4096).
    double startX = x0, startY = y0;
    // Moves the start by whole tiles to at most one tile before the clip's left edge, from either
    // side. With a width of 20 and the clip at 0, a picture at 30 moves back two tiles to -10, and
    // one at -50 moves forward two to -10.
    if (rx) startX -= std::ceil((x0 - clip.x) / w) * w;
    if (ry) startY -= std::ceil((y0 - clip.y) / h) * h;
    PaintOp push;
    push.kind = PaintOp::Kind::ClipPush;
    push.rect = clip;
    add(push);
    int tiles = 0;
    // On an axis that does not repeat, the equality test holds for the first step only, giving one
    // row or column. The count is shared by both loops, so the limit applies to the whole
    // background.
    for (double y = startY; (ry ? y < clip.bottom() : y == startY) && tiles < 4096; y += h)
        for (double x = startX; (rx ? x < clip.right() : x == startX) && tiles < 4096; x += w, ++tiles) {
            PaintOp op;
            op.kind = PaintOp::Kind::Picture;
            op.rect = {x, y, double(w), double(h)};
            op.text = url;
            add(std::move(op));
        }
    PaintOp pop;
    pop.kind = PaintOp::Kind::ClipPop;
    add(pop);
}

// Each side is a solid bar inside the box, whatever its visible style, and rounded corners are not
// drawn. Left and right come last and run the full height, so their colors win at the corners.
void PageCanvas::draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& p, bool) {
    auto side = [&](const litehtml::border& s, litehtml::position r) {
        if (s.width > 0 && drawnStyle(s.style)) fill(r, s.color);
    };
    side(b.top, {p.x, p.y, p.width, b.top.width});
    side(b.bottom, {p.x, p.y + p.height - b.bottom.width, p.width, b.bottom.width});
    side(b.left, {p.x, p.y, b.left.width, p.height});
    side(b.right, {p.x + p.width - b.right.width, p.y, b.right.width, p.height});
}

// A relative base builds on the current one; a null or empty one leaves it unchanged.
void PageCanvas::set_base_url(const litehtml::tchar_t* base_url) {
    if (base_url && *base_url) base_ = resolveAddress(base_, base_url);
}

void PageCanvas::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
    if (!url || !*url || !onAnchor) return;
    onAnchor(resolve(url, nullptr));
}

// Works in place byte by byte, so the length never changes. The casts matter because passing a
// negative char to these functions is undefined. Capitalizing touches only the first byte of the
// piece given.
void PageCanvas::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    switch (tt) {
    case litehtml::text_transform_uppercase:
        for (auto& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
        break;
    case litehtml::text_transform_lowercase:
        for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        break;
    case litehtml::text_transform_capitalize:
        if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
        break;
    default:
        break;
    }
}

void PageCanvas::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) {
    const std::string resolved = resolve(url.c_str(), baseurl.c_str());
    if (!isLoadable(resolved)) return;
    if (const std::string* sheet = resources_.stylesheet(resolved)) {
        text = *sheet;
        // The base becomes the sheet's own address, so relative addresses inside it resolve from
        // there and not from the page. If the sheet cannot be had, both text and base stay as they
        // were.
        baseurl = resolved;
    }
}

// An axis without a valid clip gets a span from -1e7 to 1e7, which leaves it practically
// unbounded. Corner radii are ignored, so the clip is a plain rectangle. Each push needs a
// matching `del_clip`, or later operations stay clipped.
void PageCanvas::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x, bool valid_y) {
    constexpr double kFar = 1e7;
    PaintOp op;
    op.kind = PaintOp::Kind::ClipPush;
    op.rect = {valid_x ? double(pos.x) : -kFar, valid_y ? double(pos.y) : -kFar, valid_x ? double(pos.width) : 2 * kFar,
               valid_y ? double(pos.height) : 2 * kFar};
    add(std::move(op));
}

void PageCanvas::del_clip() {
    PaintOp op;
    op.kind = PaintOp::Kind::ClipPop;
    add(std::move(op));
}

void PageCanvas::get_client_rect(litehtml::position& client) const {
    client.x = 0;
    client.y = 0;
    client.width = clientW_;
    client.height = clientH_;
}

void PageCanvas::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = clientW_;
    media.height = clientH_;
    media.device_width = clientW_;
    media.device_height = clientH_;
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    // CSS counts 96 dots to the inch at a ratio of 1, so 1.5 reports 144. Width and height above
    // stay in CSS pixels.
    media.resolution = int(std::lround(96 * ratio_));
}

void PageCanvas::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture = "";
}

} // namespace plat::web
