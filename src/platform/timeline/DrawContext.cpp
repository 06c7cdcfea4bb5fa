#include "platform/timeline/DrawContext.h"

namespace plat::timeline {

GpuTexturePtr ArtCache::texture(Renderer& renderer, const std::shared_ptr<const void>& art, double scale,
                             const std::function<Pixmap()>& make) {
    if (!art) return nullptr;
    const Key key{art.get(), scale, &renderer};
    if (auto it = entries_.find(key); it != entries_.end()) return it->second.texture;
    Pixmap img = make();
    GpuTexturePtr tex = img.valid() ? renderer.upload(img) : nullptr;
    entries_.emplace(key, Entry{art, tex});
    return tex;
}

GpuTexturePtr ArtCache::image(Renderer& renderer, const std::shared_ptr<const Pixmap>& image) {
    if (!image || !image->valid()) return nullptr;
    const Key key{image.get(), 1.0, &renderer};
    if (auto it = entries_.find(key); it != entries_.end()) return it->second.texture;
    GpuTexturePtr tex = renderer.upload(*image);
    entries_.emplace(key, Entry{image, tex});
    return tex;
}

void ArtCache::prune(const Renderer* renderer) {
    std::erase_if(entries_, [&](const auto& e) { return e.second.art.use_count() <= 1 || e.first.renderer != renderer; });
}

} // namespace plat::timeline
