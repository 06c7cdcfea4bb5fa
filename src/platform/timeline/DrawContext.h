#pragma once
// What drawing the display list needs beyond the renderer: a cache of textures made from drawn
// art (shapes rasterised from vector data, bitmaps, laid-out text), keyed by the art itself.
//
// Keys are shared pointers to the art (a shape item, the image, the text raster); an entry watches
// its art without holding it (so rasters of one art at several scales do not keep each other), and
// an entry whose art is gone is never taken for new art at the same address. prune() drops the
// entries whose art is gone; the stage calls it after drawing.
//
// Vector art is kept per raster scale (instances drawn at different scales have their own); which
// raster scale an instance draws with is its own choice (Shape keeps a plat::RasterScaleWatch per
// item: once per scale it settles at, never per frame of a scale tween).
//
// Budget: the textures the cache holds count against kPixelBudget pixels. allowance() is what a
// new raster may take (what is left of the budget, never less than kMinAllowance, so art still
// shows, coarser, once the budget is spent); rasterising code hands it to Renderer::fitRaster.
// Past half the budget, a raster of art at a new scale first drops that art's other scales.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/Pixmap.h"
#include "platform/render/Renderer.h"

namespace plat::timeline {

class ArtCache {
public:
    static constexpr long long kPixelBudget = 32LL << 20; // 128 MB of RGBA
    static constexpr long long kMinAllowance = 256LL * 256;

    // The texture of vector art at a raster scale, made by `rasterise(rasterScale) -> Pixmap` on a
    // miss. A null or invalid raster gives a null texture (nothing is drawn). Looked up for every
    // drawn item each frame, so the callable is taken as it is (no std::function to allocate).
    template <class Rasterise>
    GpuTexturePtr vector(Renderer& renderer, const std::shared_ptr<const void>& art, double rasterScale,
                         Rasterise&& rasterise) {
        if (!art) return nullptr;
        const Key key{art.get(), rasterScale, &renderer};
        if (Entry* e = live(key)) {
            e->drawn = frame_;
            return e->texture;
        }
        makeRoomFor(key);
        return addVector(renderer, key, art, rasterise(rasterScale));
    }
    // The texture of an image (keyed by the image itself).
    GpuTexturePtr image(Renderer& renderer, const std::shared_ptr<const Pixmap>& image);
    // Drops entries nobody else refers to, and every entry made for another renderer.
    void prune(const Renderer* renderer);
    void clear() {
        entries_.clear();
        heldPixels_ = 0;
    }
    std::size_t size() const { return entries_.size(); }
    // Rasters made since the cache was made (benchmarks and tests).
    std::uint64_t rasters() const { return rasters_; }
    long long heldPixels() const { return heldPixels_; }
    long long allowance() const { return std::max(kMinAllowance, kPixelBudget - heldPixels_); }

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
    void makeRoomFor(const Key& key);
    GpuTexturePtr addVector(Renderer& renderer, const Key& key, const std::shared_ptr<const void>& art,
                            const Pixmap& raster);
    void add(const Key& key, Entry entry);
    static long long pixelsOf(const Entry& e) {
        return e.texture ? static_cast<long long>(e.texture->width()) * e.texture->height() : 0;
    }

    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::uint64_t rasters_ = 0;
    long long heldPixels_ = 0;
    std::uint64_t frame_ = 0;
};

struct DrawContext {
    Renderer& renderer;
    ArtCache& cache;
};

} // namespace plat::timeline
