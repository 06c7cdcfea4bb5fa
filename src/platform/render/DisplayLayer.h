#pragma once
// One of the program's display trees as the driver sees it: something that draws itself onto the
// frame, takes pointer input in stage pixels, and can be inspected by instance name (automation
// mode: tap-name, dump-tree). The overlay order, bottom to top: GPU stage, timeline display list,
// native overlays (web view), system alerts.
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/render/Geometry.h"
#include "platform/runtime/Pointer.h"

namespace plat {

class Renderer;

namespace layer_z {
constexpr int kGpuStage = 100;
constexpr int kTimeline = 200;
constexpr int kNativeOverlay = 300;
constexpr int kSystemAlert = 400;
} // namespace layer_z

class DisplayLayer : public PointerLayer {
public:
    virtual void draw(Renderer& renderer) = 0;
    // Visible bounds, in stage pixels, of the first display object with this instance name
    // (depth first, topmost first). "a/b/c" narrows the search by ancestor names.
    virtual std::optional<Rect> findNamed(std::string_view path) const = 0;
    // Writes the tree: one line per object with its name, type, frame (for clips) and bounds.
    virtual void dumpTree(std::ostream& out) const = 0;
};

// The instance names of a findNamed path ("a/b/c" -> a, b, c; empty segments are left out).
std::vector<std::string_view> splitNamePath(std::string_view path);

// The layers of the frame in overlay order. Draws bottom to top; looks names up top first.
class LayerStack {
public:
    void add(DisplayLayer* layer, int z);
    void remove(DisplayLayer* layer);
    void draw(Renderer& renderer) const;
    std::optional<Rect> findNamed(std::string_view path) const;
    void dumpTree(std::ostream& out) const;
    const std::vector<std::pair<int, DisplayLayer*>>& layers() const { return layers_; }

private:
    std::vector<std::pair<int, DisplayLayer*>> layers_; // ascending z
    mutable std::vector<std::pair<int, DisplayLayer*>> drawing_; // draw()'s, storage reused
};

} // namespace plat
