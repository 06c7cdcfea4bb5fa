// Pictures kept between asset stores: a revisit decodes and uploads nothing, a replaced file is
// decoded again, the byte budget drops the least recently used first, stores let go of what
// they hold, lost contexts upload again; pictures decoded ahead on the file worker.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <fstream>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "fixture.h"
#include "platform/render/Renderer.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/PictureCache.h"
#include "platform/storage/FileSystem.h"
#include "support/ScratchFolder.h"

using namespace s2t;
namespace fs = std::filesystem;

namespace {

void writePng(const fs::path& p, int w, int h, plat::Color c) {
    fs::create_directories(p.parent_path());
    plat::Pixmap img(w, h);
    img.fill(c);
    ASSERT_TRUE(img.savePng(p.string()));
}

constexpr plat::Color kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
constexpr unsigned kGreenPx = 0x00ff00ffu, kBluePx = 0x0000ffffu;

// A cache whose decodes are counted (per file size, which tells the test pictures apart).
struct CacheFixture {
    StageFixture stage;
    testsupport::ScratchFolder dir;
    std::unique_ptr<plat::Renderer> renderer = plat::Renderer::createHeadless(64, 64);
    std::atomic<int> decodes = 0; // the file worker decodes too
    std::function<void()> onFirstDecode; // runs in the first decode, on whichever thread does it
    PictureCache cache{PictureCache::kDefaultBudgetBytes, [this](std::string_view bytes) {
                           if (++decodes == 1 && onFirstDecode) onFirstDecode();
                           return PictureCache::decodeImage(bytes);
                       }};

    std::unique_ptr<AssetStore> newStore() {
        auto s = std::make_unique<AssetStore>(stage.rt, 1.0, stage.stage->context());
        s->setPictureCache(&cache);
        return s;
    }
    // A store that has loaded `what` to the end.
    std::unique_ptr<AssetStore> visit(const fs::path& what) {
        auto s = newStore();
        s->enqueue(what);
        bool done = false;
        s->loadQueue([&](double r) { done = done || r >= 1.0; });
        for (int i = 0; i < 100 && !done; ++i) stage.rt.advance(1);
        EXPECT_TRUE(done);
        return s;
    }
    const plat::GpuTexture* upload(const AssetStore& s, const char* name) {
        TextureRef t = s.getTexture(name);
        return t ? t->source()->gpu(*renderer, stage.stage->context()->generation()) : nullptr;
    }
    // The pixel (1, 1) of a texture's GPU copy, as drawn.
    unsigned shownPixel(const AssetStore& s, const char* name) {
        const plat::GpuTexture* t = upload(s, name);
        if (!t) return 0;
        return renderer
            ->renderToImage(
                2, 2, plat::Color{0, 0, 0, 0},
                [&] {
                    renderer->drawTexture(*t, {}, plat::Affine{}, plat::Color{1, 1, 1, 1}, plat::BlendMode::Opaque);
                })
            .pixel(1, 1);
    }
};

TEST(PictureCache, ASecondVisitDecodesAndUploadsNothing) {
    CacheFixture f;
    writePng(f.dir / "game/a.png", 8, 4, kGreen);
    writePng(f.dir / "game/b.png", 4, 4, kBlue);
    std::ofstream(f.dir / "game/b.xml")
        << R"(<TextureAtlas imagePath="b.png"><SubTexture name="b1" x="0" y="0" width="2" height="2"/></TextureAtlas>)";

    auto first = f.visit(f.dir / "game");
    EXPECT_EQ(f.decodes, 2);
    const plat::GpuTexture* gpuA = f.upload(*first, "a");
    ASSERT_TRUE(gpuA);
    first->purge(); // the game's tear-down disposes its textures
    first.reset();

    auto second = f.visit(f.dir / "game");
    EXPECT_EQ(f.decodes, 2);
    EXPECT_EQ(f.cache.decodes(), 2u);
    TextureRef a = second->getTexture("a"), b1 = second->getTexture("b1");
    ASSERT_TRUE(a && b1);
    EXPECT_FALSE(a->disposed()); // a disposal by the first store does not reach the kept picture
    EXPECT_EQ(b1->source()->pixels().pixel(1, 1), kBluePx);
    EXPECT_DOUBLE_EQ(a->width(), 8);
    EXPECT_EQ(f.upload(*second, "a"), gpuA); // the GPU copy is shared, not made again
    EXPECT_EQ(f.shownPixel(*second, "a"), kGreenPx);
}

// A content update replaces files under the same path: whatever changed (size, time, the file
// gone), the next visit reads the file again and never shows the old picture.
TEST(PictureCache, AReplacedFileIsDecodedAgain) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> change;
        bool loads;
    };
    const std::vector<Case> cases{
        {"another size", [](const fs::path& p) { writePng(p, 6, 6, kBlue); }, true},
        {"same size, later time",
         [](const fs::path& p) {
             writePng(p, 4, 4, kBlue);
             fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(5));
         },
         true},
        {"removed", [](const fs::path& p) { fs::remove(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CacheFixture f;
        const fs::path file = f.dir / "p.png";
        writePng(file, 4, 4, kGreen);
        auto first = f.visit(file);
        ASSERT_TRUE(first->getTexture("p"));
        c.change(file);
        auto second = f.visit(file);
        EXPECT_EQ(f.decodes, c.loads ? 2 : 1);
        TextureRef p = second->getTexture("p");
        ASSERT_EQ(bool(p), c.loads);
        if (p) {
            EXPECT_EQ(p->source()->pixels().pixel(0, 0), kBluePx);
        }
        EXPECT_EQ(f.cache.size(), c.loads ? 1u : 0u);
        EXPECT_EQ(first->getTexture("p")->source()->pixels().pixel(0, 0), kGreenPx); // the old store keeps its own
    }
}

TEST(PictureCache, TheBudgetDropsTheLeastRecentlyUsedFirst) {
    CacheFixture f;
    for (const char* n : {"a", "b", "c"}) writePng(f.dir / (std::string(n) + ".png"), 4, 4, kGreen); // 64 bytes each
    writePng(f.dir / "big.png", 8, 8, kGreen); // 256 bytes
    f.cache.setBudget(128);
    auto load = [&](const char* n) { return f.cache.load(f.dir / (std::string(n) + ".png")); };

    EXPECT_FALSE(load("a").kept);
    EXPECT_FALSE(load("b").kept);
    EXPECT_TRUE(load("a").kept); // a is now the most recent
    EXPECT_FALSE(load("c").kept); // drops b, the least recently used
    EXPECT_EQ(f.cache.bytes(), 128u);
    EXPECT_TRUE(load("a").kept);
    EXPECT_TRUE(load("c").kept);
    EXPECT_FALSE(load("b").kept);
    EXPECT_EQ(f.decodes, 4);

    // Larger than the whole budget: decoded, handed out, not kept, nothing else dropped.
    PictureCache::Result big = load("big");
    EXPECT_TRUE(big.picture);
    EXPECT_FALSE(load("big").kept);
    EXPECT_EQ(f.cache.size(), 2u);

    f.cache.setBudget(64);
    EXPECT_EQ(f.cache.size(), 1u);
    f.cache.clear(); // low memory
    EXPECT_EQ(f.cache.size(), 0u);
    EXPECT_EQ(f.cache.bytes(), 0u);
    EXPECT_FALSE(load("a").kept);

    EXPECT_EQ(f.cache.load(f.dir / "none.png").failure, PictureCache::Failure::Unreadable);
    std::ofstream(f.dir / "bad.png") << "not a picture";
    EXPECT_EQ(f.cache.load(f.dir / "bad.png").failure, PictureCache::Failure::Undecodable);
    EXPECT_EQ(f.cache.size(), 1u);
}

// A store destroyed halfway through its load reports nothing more and lets go of its pictures;
// what it decoded so far stays for the next visit.
TEST(PictureCache, ADestroyedStoreLetsGoAndNothingFiresAfter) {
    CacheFixture f;
    for (const char* n : {"a", "b", "c"}) writePng(f.dir / "game" / (std::string(n) + ".png"), 4, 4, kGreen);
    auto store = f.newStore();
    store->enqueue(f.dir / "game");
    int reports = 0;
    std::size_t heldAtFirstReport = 0;
    store->loadQueue([&](double) {
        ++reports;
        heldAtFirstReport = f.cache.inUse();
        store.reset(); // the game leaves while its pictures load
    });
    for (int i = 0; i < 10; ++i) f.stage.rt.advance(1);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(heldAtFirstReport, 1u);
    EXPECT_EQ(f.cache.inUse(), 0u);
    EXPECT_EQ(f.cache.size(), 1u);
    auto again = f.visit(f.dir / "game");
    EXPECT_EQ(f.decodes, 3); // a once, then b and c
}

// A picture lives once: with its GPU copy made it keeps no pixels. A lost context takes the
// shared GPU copy with it: the next draw decodes the file again and uploads, once for all sources,
// and a graphics reset between visits (dropGpuCopies) has the next visit do the same. A file that
// no longer gives the picture draws nothing and is not read again on every draw.
TEST(PictureCache, ALostContextDecodesTheFileAgainAndUploads) {
    CacheFixture f;
    writePng(f.dir / "p.png", 4, 4, kGreen);
    auto store = f.visit(f.dir / "p.png");
    const plat::GpuTexture* before = f.upload(*store, "p");
    ASSERT_TRUE(before);
    EXPECT_FALSE(store->getTexture("p")->source()->pixels().valid()) << "no pixel copy beside the GPU copy";
    EXPECT_EQ(f.decodes, 1);
    const std::weak_ptr<plat::GpuTexture> old = f.cache.load(f.dir / "p.png").picture->gpu;
    f.stage.stage->simulateContextLoss();
    f.stage.rt.advance(20);
    const plat::GpuTexture* after = f.upload(*store, "p");
    ASSERT_TRUE(after);
    EXPECT_TRUE(old.expired()); // the lost copy is gone, not drawn again
    EXPECT_EQ(f.cache.load(f.dir / "p.png").picture->gpu.get(), after);
    EXPECT_EQ(f.decodes, 2);
    EXPECT_EQ(f.shownPixel(*store, "p"), kGreenPx);

    store->purge();
    f.cache.dropGpuCopies();
    EXPECT_FALSE(f.cache.load(f.dir / "p.png").picture->gpu);
    auto next = f.visit(f.dir / "p.png");
    EXPECT_TRUE(f.upload(*next, "p"));
    EXPECT_EQ(f.decodes, 3);
    EXPECT_EQ(f.shownPixel(*next, "p"), kGreenPx);

    // The file gone (or turned into another picture) when the copy is lost.
    for (const char* what : {"gone", "another size"}) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(f.upload(*next, "p"));
        f.stage.stage->simulateContextLoss();
        f.stage.rt.advance(20);
        if (std::string(what) == "gone") fs::remove(f.dir / "p.png");
        else writePng(f.dir / "p.png", 8, 8, kBlue);
        const int decodes = f.decodes;
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.upload(*next, "p"));
        EXPECT_LE(f.decodes, decodes + 1);
        writePng(f.dir / "p.png", 4, 4, kGreen);
        next->purge();
        next = f.visit(f.dir / "p.png");
    }
}

// Decoding ahead: the fixture's file worker can be held busy (a job waiting on `hold`), so a
// test decides what the worker has done when the loop looks.
struct WarmFixture : CacheFixture {
    testsupport::ScratchFolder storage;
    plat::Folders folders{dir.path(), storage.path()};
    plat::FileWriter writer;
    plat::FileSystem files{folders, stage.rt.loop(), stage.rt.trace(), writer};
    std::latch hold{1};
    bool held = false;

    WarmFixture() {
        for (const char* n : {"a", "b"}) writePng(dir / "game" / (std::string(n) + ".png"), 4, 4, kGreen);
        std::ofstream(dir / "game/bad.png") << "not a picture";
    }
    ~WarmFixture() {
        release();
        cache.destroy(); // before the worker goes
    }
    std::vector<fs::path> game() const { return {dir / "game/a.png", dir / "game/b.png", dir / "game/bad.png"}; }
    void holdWorker() {
        held = true;
        files.runJob([this]() -> std::function<void()> {
            hold.wait();
            return {};
        });
    }
    void release() {
        if (held) hold.count_down();
        held = false;
    }
    // The worker finishes everything and the loop runs what it posted.
    void settle() {
        release();
        files.waitUntilIdle();
        stage.rt.advance(1);
    }
};

TEST(PictureCacheWarm, WarmedPicturesAreNotDecodedAgain) {
    WarmFixture f;
    f.cache.warm(f.game(), f.files);
    EXPECT_EQ(f.cache.warming(), 3u);
    f.settle();
    EXPECT_EQ(f.decodes, 3);
    EXPECT_EQ(f.cache.warming(), 0u);
    EXPECT_EQ(f.cache.size(), 2u); // the undecodable file is not kept

    auto store = f.visit(f.dir / "game");
    EXPECT_EQ(f.decodes, 4); // only bad.png, which the store tries itself (and skips)
    TextureRef a = store->getTexture("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->source()->pixels().pixel(1, 1), kGreenPx);
    EXPECT_FALSE(store->getTexture("bad"));

    f.cache.warm(f.game(), f.files); // kept already: nothing to do but the bad one
    EXPECT_EQ(f.cache.warming(), 1u);
    f.settle();
    EXPECT_EQ(f.cache.size(), 2u);

    PictureCache none{0};
    none.warm(f.game(), f.files); // a cache that keeps nothing decodes nothing ahead
    EXPECT_EQ(none.warming(), 0u);
}

// With a renderer, a picture decoded ahead is uploaded as it is kept: the store's first draw
// takes that GPU copy (no upload of its own) and shows the picture; no pixel copy stays beside it.
TEST(PictureCacheWarm, WarmedPicturesAreUploadedAheadWithARenderer) {
    WarmFixture f;
    f.cache.setRenderer(f.renderer.get());
    f.cache.warm(f.game(), f.files);
    f.settle();
    const auto kept = f.cache.load(f.dir / "game/a.png").picture;
    ASSERT_TRUE(kept && kept->gpu);
    EXPECT_FALSE(kept->pixels.valid());
    auto store = f.visit(f.dir / "game");
    EXPECT_EQ(f.upload(*store, "a"), kept->gpu.get());
    EXPECT_EQ(f.shownPixel(*store, "a"), kGreenPx);
    EXPECT_EQ(f.decodes, 4); // a, b and bad ahead; bad again by the store
}

// A load after a warm-up keeps one copy, of the file as it is now: a file still queued is read
// by the load itself (the worker's job is dropped); one the worker is decoding is waited for, not
// decoded twice; one decoded but not yet kept is taken from the worker; a file changed after its
// warm-up (kept or not yet) is read again.
TEST(PictureCacheWarm, ALoadAfterAWarmUpKeepsOneCopyOfTheFileAsItIs) {
    enum class Worker { Queued, Decoding, Decoded, Kept };
    struct Case {
        const char* what;
        Worker worker;
        bool changed;
        bool kept;
        int decodes;
        unsigned pixel;
    };
    const std::vector<Case> cases{
        {"queued", Worker::Queued, false, false, 1, kGreenPx},
        {"being decoded", Worker::Decoding, false, true, 1, kGreenPx},
        {"decoded, not yet kept", Worker::Decoded, false, true, 1, kGreenPx},
        {"kept, then changed", Worker::Kept, true, false, 2, kBluePx},
        {"decoded, then changed", Worker::Decoded, true, false, 2, kBluePx},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WarmFixture f;
        const fs::path a = f.dir / "game/a.png";
        if (c.worker == Worker::Queued) f.holdWorker();
        std::latch decoding{1}, proceed{1};
        std::jthread releaser;
        if (c.worker == Worker::Decoding)
            f.onFirstDecode = [&] {
                decoding.count_down();
                proceed.wait();
            };
        f.cache.warm({a}, f.files);
        if (c.worker == Worker::Decoding) {
            decoding.wait(); // the worker is in the decode: the load comes meanwhile
            releaser = std::jthread([&] { proceed.count_down(); });
        }
        if (c.worker == Worker::Decoded) f.files.waitUntilIdle(); // its completion has not run
        if (c.worker == Worker::Kept) f.settle();
        if (c.changed) writePng(a, 6, 6, kBlue);
        PictureCache::Result r = f.cache.load(a);
        EXPECT_EQ(r.kept, c.kept);
        ASSERT_TRUE(r.picture);
        EXPECT_EQ(r.picture->pixels.pixel(0, 0), c.pixel);
        f.settle();
        EXPECT_EQ(f.decodes, c.decodes);
        EXPECT_EQ(f.cache.size(), 1u);
        EXPECT_EQ(f.cache.bytes(), r.picture->pixels.width() * r.picture->pixels.height() * 4u);
        EXPECT_EQ(f.cache.load(a).picture, r.picture);
    }
}

// Destroy and low memory, before the worker began or after it finished: nothing is kept, the
// queued jobs never decode, a finished job's completion does nothing.
TEST(PictureCacheWarm, DestroyAndLowMemoryKeepNothingOfAWarmUp) {
    struct Case {
        const char* what;
        bool workerDone; // the worker finished before the cancel
        void (*cancel)(PictureCache&);
        int decodes;
    };
    const std::vector<Case> cases{
        {"destroy, queued", false, [](PictureCache& c) { c.destroy(); }, 0},
        {"destroy, decoded", true, [](PictureCache& c) { c.destroy(); }, 3},
        {"low memory, queued", false, [](PictureCache& c) { c.clear(); }, 0},
        {"low memory, decoded", true, [](PictureCache& c) { c.clear(); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WarmFixture f;
        if (!c.workerDone) f.holdWorker();
        f.cache.warm(f.game(), f.files);
        if (c.workerDone) f.files.waitUntilIdle();
        c.cancel(f.cache);
        EXPECT_EQ(f.cache.warming(), 0u);
        f.settle();
        EXPECT_EQ(f.decodes, c.decodes);
        EXPECT_EQ(f.cache.size(), 0u);
        EXPECT_EQ(f.cache.bytes(), 0u);
    }
}

} // namespace
