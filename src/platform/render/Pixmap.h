#pragma once
// A bitmap in memory (RGBA, straight alpha): loaded from PNG, rasterised from SVG, drawn into,
// read back from the renderer and written as PNG. Owns its SDL_Surface.
#include <memory>
#include <string>

#include "platform/render/Geometry.h"

struct SDL_Surface;

namespace plat {

class Pixmap {
public:
    Pixmap() = default;
    Pixmap(int width, int height); // transparent
    explicit Pixmap(SDL_Surface* adopt); // takes ownership, converts to RGBA32
    Pixmap(Pixmap&&) noexcept;
    Pixmap& operator=(Pixmap&&) noexcept;
    Pixmap(const Pixmap&) = delete;
    Pixmap& operator=(const Pixmap&) = delete;
    ~Pixmap();

    static Pixmap loadFile(const std::string& path); // PNG (or any SDL_image type)
    static Pixmap loadMemory(const void* data, std::size_t size);
    // Frees what loading left in the calling thread's own state (the last error text): a worker
    // thread that loads pictures calls it after each, since nothing frees it when the thread ends.
    static void releaseThreadState();
    // Rasterises an SVG file or text at the given pixel size (0 keeps the document's own size).
    // A text that is no <svg> document, or an empty one without a size, gives an invalid image.
    static Pixmap loadSvgFile(const std::string& path, int width, int height);
    static Pixmap loadSvgText(const std::string& svg, int width, int height);

    bool valid() const { return surface_ != nullptr; }
    int width() const;
    int height() const;
    SDL_Surface* surface() const { return surface_; }

    // Straight RGBA of one pixel as 0xRRGGBBAA; 0 outside the image.
    unsigned pixel(int x, int y) const;
    void setPixel(int x, int y, unsigned rgba);
    void fill(Color c);
    // Copies (alpha-blends) another image onto this one at a point.
    void draw(const Pixmap& src, int x, int y);
    Pixmap copy() const;
    bool savePng(const std::string& path) const;

    // True when every pixel has the same colour (a blank screenshot).
    bool isUniform() const;

private:
    SDL_Surface* surface_ = nullptr;
};

} // namespace plat
