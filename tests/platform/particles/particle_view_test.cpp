// A particle system shown on the GPU stage: pictures from the stage's asset store, placed by the
// view's own transform, alpha, mask and blend mode, drawn for real by a headless renderer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/particles/ParticleView.h"
#include "platform/particles/ProjectReader.h"
#include "platform/render/Pixmap.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/DrawList.h"
#include "platform/stage2d/Quad.h"
#include "platform/stage2d/Stage.h"
#include "platform/stage2d/Texture.h"
#include "support/ScreenProfile.h"

using namespace plat::particles;
using plat::stage2d::DrawItem;
using plat::stage2d::Sprite;
using plat::stage2d::Texture;

namespace {

// Builds a small project text, reads it into a particle system, and checks pixels or draw-list
// counts after a view shows that system on a stage. The fixture owns the clock, runtime, stage,
// renderer, store, project and system, and its show() must run before anything is drawn, because
// it joins the view to the system and to the parent sprite. Cases then change the parent, the view
// or the stage and draw. Expected colours are 0xRRGGBB, so pixels read back lose their alpha byte
// before they are compared.
constexpr unsigned kBlack = 0x000000, kWhite = 0xffffff, kRed = 0xff0000, kBlue = 0x0000ff;

// One emitter making one particle at a point, left alone for ten seconds.
std::string oneParticle(const char* image, double x, double y, const char* blend = "normal") {
    // Each text is a complete block closed by "end" and a newline, so several can be joined with +
    // into one project. The image name doubles as the emitter's name.
    return "emitter " + std::string(image) + "\n  clock impulse 1\n  life 10\n  position point at " +
           std::to_string(x) + " " + std::to_string(y) + "\n  blend " + blend + "\n  image " + image + "\n  age\nend\n";
}

// Member order matters: the runtime is built from the clock, and the stage and store from the
// runtime, so each must be declared after what it uses.
struct ViewFixture {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, testsupport::screenProfile(240, 120)};
    std::shared_ptr<plat::stage2d::Stage> stage = plat::stage2d::Stage::create(rt, 240, 120);
    std::unique_ptr<plat::Renderer> renderer = plat::Renderer::createHeadless(240, 120);
    plat::stage2d::AssetStore store{rt, 1.0};
    std::shared_ptr<Sprite> parent = std::make_shared<Sprite>();
    std::optional<Project> project;
    std::unique_ptr<ParticleSystem> system;

    ViewFixture() {
        rt.trace().setEchoToStderr(false);
        // No layer stack is passed; the tests draw the stage themselves through drawToImage.
        stage->install(nullptr);
        stage->start();
        stage->setColor(plat::Color::rgb(kBlack));
        stage->addChild(parent);
        // "white": 40 x 40 pixels at scale 4, so 10 points wide.
        plat::Pixmap white(40, 40);
        white.fill(plat::Color::rgb(kWhite));
        store.addTexture("white", Texture::fromImage(std::move(white), 4.0));
        // "red" and "blue": the two halves of one 16 x 8 picture (two frames of one atlas page);
        // "trimmed": the red half as the right half of a 16 x 8 frame.
        plat::Pixmap pair(16, 8);
        pair.fill(plat::Color::rgb(kRed));
        // Pixels are packed 0xRRGGBBAA: blue 0x0000ff shifted by 8 with 0xff added gives
        // 0x0000ffff, opaque blue. Columns 8 to 15 turn blue and 0 to 7 stay red.
        for (int y = 0; y < 8; ++y)
            for (int x = 8; x < 16; ++x) pair.setPixel(x, y, (kBlue << 8) | 0xff);
        // The three textures below share this one source, which the batch count in a later test
        // depends on. The pixels must be finished first, as the pixmap is moved away here.
        auto page = std::make_shared<plat::stage2d::TextureSource>(std::move(pair));
        store.addTexture("red", std::make_shared<Texture>(page, plat::Rect{0, 0, 8, 8}, 1.0, std::nullopt));
        store.addTexture("blue", std::make_shared<Texture>(page, plat::Rect{8, 0, 8, 8}, 1.0, std::nullopt));
        // The frame starts 8 to the left of the region and is 16 wide. Centred on x = 60 it spans
        // 52 to 68, with red only from 60 to 68.
        store.addTexture("trimmed",
                         std::make_shared<Texture>(page, plat::Rect{0, 0, 8, 8}, 1.0, plat::Rect{-8, 0, 16, 8}));
    }
    ~ViewFixture() { stage->dispose(); }

    // Returns null, with a test failure recorded, when the text can't be read, so callers assert
    // on the result. The view gets a raw pointer to the system, which the fixture keeps alive;
    // call this once per fixture, since another call would replace that system.
    std::shared_ptr<ParticleView> show(const std::string& emitters, double unitsPerPoint) {
        const ReadResult r = readProject("quorbit-particles 1\n" + emitters);
        EXPECT_TRUE(r) << r.error;
        if (!r) return nullptr;
        project = *r.project;
        system = std::make_unique<ParticleSystem>(*project, 5);
        // A step of zero length: the cases draw the particle without stepping again, and none of
        // its ten seconds is used up.
        system->step(plat::Duration(0));
        auto view = std::make_shared<ParticleView>(&store, unitsPerPoint);
        view->setSystem(system.get());
        parent->addChild(view);
        return view;
    }
    unsigned rgb(int x, int y) { return stage->drawToImage(*renderer).pixel(x, y) >> 8; }
};

// Compares channel by channel, in int so that a negative difference doesn't wrap. White at half
// alpha over black may come out as 0x7f or 0x80, and both pass against 0x808080.
bool near(unsigned a, unsigned b, int tolerance = 2) {
    for (int shift : {0, 8, 16}) {
        const int ca = int((a >> shift) & 0xff), cb = int((b >> shift) & 0xff);
        if (ca - cb > tolerance || cb - ca > tolerance) return false;
    }
    return true;
}

struct Probe {
    int x, y;
    unsigned rgb;
};

TEST(ParticleView, DrawsEachParticleWithItsPictureWhereTheViewPlacesIt) {
    // `arrange` runs after show() and before the draw; null means the scene is left as it is.
    struct Case {
        const char* what;
        std::string emitters;
        double unitsPerPoint;
        std::function<void(ViewFixture&, ParticleView&)> arrange;
        std::vector<Probe> probes;
    };
    // Probes sit just inside and outside the computed edges. "white" is 10 points, so at 2 units
    // per point it is 20 wide and spans 50 to 70 around 60. With the parent at (100, 10) and scale
    // 2, a particle at (20, 20) lands at (140, 50) and is 40 wide, 120 to 160. Adding red to
    // 0x404040 saturates the red channel, giving 0xff4040. The mask is 60 wide, so x = 55 shows
    // and x = 65 doesn't.
    const Case cases[] = {
        {"centred on the particle at its size in points times the units",
         oneParticle("white", 60, 60),
         2,
         nullptr,
         {{60, 60, kWhite}, {51, 51, kWhite}, {68, 68, kWhite}, {48, 60, kBlack}, {72, 60, kBlack}, {60, 47, kBlack}}},
        {"moved and scaled with the view's parent",
         oneParticle("white", 20, 20),
         2,
         [](ViewFixture& f, ParticleView&) {
             f.parent->setPosition(100, 10);
             f.parent->setScale(2);
         },
         {{140, 50, kWhite},
          {122, 32, kWhite},
          {158, 68, kWhite},
          {117, 50, kBlack},
          {163, 50, kBlack},
          {60, 60, kBlack}}},
        {"at the view's alpha",
         oneParticle("white", 60, 60),
         2,
         [](ViewFixture&, ParticleView& v) { v.setAlpha(0.5); },
         {{60, 60, 0x808080}}},
        {"each particle with its own region of a shared page",
         oneParticle("red", 40, 60) + oneParticle("blue", 120, 60),
         1,
         nullptr,
         {{40, 60, kRed}, {37, 57, kRed}, {120, 60, kBlue}, {123, 63, kBlue}, {80, 60, kBlack}}},
        {"a trimmed picture keeps its place in its untrimmed frame",
         oneParticle("trimmed", 60, 60),
         1,
         nullptr,
         {{61, 60, kRed}, {67, 57, kRed}, {57, 60, kBlack}, {69, 60, kBlack}}},
        {"added over the background with the emitter's blend mode",
         oneParticle("red", 60, 60, "add"),
         1,
         [](ViewFixture& f, ParticleView&) { f.stage->setColor(plat::Color::rgb(0x404040)); },
         {{60, 60, 0xff4040}, {80, 60, 0x404040}}},
        {"clipped to the mask of the view's parent",
         oneParticle("white", 60, 60),
         2,
         [](ViewFixture& f, ParticleView&) { f.parent->setMask(std::make_shared<plat::stage2d::Quad>(60, 120)); },
         {{55, 60, kWhite}, {65, 60, kBlack}}},
    };
    for (const Case& c : cases) {
        // A new fixture for each case, so that a moved parent, a mask or a background colour can't
        // carry over to the next.
        ViewFixture f;
        auto view = f.show(c.emitters, c.unitsPerPoint);
        ASSERT_TRUE(view) << c.what;
        if (c.arrange) c.arrange(f, *view);
        const plat::Pixmap shot = f.stage->drawToImage(*f.renderer);
        for (const Probe& p : c.probes) {
            const unsigned got = shot.pixel(p.x, p.y) >> 8;
            EXPECT_TRUE(near(got, p.rgb))
                << c.what << " at (" << p.x << ", " << p.y << "): " << std::hex << got << " instead of " << p.rgb;
        }
    }
}

// However many particles, a view is one item of the draw list; without particles it is none.
TEST(ParticleView, IsOneDrawItemWhileItHasParticles) {
    ViewFixture f;
    auto view = f.show(oneParticle("white", 60, 60) + oneParticle("red", 10, 10) + oneParticle("blue", 30, 30), 1);
    ASSERT_TRUE(view);
    // Builds a fresh draw list on each call and counts its Drawer items, without rendering.
    const auto drawers = [&] {
        plat::stage2d::DrawList list;
        f.stage->buildDrawList(list);
        std::size_t n = 0;
        for (const auto& it : list.items())
            if (it.kind == DrawItem::Kind::Drawer) ++n;
        return n;
    };
    EXPECT_EQ(drawers(), 1u);
    // The batcher's counts are read after a real draw; drawers() only builds the list.
    f.stage->drawToImage(*f.renderer);
    EXPECT_EQ(view->batcher().quadCount(), 3u);
    // "white" is a picture of its own; "red" and "blue" follow on one page: two batches.
    EXPECT_EQ(view->batcher().batches().size(), 2u);
    // 11 seconds is past the life of 10 that oneParticle() gives.
    f.system->step(plat::Duration(11)); // every particle has died
    EXPECT_EQ(drawers(), 0u);
    // The view stays a child of the parent without a system, and must then neither draw nor be
    // hit, even where "white" was.
    view->setSystem(nullptr);
    EXPECT_EQ(drawers(), 0u);
    EXPECT_EQ(view->hitTest({60, 60}), nullptr);
}

// A picture removed from the store, or disposed, while its particles live draws nothing.
TEST(ParticleView, APictureGoneFromTheStoreDrawsNothing) {
    for (const bool dispose : {false, true}) {
        ViewFixture f;
        ASSERT_TRUE(f.show(oneParticle("white", 60, 60) + oneParticle("red", 120, 60), 2));
        // Drawing once before the picture goes proves that it showed, and makes the next draw one
        // that follows a successful use of the texture.
        ASSERT_EQ(f.rgb(60, 60), kWhite);
        if (dispose) f.store.getTexture("white")->dispose();
        else f.store.removeTexture("white", false);
        EXPECT_EQ(f.rgb(60, 60), kBlack) << dispose;
        EXPECT_EQ(f.rgb(120, 60), kRed) << dispose; // the other picture still shows
    }
}

} // namespace
