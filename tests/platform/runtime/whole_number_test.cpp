// Numbers from outside files become integers only through the checked conversions: the edges of
// the target's range, fractions, NaN and infinities.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/runtime/WholeNumber.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(WholeNumber, ConversionsHoldEveryValueInsideTheTargetType) {
    // exact and truncated stay empty where the value does not fit, but clamped has no empty state,
    // so NaN must map to a number there: 0.
    struct row {
        double v;
        std::optional<int> exact, truncated;
        int clamped;
    };
    // The smallest int is spelled -2147483647 - 1 because 2147483648 alone does not fit an int.
    // 2147483647.5 tells the modes apart: it has no exact int, yet without its fraction it is
    // 2147483647, still in range.
    const row rows[] = {
        {3, 3, 3, 3},
        {-3.7, std::nullopt, -3, -3},
        {2147483647.0, 2147483647, 2147483647, 2147483647},
        {2147483647.5, std::nullopt, 2147483647, 2147483647},
        {2147483648.0, std::nullopt, std::nullopt, 2147483647},
        {-2147483648.0, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
        {-2147483649.0, std::nullopt, std::nullopt, -2147483647 - 1},
        {1e10, std::nullopt, std::nullopt, 2147483647},
        {kNaN, std::nullopt, std::nullopt, 0},
        {kInf, std::nullopt, std::nullopt, 2147483647},
        {-kInf, std::nullopt, std::nullopt, -2147483647 - 1},
    };
    for (const row& r : rows) {
        EXPECT_EQ(plat::exactWhole<int>(r.v), r.exact) << r.v;
        EXPECT_EQ(plat::truncatedWhole<int>(r.v), r.truncated) << r.v;
        EXPECT_EQ(plat::clampedWhole<int>(r.v), r.clamped) << r.v;
    }
    EXPECT_EQ(plat::exactWhole<std::uint8_t>(256.0), std::nullopt);
    EXPECT_EQ(plat::exactWhole<std::uint8_t>(-1.0), std::nullopt);
    // The largest int64 is about 9.22e18, so 9.3e18 lies above it and clamps.
    EXPECT_EQ(plat::clampedWhole<std::int64_t>(9.3e18), std::numeric_limits<std::int64_t>::max());
    // The half goes up to 3; rounding to even would give 2.
    EXPECT_EQ(plat::roundedWhole<int>(2.5), 3);
    // NaN cannot be rounded, so the second argument comes back instead.
    EXPECT_EQ(plat::roundedWhole<int>(kNaN, 7), 7);
}

} // namespace
