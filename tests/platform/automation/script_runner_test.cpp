/*
 * Runs short script texts through parseScript and ScriptRunner and checks the returned status,
 * message and quit flag against the effects on a Runtime driven by a virtual clock. The fixture's
 * run() parses the text and builds a new ScriptRunner per call, while the clock, runtime, hooks
 * and extensions belong to the fixture, so elapsed time, recorded events and an exit request carry
 * over from one run() to the next inside a test. One recording layer sits in both the layer stack
 * and the pointer dispatcher, which lets a test see drawing, name lookups, dumps and input through
 * the same object. Hooks and extensions must be filled in before the run() that relies on them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/automation/ScriptRunner.h"
#include "platform/render/DisplayLayer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/runtime/Runtime.h"

using namespace std::chrono_literals;

using namespace plat;

namespace {

// A display layer with fixed named objects that records the pointer events it gets.
struct RecordingLayer : DisplayLayer {
    // The transparent comparator lets findNamed search with a string_view without building a
    // std::string, and the sorted order keeps dumpTree output the same from run to run.
    std::map<std::string, Rect, std::less<>> named;
    std::vector<PointerEvent> events;
    // Runs parallel to events: entry i is the virtual time at which events[i] arrived.
    std::vector<double> eventTimes;
    // Must be set before the first pointer event, because handlePointer dereferences it unchecked;
    // the Runner constructor does this.
    const Clock* clock = nullptr;

    // Covers 10 to 30 on both axes. The screenshot test reads a pixel inside and one outside it,
    // and the blank-frame test needs it as a second colour.
    void draw(Renderer& r) override { r.fillRect({10, 10, 20, 20}, Affine{}, Color::rgb(0xff0000)); }
    bool handlePointer(const PointerEvent& e) override {
        events.push_back(e);
        eventTimes.push_back(clock->nowMs());
        // Moves are recorded too, although they return false where a press or release returns
        // true.
        return e.phase != PointerPhase::Move;
    }
    std::optional<Rect> findNamed(std::string_view path) const override {
        auto it = named.find(path);
        if (it == named.end()) return std::nullopt;
        return it->second;
    }
    void dumpTree(std::ostream& out) const override {
        for (const auto& [n, r] : named) out << n << " " << r.x << "," << r.y << "\n";
    }
};

struct Runner : ::testing::Test {
    // Declared before rt, whose initializer takes the clock; members are built in declaration
    // order.
    VirtualClock clock;
    Runtime rt{clock, *DeviceProfile::byName("phone")}; // 480x320
    LayerStack layers;
    RecordingLayer layer;
    AutomationHooks hooks;
    // Has to match the 480x320 profile above, since the screenshot test checks those dimensions.
    std::unique_ptr<Renderer> renderer = Renderer::createHeadless(480, 320);
    // Named after the running test so that tests in parallel processes do not share files.
    // current_test_info() is valid here because gtest builds the fixture while its test is the
    // current one.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("quorbit-runner-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    Runner() {
        rt.trace().setEchoToStderr(false);
        layer.clock = &clock;
        // The stack serves drawing, lookups and dumps, and the next line adds the same layer for
        // pointer events. They are separate registrations, so removing the layer from one leaves
        // the other in place.
        layers.add(&layer, layer_z::kGpuStage);
        rt.pointers().addLayer(&layer, layer_z::kGpuStage);
        std::filesystem::create_directories(dir);
    }
    ~Runner() override { std::filesystem::remove_all(dir); }

    ScriptExtensions extensions;

    // A text that does not parse fails the test and yields status 2, which no test expects, so it
    // cannot pass for a command that failed with status 1.
    ScriptOutcome run(const std::string& text) {
        auto parsed = parseScript(text, &extensions);
        if (auto* err = std::get_if<ScriptError>(&parsed)) {
            ADD_FAILURE() << "script does not parse: line " << err->line << ": " << err->message;
            return {2, "", false};
        }
        // The snapshot is a callback, so a frame is drawn only when a command asks for one and not
        // on every step of time.
        ScriptRunner runner(
            rt, layers, [&] { return snapshotFrame(*renderer, layers); }, hooks, &extensions);
        return runner.run(std::get<Script>(parsed));
    }
};

} // namespace

TEST_F(Runner, AdvanceAndFramesMoveTheVirtualClock) {
    int fired = 0;
    // 299 ms leave the timer one short and the next script's 1 ms brings it to exactly 300, so
    // time adds up across separate run() calls.
    rt.loop().setTimeout(300ms, [&] { ++fired; });
    rt.frames().setFrameRate(10);
    EXPECT_EQ(run("advance 299").status, 0);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(run("advance 1").status, 0);
    EXPECT_EQ(fired, 1);
    const auto before = rt.frames().frameCount();
    const double t0 = clock.nowMs();
    EXPECT_EQ(run("frames 5\nframes 0").status, 0);
    EXPECT_EQ(rt.frames().frameCount(), before + 5);
    // At 10 frames a second five frames take at most 500 ms. The first may come sooner than a full
    // interval, hence a range rather than an exact time.
    EXPECT_LE(clock.nowMs() - t0, 500.0);
    EXPECT_GT(clock.nowMs() - t0, 300.0);
}

TEST_F(Runner, TapSendsHoverPressAndReleaseAtThePoint) {
    EXPECT_EQ(run("tap 40 50").status, 0);
    ASSERT_EQ(layer.events.size(), 3u);
    EXPECT_EQ(layer.events[0].phase, PointerPhase::Move);
    EXPECT_EQ(layer.events[1].phase, PointerPhase::Down);
    EXPECT_EQ(layer.events[2].phase, PointerPhase::Up);
    for (const auto& e : layer.events) {
        EXPECT_EQ(e.x, 40);
        EXPECT_EQ(e.y, 50);
        EXPECT_EQ(e.id, 0);
    }
    // The release must also end the binding of pointer 0, or a later tap would start with the
    // pointer still held.
    EXPECT_FALSE(rt.pointers().isBound(0));
}

TEST_F(Runner, TapNameHitsTheCentreOfTheVisiblePart) {
    layer.named["menu/play"] = Rect{100, 100, 40, 20};
    // The visible part spans 460..480 by 300..320, so the tap lands at 470,310. The centre of the
    // whole rectangle would be 480,320, right on the stage's corner.
    layer.named["half"] = Rect{460, 300, 40, 40}; // only 20x20 of it is on the 480x320 stage
    layer.named["gone"] = Rect{500, 0, 10, 10};
    EXPECT_EQ(run("tap-name menu/play\ntap-name half").status, 0);
    ASSERT_EQ(layer.events.size(), 6u);
    // A tap gives three events, so indexes 1 and 4 are the two presses. The first is at 100 + 40/2
    // = 120 and 100 + 20/2 = 110.
    EXPECT_EQ(layer.events[1].x, 120);
    EXPECT_EQ(layer.events[1].y, 110);
    EXPECT_EQ(layer.events[4].x, 470);
    EXPECT_EQ(layer.events[4].y, 310);

    auto missing = run("advance 1\ntap-name nothing");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.message, "FAIL line 2: no display object named \"nothing\"");
    // The name is found, but the rectangle starts at x 500, beyond the 480 wide stage, so the
    // message differs from that of an unknown name.
    auto off = run("tap-name gone");
    EXPECT_EQ(off.status, 1);
    EXPECT_EQ(off.message, "FAIL line 1: \"gone\" is not on the stage");
}

TEST_F(Runner, DragMovesInStepsOverItsDuration) {
    const double t0 = clock.nowMs();
    EXPECT_EQ(run("drag 0 0 100 50 100").status, 0);
    ASSERT_GE(layer.events.size(), 4u);
    EXPECT_EQ(layer.events[1].phase, PointerPhase::Down);
    EXPECT_EQ(layer.events.back().phase, PointerPhase::Up);
    EXPECT_EQ(layer.events.back().x, 100);
    EXPECT_EQ(layer.events.back().y, 50);
    EXPECT_DOUBLE_EQ(layer.eventTimes.back() - t0, 100.0);
    // Moves in between carry the press and march along the line.
    double lastX = 0;
    // Skips the hover and the press at the front and the release at the end. The size check above
    // guarantees at least one pass, and since the line runs from 0,0 to 100,50, y is half of x at
    // every step.
    for (std::size_t i = 2; i + 1 < layer.events.size(); ++i) {
        EXPECT_EQ(layer.events[i].phase, PointerPhase::Move);
        EXPECT_TRUE(layer.events[i].pressed);
        EXPECT_GT(layer.events[i].x, lastX);
        EXPECT_DOUBLE_EQ(layer.events[i].y, layer.events[i].x / 2);
        lastX = layer.events[i].x;
    }
}

TEST_F(Runner, BackKeyExitsUnlessCancelledAndNothingRunsAfterExit) {
    // Cancelling the key's default is what keeps Back from requesting an exit here; the handler is
    // removed below by the same owner pointer.
    rt.app().keyDown.add(this, [](KeyPress& k) {
        if (k.key() == DeviceKey::Back) k.preventDefault();
    });
    EXPECT_EQ(run("key back\nkey home").status, 0);
    EXPECT_FALSE(rt.app().exitRequested());
    rt.app().keyDown.remove(this);

    EXPECT_EQ(run("key home").status, 0);
    EXPECT_FALSE(rt.app().exitRequested());
    // A script that ends right after the exit is fine; one that goes on fails on the next line.
    EXPECT_EQ(run("key back").status, 0);
    EXPECT_TRUE(rt.app().exitRequested());
    // The exit request stays in the runtime, so a new script already fails on its first line. The
    // message has no "(after line N)" part because the exit did not happen during this script.
    auto after = run("advance 10\n# comment\nexpect-named x\nquit");
    EXPECT_EQ(after.status, 1);
    EXPECT_EQ(after.message, "FAIL line 1: the application has exited");
}

TEST_F(Runner, ExitDuringTheScriptStopsTheRest) {
    rt.loop().setTimeout(50ms, [&] { rt.app().requestExit(); });
    auto out = run("advance 100\nexpect-named x\n");
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.message, "FAIL line 2: the application has exited (after line 1)");
    EXPECT_EQ(run("quit").status, 0);
}

TEST_F(Runner, LifecycleAndInvokeReachTheApplication) {
    std::vector<std::string> log;
    rt.app().activated.add(this, [&] { log.push_back("activated"); });
    rt.app().deactivated.add(this, [&] { log.push_back("deactivated"); });
    rt.app().invoked.add(this, [&](const std::vector<std::string>& a) { log.push_back("invoke " + a.at(0)); });
    // The second deactivate finds the application already inactive and raises no event, which is
    // why the log holds "deactivated" once.
    EXPECT_EQ(run("lifecycle deactivate\nlifecycle deactivate\nlifecycle activate\ninvoke x://y").status, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivated", "activated", "invoke x://y"}));
}

TEST_F(Runner, TypeAndEraseReachTheTextInput) {
    std::string field;
    rt.text().typed.add(this, [&](const std::string& s) { field += s; });
    rt.text().erased.add(this, [&] {
        // Calling pop_back on an empty string is undefined, so erasing past the start has to be
        // ignored.
        if (!field.empty()) field.pop_back();
    });
    // The field goes from "Anna" to "An" to "An b". The quotes keep the leading space, and a count
    // of 0 erases nothing.
    EXPECT_EQ(run("type Anna\nerase 2\ntype \" b\"\nerase 0").status, 0);
    EXPECT_EQ(field, "An b");
}

TEST_F(Runner, LabelCommandsNeedTheMainTimeline) {
    for (const char* script : {"expect-label menu", "until-label menu 100"}) {
        auto out = run(script);
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.message, "FAIL line 1: no main timeline yet") << script;
    }
    // A hook that returns no label gives the same message as the unset hook above.
    hooks.mainLabel = [] { return std::optional<std::string>(); };
    EXPECT_EQ(run("expect-label menu").message, "FAIL line 1: no main timeline yet");
}

TEST_F(Runner, ExpectAndUntilLabel) {
    std::string label = "intro";
    hooks.mainLabel = [&] { return std::optional<std::string>(label); };
    // Due at 1000 ms. The failed wait below uses up exactly 500 of them, so the second wait starts
    // at 500 and succeeds well inside its 2000 ms limit.
    rt.loop().setTimeout(1s, [&] { label = "mommyMenu1"; });
    EXPECT_EQ(run("expect-label intro").status, 0);
    EXPECT_EQ(run("expect-label menu").message, "FAIL line 1: label is \"intro\", expected \"menu\"");

    auto late = run("until-label mommyMenu1 500");
    EXPECT_EQ(late.status, 1);
    EXPECT_EQ(late.message, "FAIL line 1: label \"mommyMenu1\" not reached within 500 ms (label is \"intro\")");
    EXPECT_DOUBLE_EQ(clock.nowMs(), 500.0);

    EXPECT_EQ(run("until-label mommyMenu1 2000\nexpect-label mommyMenu1").status, 0);
    EXPECT_GE(clock.nowMs(), 1000.0);
    EXPECT_LT(clock.nowMs(), 1200.0); // stops at the first frame that shows the label
}

TEST_F(Runner, ExpectSetting) {
    EXPECT_EQ(run("expect-setting maxLevel 1").message, "FAIL line 1: no settings store yet");
    // An empty string is a real value that a script can expect as "", while nullopt means the name
    // is unknown.
    hooks.settingText = [](const std::string& name) -> std::optional<std::string> {
        if (name == "maxLevel") return "3";
        if (name == "sLang") return "";
        return std::nullopt;
    };
    EXPECT_EQ(run("expect-setting maxLevel 3\nexpect-setting sLang \"\"").status, 0);
    EXPECT_EQ(run("expect-setting maxLevel 4").message, "FAIL line 1: maxLevel is \"3\", expected \"4\"");
    EXPECT_EQ(run("expect-setting nope 1").message, "FAIL line 1: unknown setting \"nope\"");
}

TEST_F(Runner, ExpectTraceAndNamed) {
    rt.trace().write("update: result 0");
    layer.named["leaf"] = Rect{0, 0, 5, 5};
    // The expected text runs to the end of the line, spaces included, and needs to match only part
    // of a trace line.
    EXPECT_EQ(run("expect-trace result 0\nexpect-named leaf").status, 0);
    EXPECT_EQ(run("expect-trace result 4").message, "FAIL line 1: no trace line contains \"result 4\"");
    EXPECT_EQ(run("expect-named tree").message, "FAIL line 1: no display object named \"tree\"");
}

TEST_F(Runner, AnswerAlertGoesToTheHook) {
    EXPECT_EQ(run("answer-alert 0").message, "FAIL line 1: no alert is showing");
    std::vector<int> answers;
    bool showing = true;
    // Returning false tells the runner that there was nothing to answer, which it reports just
    // like an unset hook.
    hooks.answerAlert = [&](int b) {
        if (!showing) return false;
        answers.push_back(b);
        showing = false;
        return true;
    };
    EXPECT_EQ(run("answer-alert 1").status, 0);
    EXPECT_EQ(answers, std::vector<int>{1});
    EXPECT_EQ(run("answer-alert 0").message, "FAIL line 1: no alert is showing");
}

TEST_F(Runner, ScreenshotAndDumpTreeWriteFiles) {
    layer.named["leaf"] = Rect{1, 2, 3, 4};
    const auto png = (dir / "shot.png").string(), tree = (dir / "tree.txt").string();
    EXPECT_EQ(run("screenshot " + png + "\ndump-tree " + tree).status, 0);
    const Pixmap shot = Pixmap::loadFile(png);
    ASSERT_TRUE(shot.valid());
    EXPECT_EQ(shot.width(), 480);
    EXPECT_EQ(shot.height(), 320);
    // Pixels read as red, green, blue, alpha from the high byte down: opaque red inside the
    // square, opaque black outside.
    EXPECT_EQ(shot.pixel(15, 15), 0xff0000ffu);
    EXPECT_EQ(shot.pixel(100, 100), 0x000000ffu);
    std::ifstream in(tree);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_NE(s.str().find("leaf 1,2"), std::string::npos);

    // The folder does not exist and the commands do not create it, so opening the file fails and
    // the message repeats the path.
    const auto bad = (dir / "no-such-folder" / "x.png").string();
    EXPECT_EQ(run("screenshot " + bad).message, "FAIL line 1: cannot write the screenshot \"" + bad + "\"");
    const auto badTree = (dir / "no-such-folder" / "t.txt").string();
    EXPECT_EQ(run("dump-tree " + badTree).message, "FAIL line 1: cannot write the tree to \"" + badTree + "\"");
}

TEST_F(Runner, ExpectNotBlankLooksAtTheDrawnFrame) {
    EXPECT_EQ(run("expect-not-blank").status, 0);
    // Without its only layer the frame has a single colour left.
    layers.remove(&layer);
    EXPECT_EQ(run("expect-not-blank").message, "FAIL line 1: the frame is blank (one colour everywhere)");
}

TEST_F(Runner, QuitEndsTheScriptAtOnce) {
    // The second line would fail with status 1, so status 0 shows that it never ran.
    auto out = run("quit\nexpect-named nothing");
    EXPECT_EQ(out.status, 0);
    EXPECT_TRUE(out.quit);
}

TEST_F(Runner, TenVirtualMinutesOfFramesRunWithoutDrawing) {
    rt.frames().setFrameRate(60);
    int renders = 0;
    rt.frames().render.add(this, [&] { ++renders; });
    EXPECT_EQ(run("advance 600000").status, 0);
    // 600 seconds at 60 frames a second make 36000 frames, counted without the render event firing
    // once.
    EXPECT_GE(rt.frames().frameCount(), 36000u);
    EXPECT_EQ(renders, 0);
}

// A command the game adds runs the built-in commands it stands for, under its own line; its
// failures, and those of its steps, name it.
TEST_F(Runner, ExtensionsRunTheirStepsAndReportTheirFailures) {
    std::vector<std::string> seen;
    extensions.commands.push_back(
        {"poke", "poke WHERE N", {ExtensionArg::Word, ExtensionArg::Number}, [&](const std::vector<std::string>& a) {
             seen = a;
             if (a[0] == "nowhere") return ExtensionResult::fail("there is no " + a[0]);
             // Lacks the y coordinate. The script itself parses, and the error shows up only when
             // the command runs and its steps are parsed.
             if (a[0] == "bad") return ExtensionResult::run("tap 1");
             if (a[0] == "unknown") return ExtensionResult::run("tap-name nothing");
             return ExtensionResult::run("tap " + a[1] + " 7\nadvance 100\n");
         }});
    const double t0 = clock.nowMs();
    EXPECT_EQ(run("poke here 40").status, 0);
    // Arguments arrive as text, even those declared as Number.
    EXPECT_EQ(seen, (std::vector<std::string>{"here", "40"}));
    ASSERT_EQ(layer.events.size(), 3u);
    EXPECT_EQ(layer.events[1].x, 40);
    EXPECT_GE(clock.nowMs() - t0, 100.0);
    EXPECT_EQ(run("advance 1\npoke nowhere 1").message, "FAIL line 2: poke: there is no nowhere");
    EXPECT_NE(run("poke bad 1").message.find("poke: its steps do not parse"), std::string::npos);
    EXPECT_EQ(run("poke unknown 1").message, "FAIL line 1: poke: no display object named \"nothing\"");
}

TEST_F(Runner, AnExtensionsWaitStepsFramesUntilItsConditionOrFails) {
    rt.frames().setFrameRate(60);
    int calls = 0;
    extensions.commands.push_back(
        {"wait-for", "wait-for MS", {ExtensionArg::Number}, [&](const std::vector<std::string>& a) {
             // The condition turns true on its eleventh look. With frames about 16.7 ms apart that
             // takes roughly 170 ms, which the bounds of 100 and 300 ms enclose.
             return ExtensionResult::wait([&] { return ++calls > 10; }, std::stod(a[0]), "tenth look");
         }});
    const double t0 = clock.nowMs();
    EXPECT_EQ(run("wait-for 1000").status, 0);
    EXPECT_GT(clock.nowMs() - t0, 100.0);
    EXPECT_LT(clock.nowMs() - t0, 300.0);
    // Puts the counter far out of reach, so the 50 ms limit runs out first.
    calls = -1000;
    EXPECT_EQ(run("wait-for 50").message, "FAIL line 1: wait-for: no tenth look within 50 ms");
}

TEST_F(Runner, DumpTreeEndsWithTheGamesOwnLines) {
    layer.named["a"] = Rect{1, 2, 3, 4};
    extensions.dumps.push_back([](std::ostream& out) { out << "game-state ok\n"; });
    const auto file = dir / "tree.txt";
    EXPECT_EQ(run("dump-tree " + file.string()).status, 0);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // The exact match fixes the order: a header for the layer, the layer's lines, then the lines
    // of the extensions.
    EXPECT_EQ(text.str(), "# layer z=100\na 1,2\ngame-state ok\n");
}
