#pragma once
// What drawing the display list needs beyond the renderer: a cache of textures made from drawn
// art (shapes rasterised from vector data, bitmaps, laid-out text), keyed by the art itself.
//
// Keys are shared pointers to the art (the shape definition, the image, the text raster): an entry
// holds its key alive, so a key is never reused for other art while the entry lives. prune()
// drops the entries whose art nobody else holds any more; the stage calls it after drawing.
//
// Budget: the textures the cache holds count against kPixelBudget pixels. allowance() is what a
// new raster may take (what is left of the budget, never less than kMinAllowance, so art still
// shows, coarser, once the budget is spent); rasterising code hands it to Renderer::fitRaster.
// Past half the budget, a raster of art at a new scale first drops that art's other scales.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "platform/render/Pixmap.h"
#include "platform/render/Renderer.h"

namespace plat::timeline {

class ArtCache {
public:
    static constexpr long long kPixelBudget = 32LL << 20;     // 128 MB of RGBA
    static constexpr long long kMinAllowance = 256LL * 256;

    // The texture for `art` at a raster scale (1 for bitmaps and text); made by `make` on a miss.
    // A null or invalid image from `make` gives a null texture (nothing is drawn).
    GpuTexturePtr texture(Renderer& renderer, const std::shared_ptr<const void>& art, double scale,
                       const std::function<Pixmap()>& make);
    // The texture of an image (keyed by the image itself).
    GpuTexturePtr image(Renderer& renderer, const std::shared_ptr<const Pixmap>& image);
    // Drops entries nobody else refers to, and every entry made for another renderer.
    void prune(const Renderer* renderer);
    void clear() {
        entries_.clear();
        heldPixels_ = 0;
    }
    std::size_t size() const { return entries_.size(); }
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
        std::shared_ptr<const void> art; // holds the key's address for this entry alone
        GpuTexturePtr texture;
    };
    void add(const Key& key, Entry entry);
    static long long pixelsOf(const Entry& e) {
        return e.texture ? static_cast<long long>(e.texture->width()) * e.texture->height() : 0;
    }

    std::unordered_map<Key, Entry, KeyHash> entries_;
    long long heldPixels_ = 0;
};

struct DrawContext {
    Renderer& renderer;
    ArtCache& cache;
};

} // namespace plat::timeline
