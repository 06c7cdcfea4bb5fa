#pragma once
// A bitmap as data: an image that code creates, draws into and disposes of, and that Bitmap
// display objects show. Drawing into it makes the shown picture change on the next frame.
//
// Ownership: held by shared_ptr; every Bitmap showing it shares it. dispose() frees the pixels
// at once (every Bitmap showing it then draws nothing); later draws into it do nothing.
#include <memory>

#include "platform/render/Geometry.h"
#include "platform/render/Pixmap.h"

namespace plat::timeline {

class BitmapData {
public:
    // w x h, filled with `fill` (opaque: the alpha of `fill` is forced to 1).
    BitmapData(int width, int height, bool opaque, Color fill);
    explicit BitmapData(Pixmap image);

    int width() const;
    int height() const;
    bool opaque() const { return opaque_; }
    bool disposed() const { return !image_ || !image_->valid(); }

    // Blends another image onto this one at (x, y), unscaled.
    void drawImage(const Pixmap& src, int x, int y);
    void fill(Color c);
    void dispose();

    // The current picture (a new pointer after each change, so caches notice); null if disposed.
    std::shared_ptr<const Pixmap> image() const { return disposed() ? nullptr : image_; }
    // Replaces the pixels (e.g. with a rendered subtree).
    void setImage(Pixmap image);

private:
    Pixmap& writable();
    std::shared_ptr<Pixmap> image_;
    bool opaque_ = false;
};

} // namespace plat::timeline
