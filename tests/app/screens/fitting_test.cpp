/*
 * Checks the arithmetic that adapts clips laid out for a 480 by 320 design to other stage sizes.
 * Two table tests run the pure functions on plain frames; the others go through the static
 * resizeForAndroid calls, partly on real display objects. Those calls share static state (stage
 * size, on switch, label and scale factor), so their fixture resets it around each test. The two
 * kinds of fit differ when repeated: the uniform one multiplies the clip's scale and so builds up,
 * while the filling one replaces the scale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/common/resizeForAndroid.h"
#include "platform/runtime/Trace.h"
#include "platform/timeline/Container.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/Shape.h"

using namespace quorbit;
using plat::Rect;

namespace {

// Width and height are taken from the bounds as they are, without applying the scale. The bounds
// therefore stand for the size the clip already has on screen: 100 wide with scale 0.5 is still
// treated as 100.
fitting::clipFrame frame(Rect bounds, double x, double y, double sx = 1, double sy = 1) {
    fitting::clipFrame f;
    f.bounds = bounds;
    f.x = x;
    f.y = y;
    f.scaleX = sx;
    f.scaleY = sy;
    f.width = bounds.w;
    f.height = bounds.h;
    return f;
}

} // namespace

TEST(FittingMath, UniformFitTable) {
    const struct {
        const char* what;
        double stageW, stageH;
        fitting::clipFrame clip;
        // With the flag, x is scaled by the factor and half the spare width is added: 120 * 1.5 +
        // (800 - 720) / 2 = 220. Without it, the clip is centred in its own stretched slot: left
        // edge 100 * 1.667 + (133.33 - 120) / 2 = 173.33, plus the registration offset 20 * 1.5
        // gives 203.33.
        bool corner;
        double x, y, sx, sy;
    } cases[] = {
        {"design-size stage leaves clips alone", 480, 320, frame({100, 50, 80, 40}, 120, 60), false, 120, 60, 1, 1},
        {"design-size stage, corner", 480, 320, frame({100, 50, 80, 40}, 120, 60), true, 120, 60, 1, 1},
        {"800x480 default", 800, 480, frame({100, 50, 80, 40}, 120, 60), false, 203.333333, 90, 1.5, 1.5},
        {"800x480 corner", 800, 480, frame({100, 50, 80, 40}, 120, 60), true, 220, 90, 1.5, 1.5},
        {"854x480 corner margins", 854, 480, frame({0, 0, 480, 320}, 0, 0), true, 67, 0, 1.5, 1.5},
        {"existing scale stays a factor", 960, 640, frame({0, 0, 100, 100}, 0, 0, 0.5, 2), false, 0, 0, 1, 4},
        {"tall stage centres vertically", 480, 480, frame({0, 0, 480, 320}, 0, 0), true, 0, 80, 1, 1},
    };
    for (const auto& c : cases) {
        const auto f = fitting::uniform(c.clip, c.stageW, c.stageH, 480, 320, c.corner);
        // Positions get a wider tolerance than scales because the table writes them rounded to six
        // decimals.
        EXPECT_NEAR(f.x, c.x, 1e-4) << c.what;
        EXPECT_NEAR(f.y, c.y, 1e-4) << c.what;
        EXPECT_NEAR(f.scaleX, c.sx, 1e-9) << c.what;
        EXPECT_NEAR(f.scaleY, c.sy, 1e-9) << c.what;
    }
}

// Each axis has its own factor, stage size over the clip's current size, so proportions may
// change. The factor replaces the old scale: a clip that already fills the stage at 1.667 ends at
// 1.
TEST(FittingMath, FillTable) {
    const struct {
        const char* what;
        fitting::clipFrame clip;
        // Each flag acts on its own axis. When set, position and scale follow the stage ratio, so
        // x goes from 10 to 10 * 800 / 480 = 16.67. When clear, the clip's edge goes to the
        // origin: bounds starting at -40 with factor 10 put x at 400. An empty clip has no size to
        // divide by, so without a flag it is left alone.
        bool toW, toH;
        double x, y, sx, sy;
    } cases[] = {
        {"both flags scale the position", frame({10, 20, 480, 320}, 10, 20), true, true, 16.666667, 30, 1.666667, 1.5},
        {"no flags fill from the origin", frame({10, 20, 480, 320}, 10, 20), false, false, 0, 0, 1.666667, 1.5},
        {"registration offset is kept scaled", frame({-40, -20, 80, 40}, 0, 0), false, false, 400, 240, 10, 12},
        {"already filling gives factor 1", frame({0, 0, 800, 480}, 0, 0, 1.666667, 1.5), false, false, 0, 0, 1, 1},
        {"an empty clip keeps its scale and place", frame({0, 0, 0, 0}, 5, 7, 2, 3), false, false, 5, 7, 2, 3},
        {"an empty clip still scales by a flag", frame({0, 0, 0, 0}, 5, 7, 2, 3), true, false, 5 * 800.0 / 480, 7,
         800.0 / 480, 3},
    };
    for (const auto& c : cases) {
        const auto f = fitting::fill(c.clip, 800, 480, 480, 320, c.toW, c.toH);
        EXPECT_NEAR(f.x, c.x, 1e-4) << c.what;
        EXPECT_NEAR(f.y, c.y, 1e-4) << c.what;
        EXPECT_NEAR(f.scaleX, c.sx, 1e-4) << c.what;
        EXPECT_NEAR(f.scaleY, c.sy, 1e-4) << c.what;
    }
}

// The trace pointer is static but points at a member of this fixture, so it must be cleared before
// the fixture goes.
struct FittingStatics : ::testing::Test {
    plat::Trace trace;
    void SetUp() override {
        trace.setEchoToStderr(false);
        resizeForAndroid::resetStatics();
        resizeForAndroid::trace = &trace;
    }
    void TearDown() override {
        resizeForAndroid::resetStatics();
        resizeForAndroid::trace = nullptr;
    }
    // Sets sizes only. Fitting stays off until a test sets b_isAndroid or calls isAndroidDevice.
    void stage(double w, double h) {
        resizeForAndroid::WIDTH = 480;
        resizeForAndroid::HEIGHT = 320;
        resizeForAndroid::stageWidth = w;
        resizeForAndroid::stageHeight = h;
    }
};

// In these rows the width decides: 480 still gives android1 even on a 480x480 stage, and 481 gives
// android2. Comparisons with NaN are false, so a stage size that is not a number ends up as
// android2.
TEST_F(FittingStatics, DensityLabelAndSwitch) {
    const struct {
        double w, h;
        const char* label;
    } cases[] = {{800, 480, "android2"},
                 {480, 320, "android1"},
                 {480, 480, "android1"},
                 {481, 320, "android2"},
                 {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), "android2"}};
    for (const auto& c : cases) {
        // SetUp runs once for the whole test, so without this the label of one row would carry
        // over into the next.
        resizeForAndroid::resetStatics();
        EXPECT_EQ(resizeForAndroid::b_AndroidLabel, "android");
        resizeForAndroid::stageWidth = c.w;
        resizeForAndroid::stageHeight = c.h;
        resizeForAndroid::isAndroidDevice();
        EXPECT_EQ(resizeForAndroid::b_AndroidLabel, c.label) << c.w << "x" << c.h;
        EXPECT_TRUE(resizeForAndroid::b_isAndroid);
    }
}

TEST_F(FittingStatics, WorksOnDisplayObjectsOnlyWhenSwitchedOn) {
    plat::timeline::DisplayEnv env(trace);
    auto root = std::make_shared<plat::timeline::Container>();
    auto box = std::make_shared<plat::timeline::Shape>();
    box->drawRect({0, 0, 80, 40}, plat::Color::rgb(0xff0000));
    root->addChild(box);
    box->setPosition(100, 50);
    stage(800, 480);

    // The stage size is already set here, so only the switch keeps the clip unchanged.
    resizeForAndroid::expandToScreen(box.get());
    EXPECT_EQ(box->scaleX(), 1.0) << "fitting is off";
    resizeForAndroid::expandToFillScreen(box.get());
    EXPECT_EQ(box->x(), 100.0);

    resizeForAndroid::b_isAndroid = true;
    resizeForAndroid::expandToScreen(box.get());
    EXPECT_DOUBLE_EQ(box->scaleX(), 1.5);
    // Gives 166.67 + (133.33 - 120) / 2 = 173.33. The box is drawn from its own origin, so there
    // is no registration offset to add.
    EXPECT_NEAR(box->x(), 100 * 800.0 / 480 + (800.0 / 480 * 80 - 120) / 2, 1e-9);
    EXPECT_DOUBLE_EQ(resizeForAndroid::theScaleFactor, 1.5);
    resizeForAndroid::expandToScreen(box.get());
    EXPECT_DOUBLE_EQ(box->scaleX(), 2.25) << "fitting twice scales twice";

    resizeForAndroid::expandToScreen(nullptr);
    EXPECT_TRUE(trace.contains("object Not Found"));
    // Both calls write the same message. Without clearing, the first one would satisfy the second
    // check.
    trace.clearRecent();
    resizeForAndroid::expandToFillScreen(nullptr, true, true);
    EXPECT_TRUE(trace.contains("object Not Found"));

    // The fill factor comes from the current size and is set, not multiplied: a unit-scale clip
    // fills the stage.
    box->setScale(1);
    // The scale has to be 1 here. From 80 wide the factor is 10 and the box becomes 800 wide. From
    // the earlier 2.25 it would be 180 wide, the factor 4.44, and setting that would give only
    // about 356.
    resizeForAndroid::expandToFillScreen(box.get());
    EXPECT_NEAR(box->width(), 800, 1e-6);
    EXPECT_NEAR(box->height(), 480, 1e-6);
    EXPECT_NEAR(box->x(), 0, 1e-6);
    // The box now measures 800 by 480, so the factor is 1. As it replaces the scale of 10, the box
    // shrinks back to its drawn size.
    resizeForAndroid::expandToFillScreen(box.get());
    EXPECT_NEAR(box->scaleX(), 1, 1e-9) << "a second fill gives factor 1";
}

// While fitting is off the factor keeps its reset value, NaN, which needs isnan because NaN equals
// nothing. Once on, it is the smaller ratio, 480 / 320.
TEST_F(FittingStatics, ScaleFactorOnlyWhileOn) {
    stage(800, 480);
    resizeForAndroid::recalulateScaleFactor();
    EXPECT_TRUE(std::isnan(resizeForAndroid::theScaleFactor));
    resizeForAndroid::b_isAndroid = true;
    resizeForAndroid::recalulateScaleFactor();
    EXPECT_DOUBLE_EQ(resizeForAndroid::theScaleFactor, 1.5);
}
