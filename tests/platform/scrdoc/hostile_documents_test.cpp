// Documents a content server could send that once crashed, hung or exhausted the memory of every
// start that loaded them: each is read, made and shown (drawn on the headless renderer) in bounded
// time and memory.
#include <gtest/gtest.h>

#include <sys/resource.h>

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
    const std::string xml = R"(<scrdoc version="1"><library><clip class="c" frames="100000">)" + repeat("<layer/>", 5000) +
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

} // namespace
