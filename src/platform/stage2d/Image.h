#pragma once
// A display object that shows one texture. Its local bounds are the trimmed picture placed inside
// its untrimmed frame: (-frame.x, -frame.y, width, height) in points (no frame: (0, 0, w, h)).
// The bounds follow the texture: changing the texture changes the size. A null or disposed
// texture draws nothing (and a disposed one keeps its old size for layout).
// `color` tints the picture (multiplied).
#include "platform/stage2d/DisplayObject.h"
#include "platform/stage2d/Texture.h"

namespace plat::stage2d {

class Image : public DisplayObject {
public:
    explicit Image(TextureRef texture = nullptr) : texture_(std::move(texture)) {}

    const TextureRef& texture() const { return texture_; }
    void setTexture(TextureRef t) { texture_ = std::move(t); }
    // Kept for callers that ask for it; the size always follows the texture.
    void readjustSize() {}
    Color color() const { return color_; }
    void setColor(unsigned rgb) { color_ = Color::rgb(rgb, color_.a); }

    Rect localBounds() const override;
    void render(DrawList& list, const RenderState& state) const override;
    const char* typeName() const override { return "Image"; }

protected:
    TextureRef texture_;
    Color color_{1, 1, 1, 1};
};

} // namespace plat::stage2d
