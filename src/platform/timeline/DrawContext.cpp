#include "platform/timeline/DrawContext.h"

namespace plat::timeline {

GpuTexturePtr ArtCache::vector(Renderer& renderer, const std::shared_ptr<const void>& art, double drawnScale,
                               const std::function<std::string()>& build,
                               const std::function<Pixmap(const std::string& svg, double rasterScale)>& rasterise) {
    if (!art) return nullptr;
    const double wanted = artRasterScale(drawnScale);
    auto [it, fresh] = entries_.try_emplace(Key{art.get(), &renderer});
    Entry& e = it->second;
    if (fresh) {
        e.art = art;
        e.svg = build();
    }
    const bool due = e.watch.due(!fresh, e.rasterScale, drawnScale);
    if (!fresh && (!due || e.rasterScale == wanted)) return e.texture;
    Pixmap img = rasterise(e.svg, wanted);
    ++rasters_;
    e.texture = img.valid() ? renderer.upload(img) : nullptr;
    e.rasterScale = wanted;
    return e.texture;
}

GpuTexturePtr ArtCache::image(Renderer& renderer, const std::shared_ptr<const Pixmap>& image) {
    if (!image || !image->valid()) return nullptr;
    auto [it, fresh] = entries_.try_emplace(Key{image.get(), &renderer});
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
