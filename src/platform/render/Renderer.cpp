#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/runtime/Trace.h"
#include "platform/runtime/WholeNumber.h"

namespace plat {

GpuTexture::GpuTexture(SDL_Texture* texture, int width, int height, bool opaque, bool target)
    : texture_(texture), width_(width), height_(height), opaque_(opaque), target_(target) {}

GpuTexture::~GpuTexture() { dispose(); }

// Clearing the pointer makes a second call, or the destructor after an explicit dispose(), do
// nothing.
void GpuTexture::dispose() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

namespace {
// Rounds to the nearest step: 0.5 gives 128, and an alpha of 0.001 gives 0, which the draw methods
// take as invisible.
Uint8 to8(float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A rectangle of wholly opaque pixels of a picture: the run of them through its centre along the
// middle row, grown row by row while it stays opaque; when that is less than half the picture,
// the larger of it and the same along the middle column. Empty when the centre pixel is not
// opaque. Not the largest such rectangle, but a panel with rounded corners gives all of it but the
// corner rows.
Rect opaqueInterior(const Pixmap& image) {
    SDL_Surface* s = image.surface();
    const int w = s->w, h = s->h, pitch = s->pitch;
    if (w <= 0 || h <= 0) return {};
    const auto* alpha = static_cast<const Uint8*>(s->pixels) + 3; // of pixel (0, 0); 4 bytes a pixel
    const auto opaque = [&](int x, int y) { return alpha[y * pitch + x * 4] == 255; };
    // Whether a row (column) is opaque from a0 to a1: a run of alpha bytes `step` apart.
    const auto run = [](const Uint8* p, int n, int step) {
        for (int i = 0; i < n; ++i, p += step)
            if (*p != 255) return false;
        return true;
    };
    const int cx = w / 2, cy = h / 2;
    if (!opaque(cx, cy)) return {};
    // Half-open ranges that start as the centre pixel alone: x1 and y1 are one past the last pixel
    // taken, so the widths below are plain differences.
    int x0 = cx, x1 = cx + 1, y0 = cy, y1 = cy + 1;
    while (x0 > 0 && opaque(x0 - 1, cy)) --x0;
    while (x1 < w && opaque(x1, cy)) ++x1;
    while (y0 > 0 && run(alpha + (y0 - 1) * pitch + x0 * 4, x1 - x0, 4)) --y0;
    while (y1 < h && run(alpha + y1 * pitch + x0 * 4, x1 - x0, 4)) ++y1;
    // For a 100 x 40 panel whose top and bottom 8 rows have clear corners, the middle row gives
    // the full 100 pixels and grows to 24 rows: 2400 of 4000 pixels, so the column scan is
    // skipped.
    const Rect byRow{double(x0), double(y0), double(x1 - x0), double(y1 - y0)};
    // Half the picture or more: enough to cover with (and a second scan would cost as much again).
    if (2.0 * byRow.w * byRow.h >= double(w) * h) return byRow;
    x0 = cx, x1 = cx + 1, y0 = cy, y1 = cy + 1;
    while (y0 > 0 && opaque(cx, y0 - 1)) --y0;
    while (y1 < h && opaque(cx, y1)) ++y1;
    while (x0 > 0 && run(alpha + y0 * pitch + (x0 - 1) * 4, y1 - y0, pitch)) --x0;
    while (x1 < w && run(alpha + y0 * pitch + x1 * 4, y1 - y0, pitch)) ++x1;
    const Rect byColumn{double(x0), double(y0), double(x1 - x0), double(y1 - y0)};
    return byColumn.w * byColumn.h > byRow.w * byRow.h ? byColumn : byRow;
}

// The whole pixels inside a rectangle, less `margin` pixels on every side.
Rect innerPixels(const Rect& r, double margin) {
    // Rounds inwards before taking the margin off: 2.3 to 9.7 with a margin of 1 becomes 4 to 8.
    const double x0 = std::ceil(r.x) + margin, y0 = std::ceil(r.y) + margin;
    const double x1 = std::floor(r.right()) - margin, y1 = std::floor(r.bottom()) - margin;
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The smallest rectangle of whole pixels holding a rectangle.
Rect wholePixels(const Rect& r) {
    // An empty rectangle must stay empty: rounding one of no width at 2.5 outwards would make it a
    // pixel wide.
    if (r.empty()) return r;
    const double x0 = std::floor(r.x), y0 = std::floor(r.y);
    return {x0, y0, std::ceil(r.right()) - x0, std::ceil(r.bottom()) - y0};
}

// Shared edges count as inside.
bool inside(const Rect& in, const Rect& out) {
    return in.x >= out.x && in.y >= out.y && in.right() <= out.right() && in.bottom() <= out.bottom();
}
} // namespace

std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) throw std::runtime_error(std::string("cannot create frame surface: ") + SDL_GetError());
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        // The Renderer that would own the surface does not exist yet, so it is freed here before
        // the throw.
        SDL_FreeSurface(surface);
        throw std::runtime_error(std::string("cannot create software renderer: ") + SDL_GetError());
    }
    return std::unique_ptr<Renderer>(new Renderer(r, surface, width, height));
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, int width, int height) {
    // SDL reads this hint when a texture is created, so it has to be set before the first one.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Renderer* r = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!r) throw std::runtime_error(std::string("cannot create renderer: ") + SDL_GetError());
    // Callers keep drawing in width x height units; SDL scales them to the window's real size.
    SDL_RenderSetLogicalSize(r, width, height);
    return std::unique_ptr<Renderer>(new Renderer(r, nullptr, width, height));
}

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* surface, int width, int height)
    : renderer_(renderer), surface_(surface), width_(width), height_(height) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // A backend that reports 0 names no limit, so the default side stands in for it.
        const int side = std::min(info.max_texture_width > 0 ? info.max_texture_width : kDefaultMaxTextureSide,
                                  info.max_texture_height > 0 ? info.max_texture_height : kDefaultMaxTextureSide);
        maxTextureSide_ = std::max(side, 1);
    }
}

// Turns a wanted size into whole pixels that fit both the largest texture side and the pixel
// budget, shrinking both sides by one factor so the shape is kept. With a largest side of 4096,
// 8192 x 1000 gets the factor 0.5 and becomes 4096 x 500, unless the budget asks for less. The
// last field of the result tells the caller that it was reduced and must scale its drawing.
Renderer::RasterSize Renderer::fitRaster(double width, double height, std::string_view what, long long budget) const {
    const double pixels = static_cast<double>(std::clamp(budget, 1LL, kRasterPixelBudget));
    // Has to come before the casts below: converting an infinity or NaN to int is undefined.
    if (!std::isfinite(width) || !std::isfinite(height)) {
        if (trace_) trace_->write("render: " + std::string(what) + " has no finite size; drawn at 1 x 1");
        return {1, 1, true};
    }
    const double w = std::max(1.0, std::ceil(width)), h = std::max(1.0, std::ceil(height));
    const double side = maxTextureSide_;
    // The budget limits an area, which shrinks with the square of the factor, hence the root: a
    // quarter of the pixels means half of each side.
    const double factor = std::min({1.0, side / w, side / h, std::sqrt(pixels / (w * h))});
    if (factor >= 1.0) return {static_cast<int>(w), static_cast<int>(h), false};
    // Rounding down keeps the result within the limits, and the clamp keeps a thin shape from
    // vanishing: 10000 x 1 with a side of 4096 would otherwise get a height of 0.
    RasterSize out{std::clamp(static_cast<int>(std::floor(w * factor)), 1, maxTextureSide_),
                   std::clamp(static_cast<int>(std::floor(h * factor)), 1, maxTextureSide_), true};
    if (trace_)
        trace_->write("render: " + std::string(what) + " of " + std::to_string(static_cast<long long>(w)) + " x " +
                      std::to_string(static_cast<long long>(h)) + " pixels drawn at " + std::to_string(out.width) +
                      " x " + std::to_string(out.height) + " (largest texture " + std::to_string(maxTextureSide_) +
                      ", at most " + std::to_string(static_cast<long long>(pixels)) + " pixels)");
    return out;
}

Renderer::~Renderer() {
    target_.reset();
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// upload() and createTarget() both end here, so each new texture gets a version number of its own.
// Recordings compare textures by that number. A wholly opaque texture notes its full size as
// opaque area, whatever area was passed.
GpuTexturePtr Renderer::made(SDL_Texture* t, int width, int height, bool opaque, bool target, const Rect& opaqueArea) {
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    auto tex = std::make_shared<GpuTexture>(t, width, height, opaque, target);
    tex->opaqueArea_ = opaque ? Rect{0, 0, double(width), double(height)} : opaqueArea;
    tex->version_ = nextVersion_++;
    return tex;
}

GpuTexturePtr Renderer::upload(const Pixmap& image) {
    if (!image.valid()) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, image.surface());
    if (!t) return nullptr;
    const Rect interior = opaqueInterior(image);
    // The interior holds only pixels of alpha 255, so when it is as large as the picture, the
    // picture has no translucent pixel and can be drawn unblended.
    const bool opaque = interior.w == image.width() && interior.h == image.height();
    return made(t, image.width(), image.height(), opaque, false, interior);
}

GpuTexturePtr Renderer::createTarget(int width, int height, bool opaque) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return nullptr;
    return made(t, width, height, opaque, true);
}

// The clip is applied again after the stack is emptied, because setTarget() has just applied the
// old one.
void Renderer::beginFrame(Color clear) {
    setTarget(nullptr);
    clips_.clear();
    applyClip();
    SDL_SetRenderDrawColor(renderer_, to8(clear.r), to8(clear.g), to8(clear.b), to8(clear.a));
    SDL_RenderClear(renderer_);
}

// Only a window has something to present to; a headless frame stays in its surface.
void Renderer::endFrame() {
    if (!surface_) SDL_RenderPresent(renderer_);
}

void Renderer::Recording::clear() {
    commands.clear(); // lets go of the textures; the storage stays for the next frame
    vertices.clear();
    indices.clear();
}

namespace {
bool same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool same(const Affine& a, const Affine& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
bool same(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
bool same(const Vertex& a, const Vertex& b) {
    return a.x == b.x && a.y == b.y && same(a.color, b.color) && a.u == b.u && a.v == b.v;
}
} // namespace

// Compares one command with another, possibly at a different position in the other recording. The
// offsets first and firstIndex are left out on purpose: an added draw shifts all later ones, and
// changedAreas() must still recognise those as equal. Their vertices and indices are therefore
// compared one by one from each command's own start. A texture counts as changed when its version
// differs, which drawInto() brings about.
bool Renderer::Recording::sameCommand(std::size_t i, const Recording& o, std::size_t j) const {
    const Command& a = commands[i];
    const Command& b = o.commands[j];
    if (a.kind != b.kind || a.blend != b.blend || a.version != b.version || !same(a.rect, b.rect) ||
        !same(a.transform, b.transform) || !same(a.color, b.color) || a.count != b.count ||
        a.indexCount != b.indexCount)
        return false;
    for (std::size_t k = 0; k < a.count; ++k)
        if (!same(vertices[a.first + k], o.vertices[b.first + k])) return false;
    for (std::size_t k = 0; k < a.indexCount; ++k)
        if (indices[a.firstIndex + k] != o.indices[b.firstIndex + k]) return false;
    return true;
}

bool Renderer::Recording::operator==(const Recording& o) const {
    if (!same(background, o.background) || commands.size() != o.commands.size()) return false;
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (!sameCommand(i, o, i)) return false;
    return true;
}

// Starts with no clip and no commands. The emptied stack needs no command of its own, since a
// replay also begins with nothing but the area's clip in force.
void Renderer::beginRecording() {
    setTarget(nullptr);
    clips_.clear();
    current_.clear();
    recording_ = true;
}

bool Renderer::endRecording(Color clear) {
    recording_ = false;
    current_.background = clear;
    // Before the comparison, because shown_ went through the same step. A change that lies wholly
    // under an opaque draw then does not count as a change.
    dropHidden();
    return !(current_ == shown_);
}

void Renderer::record(Command c, const Rect& box, const Rect* hides) {
    // A box grown to whole pixels: anti-aliased edges and SDL's rounding stay inside it.
    const Rect area = drawableArea();
    // One pixel more than rounding outwards: 10.4 to 20.2 becomes 9 to 22. Too large a box only
    // costs some drawing, while too small a one would leave stale pixels behind.
    const double x0 = std::floor(box.x) - 1, y0 = std::floor(box.y) - 1;
    const double x1 = std::ceil(box.right()) + 1, y1 = std::ceil(box.bottom()) + 1;
    c.seen = Rect{x0, y0, x1 - x0, y1 - y0}.intersected(area);
    // What it surely overwrites: whole pixels within its clip, a pixel in from each edge (the
    // backends cut sub-pixel rectangles to whole pixels in ways of their own).
    if (hides) c.cover = innerPixels(hides->intersected(area), 1);
    current_.commands.push_back(std::move(c));
}

// Removes draws that a later opaque draw covers completely. The first pass only marks them, and
// the second closes the gaps in place, keeping the order. Vertices and indices of removed
// triangles stay in their arrays unread, since they are reached only through a command's offsets.
void Renderer::dropHidden() {
    std::vector<Command>& commands = current_.commands;
    const auto isClip = [](const Command& c) {
        return c.kind == Command::Kind::Clip || c.kind == Command::Kind::NoClip;
    };
    // From the top down, against the largest covers drawn above.
    constexpr std::size_t kCovers = 8;
    // A fixed number of covers bounds the work to at most eight tests a command. A cover that is
    // not kept only means that a hidden draw is drawn after all.
    Rect covers[kCovers];
    std::size_t coverCount = 0;
    bool dropped = false;
    for (std::size_t i = commands.size(); i-- > 0;) {
        Command& c = commands[i];
        // Clips need no tracking here: seen and cover were cut to the clip in force when the draw
        // was recorded.
        if (isClip(c)) continue;
        bool hidden = false;
        for (std::size_t k = 0; k < coverCount && !hidden && !c.seen.empty(); ++k) hidden = inside(c.seen, covers[k]);
        // A hidden draw adds no cover of its own. That cover would lie within its seen box, and so
        // within the cover that hid it.
        if (hidden) {
            // Lets go of the texture now instead of when the recording is cleared.
            c.hold.reset();
            c.texture = nullptr;
            c.kind = Command::Kind::Hidden;
            dropped = true;
            continue;
        }
        if (c.cover.empty()) continue;
        if (coverCount < kCovers) {
            covers[coverCount++] = c.cover;
            continue;
        }
        // With the table full, a new cover replaces the smallest one, and only if it is larger.
        Rect* smallest = std::min_element(covers, covers + kCovers,
                                          [](const Rect& a, const Rect& b) { return a.w * a.h < b.w * b.h; });
        if (smallest->w * smallest->h < c.cover.w * c.cover.h) *smallest = c.cover;
    }
    if (!dropped) return;
    // Clip changes set the whole clip state: of two in a row only the later one counts, and one
    // that no draw follows counts for nothing.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        Command& c = commands[i];
        if (c.kind == Command::Kind::Hidden) continue;
        // After clip A, a hidden draw, clip B and a draw, kept steps back so that B takes A's
        // place.
        if (isClip(c) && kept > 0 && isClip(commands[kept - 1])) --kept;
        // The test avoids moving a command onto itself while nothing has been removed yet.
        if (kept != i) commands[kept] = std::move(c);
        ++kept;
    }
    if (kept > 0 && isClip(commands[kept - 1])) --kept;
    commands.erase(commands.begin() + static_cast<std::ptrdiff_t>(kept), commands.end());
}

namespace {
// Adds a box to a few rectangles: it joins every rectangle it touches (and they each other);
// beyond kMaxAreas rectangles all become one.
constexpr std::size_t kMaxAreas = 8;
// Rectangles that merely share an edge touch too, so neighbours become one area and are replayed
// once.
bool touch(const Rect& a, const Rect& b) {
    return a.x <= b.right() && b.x <= a.right() && a.y <= b.bottom() && b.y <= a.bottom();
}
void addArea(std::vector<Rect>& areas, Rect box) {
    if (box.empty()) return;
    for (std::size_t i = 0; i < areas.size();) {
        if (touch(areas[i], box)) {
            box = box.united(areas[i]);
            areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(i));
            // The box has grown and may now reach rectangles already passed, so the search starts
            // over. The rectangles kept in the list thus never touch one another.
            i = 0;
            continue;
        }
        ++i;
    }
    areas.push_back(box);
    // The ninth separate area turns the list into one bounding rectangle, which limits how often
    // replayRecording() walks the commands.
    if (areas.size() > kMaxAreas) {
        Rect all;
        for (const Rect& r : areas) all = all.united(r);
        areas.assign(1, all);
    }
}
} // namespace

// Collects the screen areas in which the new recording differs from the shown one. False means
// that the whole frame must be redrawn, after a change of background or of a clip; out may then be
// partly filled and is not to be used.
bool Renderer::changedAreas(std::vector<Rect>& out) const {
    out.clear();
    const Recording& a = current_;
    const Recording& b = shown_;
    if (!same(a.background, b.background)) return false;
    const auto isClip = [](const Command& c) {
        return c.kind == Command::Kind::Clip || c.kind == Command::Kind::NoClip;
    };
    const std::size_t na = a.commands.size(), nb = b.commands.size();
    if (na == nb) { // command by command
        for (std::size_t i = 0; i < na; ++i) {
            if (a.sameCommand(i, b, i)) continue;
            if (isClip(a.commands[i])) return false; // a clip that changed changes what every later draw shows
            // Both boxes are needed: the new one to paint the draw where it is now, the old one to
            // erase it where it was.
            addArea(out, wholePixels(a.commands[i].seen));
            addArea(out, wholePixels(b.commands[i].seen));
        }
        return true;
    }
    // Draws came or went: what lies between the longest common start and end differs. The draws of
    // the common end stand under the same clips as before unless a clip change lies between.
    std::size_t start = 0, end = 0;
    while (start < na && start < nb && a.sameCommand(start, b, start)) ++start;
    while (end < na - start && end < nb - start && a.sameCommand(na - 1 - end, b, nb - 1 - end)) ++end;
    // With A B C D shown and A X B C D recorded, start is 1 and end is 3: only the area of X is
    // redrawn, although three later draws have moved by one place.
    for (const auto& [r, n] : {std::pair{&a, na}, std::pair{&b, nb}}) {
        for (std::size_t i = start; i < n - end; ++i) {
            if (isClip(r->commands[i])) return false;
            addArea(out, wholePixels(r->commands[i].seen));
        }
    }
    return true;
}

void Renderer::replayRecording(bool whole) {
    const Rect all{0, 0, double(width_), double(height_)};
    // A whole redraw starts from a fresh texture (the old one may have gone with a lost device).
    if (whole || !frame_ || frame_->disposed()) {
        frame_ = createTarget(width_, height_, true);
        whole = true;
    }
    std::vector<Rect>& areas = lastRedrawn_;
    if (whole || !frame_ || !changedAreas(areas)) areas.assign(1, all);
    if (!frame_) { // no offscreen targets here: draw the whole frame onto the screen
        beginFrame(current_.background);
        replayCommands(all);
        clips_.clear();
        endFrame();
    } else {
        setTarget(frame_);
        const Color& bg = current_.background;
        for (const Rect& changed : areas) {
            const Rect area = changed.intersected(all);
            if (area.empty()) continue;
            clips_.assign(1, area);
            setClipRect(&area);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, to8(bg.r), to8(bg.g), to8(bg.b), to8(bg.a));
            const SDL_FRect fill{float(area.x), float(area.y), float(area.w), float(area.h)};
            SDL_RenderFillRectF(renderer_, &fill);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            replayCommands(area);
        }
        clips_.clear();
        setTarget(nullptr);
        // The copy of the frame is the one pass over the whole screen: it overwrites every pixel
        // of the stage's area, so only the letterbox bars around it are cleared.
        fillBars(current_.background);
        // At one frame pixel to one window pixel, sampling the nearest pixel gives what smooth
        // scaling gives, at a fraction of its cost to a software driver.
        SDL_SetTextureScaleMode(frame_->sdl(), unscaledOutput() ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        drawTextureNow(*frame_, {0, 0, double(width_), double(height_)}, Affine{}, Color{1, 1, 1, 1},
                       BlendMode::Opaque);
        endFrame();
    }
    std::swap(current_, shown_);
    current_.clear();
}

std::vector<Rect> letterboxBars(int outputWidth, int outputHeight, int width, int height) {
    if (outputWidth <= 0 || outputHeight <= 0 || width <= 0 || height <= 0) return {};
    const double ow = outputWidth, oh = outputHeight;
    const double want = double(width) / height, real = ow / oh;
    if (std::fabs(want - real) < 0.0001) return {};
    std::vector<Rect> bars;
    // The stage's area as the renderer's logical size places it (centred, whole pixels), less a
    // pixel on the sides that have bars: the copy of the frame overwrites that pixel anyway.
    if (want > real) { // bars above and below
        const double h = std::floor(height * (ow / width)), y = std::floor((oh - h) / 2);
        if (y + 1 > 0) bars.push_back(Rect{0, 0, ow, y + 1});
        if (oh - (y + h - 1) > 0) bars.push_back(Rect{0, y + h - 1, ow, oh - (y + h - 1)});
    } else { // bars left and right
        const double w = std::floor(width * (oh / height)), x = std::floor((ow - w) / 2);
        if (x + 1 > 0) bars.push_back(Rect{0, 0, x + 1, oh});
        if (ow - (x + w - 1) > 0) bars.push_back(Rect{x + w - 1, 0, ow - (x + w - 1), oh});
    }
    return bars;
}

bool Renderer::unscaledOutput() const {
    if (surface_) return true;
    int ow = 0, oh = 0;
    return SDL_GetRendererOutputSize(renderer_, &ow, &oh) == 0 && ow == width_ && oh == height_;
}

void Renderer::fillBars(Color background) {
    if (surface_) return; // a memory surface is the stage's size: no bars
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) return;
    const std::vector<Rect> bars = letterboxBars(ow, oh, width_, height_);
    if (bars.empty()) return;
    SDL_RenderSetLogicalSize(renderer_, 0, 0); // output pixels, the whole output
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, to8(background.r), to8(background.g), to8(background.b), to8(background.a));
    for (const Rect& b : bars) {
        const SDL_FRect r{float(b.x), float(b.y), float(b.w), float(b.h)};
        SDL_RenderFillRectF(renderer_, &r);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
}

// Draws the commands in recorded order, limited to one area. It calls the Now methods, which never
// record. Each draw whose seen box misses the area is skipped, but clip commands are followed even
// so, because later draws depend on them.
void Renderer::replayCommands(const Rect& area) {
    for (const Command& c : current_.commands) {
        switch (c.kind) {
        case Command::Kind::Texture:
            if (c.seen.intersected(area).empty()) break;
            drawTextureNow(*c.texture, c.rect, c.transform, c.color, c.blend);
            break;
        case Command::Kind::Fill:
            if (c.seen.intersected(area).empty()) break;
            fillRectNow(c.rect, c.transform, c.color);
            break;
        case Command::Kind::Triangles:
            if (c.seen.intersected(area).empty()) break;
            // Vertices are found by offset, as the arrays may have been reallocated while the
            // recording grew. Without indices, SDL takes the vertices three at a time.
            drawTrianglesNow(c.texture, current_.vertices.data() + c.first, c.count,
                             c.indexCount ? current_.indices.data() + c.firstIndex : nullptr, c.indexCount, c.blend);
            break;
        case Command::Kind::Clip: { // as the clip stack stood when it was recorded, within the area
            const Rect clip = c.rect.intersected(area);
            clips_.assign(1, clip);
            setClipRect(&clip);
            break;
        }
        case Command::Kind::NoClip:
            clips_.assign(1, area);
            setClipRect(&area);
            break;
        case Command::Kind::Hidden:
            break;
        }
    }
}

void Renderer::setBlend(SDL_Texture* t, BlendMode blend) {
    SDL_BlendMode m = SDL_BLENDMODE_BLEND;
    switch (blend) {
    case BlendMode::Normal:
        m = SDL_BLENDMODE_BLEND;
        break;
    case BlendMode::Add:
        m = SDL_BLENDMODE_ADD;
        break;
    case BlendMode::Multiply:
        m = SDL_BLENDMODE_MOD;
        break;
    case BlendMode::Opaque:
        m = SDL_BLENDMODE_NONE;
        break;
    }
    SDL_SetTextureBlendMode(t, m);
}

// The target rectangle of an axis-aligned draw. The software renderer cuts a rectangle's corner
// and size to whole pixels separately, so two rectangles that meet could overlap or part by a
// pixel; there both edges are rounded to the nearest pixel first, so rectangles that meet in
// points meet in pixels too.
static SDL_FRect targetRect(Point p0, Point p1, bool headless) {
    if (!headless) return SDL_FRect{float(p0.x), float(p0.y), float(p1.x - p0.x), float(p1.y - p0.y)};
    // Two rectangles from 10.4 to 20.5 and from 20.5 to 30.6 become 10 to 21 and 21 to 31: the
    // shared edge rounds the same way for both.
    const double l = std::round(p0.x), t = std::round(p0.y), r = std::round(p1.x), b = std::round(p1.y);
    return SDL_FRect{float(l), float(t), float(r - l), float(b - t)};
}

// Draws a part of a texture with that part's top left corner at the local origin; the transform
// alone places it. An empty source rectangle stands for the whole texture. Draws outside the
// drawable area are dropped before recording, so something moving off screen does not make the
// frame count as changed.
void Renderer::drawTexture(const GpuTexture& texture, const Rect& srcIn, const Affine& m, Color tint, BlendMode blend) {
    // Nothing to see: an alpha that rounds to zero draws no pixel, so it is not blended at all.
    if (texture.disposed() || to8(tint.a) == 0) return;
    Rect src = srcIn.empty() ? Rect{0, 0, double(texture.width()), double(texture.height())} : srcIn;
    const Rect box = m.mapRect({0, 0, src.w, src.h});
    if (outside(box)) return;
    if (recordingScreen()) {
        const Rect hides = opaqueBox(texture, src, m, tint, blend);
        // The command holds a shared reference, so the texture lives until the replay and on while
        // the frame is the shown one. A texture that no shared_ptr owns gives an empty reference,
        // and its owner must keep it until then.
        record(Command{Command::Kind::Texture,
                       blend,
                       texture.version(),
                       &texture,
                       const_cast<GpuTexture&>(texture).weak_from_this().lock(),
                       src,
                       m,
                       tint,
                       0,
                       0,
                       0,
                       0,
                       {}},
               box, hides.empty() ? nullptr : &hides);
        return;
    }
    drawTextureNow(texture, src, m, tint, blend);
}

// The part of the screen that this draw surely overwrites, or an empty rectangle when nothing is
// sure. Add and Multiply give empty, as their result depends on what lies below, and so does
// Normal with a tint alpha below 1.
Rect Renderer::opaqueBox(const GpuTexture& texture, const Rect& src, const Affine& m, Color tint, BlendMode blend) {
    // Only the axis-aligned copy (not the triangles), from within the texture.
    if (!(m.axisAligned() && m.a > 0 && m.d > 0)) return {};
    if (src.x < 0 || src.y < 0 || src.right() > texture.width() || src.bottom() > texture.height()) return {};
    Rect opaque;
    if (blend == BlendMode::Opaque) {
        opaque = src; // unblended: every pixel it lands on is overwritten
    } else if (blend == BlendMode::Normal && tint.a >= 1.0f) {
        opaque = texture.opaqueArea().intersected(src);
        // Filtering mixes in the neighbouring texels at the rectangle's edges.
        if (!texture.opaque()) opaque = Rect{opaque.x + 1, opaque.y + 1, opaque.w - 2, opaque.h - 2};
    }
    if (opaque.empty()) return {};
    // Relative to the source's corner, as that is where the local origin lies: with a source at
    // (10, 10), an opaque part at (15, 12) starts at local (5, 2).
    return m.mapRect({opaque.x - src.x, opaque.y - src.y, opaque.w, opaque.h});
}

void Renderer::drawTextureNow(const GpuTexture& texture, const Rect& src, const Affine& m, Color tint,
                              BlendMode blend) {
    // Tested again because the texture may have been disposed between recording and replay.
    if (texture.disposed()) return;
    SDL_Texture* t = texture.sdl();
    // At full alpha an opaque texture gives the same pixels without blending, so the cheaper copy
    // is used.
    const bool opaqueDraw = blend == BlendMode::Normal && texture.opaque() && tint.a >= 1.0f;
    setBlend(t, opaqueDraw ? BlendMode::Opaque : blend);
    // These values stay on the SDL texture from one draw to the next, so they are set every time.
    SDL_SetTextureColorMod(t, to8(tint.r), to8(tint.g), to8(tint.b));
    SDL_SetTextureAlphaMod(t, to8(tint.a));
    ++stats_.drawCalls;
    if (m.axisAligned() && m.a > 0 && m.d > 0) {
        const Point p0 = m.apply(0, 0), p1 = m.apply(src.w, src.h);
        // Only the source pixels that land in the drawable area go to SDL (whole pixels, so the
        // mapping stays exact): a texture scaled far beyond the target costs what it shows.
        const double kx = (p1.x - p0.x) / src.w, ky = (p1.y - p0.y) / src.h;
        const Rect area = drawableArea();
        const Rect seen = area.intersected({p0.x, p0.y, p1.x - p0.x, p1.y - p0.y});
        if (seen.empty()) return;
        // Start rounded down, end rounded up, so no visible pixel is missed. At 4 times the size
        // and starting at x = -10, the first visible source pixel is floor(10 / 4) = 2. It lands
        // at -10 + 2 * 4 = -2, and the target's edge cuts the rest.
        const double sx0 = std::max(src.x, src.x + std::floor((seen.x - p0.x) / kx));
        const double sy0 = std::max(src.y, src.y + std::floor((seen.y - p0.y) / ky));
        const double sx1 = std::min(src.right(), src.x + std::ceil((seen.right() - p0.x) / kx));
        const double sy1 = std::min(src.bottom(), src.y + std::ceil((seen.bottom() - p0.y) / ky));
        SDL_Rect s{int(std::lround(sx0)), int(std::lround(sy0)), int(std::lround(sx1 - sx0)),
                   int(std::lround(sy1 - sy0))};
        SDL_FRect d = targetRect({p0.x + (sx0 - src.x) * kx, p0.y + (sy0 - src.y) * ky},
                                 {p0.x + (sx1 - src.x) * kx, p0.y + (sy1 - src.y) * ky}, headless());
        SDL_RenderCopyF(renderer_, t, &s, &d);
        return;
    }
    // Rotated, skewed or mirrored: two triangles.
    const float tw = float(texture.width()), th = float(texture.height());
    const float u0 = float(src.x) / tw, v0 = float(src.y) / th;
    const float u1 = float(src.right()) / tw, v1 = float(src.bottom()) / th;
    const Point q[4] = {m.apply(0, 0), m.apply(src.w, 0), m.apply(src.w, src.h), m.apply(0, src.h)};
    const SDL_Color c{255, 255, 255, 255};
    SDL_Vertex v[4] = {
        {{float(q[0].x), float(q[0].y)}, c, {u0, v0}},
        {{float(q[1].x), float(q[1].y)}, c, {u1, v0}},
        {{float(q[2].x), float(q[2].y)}, c, {u1, v1}},
        {{float(q[3].x), float(q[3].y)}, c, {u0, v1}},
    };
    // The tint goes into the vertices because SDL_RenderGeometry ignores the texture's colour and
    // alpha modulation.
    for (auto& vx : v) vx.color = SDL_Color{to8(tint.r), to8(tint.g), to8(tint.b), to8(tint.a)};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    ++stats_.geometryCalls;
    SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
}

// A box that only touches the edge of the area counts as outside.
bool Renderer::outside(const Rect& box) const {
    const Rect area = drawableArea();
    return box.right() <= area.x || box.bottom() <= area.y || box.x >= area.right() || box.y >= area.bottom();
}

// The area that can still receive pixels, in drawing coordinates. A target's size is divided by
// the render scale: 200 pixels at a scale of 0.5 take 400 units of drawing. The top of the clip
// stack is enough, since pushClip() stores each clip already cut by those below.
Rect Renderer::drawableArea() const {
    double w = width_, h = height_;
    if (target_) {
        float sx = 1, sy = 1;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        w = target_->width() / double(sx);
        h = target_->height() / double(sy);
    }
    const Rect all{0, 0, w, h};
    return clips_.empty() ? all : all.intersected(clips_.back());
}

void Renderer::fillRect(const Rect& r, const Affine& m, Color color) {
    // An invisible fill (a touch area) draws no pixel: it is not blended at all.
    if (to8(color.a) == 0 || r.empty()) return;
    const Rect box = m.mapRect(r);
    if (outside(box)) return;
    if (recordingScreen()) {
        // A fill at full alpha is drawn unblended: it overwrites its rectangle.
        const bool hides = color.a >= 1.0f && m.axisAligned() && m.a > 0 && m.d > 0;
        record(Command{Command::Kind::Fill, BlendMode::Normal, 0, nullptr, nullptr, r, m, color, 0, 0, 0, 0, {}}, box,
               hides ? &box : nullptr);
        return;
    }
    fillRectNow(r, m, color);
}

void Renderer::fillRectNow(const Rect& r, const Affine& m, Color color) {
    ++stats_.drawCalls;
    // Unblended at full alpha: fillRect() counts on this when it records the fill as covering what
    // lies beneath.
    SDL_SetRenderDrawBlendMode(renderer_, color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, to8(color.r), to8(color.g), to8(color.b), to8(color.a));
    if (m.axisAligned() && m.a > 0 && m.d > 0) {
        const Point p0 = m.apply(r.x, r.y), p1 = m.apply(r.right(), r.bottom());
        SDL_FRect d = targetRect(p0, p1, headless());
        SDL_RenderFillRectF(renderer_, &d);
        // Back to blending, since untextured SDL_RenderGeometry calls use the renderer's draw
        // blend mode.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const Point q[4] = {m.apply(r.x, r.y), m.apply(r.right(), r.y), m.apply(r.right(), r.bottom()),
                        m.apply(r.x, r.bottom())};
    const SDL_Color c{to8(color.r), to8(color.g), to8(color.b), to8(color.a)};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = SDL_Vertex{{float(q[i].x), float(q[i].y)}, c, {0, 0}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    ++stats_.geometryCalls;
    SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
}

void Renderer::drawTriangles(const GpuTexture* texture, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices, BlendMode blend) {
    if (vertices.empty()) return;
    if (texture && texture->disposed()) return;
    // Bounds of all vertices passed, including those that no index refers to.
    Rect box{vertices.front().x, vertices.front().y, 0, 0};
    {
        double r = box.x, b = box.y;
        for (const Vertex& v : vertices) {
            box.x = std::min<double>(box.x, v.x);
            box.y = std::min<double>(box.y, v.y);
            r = std::max<double>(r, v.x);
            b = std::max<double>(b, v.y);
        }
        box.w = r - box.x;
        box.h = b - box.y;
        if (outside(box)) return;
    }
    if (recordingScreen()) {
        Recording& r = current_;
        // The array sizes before the append are this draw's offsets: with 5 vertices stored and 4
        // added, first is 5 and count is 4. The indices are stored unchanged and count from the
        // draw's own first vertex. No cover is passed, so triangles never hide other draws.
        record(Command{Command::Kind::Triangles,
                       blend,
                       texture ? texture->version() : 0,
                       texture,
                       texture ? const_cast<GpuTexture*>(texture)->weak_from_this().lock() : nullptr,
                       {},
                       {},
                       {},
                       r.vertices.size(),
                       vertices.size(),
                       r.indices.size(),
                       indices.size(),
                       {}},
               box);
        r.vertices.insert(r.vertices.end(), vertices.begin(), vertices.end());
        r.indices.insert(r.indices.end(), indices.begin(), indices.end());
        return;
    }
    drawTrianglesNow(texture, vertices.data(), vertices.size(), indices.empty() ? nullptr : indices.data(),
                     indices.size(), blend);
}

void Renderer::drawTrianglesNow(const GpuTexture* texture, const Vertex* vertices, std::size_t count,
                                const int* indices, std::size_t indexCount, BlendMode blend) {
    if (texture && texture->disposed()) return;
    // A member reused between calls, so its storage is not allocated for every draw.
    std::vector<SDL_Vertex>& v = vertices_;
    v.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Vertex& p = vertices[i];
        v.push_back(
            SDL_Vertex{{p.x, p.y}, {to8(p.color.r), to8(p.color.g), to8(p.color.b), to8(p.color.a)}, {p.u, p.v}});
    }
    SDL_Texture* t = texture ? texture->sdl() : nullptr;
    if (t) {
        setBlend(t, blend);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    ++stats_.geometryCalls;
    SDL_RenderGeometry(renderer_, t, v.data(), int(v.size()), indices, int(indexCount));
}

// Stores the overlap with the clip below, so a nested clip can only narrow the area and popClip()
// brings back the outer one by removing a single entry.
void Renderer::pushClip(const Rect& r) {
    clips_.push_back(clips_.empty() ? r : clips_.back().intersected(r));
    applyClip();
}

void Renderer::popClip() {
    // A pop on an empty stack leaves the drawing unclipped.
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

// While the screen is recorded, the clip becomes a command carrying the complete state, not a push
// or pop, and SDL's own clip waits for the replay.
void Renderer::applyClip() {
    const Rect* clip = clips_.empty() ? nullptr : &clips_.back();
    if (recordingScreen()) {
        current_.commands.push_back(Command{clip ? Command::Kind::Clip : Command::Kind::NoClip,
                                            BlendMode::Normal,
                                            0,
                                            nullptr,
                                            nullptr,
                                            clip ? *clip : Rect{},
                                            {},
                                            {},
                                            0,
                                            0,
                                            0,
                                            0,
                                            {}});
        return;
    }
    setClipRect(clip);
}

void Renderer::setClipRect(const Rect* clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = *clip;
    // A page's clip may lie far outside what an int holds (a box placed at 1e9 CSS pixels).
    SDL_Rect r{clampedWhole<int>(std::floor(c.x)), clampedWhole<int>(std::floor(c.y)),
               clampedWhole<int>(std::ceil(c.w)), clampedWhole<int>(std::ceil(c.h))};
    if (r.w <= 0 || r.h <= 0) r = SDL_Rect{-10, -10, 1, 1}; // clip everything
    SDL_RenderSetClipRect(renderer_, &r);
}

void Renderer::setTarget(const GpuTexturePtr& target) {
    target_ = target;
    SDL_SetRenderTarget(renderer_, target && !target->disposed() ? target->sdl() : nullptr);
    // SDL resets the logical size on a target change for windows; keep it for the screen.
    if (!target_ && !surface_) SDL_RenderSetLogicalSize(renderer_, width_, height_);
    // Changing the target changes SDL's clip as well, so the top of the stack is set again at the
    // end.
    applyClip();
}

Pixmap Renderer::readPixels() {
    int w = width_, h = height_;
    if (target_) {
        w = target_->width();
        h = target_->height();
    } else if (!surface_) {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    Pixmap out(w, h);
    if (!out.valid()) return out;
    // SDL reads within the viewport: a window's whole output (bars and all) is read without the
    // letterboxing.
    const bool window = !target_ && !surface_;
    if (window) SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.surface()->pixels, out.surface()->pitch);
    if (window) {
        SDL_RenderSetLogicalSize(renderer_, width_, height_);
        applyClip();
    }
    return out;
}

} // namespace plat

namespace plat {

std::string Renderer::backendName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return std::string(info.name) + ((info.flags & SDL_RENDERER_ACCELERATED) ? " (accelerated)" : "");
}

// Runs draw against a temporary target and returns its pixels. When fitRaster() reduces the size,
// the image is smaller than asked for: 8000 x 4000 reduced to 4000 x 2000 is drawn at a scale of
// 0.5, and draw still uses the full coordinates.
Pixmap Renderer::renderToImage(int width, int height, Color clear, const std::function<void()>& draw) {
    if (width <= 0 || height <= 0) return Pixmap();
    const RasterSize size = fitRaster(width, height, "a snapshot");
    GpuTexturePtr target = createTarget(size.width, size.height);
    if (!target) return Pixmap();
    Pixmap out;
    drawInto(target, clear, [&] {
        // Drawn in the asked-for coordinates, scaled down to the target.
        if (size.reduced) {
            SDL_RenderSetScale(renderer_, static_cast<float>(size.width) / static_cast<float>(width),
                               static_cast<float>(size.height) / static_cast<float>(height));
            applyClip();
        }
        draw();
        if (size.reduced) SDL_RenderSetScale(renderer_, 1, 1);
        // Read inside the callback, while the target is still set; drawInto() goes back to the
        // previous one right after.
        out = readPixels();
    });
    return out;
}

// Clears the target, draws into it and puts back the previous target and clips, so calls can be
// nested. The clip stack is set aside first, since clips meant for the outer target would cut this
// drawing in the wrong place.
void Renderer::drawInto(const GpuTexturePtr& target, Color clear, const std::function<void()>& draw) {
    if (!target || target->disposed()) return;
    target->version_ = nextVersion_++; // its pixels change: frames that show it are new
    const GpuTexturePtr previous = target_;
    std::vector<Rect> savedClips;
    savedClips.swap(clips_);
    setTarget(target);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, to8(clear.r), to8(clear.g), to8(clear.b), to8(clear.a));
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    draw();
    // The clips return before the target does, because setTarget() ends by applying the stack.
    clips_.swap(savedClips);
    setTarget(previous);
}

} // namespace plat
