#pragma once
// Pointer input (mouse and touch) in stage pixels, and the router that hands it to the display
// layers in their overlay order (topmost first: native overlays, timeline list, GPU stage).
// A press goes to the first layer that takes it, and that pointer stays bound to that layer until
// it is released, wherever it moves. Moves without a press (hover) go to every layer, each told
// whether a layer above it already took the point.
#include <map>
#include <vector>

namespace plat {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
    int id = 0; // touch id; the mouse is pointer 0
    PointerPhase phase = PointerPhase::Down;
    double x = 0, y = 0; // stage pixels
    bool pressed = false; // a Move while the pointer is down
    bool coveredAbove = false; // hover only: a layer above took this point
};

// A turn of the mouse wheel (or a two-finger scroll) over a point: dy > 0 scrolls the content
// up (shows what is below), in lines.
struct WheelEvent {
    double x = 0, y = 0; // stage pixels
    double dx = 0, dy = 0;
};

class PointerLayer {
public:
    virtual ~PointerLayer() = default;
    // Returns true when the layer takes the event (for a press: binds the pointer to it; for a
    // hover: hides the point from the layers below).
    virtual bool handlePointer(const PointerEvent& e) = 0;
    // True when the layer scrolled something; most layers have nothing to scroll.
    virtual bool handleWheel(const WheelEvent& e) {
        (void)e;
        return false;
    }
};

class PointerRouter {
public:
    // Layers are kept in the order added: add the topmost first. Adding twice does nothing.
    void addLayer(PointerLayer* layer, int zOrder);
    void removeLayer(PointerLayer* layer);
    void dispatch(PointerEvent e);
    // Offers a wheel turn to the layers top first until one takes it.
    void wheel(const WheelEvent& e);
    bool isBound(int pointerId) const { return bound_.count(pointerId) != 0; }

private:
    struct Entry {
        PointerLayer* layer;
        int z;
    };
    std::vector<Entry> layers_; // sorted, highest z first
    std::map<int, PointerLayer*> bound_;
};

} // namespace plat
