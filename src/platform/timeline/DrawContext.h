#pragma once
// What drawing the display list needs beyond the renderer: a cache of textures made from drawn
// art (shapes rasterised from vector data, bitmaps, laid-out text), keyed by the art itself.
//
// Keys are shared pointers to the art (a shape item, the image, the text raster): an entry holds
// its key alive, so a key is never reused for other art while the entry lives. prune() drops the
// entries whose art nobody else holds any more; the stage calls it after drawing.
//
// Vector art is kept per raster scale (instances drawn at different scales have their own); which
// raster scale an instance draws with is its own choice (Shape keeps a plat::RasterScaleWatch per
// item: once per scale it settles at, never per frame of a scale tween).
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
    // The texture of vector art at a raster scale, made by `rasterise` on a miss. A null or
    // invalid raster gives a null texture (nothing is drawn).
    GpuTexturePtr vector(Renderer& renderer, const std::shared_ptr<const void>& art, double rasterScale,
                         const std::function<Pixmap(double rasterScale)>& rasterise);
    // The texture of an image (keyed by the image itself).
    GpuTexturePtr image(Renderer& renderer, const std::shared_ptr<const Pixmap>& image);
    // Drops entries nobody else refers to, and every entry made for another renderer.
    void prune(const Renderer* renderer);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }
    // Rasters made since the cache was made (benchmarks and tests).
    std::uint64_t rasters() const { return rasters_; }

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
        std::shared_ptr<const void> art; // holds the key's address for this entry alone
        GpuTexturePtr texture;
    };
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::uint64_t rasters_ = 0;
};

struct DrawContext {
    Renderer& renderer;
    ArtCache& cache;
};

} // namespace plat::timeline
