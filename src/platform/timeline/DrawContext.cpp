#include "platform/timeline/DrawContext.h"

#include <algorithm>

namespace plat::timeline {

TexturePtr ArtCache::texture(Renderer& renderer, const std::shared_ptr<const void>& art, double scale,
                             const std::function<Image()>& make) {
    if (!art) return nullptr;
    for (auto& e : entries_)
        if (e.art == art && e.scale == scale && e.renderer == &renderer) return e.texture;
    Image img = make();
    TexturePtr tex = img.valid() ? renderer.upload(img) : nullptr;
    entries_.push_back(Entry{art, scale, &renderer, tex});
    return tex;
}

TexturePtr ArtCache::image(Renderer& renderer, const std::shared_ptr<const Image>& image) {
    if (!image || !image->valid()) return nullptr;
    for (auto& e : entries_)
        if (e.art == image && e.renderer == &renderer) return e.texture;
    TexturePtr tex = renderer.upload(*image);
    entries_.push_back(Entry{image, 1.0, &renderer, tex});
    return tex;
}

void ArtCache::prune(const Renderer* renderer) {
    std::erase_if(entries_, [&](const Entry& e) { return e.art.use_count() <= 1 || e.renderer != renderer; });
}

} // namespace plat::timeline
