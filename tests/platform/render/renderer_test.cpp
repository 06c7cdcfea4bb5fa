#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/runtime/Trace.h"

using namespace plat;

namespace {

struct Probe {
    int x, y;
    unsigned rgba; // 0xRRGGBBAA
};

// Channel by channel within `tolerance` (blending rounds differently by a unit here and there).
::testing::AssertionResult near(unsigned actual, unsigned expected, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = int((actual >> shift) & 0xff), e = int((expected >> shift) & 0xff);
        if (std::abs(a - e) > tolerance) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "0x%08x, expected 0x%08x", actual, expected);
            return ::testing::AssertionFailure() << buf;
        }
    }
    return ::testing::AssertionSuccess();
}

// A 10x10 picture: red on the left half, blue on the right, so orientation shows.
Pixmap halves() {
    Pixmap img(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) img.setPixel(x, y, x < 5 ? 0xff0000ffu : 0x0000ffffu);
    return img;
}

Pixmap uniform(unsigned rgba) {
    Pixmap img(10, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) img.setPixel(x, y, rgba);
    return img;
}

constexpr unsigned kBg = 0x000000ffu, kRed = 0xff0000ffu, kBlue = 0x0000ffffu;

struct TextureCase {
    const char* name;
    Pixmap (*picture)();
    Affine transform;
    Color tint;
    BlendMode blend;
    unsigned background;
    std::vector<Probe> probes;
    bool geometry; // drawn as triangles (not axis-aligned)
};

} // namespace

// Every kind of transform goes to the right pixels, with tints, alpha and blend modes, on the
// software renderer that screenshots use.
TEST(Renderer, TexturesLandWhereTheirTransformPutsThem) {
    const TextureCase cases[] = {
        {"identity",
         halves,
         Affine::translation(5, 5),
         {},
         BlendMode::Normal,
         kBg,
         {{6, 10, kRed}, {13, 10, kBlue}, {3, 10, kBg}, {16, 10, kBg}},
         false},
        {"scaled",
         halves,
         Affine{2, 0, 0, 3, 0, 0},
         {},
         BlendMode::Normal,
         kBg,
         {{8, 28, kRed}, {11, 28, kBlue}, {21, 5, kBg}, {5, 31, kBg}},
         false},
        // Scaled far beyond the target and cut by its edges: each source pixel still covers about
        // 1000 target pixels from where it starts (halves is 10 wide: red up to x = 20 here, blue
        // after; the software scaler may place that edge up to a hundredth of a source pixel off).
        {"scaled far beyond the target",
         halves,
         Affine{1000, 0, 0, 1000, -4980, -2000},
         {},
         BlendMode::Normal,
         kBg,
         {{0, 0, kRed}, {8, 39, kRed}, {34, 0, kBlue}, {39, 39, kBlue}},
         false},
        // Mirrored: x' = 15 - x, the right half now on the left.
        {"mirrored",
         halves,
         Affine{-1, 0, 0, 1, 15, 5},
         {},
         BlendMode::Normal,
         kBg,
         {{6, 10, kBlue}, {13, 10, kRed}},
         true},
        // A quarter turn clockwise: (x, y) -> (15 - y, 5 + x).
        {"rotated",
         halves,
         Affine::translation(15, 5) * Affine::rotation(std::numbers::pi / 2),
         {},
         BlendMode::Normal,
         kBg,
         {{10, 7, kRed}, {10, 13, kBlue}, {3, 10, kBg}},
         true},
        // Skewed: x' = x + y + 5, y' = y + 5; the bottom row is pushed 9 pixels right.
        {"skewed",
         halves,
         Affine{1, 0, 1, 1, 5, 5},
         {},
         BlendMode::Normal,
         kBg,
         {{6, 5, kRed}, {13, 5, kBlue}, {8, 14, kBg}, {16, 14, kRed}, {20, 14, kBlue}},
         true},
        {"tinted",
         [] { return uniform(0xffffffffu); },
         Affine::translation(5, 5),
         Color::rgb(0xff8000),
         BlendMode::Normal,
         kBg,
         {{10, 10, 0xff8000ffu}},
         false},
        {"half alpha",
         [] { return uniform(0xffffffffu); },
         Affine::translation(5, 5),
         Color{1, 1, 1, 0.5f},
         BlendMode::Normal,
         kBg,
         {{10, 10, 0x808080ffu}},
         false},
        {"skewed, tinted and half transparent",
         [] { return uniform(0xffffffffu); },
         Affine{1, 0, 1, 1, 5, 5},
         Color{0, 1, 0, 0.5f},
         BlendMode::Normal,
         kBg,
         {{20, 14, 0x008000ffu}, {8, 14, kBg}},
         true},
        {"picture alpha",
         [] { return uniform(0xff000080u); },
         Affine::translation(5, 5),
         {},
         BlendMode::Normal,
         kBlue,
         {{10, 10, 0x80007fffu}},
         false},
        {"add",
         [] { return uniform(kRed); },
         Affine::translation(5, 5),
         {},
         BlendMode::Add,
         kBlue,
         {{10, 10, 0xff00ffffu}, {20, 20, kBlue}},
         false},
        {"multiply",
         [] { return uniform(0x808080ffu); },
         Affine::translation(5, 5),
         {},
         BlendMode::Multiply,
         0xff8040ffu,
         {{10, 10, 0x804020ffu}},
         false},
        // Opaque replaces what is below, alpha and all.
        {"opaque",
         [] { return uniform(0xff000080u); },
         Affine::translation(5, 5),
         {},
         BlendMode::Opaque,
         kBlue,
         {{10, 10, 0xff000080u}},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = Renderer::createHeadless(40, 40);
        const GpuTexturePtr t = r->upload(c.picture());
        ASSERT_TRUE(t);
        r->beginFrame(Color::rgb(c.background >> 8));
        r->resetStats();
        r->drawTexture(*t, {}, c.transform, c.tint, c.blend);
        EXPECT_EQ(r->stats().geometryCalls, c.geometry ? 1 : 0);
        const Pixmap frame = r->readPixels();
        for (const auto& p : c.probes)
            EXPECT_TRUE(near(frame.pixel(p.x, p.y), p.rgba, 2)) << "at " << p.x << "," << p.y;
    }
}

TEST(Renderer, ASourceRegionDrawsOnlyThatPartOfTheTexture) {
    auto r = Renderer::createHeadless(40, 40);
    const GpuTexturePtr t = r->upload(halves());
    r->beginFrame(Color::rgb(0));
    // The blue half only, stretched to 10x10, once straight and once skewed.
    r->drawTexture(*t, {5, 0, 5, 10}, Affine{2, 0, 0, 1, 0, 0});
    r->drawTexture(*t, {5, 0, 5, 10}, Affine{2, 0, 1, 1, 20, 20});
    const Pixmap frame = r->readPixels();
    EXPECT_EQ(frame.pixel(1, 5), kBlue);
    EXPECT_EQ(frame.pixel(8, 5), kBlue);
    EXPECT_EQ(frame.pixel(11, 5), kBg);
    EXPECT_EQ(frame.pixel(21, 20), kBlue);
    EXPECT_EQ(frame.pixel(35, 29), kBlue);
    EXPECT_EQ(frame.pixel(21, 29), kBg);
}

// An uploaded picture knows a rectangle of it that is wholly opaque: all of an opaque one, the
// part of a panel between its clear corners, nothing when its centre is clear.
TEST(Renderer, AnUploadedPictureKnowsItsOpaqueRectangle) {
    struct Case {
        const char* what;
        bool (*clear)(int x, int y); // pixels of a 20 x 10 picture that are not opaque
        Rect area;
        bool opaque;
    };
    const Case cases[] = {
        {"opaque", [](int, int) { return false; }, {0, 0, 20, 10}, true},
        {"clear corners", [](int x, int y) { return (x < 2 || x > 17) && (y < 2 || y > 7); }, {0, 2, 20, 6}, false},
        {"a clear edge", [](int x, int) { return x == 19; }, {0, 0, 19, 10}, false},
        {"a faint column", [](int x, int) { return x == 6; }, {7, 0, 13, 10}, false},
        {"a clear centre", [](int x, int y) { return x == 10 && y == 5; }, {}, false},
    };
    auto r = Renderer::createHeadless(8, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pixmap img(20, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) img.setPixel(x, y, c.clear(x, y) ? 0xff0000fe : 0xff0000ff);
        const GpuTexturePtr t = r->upload(img);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->opaque(), c.opaque);
        const Rect a = t->opaqueArea();
        EXPECT_EQ(a.empty(), c.area.empty());
        if (c.area.empty()) continue;
        EXPECT_EQ(a.x, c.area.x);
        EXPECT_EQ(a.y, c.area.y);
        EXPECT_EQ(a.w, c.area.w);
        EXPECT_EQ(a.h, c.area.h);
    }
}

TEST(Renderer, ColouredTrianglesAndRectsFollowTheirTransformAndClip) {
    auto r = Renderer::createHeadless(40, 40);
    r->beginFrame(Color::rgb(0));
    // One plain triangle with its own vertex colours all green.
    const Color g = Color::rgb(0x00ff00);
    r->drawTriangles(nullptr, {{0, 0, g, 0, 0}, {20, 0, g, 0, 0}, {0, 20, g, 0, 0}}, {});
    // A rectangle rotated by 45 degrees about its centre (30, 30), clipped to the lower half.
    r->pushClip({0, 30, 40, 10});
    const Affine m = Affine::translation(30, 30) * Affine::rotation(std::numbers::pi / 4) * Affine::translation(-4, -4);
    r->fillRect({0, 0, 8, 8}, m, Color::rgb(0xff0000));
    r->popClip();
    const Pixmap frame = r->readPixels();
    EXPECT_EQ(frame.pixel(3, 3), 0x00ff00ffu);
    EXPECT_EQ(frame.pixel(15, 15), kBg); // beyond the diagonal
    EXPECT_EQ(frame.pixel(30, 32), kRed); // a diamond: straight below the centre
    EXPECT_EQ(frame.pixel(33, 33), kBg); // the square's corner is not there any more
    EXPECT_EQ(frame.pixel(30, 26), kBg); // clipped away
}

namespace {

// Every raster is held to the largest texture side and the pixel budget, keeping its shape.
TEST(RasterLimits, WantedSizesAreFittedToTheRenderer) {
    auto r = Renderer::createHeadless(64, 64);
    Trace trace;
    trace.setEchoToStderr(false);
    r->setTrace(&trace);
    const int side = r->maxTextureSide();
    ASSERT_GT(side, 1000);
    const double budgetSide = std::sqrt(static_cast<double>(Renderer::kRasterPixelBudget));
    const struct {
        const char* what;
        double w, h;
        bool reduced;
    } cases[] = {
        {"small", 120.4, 30, false},
        {"nothing", 0, 0, false},
        {"50000 square", 50000, 50000, true},
        {"long and thin", 100000, 2, true},
        {"over the budget", budgetSide + 10, budgetSide + 10, true},
        {"not a number", std::nan(""), 10, true},
        {"infinite", std::numeric_limits<double>::infinity(), 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        trace.clearRecent();
        const Renderer::RasterSize s = r->fitRaster(c.w, c.h, "art");
        EXPECT_EQ(s.reduced, c.reduced);
        EXPECT_EQ(trace.contains("render: art"), c.reduced);
        EXPECT_GE(s.width, 1);
        EXPECT_GE(s.height, 1);
        EXPECT_LE(s.width, side);
        EXPECT_LE(s.height, side);
        EXPECT_LE(static_cast<long long>(s.width) * s.height, Renderer::kRasterPixelBudget);
        if (!c.reduced) {
            EXPECT_EQ(s.width, static_cast<int>(std::max(1.0, std::ceil(c.w))));
        }
        if (c.reduced && std::isfinite(c.w) && c.h > 2) {
            EXPECT_NEAR(static_cast<double>(s.width) / s.height, c.w / c.h, 0.01) << "keeps its shape";
        }
    }
}

// A snapshot larger than the limits comes back smaller, with the whole drawing in it.
TEST(RasterLimits, AnOversizedSnapshotIsDrawnScaledDown) {
    auto r = Renderer::createHeadless(64, 64);
    const int side = 20000;
    const Pixmap shot = r->renderToImage(side, side, Color{0, 0, 0, 1}, [&] {
        r->fillRect({side / 2.0, 0, side / 2.0, static_cast<double>(side)}, Affine{}, Color::rgb(0xff0000));
    });
    ASSERT_TRUE(shot.valid());
    EXPECT_LT(shot.width(), side);
    EXPECT_EQ(shot.width(), shot.height());
    EXPECT_TRUE(near(shot.pixel(shot.width() / 4, shot.height() / 2), 0x000000ff, 2));
    EXPECT_TRUE(near(shot.pixel(shot.width() * 3 / 4, shot.height() / 2), 0xff0000ff, 2));
    EXPECT_TRUE(near(shot.pixel(shot.width() - 1, shot.height() - 1), 0xff0000ff, 2));
}

} // namespace
