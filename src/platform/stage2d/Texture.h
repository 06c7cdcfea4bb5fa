#pragma once
// Textures of the GPU stage.
//
// A TextureSource is one picture: its pixels stay in memory until its GPU copy is made, and after
// that too unless the picture can be made again from its file, so that a lost GPU context can be
// restored by uploading it again; the GPU copy is made lazily on the first draw with a renderer
// (tests without a renderer never upload). Disposing lets go of both; drawing a disposed source
// draws nothing and is harmless. The pixels and the GPU copy live in a SharedPicture, which
// several sources may hold (a picture the PictureCache keeps between visits): they share one
// upload, and a source that finds its context lost since its last upload uploads again for all.
//
// A Texture is a view of a source: a region in source pixels, a scale (source pixels per point:
// the asset store's texture scale), and an optional trim frame. Sizes are in points. For a
// trimmed atlas frame, `frame()` holds the untrimmed frame relative to the trimmed image: its left
// and top are the zero-or-negative offsets of the untrimmed frame, its width and height the
// untrimmed size, all in points. Images draw the trimmed picture at (-frame.x, -frame.y).
//
// GpuContext stands for the GPU context of one stage: a generation number that a loss bumps (every
// GPU copy made before is then stale and made again) and the context-created event that follows a
// loss (never at start).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/Geometry.h"
#include "platform/render/Pixmap.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Signal.h"

namespace plat::stage2d {

class GpuContext {
public:
    explicit GpuContext(Renderer* renderer = nullptr) : renderer_(renderer) {}
    Renderer* renderer() const { return renderer_; }
    void setRenderer(Renderer* r) {
        renderer_ = r;
        ++generation_;
    }
    std::uint64_t generation() const { return generation_; }
    bool lost() const { return lost_; }

    // The GPU copies of every texture are gone; nothing draws until recreated().
    void lose() {
        lost_ = true;
        ++generation_;
    }
    // A new context exists: emits contextCreated (listeners upload again).
    void recreate() {
        lost_ = false;
        contextCreated.emit();
    }

    Signal<> contextCreated;

private:
    Renderer* renderer_;
    std::uint64_t generation_ = 1;
    bool lost_ = false;
};

// Pixels and the GPU copy made of them, shared by every texture source of the same picture. A
// picture that can be made again (decoded from its file: `remake`) lives once: when its GPU copy
// is made, the pixels go, and a lost copy (a lost context, another renderer) is uploaded from the
// picture made again. A picture that cannot (pixels made in memory) keeps its pixels.
struct SharedPicture {
    using Remake = std::function<Pixmap()>;
    explicit SharedPicture(Pixmap p, Remake remake = {})
        : width(p.width()), height(p.height()), pixels(std::move(p)), remake(std::move(remake)) {}
    void dropGpuCopy() {
        gpu.reset();
        renderer = nullptr;
    }
    // Makes the GPU copy for `r` (from the pixels, or from the picture made again); null when
    // neither gives a picture of this size (then it is not tried again).
    const GpuTexturePtr& upload(Renderer& r);
    const int width, height;
    Pixmap pixels; // empty while the GPU copy stands for a picture that can be made again
    Remake remake;
    GpuTexturePtr gpu; // made for `renderer`
    Renderer* renderer = nullptr;
};

class TextureSource {
public:
    explicit TextureSource(Pixmap pixels, std::string name = {});
    explicit TextureSource(std::shared_ptr<SharedPicture> picture, std::string name = {});
    TextureSource(const TextureSource&) = delete;
    TextureSource& operator=(const TextureSource&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    bool disposed() const { return disposed_; }
    void dispose();

    // The GPU copy for this renderer and context generation; uploads when missing or stale.
    // Null when disposed or when the upload fails.
    const GpuTexture* gpu(Renderer& renderer, std::uint64_t generation);
    bool uploadedFor(std::uint64_t generation) const { return gpu_ && generation_ == generation; }
    // The pixels kept in memory (empty once uploaded when the picture can be made again).
    const Pixmap& pixels() const;
    const std::shared_ptr<SharedPicture>& picture() const { return picture_; }

private:
    std::shared_ptr<SharedPicture> picture_; // null once disposed
    std::string name_;
    int width_, height_;
    GpuTexturePtr gpu_;
    Renderer* renderer_ = nullptr;
    std::uint64_t generation_ = 0;
    bool disposed_ = false;
};
using TextureSourcePtr = std::shared_ptr<TextureSource>;

class Texture {
public:
    // The whole source at the given scale.
    Texture(TextureSourcePtr source, double scale = 1.0);
    // A region (source pixels) with an optional trim frame (points, see above).
    Texture(TextureSourcePtr source, Rect regionPx, double scale, std::optional<Rect> frame);

    static std::shared_ptr<Texture> fromImage(Pixmap pixels, double scale = 1.0, std::string name = {});

    // Trimmed size in points.
    double width() const { return region_.w / scale_; }
    double height() const { return region_.h / scale_; }
    // Untrimmed size in points (the trimmed size without a frame).
    double frameWidth() const { return frame_ ? frame_->w : width(); }
    double frameHeight() const { return frame_ ? frame_->h : height(); }
    const std::optional<Rect>& frame() const { return frame_; }
    double scale() const { return scale_; }
    const Rect& region() const { return region_; }
    const TextureSourcePtr& source() const { return source_; }
    bool disposed() const { return !source_ || source_->disposed(); }
    // Disposes the source (and so every texture of the same atlas).
    void dispose() {
        if (source_) source_->dispose();
    }

private:
    TextureSourcePtr source_;
    Rect region_;
    double scale_;
    std::optional<Rect> frame_;
};
using TextureRef = std::shared_ptr<Texture>;

} // namespace plat::stage2d
