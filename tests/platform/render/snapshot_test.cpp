/*
 * Checks whole-frame snapshots, nested offscreen drawing and window sizing by exact results. The
 * first two draw plain rectangles through a headless renderer and read single pixels back, each
 * chosen so that a wrong layer order, target or clip would change its colour. The sizing cases are
 * pure arithmetic and need no renderer.
 */
#include <gtest/gtest.h>

#include "platform/render/DisplayLayer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/render/Window.h"

using namespace plat;

namespace {
// Fills one rectangle under the identity transform, so its coordinates are stage pixels and probes
// can be read straight off them. The remaining overrides are inert.
struct SquareLayer : DisplayLayer {
    Rect rect;
    Color color;
    SquareLayer(Rect r, Color c) : rect(r), color(c) {}
    void draw(Renderer& r) override { r.fillRect(rect, Affine{}, color); }
    bool handlePointer(const PointerEvent&) override { return false; }
    std::optional<Rect> findNamed(std::string_view) const override { return std::nullopt; }
    void dumpTree(std::ostream&) const override {}
};
} // namespace

TEST(Snapshot, FrameHasEveryLayerInOverlayOrderAtStageSize) {
    auto r = Renderer::createHeadless(40, 30);
    SquareLayer bottom({0, 0, 20, 20}, Color::rgb(0xff0000));
    SquareLayer top({10, 10, 20, 20}, Color::rgb(0x0000ff));
    LayerStack layers;
    // The upper layer is added first, so the blue at (15, 15), where the squares overlap, must
    // come from the z values and not from insertion order.
    layers.add(&top, layer_z::kTimeline);
    layers.add(&bottom, layer_z::kGpuStage);
    const Pixmap shot = snapshotFrame(*r, layers, Color::rgb(0x101010));
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(shot.width(), 40);
    EXPECT_EQ(shot.height(), 30);
    EXPECT_EQ(shot.pixel(5, 5), 0xff0000ffu);
    EXPECT_EQ(shot.pixel(15, 15), 0x0000ffffu); // the timeline list lies over the GPU stage
    EXPECT_EQ(shot.pixel(35, 5), 0x101010ffu);
}

TEST(Snapshot, OffscreenRenderingPutsTargetAndClipsBack) {
    auto r = Renderer::createHeadless(40, 30);
    r->beginFrame(Color::rgb(0x000000));
    r->pushClip({0, 0, 10, 10});
    // A subtree drawn into its own image mid-frame, with a nested one inside it.
    Pixmap nested;
    const Pixmap sub = r->renderToImage(8, 6, Color{0, 0, 0, 0}, [&] {
        r->fillRect({0, 0, 100, 100}, Affine{}, Color::rgb(0x00ff00)); // no clip from the frame
        nested = r->renderToImage(2, 2, Color::rgb(0xffffff), [] {});
        // Drawn after the nested image is finished: red at (0, 0) of `sub` shows that the target
        // went back to the outer image, not to the frame.
        r->fillRect({0, 0, 1, 1}, Affine{}, Color::rgb(0xff0000));
    });
    ASSERT_TRUE(sub.valid());
    EXPECT_EQ(sub.width(), 8);
    EXPECT_EQ(sub.pixel(7, 5), 0x00ff00ffu);
    EXPECT_EQ(sub.pixel(0, 0), 0xff0000ffu);
    EXPECT_EQ(nested.pixel(1, 1), 0xffffffffu);
    EXPECT_EQ(r->target(), nullptr);
    // The frame's clip still holds after the offscreen work.
    r->fillRect({0, 0, 40, 30}, Affine{}, Color::rgb(0x0000ff));
    const Pixmap frame = r->readPixels();
    EXPECT_EQ(frame.pixel(5, 5), 0x0000ffffu);
    // The blue fill spans the frame, but this point is outside the 10x10 clip and keeps the black
    // background.
    EXPECT_EQ(frame.pixel(20, 20), 0x000000ffu);
    EXPECT_FALSE(r->renderToImage(0, 5, Color{}, [] {}).valid());
}

TEST(WindowSize, StageFitsTheDisplayKeepingItsShape) {
    struct Case {
        int sw, sh, aw, ah, w, h;
    };
    // The third row is limited by height: 1080 * 0.9 = 972, and 2048 * 972 / 1536 = 1296. An empty
    // stage still gets a 1x1 window.
    const Case cases[] = {
        {1280, 800, 1920, 1080, 1280, 800}, // fits: the stage's own size
        {2436, 1125, 1920, 1080, 1728, 798}, // too large: 90% of the width
        {2048, 1536, 1920, 1080, 1296, 972}, // too large: 90% of the height
        {704, 320, 0, 0, 704, 320}, // unknown display
        {480, 320, 100, 100, 90, 60},        {0, 0, 800, 600, 1, 1},
    };
    for (const auto& c : cases) {
        const WindowSize s = fitWindowSize(c.sw, c.sh, c.aw, c.ah);
        EXPECT_EQ(s.width, c.w) << c.sw << "x" << c.sh << " on " << c.aw << "x" << c.ah;
        EXPECT_EQ(s.height, c.h) << c.sw << "x" << c.sh << " on " << c.aw << "x" << c.ah;
    }
}
