/*
 * Turns design coordinates into screen coordinates through shared static values. The full-screen
 * size and WIDTH and HEIGHT have to be set before updateScaleValue(), and that has to run before
 * anything is placed, because scaleFactor starts at 0 and would collapse objects to nothing.
 * Placement adds the Scaffold_Mobile offsets in design units first and scales afterwards.
 */
#include "app/stage/glintResizer.h"

#include <algorithm>
#include <cmath>

#include "app/stage/Root.h"
#include "app/stage/Scaffold_Mobile.h"
#include "platform/stage2d/AssetStore.h"

namespace quorbit {

using namespace plat::stage2d;

unsigned glintResizer::WIDTH = 320;
unsigned glintResizer::HEIGHT = 480;
unsigned glintResizer::ifullscreenWidth = 0;
unsigned glintResizer::ifullscreenheight = 0;
double glintResizer::scaleFactor = 0;
double glintResizer::assetScale = 1;
bool glintResizer::b_iphonex = false;

void glintResizer::updateScaleValue() {
    if (WIDTH == 0 || HEIGHT == 0) return;
    // The smaller ratio keeps the whole design area visible: a 1136 x 640 screen with a 480 x 320
    // design gives min(2.37, 2) = 2.
    scaleFactor = std::min(double(ifullscreenWidth) / WIDTH, double(ifullscreenheight) / HEIGHT);
}

double glintResizer::expandToScreen(DisplayObject& object, const plat::Rect& r, const Texture* t) {
    const double s = scaleFactor;
    const bool trimmed = t && t->frame().has_value();
    double up = 1;
    if (trimmed) {
        // A width of zero leaves the extra scale at 1 instead of dividing by it. For a 100 wide
        // rectangle and a 50 wide texture it is 2, so with scaleFactor 2 the object's scale
        // becomes 4.
        if (t->width() > 0) up = r.w / t->width();
    } else {
        const double w = object.width();
        if (w > 0) up = r.w / w;
    }
    double x = (r.x + Scaffold_Mobile::xOffset) * s;
    double y = (r.y + Scaffold_Mobile::yOffset) * s;
    object.setScaleX(s * up);
    object.setScaleY(s * up);
    if (trimmed) {
        x += t->frame()->x * s * up;
        y += t->frame()->y * s * up;
    }
    object.setPosition(x, y);
    return up;
}

std::vector<std::shared_ptr<Image>> glintResizer::addBgTiles(const std::string& name, Container& container,
                                                             double scale) {
    AssetStore* store = Root::assets();
    return addBgTiles(store ? store->getTexture(name) : nullptr, container, scale);
}

std::vector<std::shared_ptr<Image>> glintResizer::addBgTiles(const TextureRef& texture, Container& container,
                                                             double scale) {
    std::vector<std::shared_ptr<Image>> out;
    if (!texture) return out;
    const double w = texture->width() * scale, h = texture->height() * scale;
    // Written as a negation so that NaN is refused as well as zero and negative sizes, before the
    // divisions below.
    if (!(w > 0) || !(h > 0)) return out;
    const int nx = int(std::ceil(ifullscreenWidth / w)), ny = int(std::ceil(ifullscreenheight / h));
    // Both loops include their upper bound: a 1000 wide screen with 256 wide tiles gives nx = 4
    // and five columns.
    for (int row = 0; row <= ny; ++row)
        for (int col = 0; col <= nx; ++col) {
            auto img = make<Image>(texture);
            img->setPosition(col * w, row * h);
            img->setScale(scale);
            container.addChild(img);
            out.push_back(std::move(img));
        }
    return out;
}

void glintResizer::removeBgTiles(std::vector<std::shared_ptr<Image>>& tiles, Container& container) {
    for (auto& t : tiles) container.removeChild(t.get(), true);
    tiles.clear();
}

void glintResizer::setRegPoint(double x, double y, DisplayObject& object) {
    object.setPivot(x / assetScale, y / assetScale);
}

void glintResizer::expandToFillScreen(DisplayObject& object) {
    const double s = scaleFactor;
    // The offset is added to the current position, so a second call moves the object again, while
    // the scales below are replaced and may differ per axis.
    object.setPosition(object.x() + Scaffold_Mobile::xOffset * s, object.y() + Scaffold_Mobile::yOffset * s);
    if (WIDTH && HEIGHT) {
        object.setScaleX(double(ifullscreenWidth) / WIDTH);
        object.setScaleY(double(ifullscreenheight) / HEIGHT);
    }
}

} // namespace quorbit
