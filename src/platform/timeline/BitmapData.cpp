/*
 * Keeps a picture behind a shared pointer that is replaced on each change, so a holder comparing
 * pointers sees the change.
 */
#include "platform/timeline/BitmapData.h"

namespace plat::timeline {

// Sizes below 1 become 1, so a 0 by 5 request holds a 1 by 5 picture.
BitmapData::BitmapData(int width, int height, bool opaque, Color fill)
    : image_(std::make_shared<Pixmap>(std::max(width, 1), std::max(height, 1))), opaque_(opaque) {
    if (opaque_) fill.a = 1;
    image_->fill(fill);
}

BitmapData::BitmapData(Pixmap image) : image_(std::make_shared<Pixmap>(std::move(image))) {}

int BitmapData::width() const { return disposed() ? 0 : image_->width(); }
int BitmapData::height() const { return disposed() ? 0 : image_->height(); }

// Callers check disposed() first, because this dereferences image_.
Pixmap& BitmapData::writable() {
    // Texture caches hold the previous pointer: hand the pixels to a new one so they see a change.
    image_ = std::make_shared<Pixmap>(std::move(*image_));
    return *image_;
}

void BitmapData::drawImage(const Pixmap& src, int x, int y) {
    if (disposed() || !src.valid()) return;
    writable().draw(src, x, y);
}

void BitmapData::fill(Color c) {
    if (disposed()) return;
    if (opaque_) c.a = 1;
    writable().fill(c);
}

void BitmapData::dispose() { image_.reset(); }

void BitmapData::setImage(Pixmap image) {
    // An invalid image leaves the current picture alone; a valid one also brings a disposed object
    // back into use.
    if (!image.valid()) return;
    image_ = std::make_shared<Pixmap>(std::move(image));
}

} // namespace plat::timeline
