/*
 * StageFixture writes a small asset tree into a scratch folder and hands a Scaffold_Mobile the
 * fakes defined here through `services()`. The shell, the two scenes, the particle registry and
 * its effects write to one shared CallLog, so a test can check order across them, not just within
 * one object. A test sets the settings and flags it needs, calls `open()`, then moves time with
 * `run()`. Scenes and registry are made by callbacks, which also leave raw pointers in the fixture
 * for the test to reach them.
 */
#pragma once
// A game stage on the virtual clock with a recording shell, settings, small test scenes and a
// scripted particle registry.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/maze/mazeCheck.h"
#include "app/stage/GameCombined.h"
#include "app/stage/Root.h"
#include "app/stage/Scaffold_Mobile.h"
#include "platform/audio/VirtualAudioEngine.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Stage.h"
#include "platform/storage/Folders.h"
#include "support/ScratchFolder.h"
#include "support/ScreenProfile.h"

namespace stt {

using namespace quorbit;
using plat::stage2d::AssetStore;

// Every call, in order, as text.
struct CallLog {
    std::vector<std::string> calls;
    void add(std::string s) { calls.push_back(std::move(s)); }
    // Entries match as whole text, arguments included: "loadMaze 1" does not find "loadMaze 12".
    bool has(const std::string& s) const { return std::find(calls.begin(), calls.end(), s) != calls.end(); }
    int count(const std::string& s) const { return int(std::count(calls.begin(), calls.end(), s)); }
    // Index of the first call, -1 when missing.
    int at(const std::string& s) const {
        // A missing call gives -1, which is smaller than every real index, so an order check such
        // as `at(a) < at(b)` also needs `has(a)`.
        auto it = std::find(calls.begin(), calls.end(), s);
        return it == calls.end() ? -1 : int(it - calls.begin());
    }
};

struct FakeShell : stageShell {
    CallLog& log;
    bool analytics = true;
    int shots = 0;
    explicit FakeShell(CallLog& l) : log(l) {}
    // Lets a test act in the middle of a progress report. It runs after the log entry is written,
    // and from a copy, so it may replace or clear itself while running.
    std::function<void(double)> onProgress;
    void setProgress(double r) override {
        // Values below 1 lose their number: 0.25 and 0.75 both log "setProgress", and 1 or more
        // logs "setProgress 1".
        log.add(r >= 1 ? "setProgress 1" : "setProgress");
        if (auto f = onProgress) f(r);
    }
    void addProgress() override { log.add("addProgress"); }
    void endProgress() override { log.add("endProgress"); }
    void gotoLevelMenu(bool t) override { log.add(std::string("gotoLevelMenu ") + (t ? "timeout" : "done")); }
    void goBacktoLevels(bool t, bool lost) override {
        // The two flags are written side by side: a timeout without a loss gives "goBacktoLevels
        // 10".
        log.add(std::string("goBacktoLevels ") + (t ? "1" : "0") + (lost ? "1" : "0"));
    }
    void showmessageContext(bool s) override { log.add(std::string("showmessageContext ") + (s ? "1" : "0")); }
    void getMazeLevel() override { log.add("getMazeLevel"); }
    void showScreenShot(bool show, plat::Pixmap picture) override {
        // The log shows only the `show` flag; `shots` rises only when a valid picture came with
        // it.
        if (show && picture.valid()) ++shots;
        log.add(std::string("showScreenShot ") + (show ? "1" : "0"));
    }
    void screenShotResetTimer() override { log.add("screenShotResetTimer"); }
    void saveData() override { log.add("saveData"); }
    bool customevent(const std::string& name, int level, int value) override {
        // With `analytics` off the event is refused and leaves no log entry.
        if (!analytics) return false;
        // A value of -1 is left out: level 3 with -1 logs "name 3", with 7 it logs "name 3 7".
        log.add(name + " " + std::to_string(level) + (value != -1 ? " " + std::to_string(value) : ""));
        return true;
    }
};

// Plain values that a test sets or reads directly; nothing here reaches the log. `setGameLevel`
// neither checks against `max` nor raises it.
struct FakeSettings : stageSettings {
    int level = 1, max = 1;
    bool versionInfo = false, force = false, completed = false, celebrate = false;
    int videos = 0;
    int gameLevel() const override { return level; }
    int maxLevel() const override { return max; }
    bool gameCompleted() const override { return completed; }
    void setGameLevel(int l) override { level = l; }
    bool showVersionInfo() const override { return versionInfo; }
    bool forceLoadingFromInsideApp() const override { return force; }
    int videosVersion() const override { return videos; }
    bool musicOn() const override { return true; }
    void setGameCompleted(bool v) override { completed = v; }
    void setPlayRewardCelebration(bool v) override { celebrate = v; }
};

struct FakeMaze : mazeScene {
    CallLog& log;
    explicit FakeMaze(CallLog& l) : log(l) { setName("Game1"); }
    void setLevel(int) override {}
    void loadMaze(int n) override { log.add("loadMaze " + std::to_string(n)); }
    void destroy(bool b) override { log.add(std::string("Game1.destroy ") + (b ? "1" : "0")); }
};

struct FakeFeeding : feedingScene {
    CallLog& log;
    explicit FakeFeeding(CallLog& l) : log(l) { setName("Game2"); }
    void setLevel(int) override {}
    void destroy() override { log.add("Game2.destroy"); }
    void startMusic() override { log.add("startMusic"); }
    void startGame() override { log.add("startGame"); }
    void loadlevel(int n) override { log.add("loadlevel " + std::to_string(n)); }
};

struct FakeEffect : plat::stage2d::Sprite {
    CallLog& log;
    std::function<void()> done;
    bool paused = false, stopped = false;
    explicit FakeEffect(CallLog& l) : log(l) {}
    void pause(bool p) {
        paused = p;
        log.add(std::string("effect.pause ") + (p ? "1" : "0"));
    }
    // The last particle is gone: detached first, then the completion.
    void finish() {
        removeFromParent();
        // The callback is copied first because it may start another effect, which replaces the
        // registry's `last` and can free this one while the callback still runs.
        if (auto f = done) f();
    }
};

struct FakeRegistry : particleRegistry {
    CallLog& log;
    // The newest effect only; each `createParticles` replaces it. This reference also keeps the
    // effect alive when `finish()` detaches it from its parent.
    std::shared_ptr<FakeEffect> last;
    double x = 0, y = 0, scale = 0;
    explicit FakeRegistry(CallLog& l) : log(l) {}
    std::shared_ptr<plat::stage2d::DisplayObject> createParticles(const std::string& sid,
                                                                  plat::stage2d::Container& parent, double xpos,
                                                                  double ypos, double, std::function<void()> cb,
                                                                  double s) override {
        log.add("createParticles " + sid);
        last = std::make_shared<FakeEffect>(log);
        last->setName(sid);
        last->done = std::move(cb);
        x = xpos;
        y = ypos;
        scale = s;
        parent.addChild(last);
        return last;
    }
    void pauseResumeAnimation(plat::stage2d::DisplayObject& e, bool p) override {
        if (auto* f = dynamic_cast<FakeEffect*>(&e)) f->pause(p);
    }
    void stopAnim(const std::string& sid) override {
        log.add("stopAnim " + sid);
        // Sets a flag only: the effect stays attached and its completion does not run until a test
        // calls `finish()`.
        if (last) last->stopped = true;
    }
    void clearReset(const std::string&) override {}
    void destroy() override { log.add("registry.destroy"); }
};

inline void writeText(const std::filesystem::path& p, const std::string& text) {
    // An ofstream does not create missing folders, so they are made first.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

struct StageFixture {
    testsupport::ScratchFolder dir;
    plat::VirtualClock clock;
    plat::Runtime rt;
    // The lambda creates both folders before the Folders constructor runs, and needs `dir` to be
    // declared earlier.
    plat::Folders folders{[this] {
                              std::filesystem::create_directories(dir / "app");
                              std::filesystem::create_directories(dir / "storage");
                              return dir / "app";
                          }(),
                          dir / "storage"};
    plat::VirtualAudioEngine audio{rt};
    std::unique_ptr<plat::Renderer> renderer = plat::Renderer::createHeadless(64, 64);
    CallLog log;
    FakeShell shell{log};
    FakeSettings settings;
    // These three are null until the matching callback in `services()` runs. They own nothing, so
    // they are valid only while the stage keeps the object.
    FakeRegistry* registry = nullptr;
    FakeMaze* maze = nullptr;
    FakeFeeding* feeding = nullptr;
    // Read when `services()` builds the callbacks, so it must be changed before `open()`.
    bool withParticles = true;
    std::unique_ptr<Scaffold_Mobile> scaffold;

    explicit StageFixture(int w = 480, int h = 320, bool desktop = false)
        : rt(clock, [&] {
              auto d = testsupport::screenProfile(w, h);
              d.desktopRuntime = desktop;
              return d;
          }()) {
        rt.trace().setEchoToStderr(false);
        rt.frames().setFrameRate(60);
        for (const char* n : {"1x", "2x", "3x"}) {
            writeText(dir / "app/assets/glint/textures/game1" / n / "one.bin", "1");
            writeText(dir / "app/assets/glint/textures/game2" / n / "two.bin", "2");
        }
        writeText(dir / "app/assets/glint/textures/game1/mazes.xml", "<mazes from=\"app\"/>");
        writeText(dir / "app/assets/glint/audio/game2/audio.xml", "<xml/>");
    }
    // The scaffold works with the members above and its teardown may still log through the fakes,
    // so it goes while they are alive.
    ~StageFixture() { scaffold.reset(); }

    gameStageServices services() {
        gameStageServices s{rt, folders, shell, settings, &audio, renderer.get(), nullptr, nullptr, {}};
        s.games.mazeLevelsFault = downloadedLevelsFault; // the shell's check of downloaded mazes
        s.games.game1 = [this](Root&) {
            auto g = std::make_shared<FakeMaze>(log);
            maze = g.get();
            log.add("new Game1");
            return g;
        };
        s.games.game2 = [this](Root&) {
            auto g = std::make_shared<FakeFeeding>(log);
            feeding = g.get();
            log.add("new Game2");
            return g;
        };
        if (withParticles)
            s.games.particles = [this](Root&) {
                auto r = std::make_unique<FakeRegistry>(log);
                registry = r.get();
                return r;
            };
        return s;
    }

    void open() {
        // A static flag outlives a single test, so it is set again before each scaffold is built.
        Scaffold_Mobile::b_loadGame2Content = true;
        // The stage size is 480 by 320 here whatever the fixture was given; `w` and `h` shape only
        // the screen profile.
        scaffold = std::make_unique<Scaffold_Mobile>(services(), 480, 320, true, false, 1, nullptr);
    }
    // Runs virtual time (frames at 60 per second, timers, loading).
    void run(double ms) { rt.advance(ms); }
    // Valid only after `open()`, as is `flow()`, which goes through it.
    Root& root() { return *scaffold->root(); }
    GameCombined& flow() { return *root().flow(); }
};

} // namespace stt
