/*
 * Checks how TextureCache turns SVG and PNG files into shared textures, from the size picked to
 * the moment an entry is forgotten. The fixture writes a 20x10 SVG and a 3x5 PNG to a temporary
 * folder, and the tests ask the cache for them by path and size. Comparing pointers tells sharing
 * from reloading, and size() counts the entries.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Renderer.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Trace.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {
// SDL keeps its error text in thread-local storage that only SDL_Quit frees; as the base, this
// runs after the renderer and the cache are gone.
struct SdlQuitAtEnd : ::testing::Test {
    ~SdlQuitAtEnd() override { SDL_Quit(); }
};

struct Cache : SdlQuitAtEnd {
    fs::path dir = fs::temp_directory_path() /
                   ("quorbit-texcache-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(64, 64);
    Trace trace;
    // The cache is given the renderer and the trace, so both stand above it: members are built in
    // this order and destroyed in reverse, cache first.
    TextureCache cache{*renderer, &trace};

    Cache() {
        trace.setEchoToStderr(false);
        fs::create_directories(dir);
        std::ofstream(dir / "box.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                                          R"(<rect width="20" height="10" fill="#ff0000"/></svg>)";
        Image png(3, 5);
        png.fill(Color::rgb(0x00ff00));
        png.savePng((dir / "dot.png").string());
    }
    ~Cache() override { fs::remove_all(dir); }
};
} // namespace

TEST_F(Cache, SvgIsRasterisedAtTheRequestedSize) {
    struct Case {
        int w, h, expectW, expectH;
    };
    // A zero side is worked out from the other by the 20:10 shape: 60x0 gives 60x30 and 0x5 gives
    // 10x5. With both zero the SVG's own size is used.
    for (const Case c : {Case{0, 0, 20, 10}, Case{40, 20, 40, 20}, Case{60, 0, 60, 30}, Case{0, 5, 10, 5}}) {
        TexturePtr t = cache.get(dir / "box.svg", c.w, c.h);
        ASSERT_TRUE(t) << c.w << "x" << c.h;
        EXPECT_EQ(t->width(), c.expectW) << c.w << "x" << c.h;
        EXPECT_EQ(t->height(), c.expectH) << c.w << "x" << c.h;
    }
    EXPECT_EQ(cache.size(), 4u);
    const Image big = TextureCache::loadImage(dir / "box.svg", 40, 20);
    EXPECT_EQ(big.pixel(20, 10), 0xff0000ffu);
}

TEST_F(Cache, SameFileAndSizeShareOneTexture) {
    TexturePtr a = cache.get(dir / "box.svg", 40, 20);
    // The extra "." spells the same file differently and must still find the same entry.
    TexturePtr b = cache.get(dir / "." / "box.svg", 40, 20);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, cache.get(dir / "box.svg", 41, 20));
    // Bitmaps keep their own size whatever is asked, under one entry.
    TexturePtr p1 = cache.get(dir / "dot.png");
    TexturePtr p2 = cache.get(dir / "dot.png", 100, 100);
    ASSERT_TRUE(p1);
    EXPECT_EQ(p1, p2);
    EXPECT_EQ(p1->width(), 3);
    EXPECT_EQ(p1->height(), 5);
    EXPECT_TRUE(p1->opaque());
}

TEST_F(Cache, MissingFilesTraceAndAreRetriedLater) {
    EXPECT_EQ(cache.get(dir / "later.png"), nullptr);
    EXPECT_TRUE(trace.contains("texture: cannot load"));
    // A failed load leaves no entry behind, so the next get reads the disk again and finds the
    // copied file.
    EXPECT_EQ(cache.size(), 0u);
    fs::copy_file(dir / "dot.png", dir / "later.png");
    EXPECT_NE(cache.get(dir / "later.png"), nullptr);
    // A file that is no image at all fails the same way.
    std::ofstream(dir / "junk.svg") << "not svg";
    EXPECT_EQ(cache.get(dir / "junk.svg", 10, 10), nullptr);
}

TEST_F(Cache, ReleaseAndPurgeForgetEntriesButHoldersKeepTheirs) {
    TexturePtr held = cache.get(dir / "box.svg", 10, 5);
    cache.get(dir / "box.svg", 20, 10);
    cache.get(dir / "dot.png");
    // The callers dropped the 20x10 and the PNG textures at once, so just these two go; held keeps
    // the third.
    EXPECT_EQ(cache.purgeUnused(), 2u);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.get(dir / "box.svg", 10, 5), held);
    cache.release(dir / "box.svg");
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_FALSE(held->disposed());
    EXPECT_NE(cache.get(dir / "box.svg", 10, 5), held);
}
