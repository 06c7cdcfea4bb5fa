// The packaged audio event list and its sounds, as the build generates them into the
// application folder: every event the game plays is there, every file decodes, voices carry
// lip-sync digits from their recording and every tune loops without a click or a gap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/SdlAudioEngine.h"
#include "platform/runtime/Runtime.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGame2 = fs::path(QUORBIT_TEST_APP_DIR) / "assets/glint/audio/game2";

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Every event name the game plays, as its callers spell them.
std::vector<std::string> playedEvents() {
    std::vector<std::string> names = {
        // music and the show tracks
        "MUS_App_Background", "MUS_Celebr_Music", "MUS_Level_Select_Background", "Mus_Maze_Background", "MUS_Walking",
        "MUS_Numbers_Background", "MUS_Dance", "mus_lullaby", "MUS_Party", "MUS_Light_Show", "MUS_Butterflies",
        // menus and the level menu
        "SFX_Play_Button", "SFX_QRB_Entry", "SFX_Level_Select", "SFX_Celebr_end", "SFX_Fireworks",
        "sfx_segment_highlight", "sfx_new_segment_unlock", "SFX_New_Segment_Unlocked", "QRB_Greeting", "qrb_new_mazes",
        "QRB_Unlock_Congrats", "QRB_Choose_Level", "qrb_finished_all_levels",
        // maze game
        "SFX_Go_Button", "QRB_Go", "QRB_Maze_Intro", "QRB_Maze_Try_Again", "QRB_Target_Reach_Response",
        "SFX_Target_Reached", "SFX_End_Level_Target Reached", "SFX_Error", "SFX_Drop_Command", "sfx_Drop_Bounce_Back",
        "sfx_command_pickup", "sfx_command_align", "SFX_HUD_New_Command Appears",
        // caterpillar
        "sfx_qrb_start_moving", "QRB_Instruction", "SFX_Headlights", "SFX_Eat", "SFX_Swim", "sfx_swim_body",
        "SFX_Climb_Up", "sfx_climb_body", "SFX_Climb_Down", "sfx_dig_hole_in", "SFX_dig_hole_out", "SFX_Dig_In",
        "SFX_Dig_Out", "SFX_Sleep", "sfx_dance", "sfx_command_lights_out",
        // feeding game
        "SFX_New_Round", "SFX_End_of_Round", "SFX_End_of_Level", "SFX_Vines_retract", "SFX_Pluck_Leaf", "SFX_Drop_Leaf",
        "SFX_Leaf_Bounce_Back", "SFX_Leaf_Chew", "SFX_Eat_Correct", "SFX_Eat_Incorrect", "SFX_Qrb_wiggle",
        "QRB_Correct_Response", "QRB_Numbers_Try_Again", "QRB_Level_End_Congrats", "cham0680"};
    for (int n = 1; n <= 13; ++n) names.push_back("QRB_Level_Select_" + std::to_string(n));
    for (int n = 1; n <= 8; ++n) names.push_back("SFX_HUD_Command_Appears_" + twoDigits(n));
    for (const char* c : {"eat", "climb", "dig", "swim", "light", "dance", "sleep", "party"})
        names.push_back(std::string("sfx_command_") + c + "_drop");
    for (const char* c : {"right", "forward", "left", "eat", "climb", "dig", "swim", "headlights", "dance", "sleep",
                          "party", "light_show", "butterflies"}) {
        names.push_back(std::string("qrb_command_") + c);
        names.push_back(std::string("qrb_command_pickup_") + c);
    }
    for (auto [band, count] : {std::pair{"1to4", 5}, std::pair{"5to8", 10}, std::pair{"9to12", 3}})
        for (int n = 1; n <= count; ++n) {
            names.push_back(std::string("QRB_Level_") + band + "_Prompt_" + twoDigits(n));
            names.push_back(std::string("QRB_Level_") + band + "_End_Reinforce_" + twoDigits(n));
        }
    for (int n = 1; n <= 10; ++n) {
        names.push_back("qrb_numbers_yum_" + twoDigits(n));
        names.push_back("qrb_numbers_yuck_" + twoDigits(n));
    }
    return names;
}

// Events the game picks at random from get a choice of recordings. Those it plays at random with
// one recording: the level menu's entrance and unlock sounds (one each), the caterpillar's action
// sounds, the panel's appear notes (each its own step of the scale), the lights-out hum and the
// command alignment click.
std::vector<std::string> randomPicks() {
    std::vector<std::string> names = {// level menu
                                      "QRB_Greeting", "QRB_Unlock_Congrats", "QRB_Choose_Level", "qrb_new_mazes",
                                      "qrb_finished_all_levels", "sfx_segment_highlight", "SFX_Level_Select",
                                      // maze game
                                      "QRB_Maze_Intro", "QRB_Instruction", "QRB_Go", "QRB_Maze_Try_Again",
                                      "QRB_Target_Reach_Response",
                                      // feeding game
                                      "QRB_Correct_Response", "QRB_Numbers_Try_Again", "QRB_Level_End_Congrats",
                                      "SFX_Eat_Correct", "SFX_Eat_Incorrect", "SFX_Qrb_wiggle"};
    for (int n = 1; n <= 13; ++n) names.push_back("QRB_Level_Select_" + std::to_string(n));
    // A round's prompt (random when it is said again) and its completion line.
    for (auto [band, count] : {std::pair{"1to4", 5}, std::pair{"5to8", 10}, std::pair{"9to12", 3}})
        for (int n = 1; n <= count; ++n) {
            names.push_back(std::string("QRB_Level_") + band + "_Prompt_" + twoDigits(n));
            names.push_back(std::string("QRB_Level_") + band + "_End_Reinforce_" + twoDigits(n));
        }
    return names;
}

bool isMusic(const std::string& event) { return lower(event).rfind("mus_", 0) == 0; }
bool isVoice(const std::string& event) {
    const std::string e = lower(event);
    // The feeding caterpillar says its refusal of a leaf with its mouth too.
    return e.rfind("qrb_", 0) == 0 || e == "cham0680" || e == "sfx_eat_incorrect";
}

// Loudness (RMS) of each of `slices` equal parts of a mono sound, relative to the loudest part.
std::vector<double> sliceLevels(const plat::DecodedSound& sound, std::size_t slices) {
    const std::vector<float>& x = sound.samples;
    std::vector<double> level(slices, 0.0);
    for (std::size_t i = 0; i < slices; ++i) {
        const std::size_t a = x.size() * i / slices;
        const std::size_t b = std::max(a + 1, x.size() * (i + 1) / slices);
        double sum = 0;
        for (std::size_t j = a; j < b && j < x.size(); ++j) sum += double(x[j]) * x[j];
        level[i] = std::sqrt(sum / double(b - a));
    }
    const double peak = *std::max_element(level.begin(), level.end());
    if (peak > 0)
        for (double& l : level) l /= peak;
    return level;
}

struct Recording {
    std::string event, file, lips, volume;
};

struct PackagedList : ::testing::Test {
    pugi::xml_document doc;
    std::vector<Recording> recordings;
    std::map<std::string, std::vector<std::string>> filesOf; // lower-case event -> files in order

    void SetUp() override {
        const auto result = doc.load_file((kGame2 / "audio.xml").c_str());
        ASSERT_TRUE(result) << result.description();
        for (pugi::xml_node e : doc.document_element().children("event"))
            for (pugi::xml_node a : e.children("audio")) {
                recordings.push_back({e.attribute("eventname").as_string(), a.attribute("file").as_string(),
                                      a.attribute("lips").as_string(), e.attribute("volume").as_string()});
                filesOf[lower(recordings.back().event)].push_back(recordings.back().file);
            }
    }
};

} // namespace

TEST_F(PackagedList, OpensWithTheMenuEventsInTheirOrder) {
    std::vector<std::pair<std::string, std::string>> expected = {
        {"MUS_App_Background", "mus_app_background"},
        {"Mus_Maze_Background", "mus_maze_background_01"},
        {"Mus_Maze_Background", "mus_maze_background_02"},
        {"SFX_Play_Button", "sfx_play_button_3"},
        {"MUS_Level_Select_Background", "mus_level_background"},
        {"SFX_QRB_Entry", "sfx_qrb_entry"}};
    for (int i = 1; i <= 8; ++i) expected.push_back({"QRB_Greeting", "qrb_greeting_" + twoDigits(i)});
    expected.push_back({"QRB_Choose_Level", "qrb_choose_level_01"});
    for (const char* f :
         {"sfx_new_segment_unlock", "sfx_segment_highlight_01", "sfx_segment_highlight_02", "sfx_segment_highlight_03"})
        expected.push_back({"SFX_New_Segment_Unlocked", f});
    expected.push_back({"QRB_Choose_Level", "qrb_choose_level_02"});
    for (int i = 1; i <= 11; ++i) expected.push_back({"QRB_Unlock_Congrats", "qrb_unlock_congrats_" + twoDigits(i)});
    ASSERT_GE(recordings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recordings[i].event, expected[i].first) << i;
        EXPECT_EQ(recordings[i].file, expected[i].second) << i;
        EXPECT_EQ(recordings[i].volume, isMusic(expected[i].first) ? "80" : "100") << i;
    }
    // One recording per element at the opening, as the players' random picks expect.
    std::size_t elements = 0;
    for (pugi::xml_node e : doc.document_element().children("event")) {
        if (elements++ == expected.size()) break;
        EXPECT_EQ(std::distance(e.children("audio").begin(), e.children("audio").end()), 1);
    }
}

TEST_F(PackagedList, HoldsEveryEventTheGamePlays) {
    std::set<std::string> spelled;
    for (const Recording& r : recordings) spelled.insert(r.event);
    for (const std::string& name : playedEvents()) {
        EXPECT_FALSE(filesOf[lower(name)].empty()) << name;
        EXPECT_TRUE(spelled.count(name)) << name << " is not spelled as its callers spell it";
    }
    for (const std::string& name : randomPicks()) EXPECT_GE(filesOf[lower(name)].size(), 2u) << name;
}

TEST_F(PackagedList, VoicesCarryDigitsFromTheirRecordingAndOthersNoMouth) {
    for (const Recording& r : recordings) {
        SCOPED_TRACE(r.event + " / " + r.file);
        if (!isVoice(r.event)) {
            EXPECT_EQ(r.lips, "    ");
            continue;
        }
        ASSERT_GE(r.lips.size(), 8u);
        EXPECT_EQ(r.lips.find_first_not_of("0123456"), std::string::npos);
        EXPECT_EQ(r.lips.back(), '1'); // the mouth closes at the end
        EXPECT_NE(r.lips.find_first_of("23456"), std::string::npos); // the mouth moves
        // One digit per twelfth of a second of the recording.
        auto sound = plat::decodeMp3(kGame2 / "audio" / (r.file + ".mp3"));
        ASSERT_TRUE(sound);
        EXPECT_NEAR(static_cast<double>(r.lips.size()), std::max(8.0, sound->lengthMs() * 12 / 1000), 1.0);
        // The digits belong to this recording: the mouth rests where it is silent and opens where
        // it is loud (slices in between may show either).
        const std::vector<double> level = sliceLevels(*sound, r.lips.size());
        std::size_t decided = 0, agreeing = 0;
        for (std::size_t i = 0; i + 1 < r.lips.size(); ++i) { // the last digit always rests
            const bool rests = r.lips[i] == '1' || r.lips[i] == '0';
            if (level[i] < 0.04) {
                ++decided;
                agreeing += rests;
            } else if (level[i] > 0.25) {
                ++decided;
                agreeing += !rests;
            }
        }
        ASSERT_GE(decided, r.lips.size() / 3);
        EXPECT_GE(static_cast<double>(agreeing), 0.9 * static_cast<double>(decided));
    }
}

TEST_F(PackagedList, EveryFileExistsAndDecodes) {
    std::set<std::string> files;
    for (const Recording& r : recordings) files.insert(r.file);
    files.insert("silence");
    files.insert("beep");
    for (const std::string& f : files) {
        std::string error;
        auto sound = plat::decodeMp3(kGame2 / "audio" / (f + ".mp3"), &error);
        ASSERT_TRUE(sound) << f << ": " << error;
        EXPECT_GT(sound->lengthMs(), 50) << f;
        EXPECT_LT(sound->lengthMs(), 30000) << f;
    }
}

TEST_F(PackagedList, MusicLoopsWithoutAClickOrAGap) {
    std::set<std::string> music;
    for (const Recording& r : recordings)
        if (isMusic(r.event)) music.insert(r.file);
    ASSERT_GE(music.size(), 12u);
    for (const std::string& f : music) {
        SCOPED_TRACE(f);
        auto s = plat::decodeMp3(kGame2 / "audio" / (f + ".mp3"));
        ASSERT_TRUE(s);
        ASSERT_EQ(s->channels, 1);
        const auto& x = s->samples;
        ASSERT_GT(x.size(), static_cast<std::size_t>(s->rate));
        // The step across the seam is no larger than the steps inside the tune.
        double largestStep = 0;
        for (std::size_t i = 1; i < x.size(); ++i)
            largestStep = std::max(largestStep, double(std::abs(x[i] - x[i - 1])));
        EXPECT_LE(std::abs(x.front() - x.back()), largestStep);
        EXPECT_LT(std::abs(x.front() - x.back()), 0.05);
        // Neither end is silent: the tune sounds up to the seam and from it.
        auto rms = [&](std::size_t from, std::size_t count) {
            double sum = 0;
            for (std::size_t i = from; i < from + count; ++i) sum += double(x[i]) * x[i];
            return std::sqrt(sum / count);
        };
        const std::size_t window = static_cast<std::size_t>(s->rate) / 10;
        EXPECT_GT(rms(0, window), 0.003);
        EXPECT_GT(rms(x.size() - window, window), 0.003);
    }
}

// The decoded length of a generated tune is the exact length its recipe gives.
TEST(GeneratedSound, DecodedLengthMatchesTheRecipe) {
    std::ifstream recipes(fs::path(QUORBIT_SOURCE_ROOT) / "assets/audio/recipes.txt");
    ASSERT_TRUE(recipes);
    std::map<std::string, double> lengths;
    for (std::string line; std::getline(recipes, line);) {
        const auto bar = line.find('|');
        const auto at = line.find("length ");
        if (line.empty() || line[0] == '#' || bar == std::string::npos || at == std::string::npos) continue;
        std::string name = line.substr(0, bar);
        name.erase(name.find_last_not_of(' ') + 1);
        lengths[name] = std::stod(line.substr(at + 7)) * 1000;
    }
    ASSERT_GE(lengths.size(), 12u);
    // The mixer decodes them to the same length (the tests run it on SDL's dummy sound driver).
    setenv("SDL_AUDIODRIVER", "dummy", 0); // as ctest runs it; no sound card needed
    plat::RealClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    std::string error;
    auto mixer = plat::SdlAudioEngine::open(rt, &error);
    if (!mixer) ADD_FAILURE() << "no mixer: " << error;
    for (const auto& [name, ms] : lengths) {
        const auto file = kGame2 / "audio" / (name + ".mp3");
        auto s = plat::decodeMp3(file);
        ASSERT_TRUE(s) << name;
        EXPECT_NEAR(s->lengthMs(), ms, 1.0) << name; // within one millisecond
        if (mixer) {
            auto sound = mixer->open(file);
            ASSERT_TRUE(sound) << name;
            EXPECT_NEAR(sound->lengthMs(), ms, 1.0) << name;
        }
    }
}
