#pragma once
// Vector art: rectangles, rounded rectangles, ellipses, paths and inline SVG, each with fill,
// stroke and alpha (see ShapeItem). Made from a shape symbol or drawn from code.
//
// Drawing: plain rectangles are filled directly; every other item is rasterised from its SVG
// (built once) at the drawn scale rounded up to a quarter (0.25..8), cached as a texture and
// drawn scaled while its scale moves; it is rasterised again only once a new scale has settled
// (platform/display/RasterScale.h).
// Code drawing copies the definition first when it is shared, so instances made from the same
// symbol never change each other.
//
// Hit test: rectangles, rounded rectangles, paths and SVG items by their box; ellipses exactly.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/RasterScale.h"
#include "platform/timeline/ArtDefs.h"
#include "platform/timeline/DisplayObject.h"

namespace plat::timeline {

class Shape : public DisplayObject {
public:
    Shape();
    explicit Shape(std::shared_ptr<const ShapeDef> def);

    const ShapeDef& def() const { return *def_; }

    // Drawing from code, on top of what is there.
    void clear();
    void addItem(ShapeItem item);
    void drawRect(const Rect& r, Color fill);
    void drawRoundRect(const Rect& r, double radius, Color fill);
    void drawEllipse(const Rect& box, Color fill);
    // SVG path data in the shape's coordinates; `box` holds the path (bounds and hit area).
    void drawPath(std::string data, const Rect& box, std::optional<Color> fill,
                  std::optional<Color> stroke = std::nullopt, double strokeWidth = 1);

    Rect contentBounds() const override;
    bool hitsContent(Point local) const override;
    void draw(DrawContext& ctx, const Affine& toTarget, float alpha) const override;

    // The SVG document one item is rasterised from, sized to its box (for tests and tools).
    static std::string itemSvg(const ShapeItem& item);

private:
    ShapeDef& writable();
    std::shared_ptr<const ShapeDef> def_;
    // Per item: the raster scale this instance draws with, and its drawn scale frame to frame.
    struct ItemRaster {
        double scale = 0; // none yet
        RasterScaleWatch watch;
    };
    mutable std::vector<ItemRaster> rasters_;
};

} // namespace plat::timeline
