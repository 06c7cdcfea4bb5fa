#pragma once
// A small scene that stands in for the game until the display trees and the shell exist: a sky,
// a meadow, a leaf and a caterpillar that wiggles and crawls to where the stage is tapped.
// It is a DisplayLayer (drawn and hit-tested through the LayerStack, named objects "sky",
// "meadow", "leaf", "caterpillar", "caterpillar/head") and listens to the frame pump.
// destroy() takes it off the layer stack, the pointer router and the frame pump.
#include <ostream>

#include "platform/render/DisplayLayer.h"

namespace plat {

class Runtime;

class PlaceholderScene final : public DisplayLayer {
public:
    PlaceholderScene(Runtime& runtime, LayerStack& layers);
    ~PlaceholderScene() override;
    void destroy();

    void draw(Renderer& renderer) override;
    bool handlePointer(const PointerEvent& e) override;
    std::optional<Rect> findNamed(std::string_view path) const override;
    void dumpTree(std::ostream& out) const override;

    // Where the caterpillar's head is and where it crawls to (stage pixels).
    double headX() const { return x_; }
    double targetX() const { return targetX_; }
    int taps() const { return taps_; }

private:
    void step();
    Rect caterpillarBounds() const;
    Rect headBounds() const;
    Rect leafBounds() const;
    double unit() const;

    Runtime* runtime_;
    LayerStack* layers_;
    double width_, height_;
    double x_, targetX_;
    double phase_ = 0;
    int taps_ = 0;
};

} // namespace plat
