#include "platform/stage2d/Texture.h"

namespace plat::stage2d {

TextureSource::TextureSource(Pixmap pixels, std::string name)
    : pixels_(std::move(pixels)), name_(std::move(name)), width_(pixels_.width()), height_(pixels_.height()) {}

void TextureSource::dispose() {
    disposed_ = true;
    gpu_.reset();
    pixels_ = Pixmap();
}

const GpuTexture* TextureSource::gpu(Renderer& renderer, std::uint64_t generation) {
    if (disposed_ || !pixels_.valid()) return nullptr;
    if (!gpu_ || renderer_ != &renderer || generation_ != generation) {
        gpu_ = renderer.upload(pixels_);
        renderer_ = &renderer;
        generation_ = generation;
    }
    return gpu_.get();
}

Texture::Texture(TextureSourcePtr source, double scale) : source_(std::move(source)), scale_(scale > 0 ? scale : 1.0) {
    if (source_) region_ = Rect{0, 0, double(source_->width()), double(source_->height())};
}

Texture::Texture(TextureSourcePtr source, Rect regionPx, double scale, std::optional<Rect> frame)
    : source_(std::move(source)), region_(regionPx), scale_(scale > 0 ? scale : 1.0), frame_(frame) {}

std::shared_ptr<Texture> Texture::fromImage(Pixmap pixels, double scale, std::string name) {
    return std::make_shared<Texture>(std::make_shared<TextureSource>(std::move(pixels), std::move(name)), scale);
}

} // namespace plat::stage2d
