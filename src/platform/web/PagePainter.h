#pragma once
// Replays a page's recorded drawing (PagePaint) through the renderer: text runs become textures
// made once per run, font and colour, and kept while the page lives; pictures come from the
// page's resources. Only the operations that meet the drawn area are replayed.
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/Renderer.h"
#include "platform/web/PagePaint.h"

namespace plat {
class FontLibrary;
}

namespace plat::web {

class PagePainter {
public:
    // `picture` hands out the texture of a picture address (null while it has none).
    using PictureTextures = std::function<const GpuTexture*(Renderer&, const std::string& url)>;

    PagePainter(FontLibrary* fonts, PictureTextures pictures);

    // Draws the part of the page at `area` (device pixels in page coordinates) with its top-left
    // corner at `at` on the current target.
    void paint(Renderer& renderer, const PagePaint& page, double pixelRatio, const Rect& area, Point at);
    // Forgets the text textures (a new layout may use other fonts).
    void clear() { text_.clear(); }
    std::size_t cachedTexts() const { return text_.size(); }

private:
    const GpuTexture* textTexture(Renderer& renderer, const PagePaint& page, const PaintOp& op);

    FontLibrary* fonts_;
    PictureTextures pictures_;
    std::map<std::tuple<int, std::string, unsigned>, GpuTexturePtr> text_;
};

} // namespace plat::web
