// Documents a content server could send that once crashed, hung or exhausted the memory of every
// start that loaded them: each is read, made and shown (drawn on the headless renderer) in bounded
// time and memory.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "platform/timeline/TextField.h"
#include "support/DocumentPlayer.h"

using testsupport::DocumentPlayer;

namespace {

// The most memory this process has held so far, in MiB (each test runs in its own process).
long peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

std::string repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(HostileDocuments, FrameActionsSendingThePlayheadBackAndForthPlayOn) {
    DocumentPlayer p;
    ASSERT_TRUE(p.read(R"(<scrdoc version="1"><root frames="2"><action frame="1" do="gotoAndPlay" to-frame="2"/>)"
                       R"(<action frame="2" do="gotoAndPlay" to-frame="1"/></root></scrdoc>)")
                    .ok());
    p.play(10);
    EXPECT_TRUE(p.root()->isPlaying());
    EXPECT_TRUE(p.runtime().trace().contains("times in one frame"));
}

// 40 KB: a clip of 100000 frames and 5000 empty layers, placed once. Its index used to be a table
// of layers x frames (2 GB); it now follows what the document holds.
TEST(HostileDocuments, ALongClipOfManyEmptyLayersCostsWhatItHolds) {
    const std::string xml = R"(<scrdoc version="1"><library><clip class="c" frames="100000">)" +
                            repeat("<layer/>", 5000) +
                            R"(</clip></library><root frames="1"><layer><key frame="1"><place symbol="c" name="long"/>)"
                            R"(</key></layer></root></scrdoc>)";
    ASSERT_LT(xml.size(), 41000u);
    const long before = peakMiB();
    DocumentPlayer p;
    const auto& read = p.read(xml);
    ASSERT_TRUE(read.ok()) << read.error->text();
    p.play(3);
    auto clip = p.root()->childByNameAs<plat::timeline::Clip>("long");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->totalFrames(), 100000);
    EXPECT_TRUE(clip->gotoAndStop(99999));
    EXPECT_LT(peakMiB() - before, 200);
}

// A 200-byte document asked the rasteriser for its shape's box times the device scale, 50000 x
// 50000 pixels, and crashed inside the image library. Vector art and text fields are drawn at no
// more than the renderer's raster limits, at a lower resolution, with a trace line.
TEST(HostileDocuments, HugeArtIsDrawnAtALowerResolution) {
    const struct {
        const char* what;
        std::string library;
        unsigned rgb; // what the art's top left corner shows
    } cases[] = {
        {"shape", R"(<shape class="s"><rect w="20000" h="20000" r="5" fill="#ff0000"/></shape>)", 0xff0000},
        {"text field", R"(<text class="s" width="20000" height="20000">Hi</text>)", 0x000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DocumentPlayer p(480, 320, 2.5);
        const auto& r = p.read(
            R"(<scrdoc version="1"><library>)" + c.library +
            R"(</library><root frames="1"><layer><key frame="1"><place symbol="s" x="-8"/></key></layer></root></scrdoc>)");
        ASSERT_TRUE(r.ok()) << r.error->text();
        p.play(2);
        EXPECT_TRUE(p.runtime().trace().contains(" drawn at ")) << "reduced with a trace";
        const plat::Pixmap frame = p.renderer()->readPixels();
        EXPECT_EQ(frame.pixel(240, 160) >> 8, c.rgb);
    }
}

// Found by fuzzing: each raster within its own limit, forty huge shapes in a 4 KB document still
// asked for 40 x 64 MB. The display list's rasters share one budget: once it is spent, new art
// is drawn coarser.
TEST(HostileDocuments, ManyHugeShapesShareOneRasterBudget) {
    std::string library, places;
    for (int i = 0; i < 40; ++i) {
        library += "<shape class=\"s" + std::to_string(i) +
                   "\"><rect w=\"20000\" h=\"20000\" r=\"5\" fill=\"#ff0000\"/></shape>";
        places += "<place symbol=\"s" + std::to_string(i) + "\"/>";
    }
    const long before = peakMiB();
    DocumentPlayer p(480, 320, 2.5);
    const auto& r =
        p.read(R"(<scrdoc version="1"><library>)" + library + R"(</library><root frames="1"><layer><key frame="1">)" +
               places + "</key></layer></root></scrdoc>");
    ASSERT_TRUE(r.ok()) << r.error->text();
    p.play(2);
    EXPECT_EQ(p.renderer()->readPixels().pixel(240, 160) >> 8, 0xff0000u) << "every shape still drawn";
    EXPECT_LT(peakMiB() - before, 700);
}

// A text of `chars` characters placed `perClip` times in a clip that the root places `clips` times.
std::string manyTexts(int chars, int perClip, int clips) {
    std::string places, texts;
    for (int i = 0; i < perClip; ++i) places += "<place symbol=\"t\" id=\"t" + std::to_string(i) + "\" name=\"t\"/>";
    for (int i = 0; i < clips; ++i) texts += "<place symbol=\"c\" id=\"c" + std::to_string(i) + "\"/>";
    return R"(<scrdoc version="1"><library><text class="t" width="200" height="40">)" + std::string(chars, 'w') +
           R"(</text><clip class="c" frames="1"><layer><key frame="1">)" + places +
           R"(</key></layer></clip></library><root frames="1"><layer><key frame="1">)" + texts +
           "</key></layer></root></scrdoc>";
}

// A 20,000-character text placed 100 times in a clip placed 980 times used to copy the text into
// each of the 98,000 fields (4.5 GB, a start that never finished): the reader now counts the bytes
// a document makes as well as its objects, and refuses it.
TEST(HostileDocuments, ManyCopiesOfALongTextAreRefusedByTheirBytes) {
    DocumentPlayer p;
    const auto& r = p.read(manyTexts(20000, 100, 980));
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error->reason.find("MiB"), std::string::npos) << r.error->text();
}

// Within the limits, the fields made from one text share its content, layout and raster.
TEST(HostileDocuments, FieldsOfOneTextShareIt) {
    const long before = peakMiB();
    DocumentPlayer p;
    const auto& r = p.read(manyTexts(20000, 100, 20));
    ASSERT_TRUE(r.ok()) << r.error->text();
    p.play(2);
    std::vector<const plat::timeline::TextField*> fields;
    for (const auto& c : p.root()->children())
        for (const auto& t : std::static_pointer_cast<plat::timeline::Container>(c)->children())
            fields.push_back(static_cast<const plat::timeline::TextField*>(t.get()));
    ASSERT_EQ(fields.size(), 2000u);
    for (const auto* f : fields) {
        ASSERT_EQ(f->content(), fields.front()->content());
        ASSERT_EQ(&f->layout(), &fields.front()->layout());
    }
    EXPECT_LT(peakMiB() - before, 100);
}

} // namespace
