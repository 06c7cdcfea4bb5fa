#include "platform/timeline/DrawContext.h"

namespace plat::timeline {

GpuTexturePtr ArtCache::texture(Renderer& renderer, const std::shared_ptr<const void>& art, double scale,
                             const std::function<Pixmap()>& make) {
    if (!art) return nullptr;
    const Key key{art.get(), scale, &renderer};
    if (auto it = entries_.find(key); it != entries_.end()) return it->second.texture;
    if (heldPixels_ > kPixelBudget / 2) {
        // Short of room: this art's rasters at other scales (a scale tween leaves one per step)
        // give theirs back first; one comes back if its scale does.
        std::erase_if(entries_, [&](const auto& e) {
            const bool drop = e.first.art == key.art && e.first.renderer == key.renderer;
            if (drop) heldPixels_ -= pixelsOf(e.second);
            return drop;
        });
    }
    Pixmap img = make();
    GpuTexturePtr tex = img.valid() ? renderer.upload(img) : nullptr;
    add(key, Entry{art, tex});
    return tex;
}

GpuTexturePtr ArtCache::image(Renderer& renderer, const std::shared_ptr<const Pixmap>& image) {
    if (!image || !image->valid()) return nullptr;
    const Key key{image.get(), 1.0, &renderer};
    if (auto it = entries_.find(key); it != entries_.end()) return it->second.texture;
    GpuTexturePtr tex = renderer.upload(*image);
    add(key, Entry{image, tex});
    return tex;
}

void ArtCache::add(const Key& key, Entry entry) {
    heldPixels_ += pixelsOf(entry);
    entries_.emplace(key, std::move(entry));
}

void ArtCache::prune(const Renderer* renderer) {
    std::erase_if(entries_, [&](const auto& e) {
        const bool drop = e.second.art.use_count() <= 1 || e.first.renderer != renderer;
        if (drop) heldPixels_ -= pixelsOf(e.second);
        return drop;
    });
}

} // namespace plat::timeline
