// The stage: drawing, snapshots, masks, filters, statistics, lost context, name lookup.
#include <gtest/gtest.h>

#include <numbers>
#include <sstream>

#include "fixture.h"
#include "platform/render/Renderer.h"
#include "platform/stage2d/ColorMatrixFilter.h"
#include "platform/stage2d/Quad.h"
#include "platform/stage2d/TextField.h"

using namespace s2t;

namespace {

// Draws small stages with a headless 480 by 320 renderer and checks the outcome through pixels of
// a snapshot, the renderer's draw-call count or the length of the draw list. Objects go from the
// stage into a draw list and on to the renderer, and textures are uploaded per context generation,
// which the lost-context tests rely on. The text tests need a text renderer set on the stage; one
// uses packaged fonts, others a counter that shows how often glyphs are made. Time moves by
// running the fixture's loop.
struct DrawFixture : StageFixture {
    std::unique_ptr<plat::Renderer> renderer = plat::Renderer::createHeadless(480, 320);
};

unsigned at(const plat::Pixmap& img, int x, int y) { return img.pixel(x, y); }

// Pixels are RGBA in one unsigned: 0xRRGGBBAA.
constexpr unsigned kRed = 0xff0000ff, kBlue = 0x0000ffff;

TEST(StageDraw, SnapshotShowsImagesQuadsAndRotatedPictures) {
    DrawFixture f;
    auto img = make<Image>(solid(40, 40, 2.0)); // 20 x 20 points
    img->setPosition(10, 10);
    f.stage->addChild(img);
    auto q = make<Quad>(20, 20, 0x0000ff);
    q->setPivot(10, 10);
    q->setPosition(200, 100);
    q->setRotation(std::numbers::pi / 4);
    f.stage->addChild(q);
    const plat::Pixmap shot = f.stage->drawToImage(*f.renderer);
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(shot.width(), 480);
    // The middle of the picture, which covers 10 to 30 points; at one point per pixel it would
    // reach 50 and cover (35, 35) too.
    EXPECT_EQ(at(shot, 20, 20), kRed);
    EXPECT_NE(at(shot, 35, 35), kRed); // 20 points wide, not 40
    EXPECT_EQ(at(shot, 200, 100), kBlue);
    // Half the diagonal is 10 * sqrt(2), about 14.1. A point 12 below the centre is inside only
    // because the square is turned; unturned it reaches 10.
    EXPECT_EQ(at(shot, 200, 112), kBlue); // the turned square reaches 14 px down
    // 9 left and 9 up of the centre is inside the unturned square, but 9 + 9 = 18 exceeds the 14.1
    // the turned one allows.
    EXPECT_NE(at(shot, 191, 91), kBlue); // but not its unturned corner
}

TEST(StageDraw, SnapshotWorksWhileStoppedAndStoppedStageDrawsNothing) {
    DrawFixture f;
    f.stage->addChild(make<Quad>(10, 10, 0xff0000));
    f.stage->stop();
    const plat::Pixmap shot = f.stage->drawToImage(*f.renderer);
    EXPECT_EQ(at(shot, 5, 5), kRed);
    // Clears what the snapshot drew, so that the count belongs to the plain draw below.
    f.renderer->resetStats();
    f.stage->draw(*f.renderer);
    EXPECT_EQ(f.renderer->stats().drawCalls, 0);
}

TEST(StageDraw, MaskClipsAndFilterTintsTowardBlack) {
    DrawFixture f;
    auto box = make<Sprite>();
    box->addChild(make<Quad>(100, 100, 0xff0000));
    auto m = make<Quad>(50, 50);
    box->setMask(m);
    auto filter = std::make_shared<ColorMatrixFilter>();
    filter->tint(0x000000, 0.5);
    box->setFilter(filter);
    f.stage->addChild(box);
    const plat::Pixmap shot = f.stage->drawToImage(*f.renderer);
    const unsigned p = at(shot, 10, 10);
    // The top byte is red: 255 * 0.5 rounds to 128, with 2 steps allowed for rounding on the way.
    EXPECT_NEAR(int(p >> 24), 128, 2); // red halved
    // The low byte is alpha. (75, 75) is inside the 100 x 100 quad but outside the 50 x 50 mask.
    EXPECT_EQ(at(shot, 75, 75) & 0xffu, 0u); // clipped away: nothing drawn
}

TEST(ColorMatrixFilter, TintAndIdentity) {
    ColorMatrixFilter f;
    EXPECT_TRUE(f.isIdentity());
    f.tint(0x000000, 0.25);
    // The tint amount is the share taken toward the colour: a quarter of the way to black leaves
    // 0.75 of red. Alpha is not tinted.
    EXPECT_NEAR(f.multiplier().r, 0.75, 1e-6);
    EXPECT_NEAR(f.multiplier().a, 1.0, 1e-6);
    f.reset();
    EXPECT_TRUE(f.isIdentity());
}

TEST(StageDraw, DrawListSkipsHiddenAndFullyTransparentObjects) {
    StageFixture f;
    auto a = make<Quad>(10, 10), b = make<Quad>(10, 10), c = make<Quad>(10, 10);
    b->setVisible(false);
    c->setAlpha(0);
    f.stage->addChild(a);
    f.stage->addChild(b);
    f.stage->addChild(c);
    DrawList list;
    f.stage->buildDrawList(list);
    // Only `a` is left. An object with zero alpha costs no draw, although it still counts for
    // bounds and touches.
    EXPECT_EQ(list.size(), 1u);
}

TEST(StageContext, LostContextDrawsNothingThenUploadsAgain) {
    DrawFixture f;
    auto tex = solid(8, 8);
    f.stage->addChild(make<Image>(tex));
    f.stage->draw(*f.renderer);
    EXPECT_TRUE(tex->source()->uploadedFor(f.stage->context()->generation()));
    f.stage->simulateContextLoss();
    // Uploads belong to one context generation, so the loss alone makes the texture count as not
    // uploaded.
    EXPECT_FALSE(tex->source()->uploadedFor(f.stage->context()->generation()));
    f.renderer->resetStats();
    // Drawing while the context is lost has to be harmless: no draw calls reach the renderer.
    f.stage->draw(*f.renderer);
    EXPECT_EQ(f.renderer->stats().drawCalls, 0);
    f.run(20); // the context comes back on a later loop turn
    EXPECT_FALSE(f.stage->context()->lost());
    f.stage->draw(*f.renderer);
    EXPECT_TRUE(tex->source()->uploadedFor(f.stage->context()->generation()));
}

TEST(StageStats, CountsFramesAndDrawItems) {
    DrawFixture f;
    f.stage->addChild(make<Quad>(10, 10));
    f.stage->setShowStats(true);
    // Runs over two seconds of frames so that a frame rate has been measured before the text is
    // read.
    f.run(2100);
    f.stage->draw(*f.renderer);
    EXPECT_EQ(f.stage->statsText(), "FPS: 60  DRW: 2"); // the quad and the stats box (no glyphs here)
    f.stage->addChild(make<Quad>(10, 10));
    f.stage->drawToImage(*f.renderer); // a snapshot is a draw too
    EXPECT_EQ(f.stage->statsText(), "FPS: 60  DRW: 3");
}

TEST(StageInspect, FindsByNameAndPathAndDumpsTheTree) {
    StageFixture f;
    auto panel = make<Sprite>();
    panel->setName("panel");
    panel->setPosition(100, 50);
    auto ok = make<Quad>(30, 10);
    ok->setName("ok");
    panel->addChild(ok);
    auto other = make<Quad>(5, 5);
    other->setName("ok");
    // Added before the panel and so lying below it, which decides the search for the plain name
    // "ok".
    f.stage->addChild(other);
    f.stage->addChild(panel);
    auto r = f.stage->findNamed("panel/ok");
    ASSERT_TRUE(r);
    // The box is in stage coordinates: the child sits at the panel's origin, which is at (100,
    // 50).
    expectNear(*r, 100, 50, 30, 10);
    r = f.stage->findNamed("ok"); // topmost first
    ASSERT_TRUE(r);
    // 100 is the quad in the panel; the lower one of the same name would give 0.
    EXPECT_DOUBLE_EQ(r->x, 100);
    EXPECT_FALSE(f.stage->findNamed("nothing"));
    std::ostringstream out;
    f.stage->dumpTree(out);
    EXPECT_NE(out.str().find("panel"), std::string::npos);
    EXPECT_NE(out.str().find("Quad"), std::string::npos);
}

TEST(TextField, AutoSizeFollowsTheText) {
    auto t = make<TextField>(200, 40, "testing one two three", "Verdana", 40.5);
    t->setAutoSize(TextAutoSize::Both);
    EXPECT_GT(t->boxHeight(), 40.5);
    EXPECT_GT(t->boxWidth(), 200);
    const double h = t->boxHeight();
    // Two short lines in place of one long one: the box must grow in height and shrink in width,
    // even below the 200 it was created with.
    t->setText("a\nb");
    EXPECT_GT(t->boxHeight(), h);
    EXPECT_LT(t->boxWidth(), 200);
    expectNear(t->getBounds(t.get()), 0, 0, t->boxWidth(), t->boxHeight());
}

} // namespace

#include "platform/render/FontLibrary.h"
#include "platform/stage2d/FontTextRenderer.h"

namespace {

TEST(TextField, PackagedFontsMeasureAndDrawGlyphs) {
    DrawFixture f;
    plat::FontLibrary fonts(std::string(QUORBIT_TEST_APP_DIR) + "/assets/fonts", &f.rt.trace());
    ASSERT_TRUE(fonts.available());
    FontTextRenderer glyphs(fonts);
    f.stage->setTextRenderer(&glyphs);
    auto t = make<TextField>(200, 40, "Level 3, Round 1", "Verdana", 24, 0xffffff);
    t->setAutoSize(TextAutoSize::Both);
    f.stage->addChild(t);
    t->setTextRenderer(&glyphs);
    // Taken once the field has its text renderer, so that both heights compared below come from
    // the same font.
    const double oneLine = t->boxHeight();
    EXPECT_GT(t->boxWidth(), 100);
    t->setText("Level 3,\nRound 1");
    EXPECT_NEAR(t->boxHeight(), 2 * oneLine, 6); // one line skip more, the padding once
    const plat::Pixmap shot = f.stage->drawToImage(*f.renderer);
    bool lit = false;
    // The field sits at the stage's origin, so its box is also the pixel range to search. One
    // bright pixel is enough, which keeps the test free of exact glyph shapes.
    for (int y = 0; y < int(t->boxHeight()) && !lit; ++y)
        for (int x = 0; x < int(t->boxWidth()) && !lit; ++x) lit = (at(shot, x, y) >> 24) > 128;
    EXPECT_TRUE(lit);
}

// Counts what it is asked to draw; measures like the estimate.
struct CountingGlyphs : TextRenderer {
    // The size depends on the byte count and font size alone; line breaks do not add height.
    plat::Point measure(const std::string& text, const std::string&, double size) override {
        return {double(text.size()) * size * 0.6, size * 1.2};
    }
    // The picture is a fixed white square whatever the text, since the tests look only at the
    // number of calls.
    plat::Pixmap render(const std::string&, const std::string&, double, double) override {
        ++renders;
        plat::Pixmap img(8, 8);
        img.fill({1, 1, 1, 1});
        return img;
    }
    int renders = 0;
};

TEST(TextField, TheSameTextSetEveryFrameIsDrawnIntoGlyphsOnce) {
    DrawFixture f;
    CountingGlyphs glyphs;
    f.stage->setTextRenderer(&glyphs);
    auto t = make<TextField>(200, 40, "Score 1");
    f.stage->addChild(t);
    DrawList list;
    for (int frame = 0; frame < 3; ++frame) {
        // Setting an equal text must not mark the glyphs as stale, or a score set each frame would
        // be drawn again each frame.
        t->setText("Score 1");
        f.stage->buildDrawList(list);
    }
    EXPECT_EQ(glyphs.renders, 1);
    t->setText("Score 2");
    // Glyphs are made while the draw list is built, so the new text costs one more call here.
    f.stage->buildDrawList(list);
    EXPECT_EQ(glyphs.renders, 2);
}

} // namespace

namespace {

TEST(StageContext, GraphicsDeviceResetIsALostContext) {
    StageFixture f;
    int created = 0;
    f.stage->contextCreated().add(nullptr, [&] { ++created; });
    // Stands in for the platform's report that the graphics device was reset; the stage has to
    // treat it as a loss of its context.
    f.rt.app().graphicsReset.emit();
    EXPECT_TRUE(f.stage->context()->lost());
    f.run(20);
    // The context comes back on the loop and is announced once.
    EXPECT_EQ(created, 1);
    f.stage->uninstall();
    // After uninstall the stage no longer follows the application's signal, so a second reset
    // leaves its context alone.
    f.rt.app().graphicsReset.emit();
    EXPECT_FALSE(f.stage->context()->lost());
}

} // namespace

namespace {

// A scale tween draws the glyphs it has, scaled; they are drawn again once where it settles.
TEST(TextField, AScaleTweenMakesGlyphsAtItsStartAndWhereItSettlesOnly) {
    DrawFixture f;
    CountingGlyphs glyphs;
    f.stage->setTextRenderer(&glyphs);
    auto t = make<TextField>(200, 40, "Zoom");
    f.stage->addChild(t);
    DrawList list;
    f.stage->buildDrawList(list);
    ASSERT_EQ(glyphs.renders, 1);
    // The scale differs from the previous list each time, ending at 1 + 30 * 0.1 = 4, so the
    // glyphs made at scale 1 are stretched throughout.
    for (int frame = 1; frame <= 30; ++frame) {
        t->setScale(1.0 + frame * 0.1); // growing every frame
        f.stage->buildDrawList(list);
    }
    EXPECT_EQ(glyphs.renders, 1) << "no glyphs made while the scale moves";
    // The first list with an unchanged scale is what counts as settled, and glyphs are made for 4x
    // here.
    f.stage->buildDrawList(list); // it holds at 4x
    EXPECT_EQ(glyphs.renders, 2);
    for (int frame = 0; frame < 5; ++frame) f.stage->buildDrawList(list);
    // Shrinking the larger glyphs loses no detail, so this settling makes no new ones, unlike
    // growing.
    t->setScale(3.0); // settles a little smaller: the 4x glyphs serve it
    for (int frame = 0; frame < 5; ++frame) f.stage->buildDrawList(list);
    EXPECT_EQ(glyphs.renders, 2);
}

} // namespace
