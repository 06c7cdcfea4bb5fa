/*
 * Renders the layer stack offscreen at the renderer's own size and can write the result to a PNG.
 */
#include "platform/render/Snapshot.h"

#include "platform/render/DisplayLayer.h"
#include "platform/render/Renderer.h"

namespace plat {

Pixmap snapshotFrame(Renderer& renderer, const LayerStack& layers, Color background) {
    return renderer.renderToImage(renderer.width(), renderer.height(), background, [&] { layers.draw(renderer); });
}

bool saveFrameSnapshot(Renderer& renderer, const LayerStack& layers, const std::string& pngPath, Color background) {
    const Pixmap image = snapshotFrame(renderer, layers, background);
    // An invalid image short-circuits here, so savePng is not called.
    return image.valid() && image.savePng(pngPath);
}

} // namespace plat
