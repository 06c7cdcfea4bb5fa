// The headlights: the 2 s from darkness to light, the tint of the maze's tunnel images, the
// darkness over the whole screen at every maze scale, reset from every state, the rotation snap.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "caterpillar_fixture.h"
#include "platform/stage2d/ColorMatrixFilter.h"
#include "platform/stage2d/Image.h"

using namespace cattest;

namespace {

constexpr double pi = std::numbers::pi;

class CaterpillarLights : public ::testing::Test {
protected:
    void SetUp() override { setUpMaze({0, 0, 480, 480}, 6); }
    void setUpMaze(plat::Rect area, int cells) {
        w.withAudio({"sfx_command_lights_out", "SFX_Eat"});
        w.addCaterpillarTextures();
        std::string row;
        for (int i = 0; i < cells; ++i) row += i == 0 ? "S>" : i == cells - 1 ? "T>" : "P>";
        w.buildMaze({row}, area);
        tunnel = std::make_shared<plat::stage2d::Image>();
        tilesMazeController::tileTunnel = std::make_shared<std::vector<std::shared_ptr<plat::stage2d::Image>>>(
            std::vector<std::shared_ptr<plat::stage2d::Image>>{tunnel});
        w.makeCaterpillar(2, false);
        w.frames(1);
        lights = w.cat->thecaterpillarLightBeams.get();
    }
    void turnOn() {
        w.cat->turnOnHeadLights([this] { ++released; });
    }
    double tint() const { return tunnel->filter() ? 1 - tunnel->filter()->multiplier().r : 0; }
    int hums() {
        const auto p = w.played();
        return int(std::count(p.begin(), p.end(), "sfx_command_lights_out"));
    }
    CaterpillarWorld w;
    std::shared_ptr<plat::stage2d::Image> tunnel;
    caterpillarLightBeams* lights = nullptr;
    int released = 0;
};

TEST_F(CaterpillarLights, TheScreenDarkensOverASecondAndASecondLaterTheLightShowsAndTheHumStarts) {
    turnOn();
    EXPECT_DOUBLE_EQ(lights->theContainer->alpha(), 0);
    EXPECT_DOUBLE_EQ(lights->thecanvas->alpha(), 0.6);
    ASSERT_TRUE(tunnel->filter());
    w.frames(30);
    // Tinted with the darkness's eased progress (cubic ease-in at half time: 1/8).
    EXPECT_NEAR(lights->theContainer->alpha(), 0.125, 0.02);
    EXPECT_NEAR(tint(), 0.6 * lights->theContainer->alpha(), 0.01);
    w.frames(30);
    EXPECT_NEAR(lights->theContainer->alpha(), 1, 1e-9);
    EXPECT_NEAR(tint(), 0.6, 0.01);
    EXPECT_EQ(released, 0);
    EXPECT_EQ(hums(), 0);
    w.frames(59);
    EXPECT_EQ(released, 0);
    w.frames(2);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(hums(), 1);
    EXPECT_EQ(w.engine.plays().back().loops, 1000);
    EXPECT_TRUE(lights->b_show);
    EXPECT_EQ(lights->theBeams->parent(), lights->theContainer.get());
    EXPECT_EQ(lights->thecanvas->numShapes(), 4u);
    // The light follows the head.
    w.head().theSegmentMC->setPosition(33, 44);
    w.head().faceAlong(pi / 2);
    lights->renderBeam();
    EXPECT_DOUBLE_EQ(lights->theContainer->x(), 33);
    EXPECT_DOUBLE_EQ(lights->theContainer->rotation(), pi / 2);
}

TEST_F(CaterpillarLights, AResetInAnyStateLeavesNoLateSoundCallbackOrLightAndStopsTheHum) {
    for (double seconds : {0.5, 1.5, 3.0}) {
        SCOPED_TRACE(seconds);
        released = 0;
        const int before = hums();
        turnOn();
        w.frames(int(seconds * 60));
        const bool lit = seconds > 2;
        lights->reset();
        EXPECT_FALSE(lights->b_show);
        EXPECT_EQ(lights->theContainer->parent(), nullptr);
        EXPECT_DOUBLE_EQ(lights->theContainer->x(), 0);
        EXPECT_DOUBLE_EQ(lights->theContainer->rotation(), 0);
        EXPECT_EQ(tunnel->filter(), nullptr);
        w.frames(60 * 3);
        EXPECT_EQ(released, lit ? 1 : 0);
        EXPECT_EQ(hums(), before + (lit ? 1 : 0));
        // The hum ends with the light.
        EXPECT_EQ(w.player->channelOf(audioXML::SFX), plat::kNoChannel);
    }
    // A sound the effects channel has moved on to is not the light's to stop.
    turnOn();
    w.frames(60 * 3);
    w.player->playSound("SFX_Eat", audioXML::SFX);
    const auto other = w.player->channelOf(audioXML::SFX);
    lights->reset();
    EXPECT_EQ(w.player->channelOf(audioXML::SFX), other);
    // A new turn-on starts untinted.
    turnOn();
    EXPECT_NEAR(tint(), 0, 1e-9);
}

TEST_F(CaterpillarLights, WithoutTunnelImagesTheTintIsSkipped) {
    tilesMazeController::tileTunnel = nullptr;
    turnOn();
    w.frames(60 * 3);
    EXPECT_EQ(released, 1);
    lights->reset();
}

TEST_F(CaterpillarLights, TheLightCanShowWithoutDarknessAndHideUnturnedAtTheOrigin) {
    lights->showBeam(true, true);
    EXPECT_EQ(lights->thecanvas->numShapes(), 0u);
    EXPECT_EQ(lights->theBeams->parent(), lights->theContainer.get());
    lights->showBeam(true);
    EXPECT_EQ(lights->thecanvas->numShapes(), 4u);
    lights->theContainer->setRotation(1);
    lights->showBeam(false);
    EXPECT_EQ(lights->theContainer->parent(), nullptr);
    EXPECT_EQ(lights->theBeams->parent(), nullptr);
    EXPECT_DOUBLE_EQ(lights->theContainer->rotation(), 0);
}

TEST_F(CaterpillarLights, TheRotationSnapsToQuarterTurnsOnlyJustPastThem) {
    struct row {
        double given, snapped;
    };
    const row rows[] = {{pi / 2 + 0.05, pi / 2},
                        {-pi / 2 - 0.05, -pi / 2},
                        {pi / 2 - 0.05, pi / 2 - 0.05},
                        {-pi / 2 + 0.05, -pi / 2 + 0.05},
                        {0, 0},
                        {0.05, 0}};
    for (const auto& r : rows) {
        lights->theContainer->setRotation(r.given);
        lights->fixBugWithRotation();
        EXPECT_NEAR(lights->theContainer->rotation(), r.snapped, 1e-9) << r.given;
    }
}

// The darkness reaches every corner of the screen, whatever the tile size and wherever the maze
// stands: the whole screen while it fades in, and around the light with the head in any corner
// of the maze and facing any way.
TEST(CaterpillarDarkness, CoversTheWholeScreenAtEveryMazeScale) {
    struct row {
        double scale;
        plat::Rect area;
        int cells;
    };
    const row rows[] = {{0.5, {300, 200, 120, 120}, 6}, {1, {40, 20, 240, 240}, 6}, {3, {0, 0, 720, 720}, 6}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.scale);
        CaterpillarWorld w;
        w.addCaterpillarTextures();
        std::vector<std::string> rows(6, ". . . . . . ");
        rows[0] = "S>P>P>P>P>T>";
        w.buildMaze(rows, r.area);
        ASSERT_NEAR(tilesMazeController::mazeScale, r.scale, 1e-9);
        w.makeCaterpillar(2, false);
        caterpillarLightBeams& lights = *w.cat->thecaterpillarLightBeams;
        w.cat->turnOnHeadLights(nullptr);
        // While fading in: one rectangle over the screen.
        const plat::Rect b = lights.thecanvas->getBounds(nullptr);
        EXPECT_NEAR(b.x, 0, 1e-6);
        EXPECT_NEAR(b.y, 0, 1e-6);
        EXPECT_NEAR(b.right(), 1280, 1e-6);
        EXPECT_NEAR(b.bottom(), 800, 1e-6);
        // Lit: the four bands around the light reach every corner of the screen (each corner,
        // in the light's own space, lies within the bands' outer square).
        auto covers = [&](const char* when) {
            const double reach = lights.reach(), width = lights.theBeams->width();
            for (auto [cx, cy] : {std::pair{0.0, 0.0}, {1280.0, 0.0}, {0.0, 800.0}, {1280.0, 800.0}}) {
                const plat::Point p = lights.thecanvas->globalToLocal({cx, cy});
                EXPECT_TRUE(p.x >= -reach && p.x <= width + reach && p.y >= -reach && p.y <= reach)
                    << when << " " << cx << "," << cy;
            }
        };
        w.frames(60 * 3);
        ASSERT_TRUE(lights.b_show);
        const double size = w.grid->tileWidthHeight / tilesMazeController::mazeScale * 6;
        for (auto [x, y] : {std::pair{0.0, 0.0}, {size, 0.0}, {0.0, size}, {size, size}})
            for (double rotation : {0.0, pi / 2, pi, -pi / 2, 0.7}) {
                w.head().theSegmentMC->setPosition(x, y);
                w.head().faceAlong(rotation);
                lights.renderBeam();
                covers("lit");
            }
    }
}

} // namespace
