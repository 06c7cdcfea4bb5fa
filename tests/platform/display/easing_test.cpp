// The easing curves both display trees share: reference values worked out from the formulas,
// exact ends, and the rules that tie the variants of a family together.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Easing.h"
#include "platform/stage2d/Transitions.h"

using plat::Ease;
using plat::ease;

namespace {

TEST(Easing, ReferenceValues) {
    struct Row {
        Ease e;
        double t, want;
    };
    // Values of the standard curves worked out by hand from their formulas.
    const Row rows[] = {
        {Ease::Linear, 0.3, 0.3},
        {Ease::QuadIn, 0.5, 0.25},
        {Ease::QuadOut, 0.5, 0.75},
        {Ease::CubicInOut, 0.25, 0.0625},
        {Ease::CubicInOut, 0.75, 0.9375},
        {Ease::QuintIn, 0.5, 0.03125},
        {Ease::QuintOut, 0.5, 0.96875},
        {Ease::SineIn, 0.5, 1 - std::cos(3.14159265358979 / 4)},
        {Ease::ExpoOut, 0.5, 0.96875},
        {Ease::CircOut, 0.5, std::sqrt(0.75)},
        {Ease::BackOut, 0.5, 1.0876975},
        {Ease::BounceOut, 0.2, 0.3025},
        {Ease::BounceOut, 0.5, 0.765625},
        {Ease::BounceOut, 0.9, 0.988125},
        {Ease::BounceIn, 0.5, 1 - 0.765625},
        {Ease::ElasticOut, 0.5, 1.015625},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.e));
        SCOPED_TRACE(r.t);
        EXPECT_NEAR(ease(r.e, r.t), r.want, 2e-5);
    }
    for (Ease e : {Ease::Linear, Ease::BounceOut, Ease::ElasticInOut, Ease::BackIn, Ease::QuintIn}) {
        EXPECT_EQ(ease(e, 0), 0);
        EXPECT_EQ(ease(e, 1), 1);
        EXPECT_EQ(ease(e, -2), 0);
        EXPECT_EQ(ease(e, 3), 1);
    }
}

// Out is In backwards, InOut is In then Out over the two halves: one rule for every family, so
// the halves meet at 0.5 and nothing jumps.
TEST(Easing, VariantsOfAFamilyFollowOneRule) {
    struct Family {
        Ease in, out, inOut;
    };
    const Family families[] = {
        {Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut},          {Ease::CubicIn, Ease::CubicOut, Ease::CubicInOut},
        {Ease::QuartIn, Ease::QuartOut, Ease::QuartInOut},       {Ease::QuintIn, Ease::QuintOut, Ease::QuintInOut},
        {Ease::SineIn, Ease::SineOut, Ease::SineInOut},          {Ease::ExpoIn, Ease::ExpoOut, Ease::ExpoInOut},
        {Ease::CircIn, Ease::CircOut, Ease::CircInOut},          {Ease::BackIn, Ease::BackOut, Ease::BackInOut},
        {Ease::ElasticIn, Ease::ElasticOut, Ease::ElasticInOut}, {Ease::BounceIn, Ease::BounceOut, Ease::BounceInOut},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(static_cast<int>(f.in));
        for (double t = 0.05; t < 1.0; t += 0.1) {
            EXPECT_NEAR(ease(f.out, t), 1.0 - ease(f.in, 1.0 - t), 1e-12) << t;
            const double half = t < 0.5 ? 0.5 * ease(f.in, 2 * t) : 0.5 + 0.5 * ease(f.out, 2 * t - 1);
            EXPECT_NEAR(ease(f.inOut, t), half, 1e-12) << t;
        }
        EXPECT_NEAR(ease(f.inOut, 0.5 - 1e-9), ease(f.inOut, 0.5), 1e-4); // circ is steep there
    }
    EXPECT_NEAR(ease(Ease::CubicOutIn, 0.25), 0.5 * ease(Ease::CubicOut, 0.5), 1e-12);
    EXPECT_NEAR(ease(Ease::CubicOutIn, 0.75), 0.5 + 0.5 * ease(Ease::CubicIn, 0.5), 1e-12);
}

// Small steps stay distinct: the curves are worked in double precision throughout.
TEST(Easing, KeepsDoublePrecision) {
    EXPECT_NE(ease(Ease::QuadIn, 0.5), ease(Ease::QuadIn, 0.5 + 1e-12));
    EXPECT_DOUBLE_EQ(ease(Ease::QuadOut, 0.1234567890123), 1 - (1 - 0.1234567890123) * (1 - 0.1234567890123));
}

// The GPU stage's named transitions are the shared curves.
TEST(Easing, TheGpuStageTransitionsAreTheSharedCurves) {
    namespace tr = plat::stage2d::transitions;
    const std::pair<const char*, Ease> named[] = {
        {"easeIn", Ease::CubicIn},          {"easeOut", Ease::CubicOut},          {"easeInOut", Ease::CubicInOut},
        {"easeOutIn", Ease::CubicOutIn},    {"easeInOutQuint", Ease::QuintInOut}, {"easeOutBack", Ease::BackOut},
        {"easeInOutBack", Ease::BackInOut}, {"easeInElastic", Ease::ElasticIn},   {"easeOutBounce", Ease::BounceOut},
    };
    for (const auto& [name, curve] : named)
        for (double t : {0.1, 0.37, 0.5, 0.81}) EXPECT_EQ(tr::byName(name)(t), ease(curve, t)) << name << " " << t;
    EXPECT_EQ(tr::byName("no such curve")(0.3), 0.3);
}

} // namespace
