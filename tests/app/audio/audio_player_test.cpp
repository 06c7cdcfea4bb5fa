/*
 * Plays events from a small XML list through the game and menu players and checks what reaches the
 * virtual engine: the file, volume, loop count and channel. Most tests build a player with the
 * fixture's helpers, start a sound on a kind such as "sfx" or "bgmusic", then move the virtual
 * clock and look at the channel, the callback count or the trace. Time stands still between those
 * moves, so an ending can be pinned to one millisecond. Engine, clock and music switch belong to
 * the fixture and are shared by the players of one test.
 */
#include <cmath>

#include "audio_fixture.h"

using namespace quorbit;
using audiotest::AudioWorld;

namespace {

// QRB_Two stands in two elements with another event between them, so a lookup has to gather across
// the list. Other and SFX_Long have no volume, SFX_Missing names a file that is never written, and
// SFX_Empty has no recording at all.
const char* kEvents = R"(<event eventname="MUS_App_Background" volume="80"><audio file="mus_app" lips="    "/></event>)"
                      R"(<event eventname="Mus_Maze_Background" volume="80"><audio file="maze_1" lips="    "/></event>)"
                      R"(<event eventname="MUS_Walking" volume="80"><audio file="walk" lips="    "/></event>)"
                      R"(<event eventname="MUS_Celebr_Music" volume="80"><audio file="celebr" lips="    "/></event>)"
                      R"(<event eventname="SFX_Pop" volume="100"><audio file="pop" lips="    "/></event>)"
                      R"(<event eventname="QRB_Two" volume="100"><audio file="two_1" lips="135"/></event>)"
                      R"(<event eventname="Other"><audio file="pop"/></event>)"
                      R"(<event eventname="QRB_Two" volume="100"><audio file="two_2" lips="21"/></event>)"
                      R"(<event eventname="SFX_Long"><audio file="long"/></event>)"
                      R"(<event eventname="SFX_Missing"><audio file="not_there"/></event>)"
                      R"(<event eventname="SFX_Empty" volume="100"></event>)";

struct Player : AudioWorld {
    void SetUp() override {
        // The base step comes first: it sets the root folder that packaged() writes under, and
        // adds the silent file and the beep that missing sounds fall back to.
        AudioWorld::SetUp();
        // The tests count on these lengths in milliseconds. QRB_Two's recordings differ, 3000 and
        // 2000, and not_there has no entry, which sends SFX_Missing to the fallback.
        for (auto [name, ms] : std::initializer_list<std::pair<const char*, double>>{{"mus_app", 4000},
                                                                                     {"maze_1", 4000},
                                                                                     {"walk", 4000},
                                                                                     {"celebr", 4000},
                                                                                     {"pop", 300},
                                                                                     {"two_1", 3000},
                                                                                     {"two_2", 2000},
                                                                                     {"long", 10000}})
            packaged(name, ms);
    }
    // The variant also picks the clock for fades: the stage's scheduler for this player, the
    // runtime's loop for the menu player.
    std::unique_ptr<audioXML> game() { return player(audioVariant::game, list(kEvents)); }
    std::unique_ptr<audioXML> menu() { return player(audioVariant::menu, list(kEvents)); }
};

} // namespace

TEST_F(Player, LookupIgnoresCaseAndGathersEveryElementInDocumentOrder) {
    auto p = game();
    for (const char* name : {"MUS_App_Background", "mus_app_background", "MUS_APP_BACKGROUND"}) {
        auto e = p->getAudio(name);
        ASSERT_EQ(e.size(), 1u) << name;
        EXPECT_EQ(e[0].name, "mus_app");
        EXPECT_EQ(e[0].volume, "80");
    }
    // Both elements come back as one list, and the positions in it are the indexes that playSound
    // takes.
    auto two = p->getAudio("qrb_two");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].name, "two_1");
    EXPECT_EQ(two[0].lips, "135");
    EXPECT_EQ(two[1].name, "two_2");
    // Missing volume counts as "100"; missing attributes give "".
    auto other = p->getAudio("Other");
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].volume, "100");
    EXPECT_EQ(other[0].lips, "");
    // Only eventname is compared, never file.
    EXPECT_TRUE(p->getAudio("pop").empty());
}

TEST_F(Player, IndexAndRandomChoice) {
    auto p = game();
    struct Case {
        int index;
        const char* file; // nullptr: none
    };
    // Indexes count from 0 over two recordings, so 2 and -1 both miss. A miss gives no entry; it
    // is neither wrapped round nor clamped to the nearest recording.
    for (const Case c : {Case{0, "two_1.mp3"}, Case{1, "two_2.mp3"}, Case{2, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.index);
        engine.clearPlays();
        rt.trace().clearRecent();
        auto e = p->playSound("QRB_Two", "voiceover", {}, false, c.index);
        if (c.file) {
            ASSERT_TRUE(e);
            EXPECT_EQ(lastFile(), c.file);
        } else {
            EXPECT_FALSE(e);
            EXPECT_TRUE(engine.plays().empty());
            EXPECT_TRUE(rt.trace().recent().empty()); // nothing traced for an index without a recording
        }
    }
    // Random: floor(r x count) with r from the runtime's random source.
    plat::Random reference(7);
    // The two generators share a seed and stay in step only while the player draws exactly one
    // number for each play. An extra draw anywhere in playSound would break the sequence.
    rt.random().reseed(7);
    for (int i = 0; i < 20; ++i) {
        // With two recordings a draw of 0.3 gives floor(0.6) = 0, the first one, and a draw of 0.7
        // gives floor(1.4) = 1, the second.
        const int expected = static_cast<int>(std::floor(reference.next() * 2));
        // Index 5 is outside the list, yet every play succeeds: a random pick pays no attention to
        // the index.
        auto e = p->playSound("QRB_Two", "voiceover", {}, true, 5);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->name, expected == 0 ? "two_1" : "two_2");
    }
}

TEST_F(Player, VolumeTextTable) {
    struct Case {
        const char* volume; // nullptr: attribute missing
        double expect;
    };
    // The number loses its fraction and is divided by 100, so 99.9 gives 0.99. Numbers outside 0
    // to 100 mean full volume, -5 as well as 150. Text that is not a number means silence, even
    // when it starts with a digit as 7x does, but spaces around a number do no harm.
    const Case cases[] = {{"80", 0.8}, {"99.9", 0.99}, {"100", 1},   {"150", 1},    {"-5", 1}, {"0", 0},
                          {"abc", 0},  {"", 1},        {nullptr, 1}, {" 40 ", 0.4}, {"7x", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume ? c.volume : "(missing)");
        // A null row leaves the attribute out of the XML altogether, which sends it through the
        // default for a missing volume.
        std::string attr = c.volume ? std::string(" volume=\"") + c.volume + "\"" : "";
        auto p = player(audioVariant::game, list("<event eventname=\"E\"" + attr + "><audio file=\"pop\"/></event>"));
        ASSERT_TRUE(p->playSound("E", "sfx"));
        EXPECT_NEAR(engine.plays().back().volume, c.expect, 1e-9);
    }
}

TEST_F(Player, MusicSwitchRefusesTheVariantsNamesExactlyAsWritten) {
    struct Case {
        audioVariant variant;
        const char* event;
        bool musicOn;
        bool plays;
    };
    // Each variant has its own set of refused names. With the switch off the game player refuses
    // the walking and maze music but still plays MUS_App_Background; the menu player refuses that
    // one, the celebration music and the walking music.
    const Case cases[] = {
        {audioVariant::game, "MUS_Walking", false, false},
        {audioVariant::game, "Mus_Maze_Background", false, false},
        {audioVariant::game, "MUS_App_Background", false, true},
        {audioVariant::game, "MUS_Celebr_Music", false, true},
        {audioVariant::menu, "MUS_App_Background", false, false},
        {audioVariant::menu, "MUS_Celebr_Music", false, false},
        {audioVariant::menu, "MUS_Walking", false, false},
        {audioVariant::game, "mus_walking", false, true}, // other letter case is not refused
        {audioVariant::menu, "mus_app_background", false, true},
        {audioVariant::game, "MUS_Walking", true, true},
        {audioVariant::menu, "MUS_App_Background", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.event) + (c.variant == audioVariant::menu ? " menu" : " game") +
                     (c.musicOn ? " on" : " off"));
        auto p = player(c.variant, list(kEvents));
        // The switch must be on for this first play: the menu player would otherwise refuse
        // MUS_App_Background, and there would be no running channel to see stopped.
        musicOn = true;
        ASSERT_TRUE(p->playSound("MUS_App_Background", "bgmusic"));
        const plat::ChannelId before = p->channelOf("bgmusic");
        // The player asks for the switch through a function, so the change reaches a player that
        // already exists.
        musicOn = c.musicOn;
        rt.trace().clearRecent();
        auto e = p->playSound(c.event, "bgmusic");
        EXPECT_EQ(e.has_value(), c.plays);
        EXPECT_FALSE(engine.isActive(before)); // the kind is stopped either way
        EXPECT_EQ(p->channelOf("bgmusic") != plat::kNoChannel, c.plays);
        // A refusal is silent, unlike an unknown event, which leaves a line in the trace.
        if (!c.plays) {
            EXPECT_TRUE(rt.trace().recent().empty());
        }
    }
}

TEST_F(Player, LoopArguments) {
    auto p = game();
    struct Case {
        const char* kind;
        const char* event;
        int iloopCnt;
        int engineLoops;
    };
    // The engine counts repeats after the first run. For music the argument is the number of runs,
    // so 3 becomes 2 repeats and 1 becomes 0, while 0 means endless. For the other kinds it is
    // handed on unchanged: 0 is a single run and 3 is four runs.
    const Case cases[] = {{"bgmusic", "MUS_App_Background", 0, plat::kLoopForever},
                          {"bgmusic", "MUS_App_Background", 3, 2},
                          {"bgmusic", "MUS_App_Background", 1, 0},
                          {"sfx", "SFX_Pop", 0, 0},
                          {"sfx", "SFX_Pop", 3, 3},
                          {"sfx", "SFX_Pop", 1000, 1000},
                          {"voiceover2", "QRB_Two", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.iloopCnt));
        ASSERT_TRUE(p->playSound(c.event, c.kind, {}, false, 0, false, c.iloopCnt));
        EXPECT_EQ(engine.plays().back().loops, c.engineLoops);
    }
    // An effect with loop count 3 runs four times before it reports.
    int done = 0;
    p->playSound(
        "SFX_Pop", "sfx", [&](const soundNotice&) { ++done; }, false, 0, false, 3);
    // Four runs of 300 ms end at 1200 ms, so at 1199 the callback must still be outstanding. A
    // report after each run, or after three, would show here.
    rt.advance(1199);
    EXPECT_EQ(done, 0);
    rt.advance(1);
    EXPECT_EQ(done, 1);
}

TEST_F(Player, MusicWithALoopCountEndsAndLeavesItsKindIdle) {
    auto p = game();
    int called = 0;
    // Two runs of music reach the engine as one repeat. The callback is passed only to show that
    // it is not used.
    p->playSound(
        "MUS_App_Background", "bgmusic", [&](const soundNotice&) { ++called; }, false, 0, false, 2);
    rt.advance(7999); // two runs of 4000 ms
    EXPECT_NE(p->channelOf("bgmusic"), plat::kNoChannel);
    rt.advance(1);
    EXPECT_EQ(p->channelOf("bgmusic"), plat::kNoChannel);
    EXPECT_EQ(p->getPosition("bgmusic"), -1);
    // An idle kind has no position but keeps the length of its last sound, and that is the length
    // of one run: 4000, not 8000.
    EXPECT_EQ(p->getTotalTime("bgmusic"), 4000);
    EXPECT_EQ(called, 0); // music reports to nobody
    p->fadeoutMusic(); // nothing left to fade
    EXPECT_FALSE(p->fadePending());
}

TEST_F(Player, UnknownKindTextPlaysNothing) {
    auto p = game();
    auto e = p->playSound("SFX_Pop", "effects");
    // The returned entry says that the event was found, not that a sound started. With an unknown
    // kind only the engine's list of plays shows that nothing ran.
    EXPECT_TRUE(e);
    EXPECT_TRUE(engine.plays().empty());
}

TEST_F(Player, CompletionComesAfterTheKindIsClearedAndMayRestartIt) {
    auto p = game();
    std::vector<std::string> log;
    std::function<void(const soundNotice&)> second = [&](const soundNotice& n) { log.push_back("second " + n.kind); };
    p->playSound("SFX_Pop", "sfx", [&](const soundNotice& n) {
        log.push_back("first " + n.kind);
        // The kind has to be idle before the callback runs. If it were cleared afterwards, the
        // clearing would wipe out the sound that this callback starts on the same kind.
        EXPECT_EQ(p->channelOf("sfx"), plat::kNoChannel);
        EXPECT_EQ(p->getPosition("sfx"), -1);
        EXPECT_EQ(p->getTotalTime("sfx"), 300); // the sound stays known
        ASSERT_TRUE(p->playSound("SFX_Pop", "sfx", second));
        EXPECT_NE(p->channelOf("sfx"), plat::kNoChannel);
    });
    rt.advance(300);
    EXPECT_EQ(log, (std::vector<std::string>{"first sfx"}));
    // The second sound started at 300 ms, inside the first one's callback, so it ends at 600. Its
    // own callback replaced the first, which is not called again.
    rt.advance(300);
    EXPECT_EQ(log, (std::vector<std::string>{"first sfx", "second sfx"}));
    EXPECT_EQ(p->channelOf("sfx"), plat::kNoChannel);
}

TEST_F(Player, StoppingNeverCallsBack) {
    auto p = game();
    int first = 0, second = 0;
    p->playSound("SFX_Long", "sfx", [&](const soundNotice&) { ++first; });
    rt.advance(100);
    // A replacing play drops the earlier callback.
    p->playSound("SFX_Pop", "sfx", [&](const soundNotice&) { ++second; });
    // This wait outlasts the 10000 ms of SFX_Long, so a callback that was only delayed by the
    // replacement would still be caught.
    rt.advance(20000);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    for (const char* clear : {"sfx", "*"}) {
        int n = 0;
        p->playSound("QRB_Two", "voiceover", [&](const soundNotice&) { ++n; });
        p->playSound("SFX_Pop", "sfx", [&](const soundNotice&) { ++n; });
        p->clearaudio(clear);
        // Clearing "sfx" leaves the voice running, so that round has to clear it by name as well;
        // "*" takes both at once.
        if (std::string(clear) == "sfx") p->clearaudio("voiceover");
        rt.advance(20000);
        EXPECT_EQ(n, 0) << clear;
        EXPECT_EQ(engine.activeChannels(), 0u);
    }
}

TEST_F(Player, VoiceOneRunsSilentWhileVoiceTwoSpeaks) {
    auto p = game();
    int done = 0;
    // Voice 2 has to be speaking before voice 1 starts, and its 10000 ms cover the whole 3000 ms
    // of the voice under test.
    p->playSound("SFX_Long", "voiceover2");
    p->playSound("QRB_Two", "voiceover", [&](const soundNotice&) { ++done; });
    EXPECT_EQ(engine.volume(p->channelOf("voiceover")), 0);
    EXPECT_NE(p->channelOf("voiceover2"), plat::kNoChannel); // voice 2 goes on
    // The muted voice still runs its full length and reports at the end, so a caller that waits
    // for it is not left hanging.
    rt.advance(3000);
    EXPECT_EQ(done, 1);
    p->clearaudio("voiceover2");
    // With voice 2 gone, a new play of voice 1 gets the event's own volume, 100 in the list and 1
    // in the engine.
    p->playSound("QRB_Two", "voiceover");
    EXPECT_EQ(engine.volume(p->channelOf("voiceover")), 1);
}

TEST_F(Player, FileLookupStorageFirstThenPackagedThenFallbacks) {
    auto p = game();
    // The downloaded copy lasts 120 ms and the packaged one 300, so the total time tells which of
    // them was decoded, apart from the path.
    downloaded("pop", 120);
    p->playSound("SFX_Pop", "sfx");
    EXPECT_NE(engine.plays().back().file.string().find("storage/assets/audio/pop.mp3"), std::string::npos);
    EXPECT_EQ(p->getTotalTime("sfx"), 120);
    // There is no downloaded two_1, so the search goes on to the packaged folder. The choice is
    // made for each file, not for the folder as a whole.
    p->playSound("QRB_Two", "voiceover");
    EXPECT_NE(engine.plays().back().file.string().find("app/assets/glint/audio/game2/audio/two_1.mp3"),
              std::string::npos);

    // A missing music file plays the silent file; the music channel exists.
    auto music = player(audioVariant::game, list(R"(<event eventname="M" volume="80"><audio file="gone"/></event>)"));
    rt.trace().clearRecent();
    // The fallback depends on the kind: music gets the silent file, so that no beep loops in the
    // background, and voices and effects get the beep.
    ASSERT_TRUE(music->playSound("M", "bgmusic"));
    EXPECT_EQ(lastFile(), "silence.mp3");
    EXPECT_NE(music->channelOf("bgmusic"), plat::kNoChannel);
    EXPECT_TRUE(rt.trace().contains("Could not find audio asset gone.mp3"));

    // A missing voice plays the beep; its callback comes at the beep's end.
    int done = 0;
    ASSERT_TRUE(p->playSound("SFX_Missing", "voiceover", [&](const soundNotice&) { ++done; }));
    EXPECT_EQ(lastFile(), "beep.mp3");
    // The beep lasts 250 ms. The callback follows the sound that is really played, so a missing
    // voice delays its caller by that much and no more.
    rt.advance(249);
    EXPECT_EQ(done, 0);
    rt.advance(1);
    EXPECT_EQ(done, 1);
}

// The sound folders are resolved once, the files looked at once a second: a downloaded copy
// that arrives after the packaged one was played is taken, and a downloaded copy that an update
// replaces is played anew, from the next look on; a file that is a symbolic link is taken only
// while it leads inside its folder.
TEST_F(Player, DownloadedFilesAreTakenWithinASecondAndLinksMustStayInside) {
    auto p = player(audioVariant::menu, list(R"(<event eventname="P"><audio file="pop"/></event>)"
                                             R"(<event eventname="In"><audio file="inside"/></event>)"
                                             R"(<event eventname="Out"><audio file="outside"/></event>)"));
    p->playSound("P", "sfx");
    EXPECT_NE(engine.plays().back().file.string().find("app/assets/glint/audio/game2/audio/pop.mp3"),
              std::string::npos);
    downloaded("pop", 120);
    // A full second has to pass before the player is due to look at the files again; without this
    // step it may still go by what it found at the first play.
    rt.advance(1000);
    p->playSound("P", "sfx");
    EXPECT_NE(engine.plays().back().file.string().find("storage/assets/audio/pop.mp3"), std::string::npos);
    EXPECT_EQ(p->getTotalTime("sfx"), 120);
    downloaded("pop", 1200); // an update replaces it
    rt.advance(1000);
    // The path is the same as before and only the content has changed. A decoded sound kept by
    // path alone would still report 120 ms.
    p->playSound("P", "sfx");
    EXPECT_EQ(p->getTotalTime("sfx"), 1200) << "the replaced file is decoded anew";

    namespace fs = std::filesystem;
    const fs::path sounds = root / "storage/assets/audio";
    // This text decodes as a sound of 999 ms, so the place the link leads to is the only thing
    // that can make outside.mp3 count as missing.
    write(root / "secret.mp3", "len 999");
    fs::create_symlink(root / "secret.mp3", sounds / "outside.mp3");
    fs::create_symlink(sounds / "pop.mp3", sounds / "inside.mp3");
    p->playSound("In", "sfx");
    EXPECT_EQ(lastFile(), "inside.mp3");
    p->playSound("Out", "sfx");
    EXPECT_EQ(lastFile(), "beep.mp3") << "a link out of the folder counts as missing";
}

TEST_F(Player, CorruptAndEscapingFilesCountAsMissing) {
    // The fixture's decoder wants text that starts with "len ", so this file exists but cannot be
    // decoded.
    write(root / "app/assets/glint/audio/game2/audio/broken.mp3", "not a sound");
    // From the sound folder, "../../secret" leads exactly here. The file exists and would decode,
    // so only a refusal of the name keeps it from being played.
    write(root / "app/assets/glint/audio/secret.mp3", "len 999");
    auto p = player(audioVariant::menu, list(R"(<event eventname="B"><audio file="broken"/></event>)"
                                             R"(<event eventname="Up"><audio file="../../secret"/></event>)"
                                             R"(<event eventname="Abs"><audio file="/etc/passwd"/></event>)"
                                             R"(<event eventname="Sub"><audio file="../audio/beep"/></event>)"));
    for (const char* event : {"B", "Up", "Abs", "Sub"}) {
        SCOPED_TRACE(event);
        rt.trace().clearRecent();
        ASSERT_TRUE(p->playSound(event, "sfx"));
        EXPECT_EQ(lastFile(), "beep.mp3");
        EXPECT_TRUE(rt.trace().contains("Could not find audio asset"));
        // The name "broken" is acceptable and fails only on its content; the other three are
        // refused by name. The trace is needed to tell, because "../audio/beep" leads back to the
        // beep itself, and the file played would be the same either way.
        EXPECT_EQ(rt.trace().contains("Refused audio file name"), std::string(event) != "B");
    }
}

TEST_F(Player, TimesBeforeDuringAndAfterAPlay) {
    auto p = game();
    EXPECT_EQ(p->getTotalTime("voiceover"), -1);
    EXPECT_EQ(p->getPosition("voiceover"), -1);
    p->playSound("QRB_Two", "voiceover");
    rt.advance(1000);
    EXPECT_EQ(p->getTotalTime("voiceover"), 3000);
    EXPECT_DOUBLE_EQ(p->getPosition("voiceover"), 1000);
    // Clearing ends the position but not the length: the kind still knows the 3000 ms of the sound
    // it last held.
    p->clearaudio("voiceover");
    EXPECT_EQ(p->getTotalTime("voiceover"), 3000);
    EXPECT_EQ(p->getPosition("voiceover"), -1);
    // The star is understood by clearaudio but is not a kind of its own, so it has no time to give
    // even after a voice has played.
    EXPECT_EQ(p->getTotalTime("*"), -1);
}

TEST_F(Player, AnEventThatCannotPlayReportsOnTheNextFrame) {
    struct Case {
        const char* what;
        std::function<std::optional<audioEntry>(audioXML&, audioCallback)> play;
    };
    // These are four ways to end without a sound. SFX_Pop has a single recording, so index 4
    // misses, and the last case shows that the music switch goes by the event's name even when the
    // kind is a voice.
    const Case cases[] = {
        {"unknown event", [](audioXML& p, audioCallback cb) { return p.playSound("SFX_Nope", "sfx", cb); }},
        {"event without entries", [](audioXML& p, audioCallback cb) { return p.playSound("SFX_Empty", "sfx", cb); }},
        {"index past the end",
         [](audioXML& p, audioCallback cb) { return p.playSound("SFX_Pop", "voiceover2", cb, false, 4); }},
        {"refused music name on a voice",
         [](audioXML& p, audioCallback cb) { return p.playSound("MUS_Walking", "voiceover", cb); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the refused music name needs the switch off; the other cases fail whatever it says.
        musicOn = false;
        auto p = game();
        int done = 0;
        EXPECT_FALSE(c.play(*p, [&](const soundNotice&) { ++done; }));
        EXPECT_EQ(done, 0); // never synchronously
        // One frame here is a twelfth of a second, about 83 ms. The longer wait that follows shows
        // that the report comes once and is not repeated.
        rt.advance(1000.0 / 12);
        EXPECT_EQ(done, 1);
        rt.advance(1000);
        EXPECT_EQ(done, 1);
        // Clearing the kind first cancels the report.
        c.play(*p, [&](const soundNotice&) { ++done; });
        // Called without a kind, it has to reach whichever one the case used: sfx, voiceover2 or
        // voiceover. A report still waiting counts as part of the kind and goes with it.
        p->clearaudio();
        rt.advance(1000);
        EXPECT_EQ(done, 1);
    }
    // The trace is not emptied between the cases, so the line from the first one can be looked up
    // after the loop.
    EXPECT_TRUE(rt.trace().contains("Could not find Event sound SFX_Nope"));
}

TEST_F(Player, NoListAndAfterDestroyNothingPlaysOrReports) {
    auto none = player(audioVariant::menu, nullptr);
    int done = 0;
    EXPECT_FALSE(none->playSound("SFX_Pop", "sfx", [&](const soundNotice&) { ++done; }));
    EXPECT_TRUE(rt.trace().contains("Could not find Event sound SFX_Pop"));
    // 200 ms is more than the one frame the report waits for.
    rt.advance(200);
    EXPECT_EQ(done, 1); // no list: the caller still hears back

    auto p = game();
    p->playSound("MUS_App_Background", "bgmusic");
    p->playSound("SFX_Long", "sfx", [&](const soundNotice&) { ++done; });
    // A fade and an effect with a callback are both under way when destroy() comes, so it has
    // something of each to cancel.
    p->fadeoutMusic();
    p->destroy();
    EXPECT_EQ(engine.activeChannels(), 0u);
    EXPECT_FALSE(p->fadePending());
    rt.trace().clearRecent();
    // A destroyed player traces the unknown event as the player without a list does, but its
    // callback is dropped instead of being called a frame later.
    EXPECT_FALSE(p->playSound("SFX_Pop", "sfx", [&](const soundNotice&) { ++done; }));
    EXPECT_TRUE(rt.trace().contains("Could not find Event sound SFX_Pop"));
    // Both clocks move well past anything left over: SFX_Long would end at 10000 ms, and the game
    // fade steps on stage time. The count stays at the 1 from the first player.
    rt.advance(20000);
    stage.advance(5);
    EXPECT_EQ(done, 1);
    p.reset(); // deleting after destroy is fine
}

TEST_F(Player, AnEventWithoutANameEndsTheLookupWithWhatWasGathered) {
    auto p = player(audioVariant::game, list(R"(<event eventname="A"><audio file="pop"/></event>)"
                                             R"(<event volume="100"><audio file="two_1"/></event>)"
                                             R"(<event eventname="A"><audio file="two_2"/></event>)"));
    auto entries = p->getAudio("a");
    // The search stops at the element without a name, so the second A with two_2 is not reached,
    // although it matches.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "pop");
    // The line is traced even though an entry was found, and it gives the name as the caller wrote
    // it, in lower case.
    EXPECT_TRUE(rt.trace().contains("Event a does not exist in xml file"));
}

TEST_F(Player, MalformedListKeepsTheEventsReadBeforeTheFault) {
    // The fault is the audio element inside Broken, which is not closed before its event ends.
    // SFX_Pop is complete by then and stays usable.
    auto xml = parseAudioList(R"(<?xml version="1.0"?><xml><event eventname="SFX_Pop"><audio file="pop"/></event>)"
                              R"(<event eventname="Broken"><audio file="pop"></event></xml>)",
                              rt.trace());
    EXPECT_TRUE(rt.trace().contains("malformed"));
    auto p = player(audioVariant::menu, xml);
    EXPECT_TRUE(p->playSound("SFX_Pop", "sfx"));
    EXPECT_TRUE(parseAudioList("", rt.trace()));
}

TEST_F(Player, ListIsTakenFromStorageFirst) {
    write(root / "app/assets/glint/audio/game2/audio.xml",
          R"(<xml><event eventname="Packaged"><audio file="pop"/></event></xml>)");
    // Storage holds no list yet, so the packaged one is read. This load has to come before the
    // downloaded list is written below.
    auto packagedList = loadAudioList(*folders, rt.trace());
    ASSERT_TRUE(packagedList);
    EXPECT_TRUE(player(audioVariant::menu, packagedList)->playSound("Packaged", "sfx"));
    write(root / "storage/assets/audio.xml", R"(<xml><event eventname="Downloaded"><audio file="pop"/></event></xml>)");
    auto p = player(audioVariant::menu, loadAudioList(*folders, rt.trace()));
    EXPECT_TRUE(p->playSound("Downloaded", "sfx"));
    // The downloaded list takes the place of the packaged one as a whole. The two are not merged,
    // so an event that only the packaged list has is unknown to this player.
    EXPECT_FALSE(p->playSound("Packaged", "sfx"));
}

TEST_F(Player, GameVariantTakesTheAssetStoresListWhenGivenNone) {
    std::string asked;
    // The fifth service, the music switch, is left unset here, and the last one stands in for the
    // asset store and notes the name it is asked for.
    audioServices s{rt, engine, *folders, stage.juggler, {}, [&](const std::string& name) {
                        asked = name;
                        return list(kEvents);
                    }};
    // No list is passed, so the game player asks the store while it is being constructed, by the
    // name given as its third argument.
    audioXML game(audioVariant::game, s, "audio");
    EXPECT_EQ(asked, "audio");
    EXPECT_TRUE(game.playSound("SFX_Pop", "sfx"));
    asked.clear();
    audioXML menu(audioVariant::menu, s, "audio");
    EXPECT_EQ(asked, "");
    // The menu player gets the same store and name but does not ask. It is left without a list,
    // and even an event the store knows is not found.
    EXPECT_FALSE(menu.playSound("SFX_Pop", "sfx"));
}
