#pragma once
// A display object that shows one texture. Its local bounds (and hit area) are the texture's
// untrimmed frame, (0, 0, frameWidth, frameHeight) in points, so a trimmed atlas frame measures
// and lays out as the picture did before trimming; the trimmed picture is drawn inside it at
// (-frame.x, -frame.y) (pictureRect). The bounds follow the texture: changing the texture
// changes the size. A null or disposed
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
    // Where the trimmed picture lies in local space (the bounds when the texture is untrimmed).
    Rect pictureRect() const;
    void render(DrawList& list, const RenderState& state) const override;
    const char* typeName() const override { return "Image"; }

protected:
    TextureRef texture_;
    Color color_{1, 1, 1, 1};
};

} // namespace plat::stage2d
