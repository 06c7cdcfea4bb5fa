// Documents a content server could send that once crashed, hung or exhausted the memory of every
// start that loaded them: each is read, made and shown (drawn on the headless renderer) in bounded
// time and memory.
#include <gtest/gtest.h>

#include "support/DocumentPlayer.h"

using testsupport::DocumentPlayer;

namespace {

TEST(HostileDocuments, FrameActionsSendingThePlayheadBackAndForthPlayOn) {
    DocumentPlayer p;
    ASSERT_TRUE(p.read(R"(<scrdoc version="1"><root frames="2"><action frame="1" do="gotoAndPlay" to-frame="2"/>)"
                       R"(<action frame="2" do="gotoAndPlay" to-frame="1"/></root></scrdoc>)")
                    .ok());
    p.play(10);
    EXPECT_TRUE(p.root()->isPlaying());
    EXPECT_TRUE(p.runtime().trace().contains("times in one frame"));
}

} // namespace
