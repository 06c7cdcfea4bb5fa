// A window presents a frame only when something on screen changed: a still screen presents no
// frames once it has settled, a moving one presents each of its frames. Run on the virtual clock
// with the headless renderer standing in for the window's.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/FramePresenter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/Quad.h"
#include "platform/stage2d/Stage.h"
#include "platform/stage2d/Texture.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/Shape.h"
#include "platform/timeline/Stage.h"
#include "platform/timeline/TextField.h"
#include "support/ScreenProfile.h"

namespace {

using namespace plat;

struct Screen {
    VirtualClock clock;
    Runtime rt{clock, testsupport::screenProfile(160, 100)};
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(160, 100);
    LayerStack layers;
    FramePresenter presenter{*renderer, layers, Color{0, 0, 0, 1}};
    timeline::DisplayEnv env{rt.trace()};
    timeline::Stage stage{rt, env};
    std::shared_ptr<stage2d::Stage> gpu; // made by a case that adds the GPU stage's layer

    Screen() {
        rt.trace().setEchoToStderr(false);
        rt.frames().setFrameRate(10);
        layers.add(&stage, layer_z::kTimeline);
        rt.frames().render.add(this, [this] { presenter.frame(); });
    }
    ~Screen() {
        rt.frames().render.removeOwner(this);
        layers.remove(&stage);
        if (gpu) gpu->dispose();
    }
    // Frames presented during `ms` of virtual time (10 frames a second).
    std::uint64_t presentedDuring(double ms) {
        const std::uint64_t before = presenter.presentedFrames();
        rt.advance(ms, true);
        return presenter.presentedFrames() - before;
    }
    // A green square in the GPU stage's layer (made and started at the first), masked to a
    // rectangle at its corner when `maskW` is given.
    std::shared_ptr<stage2d::Image> gpuPicture(int side, double x, double y, double maskW = 0, double maskH = 0) {
        if (!gpu) {
            gpu = stage2d::Stage::create(rt, 160, 100);
            gpu->install(&layers);
            gpu->start();
        }
        Pixmap px(side, side);
        px.fill(Color{0, 1, 0, 1});
        auto pic = std::make_shared<stage2d::Image>(stage2d::Texture::fromImage(std::move(px), 1.0));
        pic->setPosition(x, y);
        if (maskW > 0) pic->setMask(std::make_shared<stage2d::Quad>(maskW, maskH));
        gpu->addChild(pic);
        return pic;
    }
    // What the window shows is the whole frame drawn at once (offscreen), pixel for pixel.
    void expectShowsWhatIsDrawnAtOnce(const std::string& what) {
        const Pixmap shown = renderer->readPixels();
        const Pixmap direct = renderer->renderToImage(160, 100, Color{0, 0, 0, 1}, [&] { layers.draw(*renderer); });
        ASSERT_EQ(direct.width(), shown.width());
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x)
                ASSERT_EQ(shown.pixel(x, y), direct.pixel(x, y)) << what << " at " << x << "," << y;
    }
    std::shared_ptr<timeline::Shape> box(double x) {
        auto s = std::make_shared<timeline::Shape>();
        s->drawRect({0, 0, 20, 10}, Color::rgb(0x3366cc));
        s->drawEllipse({20, 0, 10, 10}, Color::rgb(0xcc3300)); // rasterised art too
        s->setX(x);
        stage.addChild(s);
        return s;
    }
};

TEST(FramePresenter, AStillScreenPresentsNothingOnceItHasSettled) {
    Screen s;
    s.box(10);
    EXPECT_EQ(s.presentedDuring(100), 1u) << "the first frame shows";
    EXPECT_EQ(s.presentedDuring(2000), 0u);
    EXPECT_GT(s.presenter.skippedFrames(), 15u);
    s.presenter.redrawNext(); // the window was exposed
    EXPECT_EQ(s.presentedDuring(1000), 1u);
}

// Every kind of change on screen presents the frames it changes, and only those.
TEST(FramePresenter, AMovingScreenPresentsEachFrameThatChanged) {
    struct Case {
        const char* what;
        void (*start)(Screen&);
        std::uint64_t minFrames, maxFrames; // presented in one second (10 frames)
    };
    const Case cases[] = {
        {"a property set once", [](Screen& s) { s.stage.childAt(0)->setAlpha(0.5); }, 1, 1},
        {"a tween",
         [](Screen& s) {
             s.stage.tweens().start(s.stage.childAt(0), timeline::TweenProperty::X, 100, plat::Duration(0.5),
                                    timeline::Ease::Linear);
         },
         5, 6},
        {"a clip that loops through two different frames",
         [](Screen& s) {
             timeline::TimelineDef t;
             t.totalFrames = 2;
             timeline::Layer layer;
             for (int f : {1, 2}) {
                 timeline::Keyframe k;
                 k.frame = f;
                 timeline::Placement p;
                 p.symbol = "dot";
                 p.x = f * 30.0;
                 k.placements.push_back(p);
                 layer.keys.push_back(k);
             }
             t.layers.push_back(layer);
             timeline::ShapeDef dot;
             timeline::ShapeItem it;
             it.box = {0, 0, 8, 8};
             it.fill = Color::rgb(0xffffff);
             dot.items.push_back(it);
             s.env.library().add(timeline::Symbol{"dot", dot});
             s.env.library().add(timeline::Symbol{"blink", timeline::ClipDef{t}});
             s.stage.addChild(s.env.createClip("blink"));
         },
         9, 10},
        {"a layer that comes", [](Screen& s) { s.gpuPicture(4, 0, 0); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        s.box(10);
        s.presentedDuring(300);
        ASSERT_EQ(s.presentedDuring(500), 0u);
        c.start(s);
        const std::uint64_t n = s.presentedDuring(1000);
        EXPECT_GE(n, c.minFrames);
        EXPECT_LE(n, c.maxFrames);
        EXPECT_EQ(s.presentedDuring(1000) > 0, c.minFrames >= 9) << "after it settled, nothing more";
    }
}

// What a replayed recording draws is what drawing at once draws, pixel for pixel.
TEST(FramePresenter, ARecordedFrameDrawsWhatDrawingAtOnceDraws) {
    Screen s;
    s.box(10)->setRotation(30);
    auto faint = s.box(60);
    faint->setAlpha(0.5);
    auto invisible = s.box(90);
    invisible->setAlpha(0.001); // rounds to no alpha: not drawn at all, still there
    // Below them the GPU stage, with a masked (clipped) picture.
    s.gpuPicture(40, 100, 50, 20, 25);
    s.renderer->beginFrame(Color{0, 0, 0, 1});
    s.layers.draw(*s.renderer);
    const Pixmap direct = s.renderer->readPixels();
    s.renderer->beginFrame(Color{1, 1, 1, 1});
    ASSERT_TRUE(s.presenter.frame());
    const Pixmap replayed = s.renderer->readPixels();
    ASSERT_EQ(direct.width(), replayed.width());
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < direct.width(); ++x) ASSERT_EQ(direct.pixel(x, y), replayed.pixel(x, y)) << x << "," << y;
    EXPECT_EQ(s.stage.hitTarget({95, 5}), invisible.get()) << "an invisible fill still takes touches";
    EXPECT_EQ(replayed.pixel(105, 55), 0x00ff00ffu);
    EXPECT_EQ(replayed.pixel(125, 55), 0x000000ffu) << "the mask clips";
}

// A frame where only a small part moves redraws only that part (where it was and where it is),
// and what the window shows is what drawing the whole frame at once shows.
TEST(FramePresenter, OnlyThePartThatChangedIsRedrawnAndTheFrameStaysRight) {
    Screen s;
    auto below = s.box(0);
    below->setScale(4); // 120 x 40, under the mover
    auto mover = s.box(10);
    mover->setY(20);
    auto above = s.box(50);
    above->setY(25); // over the mover's path
    above->setAlpha(0.6);
    s.presentedDuring(300);
    ASSERT_EQ(s.renderer->lastRedrawn().size(), 1u);
    ASSERT_EQ(s.renderer->lastRedrawn()[0].w, 160) << "the first frame draws all of it";
    for (int step = 1; step <= 5; ++step) {
        mover->setX(10 + step * 7);
        ASSERT_TRUE(s.presenter.frame());
        ASSERT_EQ(s.renderer->lastRedrawn().size(), 1u);
        const plat::Rect r = s.renderer->lastRedrawn()[0];
        EXPECT_LE(r.w, 30 + 7 + 4) << "the mover's old and new boxes, not the whole frame";
        EXPECT_LE(r.h, 10 + 4);
        s.expectShowsWhatIsDrawnAtOnce("step " + std::to_string(step));
    }
    s.presenter.redrawNext(); // an exposed window: all of it again
    ASSERT_TRUE(s.presenter.frame());
    ASSERT_EQ(s.renderer->lastRedrawn().size(), 1u);
    EXPECT_EQ(s.renderer->lastRedrawn()[0].w, 160);
    EXPECT_EQ(s.renderer->lastRedrawn()[0].h, 100);
    // Two things apart move: two small parts are redrawn, not the box around both.
    auto far = s.box(120);
    far->setY(80);
    s.presentedDuring(200);
    mover->setX(40); // from 45: its old and new boxes overlap
    far->setX(125);
    ASSERT_TRUE(s.presenter.frame());
    EXPECT_EQ(s.renderer->lastRedrawn().size(), 2u);
    // Something that comes, and goes: only its box is redrawn (the draws after it are the same).
    auto extra = s.box(100);
    extra->setY(50);
    s.stage.addChildAt(extra, 1); // between `below` and the mover
    for (const char* what : {"comes", "goes"}) {
        ASSERT_TRUE(s.presenter.frame()) << what;
        ASSERT_EQ(s.renderer->lastRedrawn().size(), 1u) << what;
        const plat::Rect r = s.renderer->lastRedrawn()[0];
        EXPECT_LE(r.w, 30 + 4) << what;
        EXPECT_LE(r.h, 10 + 4) << what;
        s.expectShowsWhatIsDrawnAtOnce(what);
        s.stage.removeChild(extra.get());
    }
}

// An opaque panel from code: a plain fill, or a picture clear at its rounded corners.
std::shared_ptr<timeline::DisplayObject> addPanel(Screen& s, Rect r, bool round = false) {
    auto p = std::make_shared<timeline::Shape>();
    if (round) p->drawRoundRect(r, 12, Color::rgb(0xeeddaa));
    else p->drawRect(r, Color::rgb(0xeeddaa));
    s.stage.addChild(p);
    return p;
}

// A part that moves under an opaque cover changes nothing on screen: the frames present nothing.
// Anything that could let it show through (a translucent or rotated cover, a cover over only part
// of it, no cover) presents its frames; a cover in a layer above hides what moves below.
TEST(FramePresenter, APartMovingUnderAnOpaqueCoverPresentsNothing) {
    struct Case {
        const char* what;
        bool covered; // else no cover
        Rect panel; // over the mover's path (x 40..90, y 40..50) unless it says otherwise
        bool round = false;
        double alpha = 1, rotation = 0;
        bool presents = false;
    };
    const Case cases[] = {
        {"an opaque fill", true, {20, 20, 120, 60}},
        {"an opaque picture with rounded corners", true, {20, 20, 120, 60}, true},
        {"no cover", false, {}, false, 1, 0, true},
        {"a cover over half of it", true, {0, 20, 60, 60}, false, 1, 0, true},
        {"a translucent cover", true, {20, 20, 120, 60}, false, 0.95, 0, true},
        {"a rotated cover", true, {20, 20, 120, 60}, false, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen s;
        auto mover = s.box(40);
        mover->setY(40);
        std::shared_ptr<timeline::DisplayObject> cover;
        if (c.covered) {
            cover = addPanel(s, c.panel, c.round);
            cover->setAlpha(c.alpha);
            cover->setRotation(c.rotation); // about the stage's corner: 2 degrees still cover the path
        }
        s.presentedDuring(300);
        ASSERT_EQ(s.presentedDuring(500), 0u);
        s.stage.tweens().start(mover, timeline::TweenProperty::X, 60, plat::Duration(1.0), timeline::Ease::Linear);
        const std::uint64_t n = s.presentedDuring(1000);
        if (c.presents) EXPECT_GE(n, 5u);
        else EXPECT_EQ(n, 0u);
        // What shows is the whole frame drawn at once, also once the cover goes.
        for (int step = 0; step < 2; ++step) {
            if (step == 1 && cover) s.stage.removeChild(cover.get());
            s.presentedDuring(200);
            s.expectShowsWhatIsDrawnAtOnce(step == 0 ? "covered" : "uncovered");
        }
    }
    // Across layers: a masked (clipped) picture moving in the GPU stage, under an opaque panel of
    // the timeline above; its clip moves with it.
    Screen s;
    auto pic = s.gpuPicture(10, 50, 40, 8, 8);
    addPanel(s, {20, 20, 120, 60});
    s.presentedDuring(300);
    ASSERT_EQ(s.presentedDuring(500), 0u);
    for (int step = 1; step <= 5; ++step) {
        pic->setPosition(50 + step, 40);
        EXPECT_FALSE(s.presenter.frame()) << "step " << step;
    }
    pic->setPosition(5, 5); // out from under it
    EXPECT_TRUE(s.presenter.frame());
}

// A window whose shape differs from the stage's shows the stage letterboxed: every presented frame
// (a whole one, then ones where a small part moved) shows, pixel for pixel, the frame drawn at
// once (offscreen) in the stage's area and the background in the bars around it, whatever the
// window held before (a back buffer keeps nothing from one present to the next on some drivers).
TEST(FramePresenter, AWindowShowsTheFrameAndClearedBarsWhateverItHeldBefore) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct Case {
        int width, height; // the window's
        int x, y; // where the stage's 160 x 100 pixels land in it
    };
    for (const Case& c : {Case{200, 100, 20, 0}, Case{201, 100, 20, 0}, Case{160, 141, 0, 20}, Case{160, 100, 0, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        VirtualClock clock;
        Runtime rt{clock, testsupport::screenProfile(160, 100)};
        rt.trace().setEchoToStderr(false);
        Window window("frame presenter test", 160, 100);
        SDL_SetWindowSize(window.sdl(), c.width, c.height);
        Renderer& r = window.renderer();
        LayerStack layers;
        const Color background{0, 0, 0, 1};
        FramePresenter presenter{r, layers, background};
        timeline::DisplayEnv env{rt.trace()};
        timeline::Stage stage{rt, env};
        layers.add(&stage, layer_z::kTimeline);
        auto s = std::make_shared<timeline::Shape>();
        s->drawRect({0, 0, 160, 100}, Color::rgb(0x3366cc)); // the whole stage
        s->drawEllipse({20, 20, 30, 30}, Color::rgb(0xcc3300));
        stage.addChild(s);
        auto mover = std::make_shared<timeline::Shape>();
        mover->drawRect({0, 0, 12, 12}, Color::rgb(0xffee00));
        stage.addChild(mover);
        const auto scribble = [&] { // what an undefined back buffer may hold
            SDL_RenderSetLogicalSize(r.sdl(), 0, 0);
            SDL_SetRenderDrawColor(r.sdl(), 255, 0, 255, 255);
            SDL_RenderClear(r.sdl());
            SDL_RenderSetLogicalSize(r.sdl(), 160, 100);
        };
        for (int step = 0; step < 3; ++step) {
            mover->setX(60 + step * 9);
            scribble();
            ASSERT_TRUE(presenter.frame());
            const Pixmap shown = r.readPixels();
            const Pixmap direct = r.renderToImage(160, 100, background, [&] { layers.draw(r); });
            ASSERT_EQ(shown.width(), c.width);
            ASSERT_EQ(shown.height(), c.height);
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    const bool stageArea = x >= c.x && x < c.x + 160 && y >= c.y && y < c.y + 100;
                    // The window has no alpha channel of its own.
                    ASSERT_EQ(shown.pixel(x, y), stageArea ? direct.pixel(x - c.x, y - c.y) | 0xffu : 0x000000ffu)
                        << "step " << step << " at " << x << "," << y;
                }
        }
        layers.remove(&stage);
    }
    SDL_ResetHint(SDL_HINT_RENDER_SCALE_QUALITY); // the window's smooth scaling, for the later cases
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
