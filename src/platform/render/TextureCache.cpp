/*
 * Turns image files into textures and keeps one for each normalised path and size. A lookup builds
 * its key first; only a miss decodes the file and uploads it. The map holds its own reference to
 * each texture, and purging relies on that count.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/Trace.h"

namespace plat {

TextureCache::TextureCache(Renderer& renderer, Trace* trace) : renderer_(renderer), trace_(trace) {}

bool TextureCache::isSvg(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".svg";
}

Image TextureCache::loadImage(const std::filesystem::path& path, int width, int height) {
    if (isSvg(path)) return Image::loadSvgFile(path.string(), std::max(width, 0), std::max(height, 0));
    return Image::loadFile(path.string());
}

TexturePtr TextureCache::get(const std::filesystem::path& path, int width, int height) {
    const bool svg = isSvg(path);
    // Bitmaps get 0 x 0 in the key, so one PNG asked for at 64 x 64 and at 32 x 32 shares an
    // entry. Negative SVG sizes count as 0.
    const Key key{path.lexically_normal().string(), svg ? std::max(width, 0) : 0, svg ? std::max(height, 0) : 0};
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    const Image image = loadImage(path, std::get<1>(key), std::get<2>(key));
    TexturePtr texture = image.valid() ? renderer_.upload(image) : nullptr;
    if (!texture) {
        if (trace_) trace_->write("texture: cannot load " + path.string());
        return nullptr;
    }
    entries_.emplace(key, texture);
    return texture;
}

void TextureCache::release(const std::filesystem::path& path) {
    // Must normalise as get() does: "a/./b.png" is stored as "a/b.png".
    const std::string p = path.lexically_normal().string();
    std::erase_if(entries_, [&](const auto& e) { return std::get<0>(e.first) == p; });
}

std::size_t TextureCache::purgeUnused() {
    // A count of 1 is the map's own reference.
    return std::erase_if(entries_, [](const auto& e) { return e.second.use_count() == 1; });
}

void TextureCache::clear() { entries_.clear(); }

} // namespace plat
