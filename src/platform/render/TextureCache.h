#pragma once
// Textures made from image files, shared by everyone who asks for the same file at the same size.
//
// The key is the file's path and the requested pixel size. SVG files (".svg", any case) are
// rasterised at the requested size: width and height both given stretch to exactly that size, one
// of them 0 keeps the drawing's aspect ratio, both 0 use the drawing's own size. Bitmaps (PNG and
// the other types SDL_image reads) are always loaded at their own size; the requested size is
// ignored for them and not part of their key.
//
// Callers pass paths that are already confined (Folders::inApp / inStorage). A file that cannot be
// read gives a null texture and one trace line per request; failures are not cached, so a file
// that appears later (a download) loads on the next request.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

namespace plat {

class Trace;

class TextureCache {
public:
    explicit TextureCache(Renderer& renderer, Trace* trace = nullptr);
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    TexturePtr get(const std::filesystem::path& path, int width = 0, int height = 0);

    // Loads the file into memory as get() would rasterise it, without making a texture.
    static Image loadImage(const std::filesystem::path& path, int width = 0, int height = 0);
    static bool isSvg(const std::filesystem::path& path);

    // Forgets every size of one file (holders keep their textures).
    void release(const std::filesystem::path& path);
    // Forgets the textures nobody else holds; returns how many went.
    std::size_t purgeUnused();
    void clear();
    std::size_t size() const { return entries_.size(); }

private:
    using Key = std::tuple<std::string, int, int>;
    Renderer& renderer_;
    Trace* trace_;
    std::map<Key, TexturePtr> entries_;
};

} // namespace plat
