#pragma once
// What drawing the display list needs beyond the renderer: a cache of textures made from drawn
// art (shapes rasterised from vector data, bitmaps, laid-out text), keyed by the art itself.
//
// Keys are shared pointers to the art (the shape definition, the image, the text raster): an entry
// holds its key alive, so a key is never reused for other art while the entry lives. prune()
// drops the entries whose art nobody else holds any more; the stage calls it after drawing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

namespace plat::timeline {

class ArtCache {
public:
    // The texture for `art` at a raster scale (1 for bitmaps and text); made by `make` on a miss.
    // A null or invalid image from `make` gives a null texture (nothing is drawn).
    TexturePtr texture(Renderer& renderer, const std::shared_ptr<const void>& art, double scale,
                       const std::function<Image()>& make);
    // The texture of an image (keyed by the image itself).
    TexturePtr image(Renderer& renderer, const std::shared_ptr<const Image>& image);
    // Drops entries nobody else refers to, and every entry made for another renderer.
    void prune(const Renderer* renderer);
    void clear() { entries_.clear(); }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<const void> art;
        double scale;
        const Renderer* renderer;
        TexturePtr texture;
    };
    std::vector<Entry> entries_;
};

struct DrawContext {
    Renderer& renderer;
    ArtCache& cache;
};

} // namespace plat::timeline
