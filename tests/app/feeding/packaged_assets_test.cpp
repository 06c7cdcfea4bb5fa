// What the feeding game takes from the packaged assets: every texture name at the three scales
// with the frames its clips play, the laid-out first frames, and every sound event it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "feeding_fixture.h"

namespace {

using namespace fdt;

// In a row, frames is a minimum and not an exact count, because the test compares with ASSERT_GE.
// A count of 0 sends the name through getTexture instead of getTextures, and the two flags are
// then not looked at.
struct Needed {
    std::string name;
    int frames; // frames of its sequence (0: a single texture of that name)
    bool laidOut; // the first frame keeps the frame's full width (the stage fits it by that)
    bool sameSize; // all frames share one untrimmed size
};

// Game2HUD is laid out but not of one size: its second frame is far wider than its first, which
// the end of the test checks separately. Setting its last flag to true would fail the width
// comparison.
const std::vector<Needed> kNeeded = {
    {"Background", 0, false, false},       {"Palms", 1, true, true},          {"Palmsforegrnd", 0, false, false},
    {"BeetleWithShadow", 319, true, true}, {"Bush", 1, true, true},           {"Bushforegrnd", 0, false, false},
    {"Mushroom2", 25, true, true},         {"L01_QRBBody", 415, true, true},  {"L02_QRBHead", 412, true, true},
    {"L01_Tree", 1, true, true},           {"L02_Vines", 14, true, true},     {"Leaf1", 7, true, true},
    {"numbers", 10, false, false},         {"numberstext", 10, false, false}, {"Game2HUD", 2, true, false},
};

class PackagedArt : public testing::TestWithParam<int> {};

TEST_P(PackagedArt, EveryNameWithTheFramesItsClipsPlay) {
    const int folder = GetParam();
    plat::VirtualClock clock;
    plat::Runtime rt(clock, testsupport::screenProfile(480, 320));
    rt.trace().setEchoToStderr(false);
    plat::Folders folders(QUORBIT_TEST_APP_DIR, QUORBIT_TEST_APP_DIR);
    AssetStore store(rt, 4.0);
    ASSERT_TRUE(store.enqueue(folders, FolderRoot::App, "assets/glint/textures/game2/" + std::to_string(folder) + "x"));
    bool done = false;
    store.loadQueue([&](double r) { done = done || r >= 1; });
    for (int i = 0; i < 2000 && !done; ++i) rt.advance(5);
    ASSERT_TRUE(done);
    for (const Needed& n : kNeeded) {
        SCOPED_TRACE(n.name + " at " + std::to_string(folder) + "x");
        if (n.frames == 0) {
            EXPECT_TRUE(store.getTexture(n.name));
            continue;
        }
        const auto frames = store.getTextures(n.name);
        ASSERT_GE(int(frames.size()), n.frames);
        if (n.laidOut) {
            const Texture& first = *frames.front();
            EXPECT_NEAR(first.width(), first.frameWidth(), 1.0 / 4) << "the first frame keeps its full width";
            if (first.frame()) {
                EXPECT_EQ(first.frame()->x, 0);
            }
        }
        if (n.sameSize)
            for (const auto& t : frames) {
                EXPECT_DOUBLE_EQ(t->frameWidth(), frames.front()->frameWidth());
                EXPECT_DOUBLE_EQ(t->frameHeight(), frames.front()->frameHeight());
            }
    }
    // The numerals by their own names, in the order the board reads them.
    const auto numerals = store.getTextures("numbers");
    for (int k = 1; k <= 10; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "numbers%04d", k);
        EXPECT_EQ(store.getTexture(name), numerals[std::size_t(k - 1)]) << name;
    }
    // Shown at 10/16 of the small board's scale, the wide board stays nearly as tall as the small
    // one: room for numerals a child can read on a line of ten.
    EXPECT_GE(store.getTextures("Game2HUD")[1]->frameHeight() * 10 / 16,
              0.8 * store.getTextures("Game2HUD")[0]->frameHeight());
    EXPECT_GT(store.getTextures("Game2HUD")[1]->frameWidth(), 4 * store.getTextures("Game2HUD")[0]->frameWidth())
        << "the wide board holds a number line of ten";
}

INSTANTIATE_TEST_SUITE_P(Folders, PackagedArt, testing::Values(1, 2, 3));

// Every event the feeding game plays, with what it needs of its recordings.
TEST(PackagedSounds, EveryEventTheFeedingGamePlays) {
    pugi::xml_document list;
    ASSERT_TRUE(
        list.load_file((std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint/audio/game2/audio.xml").c_str()));
    // Repeated event elements whose names differ only in case share one entry, so their recordings
    // are gathered in one list. An event without audio children gets no entry and counts as
    // missing below.
    std::map<std::string, std::vector<std::string>> lips; // lower-case event -> lips of each recording
    for (pugi::xml_node e : list.document_element().children("event")) {
        std::string name = e.attribute("eventname").value();
        // The unsigned char parameter matters: std::tolower is undefined for negative values,
        // which a plain char may hold.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        for (pugi::xml_node a : e.children("audio")) {
            lips[name].push_back(a.attribute("lips").value());
            EXPECT_TRUE(
                std::filesystem::exists(std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint/audio/game2/audio" /
                                        (std::string(a.attribute("file").value()) + ".mp3")))
                << a.attribute("file").value();
        }
    }
    // Pads to two digits, as the event names need: 3 becomes 03 and 10 stays 10.
    const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    // These events need at least one recording; their lips text is not examined. The spoken list
    // below has the stricter demand.
    std::vector<std::string> plain{"MUS_Numbers_Background", "SFX_New_Round",        "SFX_End_of_Round",
                                   "SFX_End_of_Level",       "SFX_Vines_retract",    "SFX_Pluck_Leaf",
                                   "SFX_Drop_Leaf",          "SFX_Leaf_Bounce_Back", "SFX_Leaf_Chew",
                                   "SFX_Qrb_wiggle",         "SFX_Eat_Correct"};
    std::vector<std::string> spoken{"SFX_Eat_Incorrect", "QRB_Correct_Response", "QRB_Numbers_Try_Again",
                                    "QRB_Level_End_Congrats"};
    for (int n = 1; n <= 5; ++n)
        for (const char* p : {"QRB_Level_1to4_Prompt_", "QRB_Level_1to4_End_Reinforce_"}) spoken.push_back(p + two(n));
    // Adds 10 times 4 names, 40 in all, from qrb_numbers_yuck_01 to qrb_numbers_yuck_10 and the
    // like. The mixed case does no harm, since the lookup lowers it.
    for (int n = 1; n <= 10; ++n)
        for (const char* p :
             {"QRB_Level_5to8_Prompt_", "QRB_Level_5to8_End_Reinforce_", "qrb_numbers_yum_", "qrb_numbers_yuck_"})
            spoken.push_back(p + two(n));
    for (int n = 1; n <= 3; ++n)
        for (const char* p : {"QRB_Level_9to12_Prompt_", "QRB_Level_9to12_End_Reinforce_"})
            spoken.push_back(p + two(n));
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    // Indexing the map with an unknown name inserts an empty list, so a missing event is reported
    // as a failed expectation and not as an exception.
    for (const auto& e : plain) EXPECT_FALSE(lips[lower(e)].empty()) << e;
    for (const auto& e : spoken) {
        ASSERT_FALSE(lips[lower(e)].empty()) << e;
        // Each recording is checked by itself, so one silent variant fails even if its siblings
        // move the mouth. A lips text of 1121 would pass through its 2, while 111 or an empty text
        // would fail.
        for (const auto& l : lips[lower(e)])
            EXPECT_NE(l.find_first_of("23456"), std::string::npos) << e << " moves the mouth";
    }
}

} // namespace
