#pragma once
// The one drawing interface of both display trees. It draws textured and coloured quads and
// triangles with full affine transforms, tints and alpha, clips to rectangles, renders into
// offscreen targets and reads pixels back.
//
// Two backends share this class: a window's accelerated SDL renderer and, for the headless mode
// and tests, SDL's software renderer over a memory surface. Axis-aligned quads go through
// SDL_RenderCopy, rotated or skewed ones through SDL_RenderGeometry; opaque textures are drawn
// without blending. Draws that land wholly outside the target (and its clip), or whose alpha
// rounds to zero, are skipped.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Geometry.h"
#include "platform/render/Pixmap.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;
struct SDL_Window;

namespace plat {

class Renderer;
class Trace;

// A picture on the GPU (or in the software renderer). Drawing a disposed texture does nothing.
// Textures are made by the renderer and held by shared pointers. Each carries a version the
// renderer gives it when it is made and whenever it is drawn into, so a frame that shows the same
// texture versions in the same places is known to look the same. A texture uploaded from a picture
// also knows a rectangle of its pixels that are wholly opaque (the whole texture for an opaque
// one), so a draw of it can hide what lies beneath.
class GpuTexture : public std::enable_shared_from_this<GpuTexture> {
public:
    GpuTexture(SDL_Texture* texture, int width, int height, bool opaque, bool target);
    ~GpuTexture();
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool opaque() const { return opaque_; }
    // Texture pixels known to be wholly opaque (empty when none are known; the whole texture when
    // it is opaque).
    const Rect& opaqueArea() const { return opaqueArea_; }
    bool isTarget() const { return target_; }
    bool disposed() const { return texture_ == nullptr; }
    void dispose();
    SDL_Texture* sdl() const { return texture_; }
    std::uint64_t version() const { return version_; }

private:
    friend class Renderer;
    SDL_Texture* texture_;
    int width_, height_;
    bool opaque_, target_;
    Rect opaqueArea_;
    std::uint64_t version_ = 0;
};
using GpuTexturePtr = std::shared_ptr<GpuTexture>;

enum class BlendMode { Normal, Add, Multiply, Opaque };

struct Vertex {
    float x, y; // target pixels
    Color color; // multiplies the texture colour
    float u, v; // 0..1 texture coordinates (ignored without texture)
};

class Renderer {
public:
    // Headless: software rendering into a memory surface of the given size.
    static std::unique_ptr<Renderer> createHeadless(int width, int height);
    // Window: the window's accelerated renderer, letterboxed to the given logical size.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window, int width, int height);

    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool headless() const { return surface_ != nullptr; }
    SDL_Renderer* sdl() const { return renderer_; }

    // Rasters: no picture made for drawing (vector art, text, a snapshot) is larger than the
    // renderer's largest texture side or kRasterPixelBudget pixels. fitRaster scales a wanted size
    // down to those limits, keeping its shape (each side at least 1 pixel; a size that is no
    // finite number gives 1 x 1); a reduced one writes a trace line naming `what` (when a trace is
    // set), and the art is then drawn at that lower resolution.
    static constexpr long long kRasterPixelBudget = 4096LL * 4096;
    static constexpr int kDefaultMaxTextureSide = 8192; // where the driver names no limit
    struct RasterSize {
        int width = 1, height = 1;
        bool reduced = false;
    };
    int maxTextureSide() const { return maxTextureSide_; }
    // `budget` lowers the pixel budget for this raster (a cache's allowance), never raises it.
    RasterSize fitRaster(double width, double height, std::string_view what,
                         long long budget = kRasterPixelBudget) const;
    void setTrace(Trace* trace) { trace_ = trace; }

    // Textures.
    GpuTexturePtr upload(const Pixmap& image);
    // An offscreen target. An opaque one is drawn without blending (its alpha is ignored), which
    // makes copying it to the screen cheap.
    GpuTexturePtr createTarget(int width, int height, bool opaque = false);

    // Frame.
    void beginFrame(Color clear);
    void endFrame(); // presents on a window; nothing headless

    // Recorded frames (what lets a window present only frames that changed). Between
    // beginRecording() and endRecording() the draws and clips aimed at the screen are kept as a
    // list of commands instead of drawn (draws into offscreen targets, uploads and read-backs
    // still happen at once). endRecording() says whether the list differs from the one last
    // replayed; replayRecording() presents it as one frame. The frame is kept in a texture of the
    // screen's size: a replay redraws only the parts of it that changed (the boxes of the
    // commands that differ from the last frame's, old and new, or that came or went, merged into
    // a few rectangles), then copies it to the screen, unblended: that copy is the one pass over
    // the whole screen (a window's letterbox bars are the only part cleared, the copy covering
    // the rest). `whole` redraws all of it (an exposed or resized window, a lost context). The
    // textures a recording shows stay alive until the next one.
    //
    // A recorded draw that a later one hides wholly is dropped from the recording, so a part that
    // moves under a cover changes nothing. Only draws that overwrite every pixel of a rectangle
    // hide: an unblended axis-aligned fill, an axis-aligned draw of an opaque texture (or of the
    // opaque rectangle of an uploaded picture) at full alpha, each within its clip and shrunk to
    // the pixels it surely covers. Anything translucent, rotated, skewed, mirrored, added,
    // multiplied or drawn as triangles hides nothing.
    void beginRecording();
    bool endRecording(Color clear);
    void replayRecording(bool whole = false);
    // The parts of the frame the last replay redrew (the whole frame when it drew all).
    const std::vector<Rect>& lastRedrawn() const { return lastRedrawn_; }
    bool recording() const { return recording_; }
    std::size_t recordedCommands() const { return current_.commands.size(); }

    // Draws a texture region; `toTarget` maps the region's own pixels (0,0)-(src.w,src.h) to
    // the target. An empty src means the whole texture.
    void drawTexture(const GpuTexture& texture, const Rect& src, const Affine& toTarget, Color tint = {},
                     BlendMode blend = BlendMode::Normal);
    // Fills a local rectangle mapped by `toTarget`.
    void fillRect(const Rect& local, const Affine& toTarget, Color color);
    // Filled triangles; texture may be null for plain colour.
    void drawTriangles(const GpuTexture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       BlendMode blend = BlendMode::Normal);

    // Clipping to target-space rectangles; nested clips intersect.
    void pushClip(const Rect& targetRect);
    void popClip();

    // Offscreen rendering: draws go to `target` until it is set back to null (the screen).
    void setTarget(const GpuTexturePtr& target);
    const GpuTexturePtr& target() const { return target_; }

    // The SDL render driver in use ("opengl", "opengles2", "software", ...), with "(accelerated)"
    // when SDL reports it as such.
    std::string backendName() const;

    // Reads back the current target (the frame, or the offscreen target); on a window, its whole
    // output, letterbox bars included.
    Pixmap readPixels();

    // Draws `draw` into a fresh offscreen target of width x height cleared to `clear`, reads it
    // back and frees the target. The current target and clip stack are put back afterwards, so
    // this may run in the middle of a frame or inside another renderToImage. An empty image when
    // the size is not positive or the target cannot be made. A size beyond the raster limits is
    // drawn scaled down to them: the image is then smaller than asked (its size tells).
    Pixmap renderToImage(int width, int height, Color clear, const std::function<void()>& draw);
    // Clears `target` to `clear` and runs `draw` into it, with the same care for the current
    // target and clip stack as renderToImage.
    void drawInto(const GpuTexturePtr& target, Color clear, const std::function<void()>& draw);

    // Counters for benchmarks and the statistics display.
    struct Stats {
        int drawCalls = 0;
        int geometryCalls = 0;
    };
    const Stats& stats() const { return stats_; }
    void resetStats() { stats_ = {}; }

private:
    Renderer(SDL_Renderer* renderer, SDL_Surface* surface, int width, int height);
    void applyClip();
    void setClipRect(const Rect* clip);
    Rect drawableArea() const; // the current target within the clip, in drawing coordinates
    // True when a box in drawing coordinates lies wholly outside the drawable area: nothing of a
    // draw there shows, so it is neither drawn nor recorded.
    bool outside(const Rect& box) const;
    void setBlend(SDL_Texture* t, BlendMode blend);
    GpuTexturePtr made(SDL_Texture* t, int width, int height, bool opaque, bool target, const Rect& opaqueArea = {});
    bool recordingScreen() const { return recording_ && !target_; }
    // The part of a texture draw's box that it paints wholly opaque (empty for none).
    static Rect opaqueBox(const GpuTexture& texture, const Rect& src, const Affine& toTarget, Color tint,
                          BlendMode blend);
    void drawTextureNow(const GpuTexture& texture, const Rect& src, const Affine& toTarget, Color tint,
                        BlendMode blend);
    void fillRectNow(const Rect& local, const Affine& toTarget, Color color);
    void drawTrianglesNow(const GpuTexture* texture, const Vertex* vertices, std::size_t count, const int* indices,
                          std::size_t indexCount, BlendMode blend);

    // One recorded draw or clip change.
    struct Command {
        enum class Kind : std::uint8_t { Texture, Fill, Triangles, Clip, NoClip, Hidden };
        Kind kind;
        BlendMode blend;
        std::uint64_t version; // of the texture (0 without)
        const GpuTexture* texture;
        GpuTexturePtr hold; // keeps the texture until the next recording
        Rect rect; // Texture: source region; Fill: the rectangle; Clip: the clip
        Affine transform;
        Color color; // Texture: tint; Fill: colour
        std::size_t first, count, firstIndex, indexCount; // Triangles: ranges of the pools
        Rect seen; // the pixels it may touch: its box within its clip and the screen
        Rect cover = {}; // the pixels it surely overwrites wholly (empty for none)
    };
    // `hides`: the part of the box the draw paints wholly opaque (null for none).
    void record(Command c, const Rect& box, const Rect* hides = nullptr);
    // Drops the draws that later draws hide wholly, and clip changes that no draw follows.
    void dropHidden();
    void replayCommands(const Rect& area);
    // Clears the letterbox bars of a window's output around the stage's area.
    void fillBars(Color background);
    // Whether the screen shows the stage pixel for pixel (no letterbox scaling).
    bool unscaledOutput() const;
    // The parts that differ between the recording and the frame on screen (false: all of it). When
    // draws came or went, the parts of those between the two lists' common start and common end.
    bool changedAreas(std::vector<Rect>& out) const;
    struct Recording {
        Color background;
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        void clear();
        // Whether command i of this recording draws what command j of the other does.
        bool sameCommand(std::size_t i, const Recording& o, std::size_t j) const;
        bool operator==(const Recording& o) const;
    };

    SDL_Renderer* renderer_;
    SDL_Surface* surface_; // headless only
    int width_, height_;
    GpuTexturePtr target_;
    std::vector<Rect> clips_;
    std::vector<SDL_Vertex> vertices_; // drawTriangles' converted vertices, kept between calls
    Stats stats_;
    int maxTextureSide_ = kDefaultMaxTextureSide;
    Trace* trace_ = nullptr;
    std::uint64_t nextVersion_ = 1;
    bool recording_ = false;
    Recording current_, shown_; // the frame being recorded, the one last replayed
    GpuTexturePtr frame_; // the frame on screen, kept to redraw only what changed
    std::vector<Rect> lastRedrawn_;
};

// The bars in output pixels around a width x height stage letterboxed into an output of
// outputWidth x outputHeight (none when the shapes match), each reaching a pixel into the stage's
// area so that no output pixel is left between a bar and the stage.
std::vector<Rect> letterboxBars(int outputWidth, int outputHeight, int width, int height);

} // namespace plat
