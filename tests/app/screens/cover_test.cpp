// The screen cover: its life cycle on the virtual clock, the picture it shows, and that it takes
// every press while it shows.
#include <gtest/gtest.h>

#include "app/shell/displayPreloadImage.h"
#include "app/shell/main.h"
#include "app/common/resizeForAndroid.h"
#include "platform/render/Renderer.h"
#include "platform/timeline/BitmapData.h"
#include "platform/timeline/Shape.h"
#include "screen_fixture.h"

using namespace quorbit;
using namespace screentest;
using namespace plat::timeline;

namespace {

// The functions in main reach the cover through a static pointer, which is set here and cleared in
// the destructor so that a later test cannot reach a cover that is gone. The renderer and scene
// are declared before the cover because its constructor arguments use them.
struct CoverWorld : ScreenWorld {
    std::unique_ptr<plat::Renderer> renderer = plat::Renderer::createHeadless(480, 320);
    std::shared_ptr<Container> scene = std::make_shared<Container>();
    std::shared_ptr<Shape> below = std::make_shared<Shape>();
    int pressesBelow = 0;
    displayPreloadImage cover{rt, stage, scene, [this](const DisplayObject& s, int w, int h) {
                                  return stage.renderToImage(*renderer, s, w, h);
                              }};

    CoverWorld() {
        // Clears any fitted stage size left by another test; the first test depends on the
        // fallback to the stage's own size.
        resizeForAndroid::resetStatics();
        // The square covers pixels 0 to 99 each way, so (50, 50) hits the scene and (200, 200) or
        // (300, 300) hits nothing in it.
        below->drawRect({0, 0, 100, 100}, plat::Color::rgb(0x0000ff));
        scene->addChild(below);
        stage.addChild(scene);
        below->addListener(PointerType::Press, this, [this](DisplayEvent&) { ++pressesBelow; });
        main::thedisplayPreloadImage = &cover;
    }
    ~CoverWorld() { main::thedisplayPreloadImage = nullptr; }
    bool onStage() const { return cover.holder()->parent() == &stage; }
};

} // namespace

// The cover stays for 10000 ms: it is still up at 9999 and gone one millisecond later.
TEST(ScreenCover, ShowsTheSceneOnTopAndGoesAfterTenSeconds) {
    CoverWorld w;
    main::showScreenShot(true);
    EXPECT_TRUE(w.rt.trace().contains("showScreenShot true"));
    ASSERT_TRUE(w.onStage());
    // The last child of the stage is drawn on top, so the cover has to come after the scene.
    EXPECT_EQ(w.stage.indexOf(w.cover.holder().get()), w.stage.numChildren() - 1);
    EXPECT_EQ(w.cover.holder()->name(), "screenCapture");
    ASSERT_TRUE(w.cover.picture());
    EXPECT_EQ(w.cover.picture()->width(), 480); // the stage's size while fitting set none
    // Pixels read as red, green, blue, alpha from the high byte down: the scene's 0x0000ff becomes
    // 0x0000ffff once opaque.
    EXPECT_EQ(w.cover.picture()->image()->pixel(50, 50), 0x0000ffffu); // the scene
    EXPECT_EQ(w.cover.picture()->image()->pixel(200, 200), 0xffffffffu); // opaque white elsewhere
    w.rt.advance(9999);
    EXPECT_TRUE(w.onStage());
    w.rt.advance(1);
    EXPECT_FALSE(w.onStage());
    EXPECT_FALSE(w.cover.showing());
}

// The first show is at 0 ms and the second at 6000. The first timer would end at 10000, so a cover
// still up at 12000 proves that timer was dropped; the second ends at 16000.
TEST(ScreenCover, ShowingTwiceKeepsTheSecondAndRestartsTheTimer) {
    CoverWorld w;
    resizeForAndroid::stageWidth = 200.7;
    resizeForAndroid::stageHeight = 100.2;
    main::showScreenShot(true);
    // Keeps a reference of its own, so the old picture can still be asked whether it was disposed
    // after the cover has let go of it.
    auto first = w.cover.picture();
    w.rt.advance(6000);
    auto handed = std::make_shared<BitmapData>(10, 10, true, plat::Color::rgb(0x00ff00));
    main::showScreenShot(true, handed);
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(w.cover.picture(), handed);
    // The second picture replaces the first in the holder instead of being stacked on it.
    EXPECT_EQ(w.cover.holder()->numChildren(), 1);
    w.rt.advance(6000);
    EXPECT_TRUE(w.onStage());
    w.rt.advance(4000);
    EXPECT_FALSE(w.onStage());
    EXPECT_TRUE(handed->disposed()); // the cover owned the handed-in picture
    main::showScreenShot(true);
    // The fraction is cut off, not rounded: 200.7 gives 200.
    EXPECT_EQ(w.cover.picture()->width(), 200); // whole pixels of the fitted stage
    EXPECT_EQ(w.cover.picture()->height(), 100);
}

TEST(ScreenCover, ResetTimerKeepsItUpAndHideWhenHiddenDoesNothing) {
    CoverWorld w;
    main::showScreenShot(false);
    EXPECT_FALSE(w.onStage());
    main::screenShotResetTimer(); // armed with no cover: its removal is harmless
    main::showScreenShot(true);
    // Runs for 40000 ms in all, but no stretch between two resets exceeds 8000, so the 10000 ms
    // limit is never reached.
    for (int i = 0; i < 5; ++i) {
        w.rt.advance(8000);
        main::screenShotResetTimer();
    }
    EXPECT_TRUE(w.onStage());
    main::showScreenShot(false);
    EXPECT_FALSE(w.onStage());
    main::showScreenShot(false);
    // With the pointer cleared, the calls below must return without effect instead of using a null
    // cover.
    main::thedisplayPreloadImage = nullptr;
    main::showScreenShot(true); // no cover: nothing
    main::screenShotResetTimer();
    EXPECT_FALSE(w.onStage());
}

// The first tap shows that the square does count presses, so an unchanged count later is due to
// the cover.
TEST(ScreenCover, SwallowsPresses) {
    CoverWorld w;
    EXPECT_TRUE(pointer(w.stage, plat::PointerPhase::Down, 50, 50));
    pointer(w.stage, plat::PointerPhase::Up, 50, 50);
    EXPECT_EQ(w.pressesBelow, 1);
    main::showScreenShot(true);
    EXPECT_TRUE(pointer(w.stage, plat::PointerPhase::Down, 50, 50)); // taken by the cover
    pointer(w.stage, plat::PointerPhase::Up, 50, 50);
    // This point is on the stage but outside the square. A true result here means that the cover
    // takes presses over its whole area.
    EXPECT_TRUE(pointer(w.stage, plat::PointerPhase::Down, 300, 300)); // also where the scene is empty
    pointer(w.stage, plat::PointerPhase::Up, 300, 300);
    EXPECT_EQ(w.pressesBelow, 1);
    main::showScreenShot(false);
    // Hiding must give the presses back to the scene, so the count moves again.
    pointer(w.stage, plat::PointerPhase::Down, 50, 50);
    EXPECT_EQ(w.pressesBelow, 2);
}

// The 4 by 4 picture drawn at (300, 200) fills columns 300 to 303 and rows 200 to 203. The pixels
// checked just outside must stay white, which rules out scaling or an offset.
TEST(ScreenCover, AppendDrawPaintsUnscaledOnlyWhileShown) {
    CoverWorld w;
    BitmapData red(4, 4, true, plat::Color::rgb(0xff0000));
    w.cover.appendDraw(&red, 10, 10); // no cover: nothing
    main::showScreenShot(true);
    w.cover.appendDraw(&red, 300, 200);
    // A null picture is ignored; the pixel checks that follow run on the same cover.
    w.cover.appendDraw(nullptr, 0, 0);
    const auto img = w.cover.picture()->image();
    EXPECT_EQ(img->pixel(300, 200), 0xff0000ffu);
    EXPECT_EQ(img->pixel(303, 203), 0xff0000ffu);
    EXPECT_EQ(img->pixel(304, 204), 0xffffffffu);
    EXPECT_EQ(img->pixel(299, 200), 0xffffffffu);
}
