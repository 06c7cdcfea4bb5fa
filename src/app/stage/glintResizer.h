#pragma once
// Layout rules of the GPU stage. Game classes place objects from rectangles in the 480 x 320
// design space (scaled by `scaleFactor` and centred with the letterbox margins of
// Scaffold_Mobile), from fractions of the full screen, or by full-screen width / 960.
// All members are static and set once by the stage before the first game class is built.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Geometry.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/Image.h"

namespace quorbit {

class glintResizer {
public:
    static unsigned WIDTH;
    static unsigned HEIGHT;
    static unsigned ifullscreenWidth;
    static unsigned ifullscreenheight;
    static double scaleFactor;
    static double assetScale;
    static bool b_iphonex;

    // scaleFactor = min(full width / WIDTH, full height / HEIGHT).
    static void updateScaleValue();
    // Places and scales `object` so that it (or, with a trimmed texture, its visible picture)
    // is the design rectangle's width; its height follows its aspect. Returns the extra scale.
    static double expandToScreen(plat::stage2d::DisplayObject& object, const plat::Rect& designRect,
                                 const plat::stage2d::Texture* firstFrame = nullptr);
    static double scaleup(plat::stage2d::DisplayObject& object, const plat::Rect& designRect,
                          const plat::stage2d::Texture* firstFrame = nullptr) {
        return expandToScreen(object, designRect, firstFrame);
    }
    // Covers the full screen with copies of a texture of the stage's asset store, one row and
    // one column more than needed. Empty when the texture does not exist.
    static std::vector<std::shared_ptr<plat::stage2d::Image>>
    addBgTiles(const std::string& name, plat::stage2d::Container& container, double scale = 1);
    static std::vector<std::shared_ptr<plat::stage2d::Image>>
    addBgTiles(const plat::stage2d::TextureRef& texture, plat::stage2d::Container& container, double scale = 1);
    static void removeBgTiles(std::vector<std::shared_ptr<plat::stage2d::Image>>& tiles,
                              plat::stage2d::Container& container);
    // Pivot from numbers measured on the art: (x / assetScale, y / assetScale).
    static void setRegPoint(double x, double y, plat::stage2d::DisplayObject& object);
    static void expandToFillScreen(plat::stage2d::DisplayObject& object);
};

} // namespace quorbit
