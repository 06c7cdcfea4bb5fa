// The asset store: queueing, names, atlases, progress, purge, cancel, removal, lookups.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "fixture.h"
#include "platform/stage2d/AssetStore.h"
#include "support/ScratchFolder.h"

using namespace s2t;

namespace {

// Binary mode writes the bytes unchanged, so a test can compare what the store returns with the
// string it wrote. Parent folders are made first, which lets a test name a nested path directly.
void writeText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// The ASSERT leaves only this helper, not the test that called it: after a failed save the test
// body runs on and fails at its own lookups.
void writePng(const std::filesystem::path& p, int w, int h) {
    std::filesystem::create_directories(p.parent_path());
    plat::Pixmap img(w, h);
    img.fill({0, 1, 0, 1});
    ASSERT_TRUE(img.savePng(p.string()));
}

// Fits a 64 x 32 page. The head frames are listed out of order, two of them share one rectangle,
// and headTurn1 shares their prefix without being numbered, so the prefix lookup has something to
// sort and something to leave out.
const char* kAtlasXml = R"(<?xml version="1.0"?>
<TextureAtlas imagePath="game1.png">
  <SubTexture name="tile" x="0" y="0" width="32" height="24" frameX="-4" frameY="-8" frameWidth="40" frameHeight="40"/>
  <SubTexture name="head0002" x="32" y="0" width="16" height="16"/>
  <SubTexture name="head0001" x="32" y="0" width="16" height="16"/>
  <SubTexture name="head0010" x="48" y="0" width="16" height="16"/>
  <SubTexture name="headTurn1" x="48" y="0" width="16" height="16"/>
</TextureAtlas>)";

// Member order matters: members are destroyed in reverse, so the store goes before the scratch
// folder and before the stage whose runtime and context it was built with.
struct StoreFixture {
    StageFixture stage;
    testsupport::ScratchFolder dir;
    AssetStore store{stage.rt, 4.0, stage.stage->context()};
    std::vector<double> reports;

    void load() {
        store.loadQueue([this](double r) { reports.push_back(r); });
        // Loading advances only as the virtual clock does. The cap of 100 rounds turns a load that
        // never ends into failed expectations instead of a hung test.
        for (int i = 0; i < 100 && store.isLoading(); ++i) stage.rt.advance(1);
    }
};

TEST(AssetStore, LoadsFolderWithAtlasXmlAndBytesByBareName) {
    StoreFixture f;
    writePng(f.dir / "game1x/game1.png", 64, 32);
    writeText(f.dir / "game1x/game1.xml", kAtlasXml);
    writeText(f.dir / "game1x/mazes.xml", "<mazes><maze id=\"1\"/></mazes>");
    writeText(f.dir / "game1x/Very Final Target Sparkle.spj", "bytes\x01");
    // Queueing the folder takes in its four files; the lookups below then use bare names, without
    // folder or extension.
    f.store.enqueue(f.dir / "game1x");
    f.load();

    ASSERT_FALSE(f.reports.empty());
    EXPECT_DOUBLE_EQ(f.reports.back(), 1.0);
    // Exactly one report equals 1.0 and the reports strictly rise, so 1.0 can serve callers as the
    // signal that loading has ended.
    EXPECT_EQ(std::count(f.reports.begin(), f.reports.end(), 1.0), 1);
    for (std::size_t i = 1; i < f.reports.size(); ++i) EXPECT_GT(f.reports[i], f.reports[i - 1]);

    // Trimmed frame: size in points at texture scale 4, frame offsets kept.
    TextureRef tile = f.store.getTexture("tile");
    ASSERT_TRUE(tile);
    // 32 / 4 = 8 and 24 / 4 = 6: the size of the trimmed picture, not of its 40 x 40 frame.
    EXPECT_DOUBLE_EQ(tile->width(), 8);
    EXPECT_DOUBLE_EQ(tile->height(), 6);
    ASSERT_TRUE(tile->frame());
    // frameX -4 / 4 = -1 and frameY -8 / 4 = -2. The offsets are negative because the frame starts
    // left of and above the picture, which therefore sits at (1, 2) inside the 10 x 10 image.
    EXPECT_DOUBLE_EQ(tile->frame()->x, -1);
    EXPECT_DOUBLE_EQ(tile->frame()->y, -2);
    EXPECT_DOUBLE_EQ(tile->frameWidth(), 10);
    Image img(tile);
    expectNear(img.getBounds(&img), 0, 0, 10, 10); // the untrimmed frame
    expectNear(img.pictureRect(), 1, 2, 8, 6); // the picture inside it

    ASSERT_TRUE(f.store.getXml("mazes"));
    EXPECT_STREQ(f.store.getXml("mazes")->document_element().name(), "mazes");
    EXPECT_TRUE(f.store.getXml("game1")); // atlas description kept parsed
    ASSERT_TRUE(f.store.getByteArray("Very Final Target Sparkle"));
    EXPECT_EQ(*f.store.getByteArray("Very Final Target Sparkle"), "bytes\x01");
    EXPECT_TRUE(f.store.getTextureAtlas("game1"));
}

// The background tile's atlas is "bgtile.png" with one frame "bgtile": the name finds the frame
// (inside the page's padding), not the whole page.
TEST(AssetStore, AFrameNamedLikeItsPictureIsTheFrameNotThePage) {
    StoreFixture f;
    writePng(f.dir / "bg/bgtile.png", 64, 64);
    writeText(f.dir / "bg/bgtile.xml", R"(<TextureAtlas imagePath="bgtile.png">
  <SubTexture name="bgtile" x="2" y="2" width="40" height="40"/></TextureAtlas>)");
    f.store.enqueue(f.dir / "bg");
    f.load();
    TextureRef t = f.store.getTexture("bgtile");
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->width(), 10); // 40 px at scale 4, not the 64 px page
    // The region stays in page pixels while the width is in points: x is 2 here, not 2 / 4.
    EXPECT_DOUBLE_EQ(t->region().x, 2);
    // Page and frame share one name, yet it is listed once; removing the atlas then leaves nothing
    // to be found under it.
    EXPECT_EQ(f.store.getTextureNames("bg"), (std::vector<std::string>{"bgtile"}));
    f.store.removeTextureAtlas("bgtile");
    EXPECT_FALSE(f.store.getTexture("bgtile"));
}

// A bad frame is dropped on its own and its name recorded; the rest of the atlas remains usable.
TEST(TextureAtlas, FramesOutsideThePageOrWithoutNumbersAreSkipped) {
    const TextureRef page = Texture::fromImage(plat::Pixmap(64, 32), 1.0, "page");
    // The first entry ends at 60 + 8 = 68 on a page 64 wide. The nan entries matter because NaN
    // compares false with every number, so a plain test such as x < 0 does not catch it.
    const std::vector<std::pair<const char*, const char*>> bad = {
        {"outside", R"(x="60" y="0" width="8" height="8")"},
        {"negative", R"(x="-1" y="0" width="8" height="8")"},
        {"nanX", R"(x="nan" y="0" width="8" height="8")"},
        {"nanWidth", R"(x="0" y="0" width="nan" height="8")"},
        {"infHeight", R"(x="0" y="0" width="8" height="inf")"},
        {"nanFrame", R"(x="0" y="0" width="8" height="8" frameX="nan" frameY="0" frameWidth="8" frameHeight="8")"},
        {"infFrame", R"(x="0" y="0" width="8" height="8" frameX="0" frameY="0" frameWidth="inf" frameHeight="8")"},
    };
    // Covers the page exactly, 0 + 64 = 64 by 0 + 32 = 32, so a frame that touches the edges must
    // still be accepted.
    std::string xml = R"(<TextureAtlas><SubTexture name="good" x="0" y="0" width="64" height="32"/>)";
    for (const auto& [name, attrs] : bad) xml += std::string("<SubTexture name=\"") + name + "\" " + attrs + "/>";
    xml += "</TextureAtlas>";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str()));
    const TextureAtlas atlas(page, doc.document_element());
    EXPECT_TRUE(atlas.texture("good"));
    std::vector<std::string> skipped;
    for (const auto& [name, attrs] : bad) {
        EXPECT_FALSE(atlas.texture(name)) << name;
        skipped.emplace_back(name);
    }
    // The skipped names come in document order.
    EXPECT_EQ(atlas.skipped(), skipped);
}

TEST(AssetStore, PrefixLookupTakesOnlyNumberedFramesSortedByName) {
    StoreFixture f;
    writePng(f.dir / "a/game1.png", 64, 32);
    writeText(f.dir / "a/game1.xml", kAtlasXml);
    f.store.enqueue(f.dir / "a");
    f.load();
    const auto frames = f.store.getTextures("head");
    ASSERT_EQ(frames.size(), 3u); // "headTurn1" is not a frame
    // First by name, although the atlas lists head0002 before it.
    EXPECT_EQ(frames[0], f.store.getTexture("head0001"));
    EXPECT_EQ(frames[2], f.store.getTexture("head0010"));
    // One rectangle under two names.
    EXPECT_EQ(frames[0]->region().x, frames[1]->region().x);
    // The name listing matches the bare prefix, so headTurn1 counts here: four names against three
    // textures.
    EXPECT_EQ(f.store.getTextureNames("head").size(), 4u);
}

TEST(AssetStore, UnreadableAndUndecodableFilesAreSkippedAndOneStillComes) {
    StoreFixture f;
    writePng(f.dir / "ok.png", 4, 4);
    writeText(f.dir / "broken.png", "not a picture");
    writeText(f.dir / "bad.xml", "<unclosed");
    f.store.enqueue(f.dir / "missing.png");
    f.store.enqueue(f.dir / "broken.png");
    f.store.enqueue(f.dir / "bad.xml");
    // Queued last, so finding it afterwards shows that the three failures before it did not stop
    // the queue.
    f.store.enqueue(f.dir / "ok.png");
    f.load();
    ASSERT_FALSE(f.reports.empty());
    EXPECT_DOUBLE_EQ(f.reports.back(), 1.0);
    EXPECT_TRUE(f.store.getTexture("ok"));
    EXPECT_FALSE(f.store.getTexture("broken"));
    EXPECT_TRUE(f.stage.rt.trace().contains("missing.png"));
    EXPECT_TRUE(f.stage.rt.trace().contains("bad.xml"));
}

// With nothing to load the callback still gets its single 1.0, so a caller waiting for it is not
// left hanging.
TEST(AssetStore, EmptyQueueStillReportsOne) {
    StoreFixture f;
    f.load();
    EXPECT_EQ(f.reports, std::vector<double>{1.0});
}

TEST(AssetStore, LoadingIsSpreadOverLoopTurns) {
    StoreFixture f;
    for (int i = 0; i < 3; ++i) writeText(f.dir / ("f" + std::to_string(i) + ".bin"), "x");
    f.store.enqueue(f.dir.path());
    // Calls loadQueue directly, since the fixture's load() would run the clock until everything
    // was finished and hide the single turns.
    f.store.loadQueue([&](double r) { f.reports.push_back(r); });
    EXPECT_TRUE(f.reports.empty()); // nothing synchronously
    f.stage.rt.loop().runDue();
    // One turn of the loop gives one report; three files end with four reports in all.
    EXPECT_EQ(f.reports.size(), 1u);
    for (int i = 0; i < 10 && f.store.isLoading(); ++i) f.stage.rt.loop().runDue();
    EXPECT_EQ(f.reports.size(), 4u);
}

TEST(AssetStore, CancelFromProgressStopsReportsAndPurgeDisposes) {
    StoreFixture f;
    for (int i = 0; i < 4; ++i) writePng(f.dir / ("p" + std::to_string(i) + ".png"), 2, 2);
    f.store.enqueue(f.dir.path());
    f.store.loadQueue([&](double r) {
        f.reports.push_back(r);
        // Cancels from inside the store's own callback, so the store must notice the change once
        // the callback returns.
        f.store.cancel();
    });
    // Keeps the clock running after the cancel so that a turn still scheduled would show up as a
    // second report.
    for (int i = 0; i < 20; ++i) f.stage.rt.advance(1);
    EXPECT_EQ(f.reports.size(), 1u);
    EXPECT_FALSE(f.store.isLoading());

    // Cancelling keeps what was already loaded. This reference also keeps the texture object alive
    // through the purge, so its disposed state can be read.
    TextureRef t = f.store.getTexture("p0");
    ASSERT_TRUE(t);
    f.store.purge();
    EXPECT_TRUE(t->disposed());
    EXPECT_FALSE(f.store.getTexture("p0"));
    // A disposed texture still on screen draws nothing and harms nothing.
    auto img = make<Image>(t);
    f.stage.stage->addChild(img);
    DrawList list;
    f.stage.stage->buildDrawList(list);
    EXPECT_EQ(list.size(), 0u);
    // 2 px / 4 = 0.5.
    EXPECT_NEAR(img->width(), 0.5, 1e-9); // keeps its size for layout
}

TEST(AssetStore, StoreDestroyedFromItsOwnProgressReport) {
    StageFixture s;
    testsupport::ScratchFolder dir;
    for (int i = 0; i < 3; ++i) writeText(dir / ("f" + std::to_string(i) + ".bin"), "x");
    auto store = std::make_unique<AssetStore>(s.rt, 1.0);
    store->enqueue(dir.path());
    int reports = 0;
    store->loadQueue([&](double) {
        ++reports;
        // Destroys the store while it is still calling this callback. After the callback returns,
        // the store's code must not touch its members, and no later turn may reach it; the ten
        // rounds below would expose one that did.
        store.reset();
    });
    for (int i = 0; i < 10; ++i) s.rt.advance(1);
    EXPECT_EQ(reports, 1);
}

TEST(AssetStore, RemovalByName) {
    StoreFixture f;
    writePng(f.dir / "a/game1.png", 64, 32);
    writeText(f.dir / "a/game1.xml", kAtlasXml);
    writePng(f.dir / "a/bgtile.png", 8, 8);
    writeText(f.dir / "a/audio.xml", "<xml/>");
    writeText(f.dir / "a/x.spj", "1");
    f.store.enqueue(f.dir / "a");
    f.load();
    // Taken before the removal, because afterwards the name finds nothing and the disposal could
    // not be checked.
    TextureRef bg = f.store.getTexture("bgtile");
    f.store.removeTexture("bgtile");
    EXPECT_FALSE(f.store.getTexture("bgtile"));
    EXPECT_TRUE(bg->disposed());
    TextureRef tile = f.store.getTexture("tile");
    // One call removes the frames, the page picture and the parsed description, all checked below.
    f.store.removeTextureAtlas("game1");
    EXPECT_FALSE(f.store.getTexture("tile"));
    EXPECT_FALSE(f.store.getTexture("game1"));
    EXPECT_FALSE(f.store.getXml("game1"));
    EXPECT_TRUE(tile->disposed());
    f.store.removeXml("audio");
    f.store.removeByteArray("x");
    EXPECT_FALSE(f.store.getXml("audio"));
    EXPECT_FALSE(f.store.getByteArray("x"));
}

TEST(AssetStore, ConfinedEnqueueRefusesEscapes) {
    StoreFixture f;
    plat::Folders folders(f.dir / "app", f.dir / "storage");
    EXPECT_FALSE(f.store.enqueue(folders, FolderRoot::App, "../secret.xml"));
    EXPECT_FALSE(f.store.enqueue(folders, FolderRoot::Storage, "/etc/passwd"));
    // Accepted although this test writes no such file: the path is judged by where it leads. The
    // two refused paths add nothing to the queue, hence the count of 1.
    EXPECT_TRUE(f.store.enqueue(folders, FolderRoot::App, "assets/glint/mazes.xml"));
    EXPECT_EQ(f.store.numQueuedAssets(), 1u);
}

TEST(AssetStore, TexturesRestoredAfterContextLoss) {
    StoreFixture f;
    writePng(f.dir / "p.png", 2, 2);
    f.store.enqueue(f.dir / "p.png");
    f.load();
    int restored = 0, created = 0;
    f.store.texturesRestored.add(nullptr, [&] { ++restored; });
    f.stage.stage->contextCreated().add(nullptr, [&] { ++created; });
    // Read before the loss, since the generation rises at the loss itself and not when the context
    // returns.
    const auto gen = f.stage.stage->context()->generation();
    f.stage.stage->simulateContextLoss();
    EXPECT_TRUE(f.stage.stage->context()->lost());
    EXPECT_GT(f.stage.stage->context()->generation(), gen);
    // The context stays lost until the clock moves. 20 ms covers one frame at the fixture's 60 per
    // second (about 16.7 ms), and both events must fire exactly once in that time.
    f.stage.rt.advance(20);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(restored, 1);
    EXPECT_FALSE(f.stage.stage->context()->lost());
}

} // namespace
