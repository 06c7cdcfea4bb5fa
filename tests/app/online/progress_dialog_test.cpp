/*
 * Loads the shipped document that holds the dialog's clip into a display library and drives the
 * dialog created from it. The fixture fills the library and supplies the content language; the
 * tests then go through the dialog's own calls and read the result back from its clip and its
 * parent container. Creation needs the clip's class in the library, so one test runs without the
 * fixture to show the empty case.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/online/timelineProgress.h"
#include "platform/runtime/Trace.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Container.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/PointerDispatch.h"
#include "platform/timeline/scrdoc/DocumentReader.h"

using namespace quorbit;
namespace tl = plat::timeline;

namespace {

struct ProgressDocument : ::testing::Test {
    ProgressDocument() {
        trace.setEchoToStderr(false);
        const auto file = std::filesystem::path(QUORBIT_TEST_APP_DIR) / timelineProgress::kDocument;
        auto r = plat::scrdoc::readDocumentFile(file, timelineProgress::kDocument);
        // A constructor can't use ASSERT, which returns. A failed read leaves the library empty,
        // and each test then stops at its ASSERT on the dialog.
        EXPECT_TRUE(r.ok()) << (r.error ? r.error->text() : "");
        if (r.ok()) env.library().addAll(r.document->library);
        // Reads the member at each call, so a test can switch language without rebuilding the
        // environment.
        env.language = [this] { return language; };
    }
    plat::Trace trace;
    tl::DisplayEnv env{trace};
    tl::Container parent;
    std::string language = "fr";
};

} // namespace

TEST_F(ProgressDocument, TheLibraryClipHasItsPartsAndOneFramePerLanguage) {
    auto dialog = timelineProgress::create(env, parent);
    ASSERT_TRUE(dialog);
    auto* t = static_cast<timelineProgress*>(dialog.get());
    EXPECT_EQ(parent.numChildren(), 1);
    for (const char* code : {"us", "bpo", "fr", "laam"}) {
        EXPECT_GT(t->clip()->frameOfLabel(code), 0) << code;
        language = code; // the content language, which frame 1 also goes to
        dialog->gotoLanguage(code);
        EXPECT_EQ(t->clip()->currentLabel(), code);
        auto cancel = std::dynamic_pointer_cast<tl::Clip>(t->clip()->childByName("mcCancel"));
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->currentLabel(), code) << "the button's caption follows";
        EXPECT_TRUE(t->clip()->childAtPath("mcBar/mcIndicator")) << code;
    }
    language = "de";
    dialog->gotoLanguage("de");
    EXPECT_EQ(t->clip()->currentLabel(), "us") << "a language without a frame shows the English one";

    EXPECT_GT(dialog->indicatorWidth(), 0);
    // A quarter done leaves the indicator three quarters of its width left of x = 0.
    dialog->setIndicatorX(indicatorXFor(dialog->indicatorWidth(), 0.25));
    EXPECT_DOUBLE_EQ(t->clip()->childAtPath("mcBar/mcIndicator")->x(), -0.75 * dialog->indicatorWidth());
    dialog->place(1.4, 480, 320);
    EXPECT_DOUBLE_EQ(t->clip()->scaleX(), 1.4);
    EXPECT_DOUBLE_EQ(t->clip()->x(), 480);
}

TEST_F(ProgressDocument, AReleaseOnCancelCallsTheHandlerWhichMayRemoveTheDialog) {
    auto dialog = timelineProgress::create(env, parent);
    ASSERT_TRUE(dialog);
    // This shared pointer keeps the button alive after the dialog is removed, so the second
    // release still has a valid target.
    auto cancel = static_cast<timelineProgress*>(dialog.get())->clip()->childByName("mcCancel");
    int cancels = 0;
    dialog->onCancel([&] {
        ++cancels;
        // Removes the dialog from inside its own callback, which the dialog has to survive.
        dialog->remove();
    });
    tl::PointerDispatch dispatch(parent);
    dispatch.dispatch(tl::PointerType::Release, cancel.get(), {0, 0}, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(parent.numChildren(), 0);
    dispatch.dispatch(tl::PointerType::Release, cancel.get(), {0, 0}, 0);
    EXPECT_EQ(cancels, 1) << "not listening once removed";
}

// Nothing was added to this library, so creation returns an empty pointer and must leave the
// parent without a child.
TEST(ProgressDialog, AnUnknownClassGivesNoDialog) {
    plat::Trace trace;
    trace.setEchoToStderr(false);
    tl::DisplayEnv env{trace};
    tl::Container parent;
    EXPECT_FALSE(timelineProgress::create(env, parent));
    EXPECT_EQ(parent.numChildren(), 0);
}
