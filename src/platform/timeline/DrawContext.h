#pragma once
// What drawing the display list needs beyond the renderer: a cache of textures made from drawn
// art (shapes rasterised from vector data, bitmaps, laid-out text), keyed by the art itself.
//
// Keys are shared pointers to the art (a shape item, the image, the text raster); an entry watches
// its art without holding it (so rasters of one art at several scales do not keep each other), and
// an entry whose art is gone is never taken for new art at the same address. prune() drops the
// entries whose art is gone; the stage calls it after drawing. It walks the entries only when the
// frame may have let art go: a raster was made or the art drawn differs from the last frame's (in
// that frame and the next), the renderer changed, or (past half the budget) 60 frames have gone by.
// A still screen costs no walk; art that goes while nothing on screen changes gives its pixels back
// at the next change.
//
// Vector art is kept per raster scale (instances drawn at different scales have their own); which
// raster scale an instance draws with is its own choice (Shape keeps a plat::RasterScaleWatch per
// item: once per scale it settles at, never per frame of a scale tween).
//
// Budget: the textures the cache holds count against kPixelBudget pixels. allowance() is what a
// new raster may take (what is left of the budget, never less than kMinAllowance, so art still
// shows, coarser, once the budget is spent); rasterising code hands it to Renderer::fitRaster.
// Past half the budget, a raster of art at a new scale first drops that art's other scales.
//
// Rasters kept by content: art drawn through keptVector() names what its raster is made from (an
// SVG text and a pixel size), and the raster is also kept under that content. Art made again
// with the same content (a screen document placed again on a later visit: new art objects, the
// same shapes) then draws the raster made for the earlier art instead of rasterising again. Up to
// kKeptPixels of such rasters stay after their art is gone, the least recently used dropped
// first; they count against kPixelBudget only while art draws them.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/Pixmap.h"
#include "platform/render/Renderer.h"

namespace plat::timeline {

// What a raster of vector art is made from.
struct VectorContent {
    std::string svg;
    int width = 0, height = 0;
};

class ArtCache {
public:
    static constexpr long long kPixelBudget = 32LL << 20; // 128 MB of RGBA
    static constexpr long long kMinAllowance = 256LL * 256;
    static constexpr long long kKeptPixels = 8LL << 20; // 32 MB of RGBA

    explicit ArtCache(long long keptPixels = kKeptPixels) : keptBudget_(keptPixels) {}
    ArtCache(const ArtCache&) = delete;
    ArtCache& operator=(const ArtCache&) = delete;

    // The texture of vector art at a raster scale, made by `rasterise(rasterScale) -> Pixmap` on a
    // miss. A null or invalid raster gives a null texture (nothing is drawn). Looked up for every
    // drawn item each frame, so the callable is taken as it is (no std::function to allocate).
    template <class Rasterise>
    GpuTexturePtr vector(Renderer& renderer, const std::shared_ptr<const void>& art, double rasterScale,
                         Rasterise&& rasterise) {
        return lookup(renderer, art, rasterScale,
                      [&](const Key& key) { return addVector(renderer, key, art, rasterise(rasterScale)); });
    }
    // The same, also kept by content: `describe(rasterScale) -> VectorContent` on a miss; a
    // raster of that content made before (for art since gone) serves without rasterising.
    template <class Describe>
    GpuTexturePtr keptVector(Renderer& renderer, const std::shared_ptr<const void>& art, double rasterScale,
                             Describe&& describe) {
        return lookup(renderer, art, rasterScale,
                      [&](const Key& key) { return addKept(renderer, key, art, describe(rasterScale)); });
    }
    // The texture of an image (keyed by the image itself).
    GpuTexturePtr image(Renderer& renderer, const std::shared_ptr<const Pixmap>& image);
    // Drops entries nobody else refers to, and every entry made for another renderer.
    void prune(const Renderer* renderer);
    void clear() {
        entries_.clear();
        heldPixels_ = 0;
        kept_.clear();
        keptOrder_.clear();
        keptPixels_ = 0;
    }
    // Drops the rasters kept by content (low memory); those drawn now stay with their art.
    void dropKept();
    std::size_t size() const { return entries_.size(); }
    // Rasters made since the cache was made (benchmarks and tests).
    std::uint64_t rasters() const { return rasters_; }
    long long heldPixels() const { return heldPixels_; }
    long long allowance() const { return std::max(kMinAllowance, kPixelBudget - heldPixels_); }
    // Rasters taken by content instead of made, and what the kept ones hold.
    std::uint64_t reused() const { return reused_; }
    long long keptPixels() const { return keptPixels_; }

private:
    // Looked up once per drawn item and frame: hashed by the art's address, scale and renderer.
    struct Key {
        const void* art;
        double scale;
        const Renderer* renderer;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            const std::size_t a = std::hash<const void*>{}(k.art), s = std::hash<double>{}(k.scale),
                              r = std::hash<const Renderer*>{}(k.renderer);
            return a ^ (s + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2)) ^ (r << 1);
        }
    };
    struct Entry {
        std::weak_ptr<const void> art;
        GpuTexturePtr texture;
        std::uint64_t drawn = 0; // the frame (count of prune() calls) it was last drawn in
    };
    Entry* live(const Key& key); // the entry of live art, or null (a stale one is dropped)
    // The live entry's texture, else room made and `make(key)`.
    template <class Make>
    GpuTexturePtr lookup(Renderer& renderer, const std::shared_ptr<const void>& art, double rasterScale, Make&& make) {
        if (!art) return nullptr;
        const Key key{art.get(), rasterScale, &renderer};
        if (Entry* e = live(key)) {
            markDrawn(key, *e);
            return e->texture;
        }
        makeRoomFor(key);
        return make(key);
    }
    void makeRoomFor(const Key& key);
    // Counts an entry into this frame's drawn art (once a frame).
    void markDrawn(const Key& key, Entry& e) {
        if (e.drawn == frame_) return;
        e.drawn = frame_;
        ++drawnCount_;
        drawnSum_ += KeyHash{}(key);
    }
    GpuTexturePtr addVector(Renderer& renderer, const Key& key, const std::shared_ptr<const void>& art,
                            const Pixmap& raster);
    void add(const Key& key, Entry entry);
    GpuTexturePtr addKept(Renderer& renderer, const Key& key, const std::shared_ptr<const void>& art,
                          const VectorContent& content);
    struct Kept {
        std::string content;
        GpuTexturePtr texture;
        const Renderer* renderer;
    };
    void dropKept(std::list<Kept>::iterator it);
    static long long pixelsOf(const Entry& e) {
        return e.texture ? static_cast<long long>(e.texture->width()) * e.texture->height() : 0;
    }

    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::uint64_t rasters_ = 0;
    long long heldPixels_ = 0;
    std::uint64_t frame_ = 0;
    // What decides whether prune() walks: this frame's drawn art (count and a sum of its keys'
    // hashes) against the last frame's, entries added since the last walk, the renderer then.
    std::size_t drawnCount_ = 0, lastDrawnCount_ = 0;
    std::size_t drawnSum_ = 0, lastDrawnSum_ = 0;
    bool added_ = false, settling_ = false;
    const Renderer* prunedFor_ = nullptr;
    std::uint64_t prunedFrame_ = 0;
    static constexpr std::uint64_t kPruneEveryFramesWhenShort = 60;
    // Kept by content, most recently used first.
    long long keptBudget_;
    long long keptPixels_ = 0;
    std::uint64_t reused_ = 0;
    std::list<Kept> keptOrder_;
    std::unordered_map<std::string, std::list<Kept>::iterator> kept_;
};

struct DrawContext {
    Renderer& renderer;
    ArtCache& cache;
};

} // namespace plat::timeline
