#include "platform/render/Pixmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

namespace plat {

namespace {
SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

double leadingNumber(const char* text) { return std::strtod(text, nullptr); }

// The rasteriser leaks the parsed document when it finds no size, so only an XML document whose
// root is <svg> with a positive viewBox, a positive width and height, or something to draw (the
// size then comes from the drawing's bounds) goes to it.
bool hasDrawableSize(const std::string& svg) {
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size())) return false;
    const pugi::xml_node root = doc.document_element();
    const std::string name = root.name();
    if (name != "svg" && !name.ends_with(":svg")) return false;
    if (const pugi::xml_attribute box = root.attribute("viewBox")) {
        double x = 0, y = 0, w = 0, h = 0;
        std::istringstream in(box.value());
        for (double* v : {&x, &y, &w, &h}) {
            in >> *v;
            if (in.peek() == ',') in.get();
        }
        if (!in.fail() && w > 0 && h > 0) return true;
    }
    if (leadingNumber(root.attribute("width").as_string()) > 0 &&
        leadingNumber(root.attribute("height").as_string()) > 0)
        return true;
    return root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
}
} // namespace

Pixmap::Pixmap(int width, int height) {
    if (width > 0 && height > 0) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface_) SDL_FillRect(surface_, nullptr, 0);
    }
}

Pixmap::Pixmap(SDL_Surface* adopt) : surface_(toRgba(adopt)) {}

Pixmap::Pixmap(Pixmap&& o) noexcept : surface_(o.surface_) { o.surface_ = nullptr; }

Pixmap& Pixmap::operator=(Pixmap&& o) noexcept {
    if (this != &o) {
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = o.surface_;
        o.surface_ = nullptr;
    }
    return *this;
}

Pixmap::~Pixmap() {
    if (surface_) SDL_FreeSurface(surface_);
}

Pixmap Pixmap::loadFile(const std::string& path) { return Pixmap(IMG_Load(path.c_str())); }

Pixmap Pixmap::loadMemory(const void* data, std::size_t size) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return Pixmap();
    return Pixmap(IMG_Load_RW(rw, 1));
}

void Pixmap::releaseThreadState() { SDL_TLSCleanup(); }

Pixmap Pixmap::loadSvgFile(const std::string& path, int width, int height) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Pixmap();
    std::ostringstream text;
    text << in.rdbuf();
    return loadSvgText(text.str(), width, height);
}

Pixmap Pixmap::loadSvgText(const std::string& svg, int width, int height) {
    if (!hasDrawableSize(svg)) {
        SDL_SetError("not an SVG document with a size");
        return Pixmap();
    }
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return Pixmap();
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return Pixmap(s);
}

int Pixmap::width() const { return surface_ ? surface_->w : 0; }
int Pixmap::height() const { return surface_ ? surface_->h : 0; }

unsigned Pixmap::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return (unsigned(p[0]) << 24) | (unsigned(p[1]) << 16) | (unsigned(p[2]) << 8) | unsigned(p[3]);
}

void Pixmap::setPixel(int x, int y, unsigned rgba) {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return;
    auto* p = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    p[0] = Uint8(rgba >> 24);
    p[1] = Uint8(rgba >> 16);
    p[2] = Uint8(rgba >> 8);
    p[3] = Uint8(rgba);
}

void Pixmap::fill(Color c) {
    if (!surface_) return;
    auto to8 = [](float v) { return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, to8(c.r), to8(c.g), to8(c.b), to8(c.a)));
}

// Source over destination in straight alpha. SDL's own blend leaves the destination's alpha
// rule to the caller and darkens colour where it draws onto transparent pixels, which shows as
// a dark fringe round text and art composed on a clear bitmap; so the rule is written out here.
void Pixmap::draw(const Pixmap& src, int x, int y) {
    if (!surface_ || !src.surface_) return;
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(surface_->w, x + src.width()), y1 = std::min(surface_->h, y + src.height());
    for (int py = y0; py < y1; ++py) {
        const auto* s = static_cast<const Uint8*>(src.surface_->pixels) + (py - y) * src.surface_->pitch + (x0 - x) * 4;
        auto* d = static_cast<Uint8*>(surface_->pixels) + py * surface_->pitch + x0 * 4;
        for (int px = x0; px < x1; ++px, s += 4, d += 4) {
            const unsigned sa = s[3];
            if (sa == 0) continue;
            const unsigned da = d[3];
            if (sa == 255 || da == 0) {
                std::memcpy(d, s, 4);
                continue;
            }
            // out alpha = sa + da (1 - sa); out colour = (s sa + d da (1 - sa)) / out alpha, in 1/255ths
            const unsigned keep = da * (255 - sa); // d's weight, times 255
            const unsigned outA255 = sa * 255 + keep; // out alpha times 255
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<Uint8>((s[c] * sa * 255 + d[c] * keep + outA255 / 2) / outA255);
            d[3] = static_cast<Uint8>((outA255 + 127) / 255);
        }
    }
}

Pixmap Pixmap::copy() const {
    if (!surface_) return Pixmap();
    return Pixmap(SDL_DuplicateSurface(surface_));
}

bool Pixmap::savePng(const std::string& path) const { return surface_ && IMG_SavePNG(surface_, path.c_str()) == 0; }

bool Pixmap::isUniform() const {
    if (!surface_ || surface_->w == 0 || surface_->h == 0) return true;
    const unsigned first = pixel(0, 0);
    for (int y = 0; y < surface_->h; ++y)
        for (int x = 0; x < surface_->w; ++x)
            if (pixel(x, y) != first) return false;
    return true;
}

} // namespace plat
