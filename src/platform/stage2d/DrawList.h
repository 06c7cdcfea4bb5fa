#pragma once
// The draw list of one frame: what the display tree asks to draw, in order, in stage pixels.
// Building it walks the tree (transforms, alpha, visibility, masks); executing it hands the items
// to the Renderer. Benchmarks measure the two apart; the headless mode builds and executes only
// when a picture is asked for.
#include <cstdint>
#include <vector>

#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"

namespace plat::stage2d {

class TextureSource;
class GpuContext;
struct DrawItem;

// Something that draws itself to the renderer when the list is executed, with its item's
// transform (its own units -> stage pixels) and tint: a particle system, whose pictures are many
// and change every frame, draws them as one triangle batch instead of an item per picture.
class ItemDrawer {
public:
    virtual void drawItem(Renderer& renderer, std::uint64_t contextGeneration, const DrawItem& item) const = 0;

protected:
    ~ItemDrawer() = default;
};

struct DrawItem {
    enum class Kind : std::uint8_t { Texture, Fill, PushClip, PopClip, Drawer };
    Kind kind = Kind::Fill;
    BlendMode blend = BlendMode::Normal;
    TextureSource* source = nullptr; // Texture: the picture (kept alive by the tree while drawing)
    const ItemDrawer* drawer = nullptr; // Drawer: what draws (kept alive by the tree while drawing)
    Rect rect; // Texture: source region (px); Fill: local rect; PushClip: stage rect
    Affine transform; // Texture: region pixels -> stage; Fill, Drawer: local -> stage
    Color color; // tint (Texture, Drawer) or fill colour, alpha included
};

class DrawList {
public:
    void clear() { items_.clear(); }
    void add(const DrawItem& item) { items_.push_back(item); }
    const std::vector<DrawItem>& items() const { return items_; }
    std::size_t size() const { return items_.size(); }
    // Draws every item; textures are uploaded on first use for the context's generation.
    // Disposed textures are skipped.
    void execute(Renderer& renderer, std::uint64_t contextGeneration) const;

private:
    std::vector<DrawItem> items_;
};

} // namespace plat::stage2d
