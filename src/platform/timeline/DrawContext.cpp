#include "platform/timeline/DrawContext.h"

namespace plat::timeline {

GpuTexturePtr ArtCache::vector(Renderer& renderer, const std::shared_ptr<const void>& art, double rasterScale,
                               const std::function<Pixmap(double rasterScale)>& rasterise) {
    if (!art) return nullptr;
    auto [it, fresh] = entries_.try_emplace(Key{art.get(), rasterScale, &renderer});
    if (fresh) {
        Pixmap img = rasterise(rasterScale);
        ++rasters_;
        it->second = Entry{art, img.valid() ? renderer.upload(img) : nullptr};
    }
    return it->second.texture;
}

GpuTexturePtr ArtCache::image(Renderer& renderer, const std::shared_ptr<const Pixmap>& image) {
    if (!image || !image->valid()) return nullptr;
    auto [it, fresh] = entries_.try_emplace(Key{image.get(), 1.0, &renderer});
    if (fresh) {
        it->second.art = image;
        it->second.texture = renderer.upload(*image);
    }
    return it->second.texture;
}

void ArtCache::prune(const Renderer* renderer) {
    std::erase_if(entries_, [&](const auto& e) { return e.second.art.use_count() <= 1 || e.first.renderer != renderer; });
}

} // namespace plat::timeline
