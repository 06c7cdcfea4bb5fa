// Pixels of rendered shapes, bitmaps and subtrees on the headless renderer.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/render/Renderer.h"
#include "platform/timeline/Bitmap.h"
#include "platform/timeline/BitmapData.h"

using namespace tlt;

namespace {

struct RenderFixture : StageFixture {
    std::unique_ptr<plat::Renderer> renderer = plat::Renderer::createHeadless(480, 320);
    plat::Pixmap frame() {
        renderer->beginFrame(plat::Color{0, 0, 0, 1});
        stage.draw(*renderer);
        return renderer->readPixels();
    }
};

constexpr unsigned kBlack = 0x000000ff;

// Channels of 0xRRGGBBAA within a tolerance (anti-aliasing and blending rounding).
void expectNear(unsigned got, unsigned want, int tol = 3) {
    for (int shift : {24, 16, 8, 0}) {
        const int g = static_cast<int>((got >> shift) & 0xff), w = static_cast<int>((want >> shift) & 0xff);
        EXPECT_LE(std::abs(g - w), tol) << std::hex << "got " << got << " want " << want;
    }
}

TEST(Render, ShapesLandOnTheirPixels) {
    RenderFixture f;
    ASSERT_TRUE(f.renderer);
    auto rect = std::make_shared<Shape>();
    rect->drawRect({10, 10, 20, 20}, plat::Color::rgb(0xff0000));
    auto ell = std::make_shared<Shape>();
    ell->drawEllipse({0, 0, 40, 40}, plat::Color::rgb(0x0000ff));
    ell->setPosition(100, 100);
    auto half = std::make_shared<Shape>();
    half->drawRect({0, 0, 10, 10}, plat::Color::rgb(0xffffff));
    half->setPosition(200, 10);
    half->setAlpha(0.5);
    auto scaled = std::make_shared<Shape>();
    scaled->drawRoundRect({0, 0, 10, 10}, 2, plat::Color::rgb(0x00ff00));
    scaled->setPosition(300, 100);
    scaled->setScale(4); // 40x40 at 300,100
    for (auto& s : {rect, ell, half, scaled}) f.stage.addChild(s);
    const plat::Pixmap img = f.frame();

    struct Probe {
        int x, y;
        unsigned want;
    };
    const Probe probes[] = {
        {15, 15, 0xff0000ff},   {29, 29, 0xff0000ff},   {30, 30, kBlack},
        {9, 15, kBlack},        {120, 120, 0x0000ffff}, {101, 101, kBlack}, // ellipse centre in, box corner out
        {205, 15, 0x808080ff}, // half alpha white over black
        {320, 120, 0x00ff00ff}, {339, 120, 0x00ff00ff}, {345, 120, kBlack},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.x);
        SCOPED_TRACE(p.y);
        expectNear(img.pixel(p.x, p.y), p.want, 4);
    }
}

TEST(Render, HiddenAndTransparentObjectsDrawNothing) {
    RenderFixture f;
    auto a = std::make_shared<Shape>();
    a->drawRect({0, 0, 50, 50}, plat::Color::rgb(0xffffff));
    auto b = std::make_shared<Shape>();
    b->drawRect({100, 0, 50, 50}, plat::Color::rgb(0xffffff));
    a->setVisible(false);
    b->setAlpha(0);
    f.stage.addChild(a);
    f.stage.addChild(b);
    EXPECT_TRUE(f.frame().isUniform());
}

TEST(Render, BitmapsAndBitmapData) {
    RenderFixture f;
    auto data = std::make_shared<BitmapData>(20, 10, true, plat::Color::rgb(0xffffff));
    plat::Pixmap dot(4, 4);
    dot.fill(plat::Color::rgb(0xff0000));
    data->drawImage(dot, 2, 2);
    auto bmp = std::make_shared<Bitmap>(data);
    bmp->setPosition(50, 50);
    f.stage.addChild(bmp);
    EXPECT_EQ(bmp->width(), 20);
    plat::Pixmap img = f.frame();
    expectNear(img.pixel(51, 51), 0xffffffff);
    expectNear(img.pixel(53, 53), 0xff0000ff);
    // Drawing again into the data shows on the next frame.
    data->fill(plat::Color::rgb(0x0000ff));
    img = f.frame();
    expectNear(img.pixel(53, 53), 0x0000ffff);
    data->dispose();
    EXPECT_TRUE(f.frame().isUniform());
    EXPECT_EQ(bmp->width(), 0);
    data->drawImage(dot, 0, 0); // harmless after dispose
}

TEST(Render, SubtreeIntoAnImage) {
    RenderFixture f;
    auto holder = std::make_shared<Container>();
    auto s = std::make_shared<Shape>();
    s->drawRect({0, 0, 8, 8}, plat::Color::rgb(0x00ff00));
    s->setPosition(4, 4);
    holder->addChild(s);
    holder->setPosition(300, 300); // ignored: the subtree is drawn in its own space
    f.stage.addChild(holder);
    plat::Pixmap img = f.stage.renderToImage(*f.renderer, *holder, 16, 16, plat::Color::rgb(0xffffff));
    ASSERT_TRUE(img.valid());
    EXPECT_EQ(img.width(), 16);
    expectNear(img.pixel(1, 1), 0xffffffff);
    expectNear(img.pixel(6, 6), 0x00ff00ff);
    // The screen is drawn normally afterwards.
    const plat::Pixmap frame = f.frame();
    expectNear(frame.pixel(306, 306), 0x00ff00ff);
}

TEST(Render, PathsAndSvgItemsRasterise) {
    RenderFixture f;
    auto s = std::make_shared<Shape>();
    s->drawPath("M0 0 L40 0 L40 40 Z", {0, 0, 40, 40}, plat::Color::rgb(0xffff00));
    ShapeItem svg;
    svg.kind = ShapeItem::Kind::Svg;
    svg.box = {100, 0, 20, 20};
    svg.data =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20" fill="#00ffff"/></svg>)";
    s->addItem(svg);
    f.stage.addChild(s);
    const plat::Pixmap img = f.frame();
    expectNear(img.pixel(35, 5), 0xffff00ff, 8); // inside the triangle (upper right)
    expectNear(img.pixel(5, 35), kBlack, 8); // below the diagonal
    expectNear(img.pixel(110, 10), 0x00ffffff, 8);
}

} // namespace

namespace {

// Vector art is rasterised once per scale it settles at: a scale tween draws the raster it has,
// scaled, and rasterises once more where it ends; a still frame never rasterises.
TEST(Render, AScaleTweenRasterisesAtItsStartAndWhereItSettlesOnly) {
    RenderFixture f;
    f.rt.frames().setFrameRate(10);
    auto ell = std::make_shared<Shape>();
    ell->drawEllipse({0, 0, 40, 40}, plat::Color::rgb(0x0000ff));
    ell->drawRoundRect({50, 0, 40, 20}, 4, plat::Color::rgb(0x00ff00));
    f.stage.addChild(ell);
    f.rt.frames().render.add(&f, [&] { f.frame(); });
    f.rt.advance(300, true);
    const std::uint64_t first = f.stage.artCache().rasters();
    EXPECT_EQ(first, 2u) << "one raster per item";
    f.stage.tweens().start(ell, {{TweenProperty::ScaleX, 3}, {TweenProperty::ScaleY, 3}}, plat::Duration(1.0),
                           Ease::QuadOut);
    f.rt.advance(1000, true);
    EXPECT_EQ(f.stage.artCache().rasters(), first) << "none while the scale moves";
    f.rt.advance(300, true);
    EXPECT_EQ(f.stage.artCache().rasters(), first + 2) << "once more where it settled";
    expectNear(f.frame().pixel(60, 60), 0x0000ffff);
    f.rt.advance(2000, true);
    EXPECT_EQ(f.stage.artCache().rasters(), first + 2);
    f.rt.frames().render.removeOwner(&f);
}

// Instances of one piece of art drawn at different scales each draw from a raster of their own
// scale (shared by the instances at that scale).
TEST(Render, InstancesAtDifferentScalesKeepRastersOfTheirScale) {
    RenderFixture f;
    auto def = std::make_shared<ShapeDef>();
    ShapeItem it;
    it.kind = ShapeItem::Kind::Ellipse;
    it.box = {0, 0, 20, 20};
    it.fill = plat::Color::rgb(0x0000ff);
    def->items.push_back(it);
    auto small = std::make_shared<Shape>(def), twin = std::make_shared<Shape>(def), big = std::make_shared<Shape>(def);
    big->setScale(4);
    big->setX(100);
    twin->setX(40);
    for (auto& s : {small, twin, big}) f.stage.addChild(s);
    for (int i = 0; i < 3; ++i) f.frame();
    EXPECT_EQ(f.stage.artCache().rasters(), 2u);
    // The big one is sharp: its edge pixels are not the blur of a 20-pixel raster scaled up.
    const plat::Pixmap shot = f.frame();
    expectNear(shot.pixel(140, 40), 0x0000ffff);
    expectNear(shot.pixel(100 + 3, 3), kBlack, 8);
}

// A screen placed again on a later visit is new art with the same shapes: it draws the rasters
// kept from the first placement (right pixels, no rasterising); changed art rasterises; the kept
// rasters stay within their budget, the least recently used dropped first, and low memory drops them.
TEST(Render, ArtPlacedAgainDrawsTheRastersKeptByContent) {
    RenderFixture f;
    auto place = [&](std::uint32_t rgb) {
        auto s = std::make_shared<Shape>();
        s->drawEllipse({0, 0, 40, 40}, plat::Color::rgb(rgb));
        s->drawRoundRect({50, 0, 40, 20}, 4, plat::Color::rgb(rgb));
        f.stage.addChild(s);
        return s;
    };
    auto first = place(0x0000ff);
    f.frame();
    const ArtCache& art = f.stage.artCache();
    EXPECT_EQ(art.rasters(), 2u);
    f.stage.removeChild(first.get());
    first.reset();
    f.frame(); // the first placement's art is gone
    auto again = place(0x0000ff);
    expectNear(f.frame().pixel(20, 20), 0x0000ffff);
    EXPECT_EQ(art.rasters(), 2u);
    EXPECT_EQ(art.reused(), 2u);
    auto red = place(0xff0000);
    red->setX(200);
    expectNear(f.frame().pixel(220, 20), 0xff0000ff);
    EXPECT_EQ(art.rasters(), 4u);
    f.rt.app().lowMemory.emit();
    EXPECT_EQ(art.keptPixels(), 0);
    expectNear(f.frame().pixel(220, 20), 0xff0000ff); // what is on screen still draws
}

TEST(ArtCacheBudget, KeptRastersDropTheLeastRecentlyUsedFirst) {
    auto renderer = plat::Renderer::createHeadless(64, 64);
    ArtCache cache(2 * 16 * 16);
    const auto svg = [](const char* colour) {
        return std::string(
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill=")") +
               colour + R"("/></svg>)";
    };
    const auto draw = [&](const char* colour) {
        auto art = std::make_shared<int>(0); // new art each time: only the content can match
        cache.keptVector(*renderer, art, 1.0, [&](double) { return VectorContent{svg(colour), 16, 16}; });
        cache.prune(renderer.get());
    };
    draw("red");
    draw("blue");
    draw("red"); // red is now the most recent
    EXPECT_EQ(cache.reused(), 1u);
    draw("green"); // drops blue
    EXPECT_EQ(cache.keptPixels(), 2 * 16 * 16);
    draw("red");
    draw("green");
    EXPECT_EQ(cache.reused(), 3u);
    draw("blue");
    EXPECT_EQ(cache.rasters(), 4u);
    cache.prune(nullptr); // another renderer's rasters are not kept
    EXPECT_EQ(cache.keptPixels(), 0);
}

// The art cache's budget: what it holds counts, a pruned entry gives its pixels back, the
// allowance never falls below its floor, and under pressure one art keeps one scale.
TEST(ArtCacheBudget, HeldTexturesCountAgainstTheBudget) {
    auto renderer = plat::Renderer::createHeadless(64, 64);
    ArtCache cache;
    EXPECT_EQ(cache.allowance(), ArtCache::kPixelBudget);
    auto art = std::make_shared<int>(1);
    const auto big = [](double) { return plat::Pixmap(4096, 2048); }; // a quarter of the budget
    // One scale per frame, as a scale tween draws them.
    const auto drawFrame = [&](double scale) {
        cache.vector(*renderer, art, scale, big);
        cache.prune(renderer.get());
    };
    drawFrame(1.0);
    EXPECT_EQ(cache.heldPixels(), 4096LL * 2048);
    drawFrame(1.25);
    drawFrame(1.5);
    EXPECT_EQ(cache.heldPixels(), 3 * 4096LL * 2048) << "below half the budget, scales are kept";
    drawFrame(1.75);
    EXPECT_EQ(cache.heldPixels(), 4096LL * 2048) << "past half of it, the other scales went";
    // Still past half: two instances at two scales in one frame keep both (no rasterising by
    // turns every frame).
    auto other = std::make_shared<int>(2);
    cache.vector(*renderer, other, 1.0, big);
    cache.vector(*renderer, other, 2.0, big);
    for (int frame = 0; frame < 3; ++frame) {
        cache.vector(*renderer, art, 1.75, big);
        cache.vector(*renderer, art, 2.0, big);
        cache.prune(renderer.get());
    }
    EXPECT_EQ(cache.rasters(), 7u);
    EXPECT_EQ(cache.heldPixels(), 4 * 4096LL * 2048);
    for (int i = 0; i < 8; ++i) cache.vector(*renderer, std::make_shared<int>(i), 1.0, big);
    EXPECT_EQ(cache.allowance(), ArtCache::kMinAllowance);
    art.reset();
    other.reset();
    cache.prune(renderer.get());
    EXPECT_EQ(cache.heldPixels(), 0) << "nobody holds any of that art";
}

// Pruning walks the entries only on frames that may have let art go, yet art that goes is still
// given back: art no longer drawn (let go of in that frame or the next), art replaced by new art,
// and, on a still screen, art let go of later, at the next change.
TEST(ArtCacheBudget, ArtThatGoesGivesItsPixelsBack) {
    auto renderer = plat::Renderer::createHeadless(64, 64);
    const auto tile = [](double) { return plat::Pixmap(16, 16); };
    struct Case {
        const char* what;
        int releasedAfterFrames; // frames drawn without the art before it is let go of
        bool replaced; // new art drawn in its place
        bool changeAfter; // a new raster is drawn after it is let go of
    };
    for (const Case& c :
         {Case{"let go of as it leaves the screen", 0, false, false},
          Case{"let go of a frame after it left", 1, false, false}, Case{"replaced by new art", 0, true, false},
          Case{"let go of on a still screen", 5, false, true}}) {
        SCOPED_TRACE(c.what);
        ArtCache cache;
        auto stays = std::make_shared<int>(0);
        auto goes = std::make_shared<int>(1);
        std::shared_ptr<int> replacement;
        bool onScreen = true;
        const auto frame = [&] {
            cache.vector(*renderer, stays, 1.0, tile);
            if (onScreen) cache.vector(*renderer, goes, 1.0, tile);
            if (replacement) cache.vector(*renderer, replacement, 1.0, tile);
            cache.prune(renderer.get());
        };
        for (int i = 0; i < 3; ++i) frame();
        onScreen = false;
        if (c.replaced) replacement = std::make_shared<int>(2);
        for (int i = 0; i < c.releasedAfterFrames; ++i) frame();
        goes.reset();
        for (int i = 0; i < 2; ++i) frame();
        if (c.changeAfter) {
            cache.vector(*renderer, std::make_shared<int>(3), 1.0, tile);
            frame();
        }
        EXPECT_EQ(cache.heldPixels(), (replacement ? 2 : 1) * 16LL * 16);
    }
}

} // namespace
