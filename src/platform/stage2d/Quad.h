#pragma once
// A filled rectangle (0, 0, width, height) in one colour. It is hit like any visible object, also
// at colour alpha 0 (an invisible touch area): only `visible` and `touchable` decide hits.
#include "platform/stage2d/DisplayObject.h"

namespace plat::stage2d {

class Quad : public DisplayObject {
public:
    Quad(double width, double height, unsigned rgb = 0xffffff, double colorAlpha = 1.0)
        : w_(width), h_(height), color_(Color::rgb(rgb, float(colorAlpha))) {}

    void setSize(double w, double h) {
        w_ = w;
        h_ = h;
    }
    double quadWidth() const { return w_; }
    double quadHeight() const { return h_; }
    Color color() const { return color_; }
    void setColor(unsigned rgb) { color_ = Color::rgb(rgb, color_.a); }
    void setColorAlpha(double a) { color_.a = float(a); }

    Rect localBounds() const override { return {0, 0, w_, h_}; }
    void render(DrawList& list, const RenderState& state) const override;
    const char* typeName() const override { return "Quad"; }

private:
    double w_, h_;
    Color color_;
};

// A vector canvas of filled rectangles in local coordinates, drawn in order.
class Canvas : public DisplayObject {
public:
    void clear() { rects_.clear(); }
    void beginFill(unsigned rgb, double alpha = 1.0) { fill_ = Color::rgb(rgb, float(alpha)); }
    void drawRectangle(double x, double y, double w, double h) { rects_.push_back({{x, y, w, h}, fill_}); }
    std::size_t numShapes() const { return rects_.size(); }

    Rect localBounds() const override;
    DisplayObject* hitTest(Point local) override;
    void render(DrawList& list, const RenderState& state) const override;
    const char* typeName() const override { return "Canvas"; }

private:
    struct Shape {
        Rect rect;
        Color color;
    };
    std::vector<Shape> rects_;
    Color fill_{1, 1, 1, 1};
};

} // namespace plat::stage2d
