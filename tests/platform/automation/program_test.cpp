#include <gtest/gtest.h>

#include <fstream>

#include "platform/Program.h"
#include "platform/ProgramPlatform.h"
#include "platform/native/ExtensionContext.h"
#include "platform/native/ExtensionRegistry.h"
#include "platform/render/Pixmap.h"
#include "platform/stage2d/PictureCache.h"
#include "platform/storage/FileSystem.h"
#include "support/ScratchFolder.h"

using namespace plat;

namespace {

struct AutomationRun : ::testing::Test {
    testsupport::ScratchFolder scratch;
    VirtualClock clock;

    ProgramOptions options() {
        ProgramOptions o;
        o.headless = true;
        o.storageDir = scratch / "storage";
        o.appDir = scratch / "app";
        o.script = scratch / "run.qs";
        return o;
    }
    int runScript(const std::string& text, const GameStart& start) {
        std::ofstream(scratch / "run.qs") << text;
        Program program(options());
        return program.run(start);
    }
};

// What reached the game, kept beyond its life.
struct GameLog {
    int invokes = 0;
    bool destroyed = false;
};

// A game that answers the label hook and records its start arguments and its end.
struct FakeGame final : GameSession {
    FakeGame(Services& s, GameLog& log) : services(s), log(log) {
        s.automation->mainLabel = []() -> std::optional<std::string> { return "start"; };
        s.runtime->app().invoked.add(this, [this](const std::vector<std::string>&) { ++this->log.invokes; });
    }
    void destroy() override {
        services.automation->mainLabel = nullptr;
        services.runtime->app().invoked.removeOwner(this);
        log.destroyed = true;
    }
    Services& services;
    GameLog& log;
};

} // namespace

TEST_F(AutomationRun, TheModeHasEveryServiceAndAScriptedAlert) {
    ProgramPlatform p(options(), clock, 1, ProgramPlatform::Mode::Automation);
    const Services& s = p.services();
    EXPECT_TRUE(s.runtime && s.folders && s.layers && s.fonts && s.sharedObjects && s.files && s.extensions && s.urls &&
                s.audio && s.http && s.automation);
    EXPECT_FALSE(s.renderer); // until the mode's renderer is attached
    EXPECT_EQ(ProgramPlatform::sharedObjectFolder(*s.folders), scratch / "storage" / "sharedobjects");

    // The alert waits for the script: no answer before one is showing, one answer per alert.
    auto alert = s.extensions->createContext("kelvane.AirAlert");
    ASSERT_TRUE(alert);
    std::vector<std::string> answers;
    alert->statusEvents().add(this, [&](const StatusEvent& e) { answers.push_back(e.code + " " + e.level); });
    EXPECT_FALSE(p.hooks().answerAlert(0));
    alert->call("AirAlertShowAlert", {"Title", "Message", "No", "Yes"});
    EXPECT_TRUE(p.hooks().answerAlert(1));
    EXPECT_FALSE(p.hooks().answerAlert(0));
    p.runtime().advance(0);
    EXPECT_EQ(answers, std::vector<std::string>{"CLICK 1"});

    // The pinning check answers "not pinned" on its own.
    auto pinning = s.extensions->createContext("kelvane.pinning");
    ASSERT_TRUE(pinning);
    std::vector<std::string> pinned;
    pinning->statusEvents().add(this, [&](const StatusEvent& e) { pinned.push_back(e.code + " " + e.level); });
    pinning->call("isPinned", {});
    p.runtime().advance(0);
    EXPECT_EQ(pinned, std::vector<std::string>{"CHECK_PINNED false"});
    alert->statusEvents().removeOwner(this);
    pinning->statusEvents().removeOwner(this);
}

// The kept pictures are the platform's: the system's low-memory report empties them.
TEST_F(AutomationRun, LowMemoryDropsTheKeptPictures) {
    ProgramPlatform p(options(), clock, 1, ProgramPlatform::Mode::Automation);
    stage2d::PictureCache* pictures = p.services().pictures;
    ASSERT_TRUE(pictures);
    Pixmap img(4, 4);
    ASSERT_TRUE(img.savePng((scratch / "storage" / "p.png").string()));
    EXPECT_TRUE(pictures->load(scratch / "storage" / "p.png").picture);
    EXPECT_EQ(pictures->size(), 1u);
    p.runtime().app().lowMemory.emit();
    EXPECT_EQ(pictures->size(), 0u);
}

// The virtual clock does not run ahead of the file worker: reads asked for before a step have
// answered by its end, however long the worker takes (else a script's waits in virtual time
// would pass before a file read on a loaded machine).
TEST_F(AutomationRun, FileReadsAnswerBeforeVirtualTimeMovesOn) {
    ProgramPlatform p(options(), clock, 1, ProgramPlatform::Mode::Automation);
    std::ofstream(scratch / "storage" / "large.bin", std::ios::binary) << std::string(4 << 20, 'q');
    int answered = 0;
    for (int i = 0; i < 10; ++i)
        p.services().files->readBytes(FolderRoot::Storage, "large.bin", [&](BytesReadResult r) {
            EXPECT_TRUE(r.ok) << r.error;
            ++answered;
        });
    p.runtime().advance(1);
    EXPECT_EQ(answered, 10);
}

TEST_F(AutomationRun, ExitStatusAndTheGameLifeCycle) {
    GameLog log;
    const GameStart start = [&](Services& s, const ProgramOptions&) {
        log = GameLog{};
        return std::unique_ptr<GameSession>(std::make_unique<FakeGame>(s, log));
    };

    EXPECT_EQ(runScript("advance 10\nexpect-label start\n", start), 0);
    EXPECT_TRUE(log.destroyed);
    EXPECT_EQ(log.invokes, 1); // the start arguments arrive as the first event

    testing::internal::CaptureStderr();
    EXPECT_EQ(runScript("advance 10\n\nexpect-label menu\nadvance 10\n", start), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("FAIL line 3: label is \"start\", expected \"menu\""),
              std::string::npos);
    EXPECT_TRUE(log.destroyed);

    testing::internal::CaptureStderr();
    EXPECT_EQ(runScript("advance ten\n", start), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 1"), std::string::npos);
}

TEST_F(AutomationRun, AnUnreadableScriptRunsNothing) {
    bool started = false;
    auto o = options();
    o.script = scratch / "missing.qs";
    Program program(o);
    testing::internal::CaptureStderr();
    EXPECT_EQ(program.run([&](Services&, const ProgramOptions&) {
        started = true;
        return std::unique_ptr<GameSession>();
    }),
              2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read the script"), std::string::npos);
    EXPECT_FALSE(started);
}
