// Drawing one bitmap onto another: source over destination in straight alpha, so art composed on a
// clear bitmap keeps its own colour at its soft edges (no dark fringe once it is drawn scaled or
// layered).
#include <gtest/gtest.h>

#include <string>

#include "platform/render/FontLibrary.h"
#include "platform/render/Pixmap.h"
#include "platform/runtime/Trace.h"

using plat::Pixmap;

namespace {

Pixmap filled(unsigned rgba) {
    Pixmap p(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) p.setPixel(x, y, rgba);
    return p;
}

int channel(unsigned rgba, int i) { return static_cast<int>((rgba >> (24 - 8 * i)) & 0xff); }

TEST(PixmapDraw, SourceOverDestinationInStraightAlpha) {
    struct Case {
        const char* what;
        unsigned dst, src, want;
    } const cases[] = {
        {"onto a clear pixel the source stays as it is", 0x00000000, 0xffffff80, 0xffffff80},
        {"a clear source leaves the destination", 0x336699ff, 0xff000000, 0x336699ff},
        {"an opaque source replaces", 0x336699ff, 0x10203040 | 0xff, 0x102030ff},
        {"half white over opaque blue", 0x0000ffff, 0xffffff80, 0x8080ffff},
        {"half white over half black keeps alpha and weighs the colours", 0x00000080, 0xffffff80, 0xaaaaaac0},
        {"one white over another stays white", 0xffffff40, 0xffffff40, 0xffffff70},
    };
    for (const Case& c : cases) {
        Pixmap dst = filled(c.dst);
        dst.draw(filled(c.src), 0, 0);
        const unsigned got = dst.pixel(1, 1);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(channel(got, i), channel(c.want, i), 1)
                << c.what << ": channel " << i << " of " << std::hex << got << " against " << c.want;
    }
}

TEST(PixmapDraw, OnlyTheOverlapIsDrawn) {
    Pixmap dst(4, 4);
    dst.draw(filled(0xff0000ff), 2, -2);
    EXPECT_EQ(dst.pixel(2, 0), 0xff0000ffu);
    EXPECT_EQ(dst.pixel(3, 1), 0xff0000ffu);
    EXPECT_EQ(dst.pixel(1, 0), 0u);
    EXPECT_EQ(dst.pixel(2, 2), 0u);
    dst.draw(filled(0x00ff00ff), 10, 10); // wholly outside
    dst.draw(filled(0x00ff00ff), -10, 0);
    EXPECT_EQ(dst.pixel(0, 0), 0u);
}

// White text laid onto a clear bitmap, as text fields and the GPU stage's labels are made: every
// pixel that shows is white. SDL's blit made the soft edges grey, which showed as a dark rim round
// the white outline of the menu's title.
TEST(PixmapDraw, TextComposedOnAClearBitmapKeepsItsColourAtItsEdges) {
    plat::Trace trace;
    plat::FontLibrary fonts(std::string(QUORBIT_TEST_APP_DIR) + "/assets/fonts", &trace);
    ASSERT_TRUE(fonts.available());
    const Pixmap line =
        fonts.renderLine(plat::FontStyle{"", 40, true, false, false}, "Quorbit", plat::Color{1, 1, 1, 1});
    ASSERT_TRUE(line.valid());
    Pixmap page(line.width() + 6, line.height() + 6);
    page.draw(line, 3, 3);
    int soft = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const unsigned p = page.pixel(x, y);
            if (channel(p, 3) == 0) continue;
            if (channel(p, 3) < 255) ++soft;
            for (int i = 0; i < 3; ++i) ASSERT_GE(channel(p, i), 254) << "at " << x << "," << y;
        }
    EXPECT_GT(soft, 0) << "the text should have soft edges";
}

} // namespace
