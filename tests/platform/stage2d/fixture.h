#pragma once
// A GPU stage on the virtual clock, and small texture builders.
#include <memory>
#include <string>

#include "platform/render/Pixmap.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/Stage.h"
#include "platform/stage2d/Texture.h"
#include "support/ScreenProfile.h"

namespace s2t {

using namespace plat::stage2d;

// A solid texture of w x h pixels at the given scale.
inline TextureRef solid(int w, int h, double scale = 1.0, plat::Color c = {1, 0, 0, 1}) {
    plat::Pixmap img(w, h);
    img.fill(c);
    return Texture::fromImage(std::move(img), scale);
}

struct StageFixture {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, testsupport::screenProfile(480, 320)};
    std::shared_ptr<Stage> stage = Stage::create(rt, 480, 320);

    StageFixture() {
        rt.trace().setEchoToStderr(false);
        rt.frames().setFrameRate(60);
        stage->install(nullptr);
        stage->start();
    }
    ~StageFixture() { stage->dispose(); }

    // Runs frames for `ms` of virtual time.
    void run(double ms) { rt.advance(ms); }
};

inline void expectNear(plat::Rect r, double x, double y, double w, double h, double eps = 1e-6) {
    EXPECT_NEAR(r.x, x, eps);
    EXPECT_NEAR(r.y, y, eps);
    EXPECT_NEAR(r.w, w, eps);
    EXPECT_NEAR(r.h, h, eps);
}

} // namespace s2t
