// The corner buttons' art: the shell places a button flush in a top corner (left or right) by its
// bounds, so the packaged clips keep what shows (the face, the ring of the open button, the back
// button's caption and its plate) clear of their bounds' top and side edges in every frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/runtime/Trace.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/scrdoc/DocumentReader.h"

namespace tl = plat::timeline;

namespace {

TEST(CornerButtonArt, WhatShowsStaysClearOfTheEdgesTheButtonIsPlacedBy) {
    struct Button {
        const char* document;
        const char* clip;
    };
    for (const Button& b :
         {Button{"assets/homeButtonandroid.scrdoc", "homeClip"}, Button{"assets/backButton.scrdoc", "backClip"}}) {
        SCOPED_TRACE(b.document);
        plat::Trace trace;
        trace.setEchoToStderr(false);
        tl::DisplayEnv env{trace};
        auto r = plat::scrdoc::readDocumentFile(std::filesystem::path(QUORBIT_TEST_APP_DIR) / b.document, b.document);
        ASSERT_TRUE(r.ok()) << (r.error ? r.error->text() : "");
        env.library().addAll(r.document->library);
        auto clip = env.createClip(b.clip);
        ASSERT_TRUE(clip);
        clip->gotoAndStop(1);
        const plat::Rect placed = clip->bounds(clip.get()); // what the corner rule puts flush
        constexpr double kClear = 3; // design units between what shows and the screen's edge
        for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
            clip->gotoAndStop(frame);
            for (const auto& part : clip->children()) {
                if (part->name() == "cornerMargin") continue; // the empty margin itself
                const plat::Rect s = part->bounds(clip.get());
                if (s.w <= 0 || s.h <= 0) continue;
                EXPECT_GE(s.x - placed.x, kClear) << "frame " << frame;
                EXPECT_GE(s.y - placed.y, kClear) << "frame " << frame;
                EXPECT_GE(placed.x + placed.w - (s.x + s.w), kClear) << "frame " << frame;
            }
        }
    }
}

} // namespace
