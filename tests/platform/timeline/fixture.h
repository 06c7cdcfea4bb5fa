/*
 * Builds timeline data and a stage for tests to step by hand. The free helpers fill placements,
 * labels and symbols, which a test registers in the fixture's library. The fixture then creates
 * clips from that library, puts them on its stage and drives them one runtime frame at a time.
 */
#pragma once
// Small builders for timelines and a stage on the virtual clock.
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/Shape.h"
#include "platform/timeline/Stage.h"
#include "support/ScreenProfile.h"

namespace tlt {

using namespace plat::timeline;

inline Placement place(std::string id, std::string name, std::string symbol, double x = 0, double y = 0) {
    Placement p;
    p.id = std::move(id);
    p.name = std::move(name);
    p.symbol = std::move(symbol);
    p.x = x;
    p.y = y;
    return p;
}

inline Symbol rectSymbol(std::string cls, double w, double h, unsigned rgb = 0xff0000) {
    ShapeDef d;
    ShapeItem it;
    it.box = {0, 0, w, h};
    it.fill = plat::Color::rgb(rgb);
    d.items.push_back(it);
    return Symbol{std::move(cls), d};
}

inline Symbol clipSymbol(std::string cls, TimelineDef t) { return Symbol{std::move(cls), ClipDef{std::move(t)}}; }

// A timeline of n frames with labels at the given frames.
inline TimelineDef framesWithLabels(int n, std::vector<FrameLabel> labels) {
    TimelineDef t;
    t.totalFrames = n;
    t.labels = std::move(labels);
    return t;
}

// Member order matters: the runtime takes the clock, the environment the runtime's trace, and the
// stage both, so each must be built before its user and destroyed after it.
struct StageFixture {
    plat::VirtualClock clock;
    plat::Runtime rt{clock, testsupport::screenProfile(480, 320)};
    DisplayEnv env{rt.trace()};
    Stage stage{rt, env};

    StageFixture() { rt.trace().setEchoToStderr(false); }

    // The class must already be in the library as a clip symbol, since createClip returns null for
    // a shape symbol.
    std::shared_ptr<Clip> add(const std::string& cls) {
        auto c = env.createClip(cls);
        stage.addChild(c);
        return c;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt.frames().runFrame(false);
    }
};

} // namespace tlt
