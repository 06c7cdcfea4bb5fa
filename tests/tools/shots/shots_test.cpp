/*
 * Checks the two steps of a screenshot comparison: shots::reduce shrinks a picture to one pixel
 * per 4 x 4 block, and shots::compare judges two reduced pictures. The cases fix the tolerance
 * from both sides, with small differences that must pass and local changes that must fail.
 * Pictures are built in memory, so no test needs a file.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ShotCompare.h"

namespace {

// A 16 x 8 grey screenshot with `change` applied to it.
plat::Pixmap shot(const std::function<void(plat::Pixmap&)>& change = {}) {
    plat::Pixmap p(16, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) p.setPixel(x, y, 0x808080ff);
    // An empty std::function tests false; calling it would throw std::bad_function_call.
    if (change) change(p);
    return p;
}

} // namespace

TEST(Shots, ReductionAveragesEachBlockAndKeepsAPartBlockAtTheEdge) {
    plat::Pixmap p(6, 4);
    // The colours meet at x = 4, on a block boundary, so no block mixes them and exact values can
    // be expected.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) p.setPixel(x, y, x < 4 ? 0x000000ff : 0xffffffff);
    const plat::Pixmap r = shots::reduce(p);
    // ASSERT rather than EXPECT: a wrong size ends the test before the pixels are read.
    ASSERT_EQ(r.width(), 2);
    ASSERT_EQ(r.height(), 1);
    EXPECT_EQ(r.pixel(0, 0), 0x000000ffu);
    EXPECT_EQ(r.pixel(1, 0), 0xffffffffu); // the two columns left over make a block of their own
}

TEST(Shots, RoundingOfSinglePixelsMatchesAndARealChangeDoesNot) {
    const plat::Pixmap reference = shots::reduce(shot());
    struct Case {
        const char* what;
        std::function<void(plat::Pixmap&)> change;
        bool matches;
    } cases[] = {
        {"the same picture", {}, true},
        {"every pixel one step lighter",
         [](plat::Pixmap& p) {
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 16; ++x) p.setPixel(x, y, 0x818181ff);
         },
         true},
        {"one pixel of an edge rounded the other way", [](plat::Pixmap& p) { p.setPixel(5, 1, 0xffffffff); }, true},
        {"a line of four pixels turned white",
         [](plat::Pixmap& p) {
             // Four white pixels of 16 lift the block's average from 128 to about 160; the single
             // pixel above lifts it only to about 136.
             for (int x = 4; x < 8; ++x) p.setPixel(x, 2, 0xffffffff);
         },
         false},
        {"a block in another colour",
         [](plat::Pixmap& p) {
             for (int y = 4; y < 8; ++y)
                 for (int x = 8; x < 12; ++x) p.setPixel(x, y, 0x80a080ff);
         },
         false},
        {"a transparent corner",
         [](plat::Pixmap& p) {
             // Only alpha changes here, so comparing colour alone would miss it.
             for (int y = 0; y < 4; ++y)
                 for (int x = 0; x < 4; ++x) p.setPixel(x, y, 0x80808000);
         },
         false},
    };
    for (const Case& c : cases) {
        const shots::comparison r = shots::compare(reference, shots::reduce(shot(c.change)));
        EXPECT_EQ(r.matches(), c.matches) << c.what << ": " << r.describe();
    }
}

TEST(Shots, AnotherSizeNeverMatches) {
    // 20 x 8 reduces to 5 x 2 blocks, against 4 x 2.
    const shots::comparison r = shots::compare(shots::reduce(shot()), shots::reduce(plat::Pixmap(20, 8)));
    EXPECT_FALSE(r.matches());
    EXPECT_EQ(r.describe(), "size differs");
    EXPECT_FALSE(shots::compare(shots::reduce(shot()), plat::Pixmap()).matches()); // an unreadable file
}
