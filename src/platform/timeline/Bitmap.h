#pragma once
// A bitmap display object: shows an image (a document's bitmap symbol, optionally a region of
// an atlas) or a BitmapData that code draws into. Hit by its rectangle.
#include <memory>
#include <optional>

#include "platform/timeline/ArtDefs.h"
#include "platform/timeline/BitmapData.h"
#include "platform/timeline/DisplayObject.h"

namespace plat::timeline {

class Bitmap : public DisplayObject {
public:
    Bitmap() : DisplayObject(Kind::Bitmap) {}
    explicit Bitmap(std::shared_ptr<const BitmapDef> def);
    explicit Bitmap(std::shared_ptr<BitmapData> data);

    void setData(std::shared_ptr<BitmapData> data);
    const std::shared_ptr<BitmapData>& data() const { return data_; }
    // The picture shown now (null when none or disposed).
    std::shared_ptr<const Pixmap> image() const;
    std::optional<Rect> region() const { return def_ ? def_->region : std::nullopt; }

    Rect contentBounds() const override;
    bool hitsContent(Point local) const override;
    void draw(DrawContext& ctx, const Affine& toTarget, float alpha) const override;

private:
    std::shared_ptr<const BitmapDef> def_;
    std::shared_ptr<BitmapData> data_;
};

} // namespace plat::timeline
