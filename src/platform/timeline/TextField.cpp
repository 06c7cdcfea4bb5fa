/*
 * Shows one text in a box, and handles its editing, link clicks and drawing. Setters replace the
 * shared content or change box settings, then mark the layout stale; nothing is measured until a
 * reader calls relayout. Drawing goes from relayout through a raster at a settled scale to a
 * texture stretched over the box. With autosize on, relayout also changes the box, so the box must
 * be read after it.
 */
#include "platform/timeline/TextField.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontLibrary.h"
#include "platform/render/Utf8.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/DrawContext.h"
#include "platform/timeline/Stage.h"

namespace plat::timeline {

namespace {
// Taken off the box width twice for the layout area, and added once when text is drawn or a point
// is tested against it.
constexpr double kGutter = 2;
} // namespace

TextField::TextField(DisplayEnv& env) : DisplayObject(Kind::Text), env_(&env), content_(TextContent::empty()) {}

TextField::TextField(DisplayEnv& env, const TextDef& def) : DisplayObject(Kind::Text), env_(&env) {
    format_ = def.format;
    boxW_ = def.width;
    boxH_ = def.height;
    multiline_ = def.multiline;
    wordWrap_ = def.wordWrap;
    autoSize_ = def.autoSize;
    input_ = def.input;
    selectable_ = def.selectable;
    maxChars_ = def.maxChars;
    // Takes the definition's shared content instead of parsing again; the first text change on
    // this field swaps the pointer and leaves other fields alone.
    content_ = TextContent::of(def);
    textChanged();
}

TextField::~TextField() = default;

void TextField::setText(std::string text) {
    content_ = TextContent::fromPlain(text, format_);
    textChanged();
}

void TextField::appendText(std::string_view text) {
    if (content_->isHtml) {
        // Appending plain text to formatted text keeps the formatting of what is there.
        const auto& runs = content_->runs;
        content_ = content_->appended(text, runs.empty() ? format_ : runs.back().format);
        textChanged();
        return;
    }
    // Plain text is rebuilt as a whole in the current default format.
    setText(content_->plain + std::string(text));
}

void TextField::setHtmlText(std::string html) {
    content_ = TextContent::fromHtml(std::move(html), format_);
    textChanged();
}

void TextField::setDefaultFormat(const TextFormat& f) {
    format_ = f;
    // Runs carry their format, so the content has to be made again for the new default to reach
    // them.
    if (content_->isHtml) setHtmlText(content_->html);
    else setText(content_->plain);
}

void TextField::setMultiline(bool on) {
    multiline_ = on;
    textChanged();
}
void TextField::setWordWrap(bool on) {
    wordWrap_ = on;
    textChanged();
}
void TextField::setAutoSize(bool on) {
    autoSize_ = on;
    textChanged();
}

void TextField::setBoxSize(double w, double h) {
    boxW_ = std::max(0.0, w);
    boxH_ = std::max(0.0, h);
    textChanged();
}

void TextField::setWidth(double w) {
    // The requested width is in scaled units: 200 at scale 2 gives a box of 100. A zero scale
    // would divide by zero, so the call is ignored then.
    if (scaleX() != 0) setBoxSize(w / std::abs(scaleX()), boxH_);
}
void TextField::setHeight(double h) {
    if (scaleY() != 0) setBoxSize(boxW_, h / std::abs(scaleY()));
}

// Needed after any change that affects layout. The raster is dropped as well, since raster()
// returns a kept one without comparing it to the text.
void TextField::textChanged() {
    dirty_ = true;
    raster_.reset();
}

void TextField::relayout() const {
    if (!dirty_) return;
    dirty_ = false;
    const double area = std::max(0.0, boxW_ - 2 * kGutter);
    layout_ = content_->layout(env_->fonts(), area, multiline_, wordWrap_);
    if (autoSize_) {
        auto* self = const_cast<TextField*>(this);
        // Wrapped multiline text keeps its width and grows only in height; otherwise the box
        // follows the text, so a text width of 57.3 gives ceil(61.3) = 62.
        if (!(multiline_ && wordWrap_)) self->boxW_ = std::ceil(layout_->textWidth + 2 * kGutter);
        self->boxH_ = std::ceil(layout_->textHeight + 2 * kGutter);
        // Alignment inside the new width.
        if (!(multiline_ && wordWrap_))
            layout_ = content_->layout(env_->fonts(), boxW_ - 2 * kGutter, multiline_, wordWrap_);
    }
}

double TextField::boxWidth() const {
    relayout();
    return boxW_;
}
double TextField::boxHeight() const {
    relayout();
    return boxH_;
}
double TextField::textWidth() const {
    relayout();
    return layout_->textWidth;
}
double TextField::textHeight() const {
    relayout();
    return layout_->textHeight;
}
int TextField::numLines() const {
    relayout();
    return static_cast<int>(layout_->lines.size());
}
const TextLayout& TextField::layout() const {
    relayout();
    return *layout_;
}

std::string TextField::linkAt(Point p) const {
    relayout();
    for (const auto& line : layout_->lines) {
        const double top = kGutter + line.y;
        // Ranges include their start and exclude their end, so a point on the edge between two
        // lines or spans belongs to the later one.
        if (p.y < top || p.y >= top + line.height) continue;
        for (const auto& s : line.spans) {
            const double left = kGutter + line.x + s.x;
            if (p.x >= left && p.x < left + s.width) return content_->runs[static_cast<std::size_t>(s.run)].href;
        }
    }
    return {};
}

void TextField::insertText(std::string_view utf8) {
    std::string add(utf8);
    // Done before the length check, so a break turned into a space still counts as one character.
    if (!multiline_) std::replace(add.begin(), add.end(), '\n', ' ');
    if (maxChars_ > 0) {
        const std::size_t have = codePoints(content_->plain);
        if (have >= static_cast<std::size_t>(maxChars_)) return;
        // Cuts by code points, not bytes, to keep UTF-8 sequences whole: with a limit of 10 and 8
        // present, five typed characters are cut to two. The limit is applied here only; setText
        // and appendText do not check it.
        add.resize(bytesOfCodePoints(add, static_cast<std::size_t>(maxChars_) - have));
    }
    if (add.empty()) return;
    appendText(add);
    changed.emit();
}

void TextField::deleteBackward() {
    const std::string& plain = content_->plain;
    if (plain.empty()) return;
    // substr makes its copy before setText replaces the content that plain refers to. Going
    // through setText also turns HTML content into plain text in the default format.
    setText(plain.substr(0, lastCodePointStart(plain)));
    changed.emit();
}

Rect TextField::contentBounds() const {
    relayout();
    return {0, 0, boxW_, boxH_};
}

bool TextField::hitsContent(Point p) const { return contentBounds().contains(p.x, p.y); }

std::shared_ptr<const Pixmap> TextField::raster(const Renderer& renderer, long long allowance,
                                                double drawnScale) const {
    relayout();
    // Drawn at the scale it settles at on screen (a text magnified by the stage's fit stays sharp);
    // while that scale moves, the raster it has serves, drawn scaled.
    if (rasterWatch_.due(raster_ != nullptr, rasterScale_, drawnScale)) {
        const double wanted = artRasterScale(drawnScale);
        // A kept raster is dropped only if the settled scale really differs, which avoids
        // redrawing the same pixels.
        if (raster_ && wanted != rasterScale_) raster_.reset();
        rasterScale_ = wanted;
    }
    if (raster_) return raster_;
    const int w = static_cast<int>(std::ceil(boxW_)), h = static_cast<int>(std::ceil(boxH_));
    if (w <= 0 || h <= 0) return nullptr;
    // A box beyond the raster limits is drawn at a lower resolution, scaled up when drawn.
    const Renderer::RasterSize px = renderer.fitRaster(w * rasterScale_, h * rasterScale_, "a text field", allowance);
    // The smaller ratio keeps both sides within the reduced size: a 1000 x 200 box limited to 1000
    // x 220 pixels is drawn at min(1, 1.1) = 1.
    const double scale =
        px.reduced ? std::min(static_cast<double>(px.width) / w, static_cast<double>(px.height) / h) : rasterScale_;
    raster_ = content_->raster(layout_, env_->fonts(), w, h, scale, kGutter);
    return raster_;
}

void TextField::draw(DrawContext& ctx, const Affine& toTarget, float alpha) const {
    // The longer of the two transformed unit axes, so under uneven scaling the text is rastered
    // for the more magnified direction: 2 across and 3 down gives 3.
    const double drawnScale = std::max(std::hypot(toTarget.a, toTarget.b), std::hypot(toTarget.c, toTarget.d));
    auto img = raster(ctx.renderer, ctx.cache.allowance(), drawnScale);
    if (!img) return;
    GpuTexturePtr tex = ctx.cache.image(ctx.renderer, img);
    if (!tex) return;
    // Raster pixels -> the box.
    const Affine place = Affine::scaling(std::ceil(boxW_) / tex->width(), std::ceil(boxH_) / tex->height());
    ctx.renderer.drawTexture(*tex, {}, toTarget * place, Color{1, 1, 1, alpha});
}

void TextField::ownPointer(DisplayEvent& e) {
    if (e.type == PointerType::Press) {
        pressedLink_ = linkAt(globalToLocal(e.stagePoint));
        if (input_)
            if (Stage* s = stage()) s->setFocus(this);
    } else if (e.type == PointerType::Release) {
        const std::string href = linkAt(globalToLocal(e.stagePoint));
        // Links are matched by href, not by span, so pressing one piece of a link and releasing on
        // another piece with the same href counts as a click.
        const bool same = !href.empty() && href == pressedLink_;
        // Cleared before emitting, and href is a local copy, so a handler may change this field's
        // text.
        pressedLink_.clear();
        if (same) link.emit(href);
    }
}

void TextField::destroy() {
    link.clear();
    changed.clear();
    DisplayObject::destroy();
}

} // namespace plat::timeline
