/*
 * Keeps GPU copies in step with their renderer and context generation, and builds texture views on
 * top. Drawing code asks a source for its copy; a current one is returned at once, otherwise the
 * source adopts the one in the shared picture or has it uploaded. Pixels are remade first if they
 * were released.
 */
#include "platform/stage2d/Texture.h"

namespace plat::stage2d {

TextureSource::TextureSource(Pixmap pixels, std::string name)
    : TextureSource(std::make_shared<SharedPicture>(std::move(pixels)), std::move(name)) {}

// Sizes are read from picture_, as the parameter has already been moved from. They are copied, so
// they outlive dispose().
TextureSource::TextureSource(std::shared_ptr<SharedPicture> picture, std::string name)
    : picture_(std::move(picture)), name_(std::move(name)), width_(picture_ ? picture_->width : 0),
      height_(picture_ ? picture_->height : 0) {}

const GpuTexturePtr& SharedPicture::upload(Renderer& r) {
    dropGpuCopy();
    if (!pixels.valid() && remake) {
        pixels = remake();
        // The size must match because sources and regions were laid out for it.
        if (!pixels.valid() || pixels.width() != width || pixels.height() != height) {
            pixels = Pixmap();
            remake = {}; // the file no longer gives this picture: not read again on every draw
        }
    }
    if (pixels.valid()) gpu = r.upload(pixels);
    if (gpu) {
        renderer = &r;
        // Released after a successful upload only; a failed one keeps the pixels for the next try.
        if (remake) pixels = Pixmap(); // the picture lives once, on the GPU
    }
    return gpu;
}

const Pixmap& TextureSource::pixels() const {
    static const Pixmap none;
    return picture_ ? picture_->pixels : none;
}

void TextureSource::dispose() {
    disposed_ = true;
    gpu_.reset();
    picture_.reset();
}

const GpuTexture* TextureSource::gpu(Renderer& renderer, std::uint64_t generation) {
    if (disposed_ || !picture_ || picture_->width <= 0 || picture_->height <= 0) return nullptr;
    if (gpu_ && renderer_ == &renderer && generation_ == generation) return gpu_.get();
    SharedPicture& shared = *picture_;
    // A copy this source made for this renderer in an earlier generation was lost with its
    // context: so was the shared one.
    if (gpu_ && renderer_ == &renderer && shared.gpu == gpu_) shared.dropGpuCopy();
    // With sources A and B on one picture, after a loss A drops the old copy and uploads; B's old
    // pointer then differs from shared.gpu, so B adopts A's copy.
    if (!shared.gpu || shared.renderer != &renderer || shared.gpu->disposed()) shared.upload(renderer);
    gpu_ = shared.gpu;
    renderer_ = &renderer;
    generation_ = generation;
    return gpu_.get();
}

// A scale of zero or less becomes 1, since sizes are divided by it.
Texture::Texture(TextureSourcePtr source, double scale) : source_(std::move(source)), scale_(scale > 0 ? scale : 1.0) {
    if (source_) region_ = Rect{0, 0, double(source_->width()), double(source_->height())};
}

Texture::Texture(TextureSourcePtr source, Rect regionPx, double scale, std::optional<Rect> frame)
    : source_(std::move(source)), region_(regionPx), scale_(scale > 0 ? scale : 1.0), frame_(frame) {}

std::shared_ptr<Texture> Texture::fromImage(Pixmap pixels, double scale, std::string name) {
    return std::make_shared<Texture>(std::make_shared<TextureSource>(std::move(pixels), std::move(name)), scale);
}

} // namespace plat::stage2d
