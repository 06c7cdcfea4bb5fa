// The loaded-screen framework on real documents: load order, firing rules, the child registry,
// label commands by name, unloading on the virtual clock, failures and destroy.
#include <gtest/gtest.h>

#include "app/common/scrdocLoader/callBackTimeline.h"
#include "app/common/scrdocLoader/scrdocLayer.h"
#include "app/common/scrdocLoader/timelinemc.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/scrdoc/DocumentLoader.h"
#include "screen_fixture.h"

using namespace quorbit;
using namespace screentest;
using plat::timeline::Clip;

namespace {

// A controller: puts the document on the stage, records what reaches it, and offers the label
// operations rec(text) and setVisible(flag).
struct Screen : callBackTimeline {
    struct Mc : timelinemc {
        Screen& s;
        Mc(scrdocServices& sv, Screen& screen) : timelinemc(sv, &screen), s(screen) {}
        void labelCallBack(const std::vector<labelCommand>& commands) override {
            s.log.push_back("fired");
            timelinemc::labelCallBack(commands);
        }
    };
    ScreenWorld& w;
    std::vector<std::string> log;
    std::unique_ptr<Mc> mc;

    explicit Screen(ScreenWorld& world) : w(world), mc(std::make_unique<Mc>(world.services, *this)) {
        mc->operations().add("rec", {labelParam::text("what")},
                             [this](const labelArgs& a) { log.push_back("rec:" + a.text(0).value_or("null")); });
        mc->operations().add("setVisible", {labelParam::flag("on")}, [this](const labelArgs& a) {
            log.push_back(std::string("setVisible:") + (a.flag(0) ? "1" : "0") + (mc->thismc ? ":mc" : ":nomc"));
        });
        mc->operations().add("quit", {}, [this](const labelArgs&) {
            log.push_back("quit");
            mc->destroy();
        });
        mc->operations().add("ten",
                             {labelParam::text("a"), labelParam::text("b"), labelParam::text("c"),
                              labelParam::text("d"), labelParam::text("e"), labelParam::text("f"),
                              labelParam::text("g"), labelParam::text("h"), labelParam::text("i"),
                              labelParam::text("j")},
                             [this](const labelArgs&) { log.push_back("ten"); });
    }
    void scrdocLoad(const std::string&) override {}
    void scrdocLoaded(timelinemc& c) override {
        log.push_back("loaded");
        w.stage.addChild(c.thismc);
    }
    void scrdocFailed(timelinemc&, const std::string& reason) override { log.push_back("failed:" + reason); }
    void pause(bool) override {}
    void destroy() override { mc->destroy(); }

    scrdocLayer& layer() { return *mc->thescrdocLayer; }
    std::shared_ptr<Clip> kid() { return std::dynamic_pointer_cast<Clip>(mc->thismc->childByName("kid")); }
    void load(const std::string& rel = "assets/doc.scrdoc") {
        mc->loadScrdoc(rel);
        w.rt.loop().runDue(); // the completion, without a frame
    }
    // One frame, then the owner's per-frame check.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            w.frames(1);
            mc->checkLabel();
        }
    }
};

using Log = std::vector<std::string>;

} // namespace

TEST(ScreenLoad, FrameOneCommandsRunBeforeLoadedWhileThismcIsNull) {
    ScreenWorld w;
    w.writeApp("assets/doc.scrdoc", document(3, {{1, "custom:setVisible(0)_custom:rec(a)"}}, 2));
    Screen s(w);
    s.mc->loadScrdoc("assets/doc.scrdoc");
    EXPECT_TRUE(s.log.empty()); // never inside the call
    w.rt.advance(1);
    EXPECT_EQ(s.log, (Log{"fired", "setVisible:0:nomc", "rec:a", "loaded"}));
    ASSERT_NE(s.mc->thismc, nullptr);
    EXPECT_EQ(s.mc->thismc->currentFrame(), 1);
    EXPECT_FALSE(s.mc->thismc->isPlaying());
    EXPECT_FALSE(s.kid()->isPlaying());
    EXPECT_FALSE(s.layer().b_isMonitoring); // as it stood before the forced check
    EXPECT_EQ(s.layer().loadedFrom(), "assets/doc.scrdoc");
}

TEST(ScreenLoad, MonitoringAfterLoadIsWhatItWasEvenWhenTheLabelChangedIt) {
    ScreenWorld w;
    w.writeApp("assets/doc.scrdoc", document(2, {{1, "flash:monitorLayer(1)"}}));
    Screen s(w);
    s.load();
    EXPECT_FALSE(s.layer().b_isMonitoring);
    w.writeApp("assets/off.scrdoc", document(2, {{1, "flash:monitorLayer(0)"}}));
    s.mc->loadScrdoc("assets/off.scrdoc");
    s.mc->monitorLayer(true); // switched on while loading
    w.rt.advance(1);
    EXPECT_TRUE(s.layer().b_isMonitoring);
}

// Fired labels while playing, frame by frame, with monitoring on.
TEST(ScreenFiring, Sequences) {
    const struct {
        const char* what;
        int frames;
        Labels labels;
        int steps;
        Log want; // after the load's own forced check
    } cases[] = {
        {"same text on following frames fires once",
         4,
         {{2, "custom:rec(a)"}, {3, "custom:rec(a)"}},
         3,
         {"fired", "rec:a"}},
        {"a loop back to a labelled frame 1 does not fire again", 3, {{1, "custom:rec(one)"}}, 6, {}},
        {"another label in between lets frame 1 fire again",
         3,
         {{1, "custom:rec(one)"}, {2, "custom:rec(two)"}},
         4,
         {"fired", "rec:two", "fired", "rec:one", "fired", "rec:two"}},
        {"a label without commands still fires and counts",
         3,
         {{1, "intro"}, {2, "custom:rec(two)"}},
         3,
         {"fired", "rec:two", "fired"}},
        {"ten arguments run nothing but the label fires", 2, {{2, "custom:ten(1,2,3,4,5,6,7,8,9,10)"}}, 1, {"fired"}},
        {"unknown operations are skipped", 2, {{2, "custom:nothing(1)_custom:rec(b)"}}, 1, {"fired", "rec:b"}},
        {"flash commands reach the layer",
         4,
         {{2, "flash:stopMC(4)"}, {4, "custom:rec(four)"}},
         2,
         {"fired", "fired", "rec:four"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenWorld w;
        w.writeApp("assets/doc.scrdoc", document(c.frames, c.labels));
        Screen s(w);
        s.load();
        s.log.clear();
        s.mc->monitorLayer(true);
        s.mc->playMC();
        s.step(c.steps);
        EXPECT_EQ(s.log, c.want);
    }
}

TEST(ScreenFiring, PlayOrStopWithAFrameForgetsTheLastLabel) {
    ScreenWorld w;
    w.writeApp("assets/doc.scrdoc", document(3, {{1, "custom:rec(one)"}}));
    Screen s(w);
    s.load();
    s.log.clear();
    s.mc->monitorLayer(true);
    s.mc->checkLabel();
    EXPECT_TRUE(s.log.empty());
    s.mc->stopMC(std::string("1")); // same frame, but the memory is gone
    s.mc->checkLabel();
    EXPECT_EQ(s.log, (Log{"fired", "rec:one"}));
    s.mc->stopMC(); // without a frame: the memory stays
    s.mc->checkLabel();
    EXPECT_EQ(s.log.size(), 2u);
}

// Labels that move the playhead to each other and force a label check (on the root, or on a
// watched child) used to call each other until the stack overflowed. The check they ask for runs
// after the label in hand, in a loop that stops after 32 checks with a trace line; the screen
// loads, and a later check goes on where the loop stopped.
TEST(ScreenFiring, LabelsForcingChecksOfEachOtherRunInABoundedLoop) {
    const struct {
        const char* what;
        std::string doc;
    } cases[] = {
        {"root", document(2, {{1, "x_custom:stopMC(2)_custom:checkLabel(1)_custom:rec(1)"},
                              {2, "y_custom:stopMC(1)_custom:checkLabel(1)_custom:rec(2)"}})},
        {"child", document(2, {{1, "custom:playMC(1,kid)"}}, 2,
                           {{1, "x_custom:stopMC(2)_custom:checkLabel(1)_custom:rec(1)"},
                            {2, "y_custom:stopMC(1)_custom:checkLabel(1)_custom:rec(2)"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenWorld w;
        w.writeApp("assets/doc.scrdoc", c.doc);
        Screen s(w);
        s.load();
        ASSERT_EQ(s.log.back(), "loaded");
        EXPECT_TRUE(w.rt.trace().contains("32 label checks in a row"));
        // Each label's commands ran whole before the next check: its rec follows its moves.
        std::vector<std::string> recs;
        for (const auto& l : s.log)
            if (l.rfind("rec:", 0) == 0) recs.push_back(l);
        ASSERT_GE(recs.size(), 4u);
        EXPECT_EQ(recs[0], "rec:1");
        EXPECT_EQ(recs[1], "rec:2");
        EXPECT_EQ(recs[2], "rec:1");
        EXPECT_LE(recs.size(), 40u);
        s.log.clear();
        s.mc->checkLabel(true);
        EXPECT_FALSE(s.log.empty()) << "a later check goes on";
    }
}

TEST(ScreenFiring, MonitoringSwitch) {
    ScreenWorld w;
    w.writeApp("assets/doc.scrdoc", document(3, {{2, "custom:rec(two)"}}, 3));
    Screen s(w);
    s.load();
    s.log.clear();
    scrdocLayer& L = s.layer();
    s.mc->playMC();
    s.step(1); // monitoring off after load: nothing fires
    EXPECT_TRUE(s.log.empty());
    s.mc->pause(false);
    EXPECT_TRUE(L.b_isMonitoring);
    s.mc->pause(true);
    EXPECT_FALSE(L.b_isMonitoring);
    EXPECT_FALSE(s.mc->thismc->isPlaying()); // paused while playing
    s.mc->pause(false);
    EXPECT_TRUE(s.mc->thismc->isPlaying());
    s.mc->stopAll();
    EXPECT_FALSE(L.b_isMonitoring);
    s.mc->playMC(std::nullopt, std::string("kid")); // a child play switches it on
    EXPECT_TRUE(L.b_isMonitoring);
    s.mc->monitorLayer(false);
    EXPECT_FALSE(L.b_isMonitoring);
    s.mc->checkLabel(true); // forced: checks, then puts the switch back
    EXPECT_EQ(s.log, (Log{"fired", "rec:two"}));
    EXPECT_FALSE(L.b_isMonitoring);
    s.mc->monitorLayer(true);
    s.mc->unloadContent();
    EXPECT_FALSE(L.b_isMonitoring);
}

TEST(ScreenFrames, ReturnLabelFrame) {
    ScreenWorld w;
    w.writeApp(
        "assets/doc.scrdoc",
        document(6, {{2, "intro"}, {3, "custom:rec(x)"}, {4, "loop_flash:playMC(2)"}, {5, "loop_custom:rec(y)"}}));
    Screen s(w);
    s.load();
    scrdocLayer& L = s.layer();
    const struct {
        const char* text;
        int frame;
    } cases[] = {{"5", 5},
                 {"2.5", 2},
                 {"intro", 2},
                 {"loop", 4},
                 {"custom:rec(x)", -1},
                 {"rec", -1},
                 {"02", -1},
                 {"loop_flash:playMC(2)", -1}};
    for (const auto& c : cases) EXPECT_EQ(L.returnLabelFrame(c.text), c.frame) << c.text;
    EXPECT_TRUE(w.rt.trace().contains("label not found: 02"));
    // A missing label moves nothing, but the playing flag follows the call.
    s.mc->stopMC(std::string("intro"));
    s.mc->playMC(std::string("nowhere"));
    EXPECT_EQ(s.mc->thismc->currentFrame(), 2);
    EXPECT_FALSE(s.mc->thismc->isPlaying());
    EXPECT_TRUE(L.isplaying);
}

TEST(ScreenChildren, RegistryRules) {
    ScreenWorld w;
    w.writeApp("assets/doc.scrdoc", document(2, {{1, "custom:playMC(go,kid)"}}, 6,
                                             {{1, "custom:rec(kid1)"},
                                              {2, "go"},
                                              {3, "custom:rec(k3)_custom:stopMC(idle)"},
                                              {5, "idle_flash:stopAll()"},
                                              {6, "custom:stopMC()"}}));
    Screen s(w);
    s.load(); // the root's frame-1 command plays the child from "go"; its frame-1 label never fired
    auto kid = s.kid();
    nestedKinolets& reg = *s.layer().thenestedKinolets;
    EXPECT_EQ(kid->currentFrame(), 2);
    EXPECT_TRUE(kid->isPlaying());
    EXPECT_TRUE(reg.isWatched("kid"));
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "rec:kid1"), 0);
    EXPECT_FALSE(s.layer().b_isMonitoring); // put back after the forced check
    s.mc->monitorLayer(true);
    s.log.clear();
    s.step(1); // frame 3: rec, then stopMC(idle) reaches the child itself
    EXPECT_EQ(s.log, (Log{"rec:k3"}));
    EXPECT_EQ(kid->currentFrame(), 5);
    EXPECT_FALSE(kid->isPlaying());
    s.step(1); // frame 5's label fires; its flash command is ignored for children
    EXPECT_TRUE(s.layer().b_isMonitoring);
    // Child custom:stopMC() without arguments targets the root.
    s.mc->playMC(std::string("6"), std::string("kid"));
    s.mc->playMC();
    s.mc->checkLabel();
    EXPECT_EQ(kid->currentFrame(), 6);
    EXPECT_FALSE(s.mc->thismc->isPlaying());
    EXPECT_FALSE(s.layer().isplaying);
}

TEST(ScreenChildren, StoppedOnlyIsNotWatchedAndPauseResumesOnlyPlayed) {
    ScreenWorld w;
    w.writeApp("assets/doc.scrdoc", document(1, {}, 4, {{3, "custom:rec(k3)"}}));
    Screen s(w);
    s.load();
    nestedKinolets& reg = *s.layer().thenestedKinolets;
    s.mc->stopMC(std::string("3"), std::string("kid"));
    EXPECT_FALSE(reg.isWatched("kid"));
    s.mc->monitorLayer(true);
    s.mc->checkLabel();
    EXPECT_TRUE(s.log.size() == 1); // only "loaded": the unwatched child's label does not fire
    s.mc->playMC(std::nullopt, std::string("ghost")); // unknown: registered, monitoring on
    EXPECT_TRUE(reg.isWatched("ghost"));
    s.mc->playMC(std::nullopt, std::string("kid"));
    s.mc->playMC(std::nullopt, std::string("kid"));
    EXPECT_EQ(std::count_if(reg.monitorList.begin(), reg.monitorList.end(), [](auto& e) { return e->id == "kid"; }), 1);
    s.mc->stopMC(std::string("3"), std::string("kid")); // played, then stopped with a label: still watched
    EXPECT_TRUE(reg.isWatched("kid"));
    s.mc->checkLabel();
    EXPECT_EQ(s.log.back(), "rec:k3");
    s.mc->pause(true);
    s.mc->pause(false);
    EXPECT_FALSE(s.kid()->isPlaying()); // its last action was a stop
    s.mc->playMC(std::nullopt, std::string("kid"));
    s.mc->pause(true);
    EXPECT_FALSE(s.kid()->isPlaying());
    s.mc->pause(false);
    EXPECT_TRUE(s.kid()->isPlaying());
}

TEST(ScreenUnload, RepeatsAt100And200MsOnTheOldLoaderOnly) {
    ScreenWorld w;
    w.writeApp("assets/a.scrdoc", document(3, {}, 2));
    w.writeApp("assets/b.scrdoc", document(4, {}, 2));
    Screen s(w);
    s.load("assets/a.scrdoc");
    auto oldRoot = s.mc->thismc;
    auto oldLoader = s.layer().theloader;
    oldRoot->play();
    s.mc->loadScrdoc("assets/b.scrdoc"); // unloads a at once, repeats later
    EXPECT_FALSE(oldRoot->isPlaying());
    EXPECT_EQ(oldLoader->content(), nullptr);
    w.rt.advance(1);
    auto newRoot = s.mc->thismc;
    ASSERT_NE(newRoot, oldRoot);
    EXPECT_EQ(newRoot->totalFrames(), 4);
    w.rt.advance(300); // the old loader's repeats leave the new document alone
    EXPECT_EQ(s.layer().theloader->content(), newRoot);
    EXPECT_NE(newRoot->childByName("kid"), nullptr);
    EXPECT_EQ(std::count(s.log.begin(), s.log.end(), "loaded"), 2);
    EXPECT_FALSE(w.rt.loop().isPending(s.layer().theInterval));
}

TEST(ScreenUnload, ALoadInProgressNeverCompletesAfterUnload) {
    ScreenWorld w;
    w.writeApp("assets/doc.scrdoc", document(2, {{1, "custom:rec(x)"}}));
    Screen s(w);
    s.mc->loadScrdoc("assets/doc.scrdoc");
    s.mc->unloadContent();
    s.mc->unloadContent(); // repeated: harmless
    w.rt.advance(500);
    EXPECT_TRUE(s.log.empty());
}

TEST(ScreenDestroy, NothingFiresAfterDestroy) {
    ScreenWorld w;
    w.writeApp("assets/doc.scrdoc", document(3, {{1, "custom:rec(one)"}, {2, "custom:rec(two)"}}));
    {
        Screen s(w);
        s.mc->loadScrdoc("assets/doc.scrdoc");
        s.mc->destroy();
        w.rt.advance(500);
        EXPECT_TRUE(s.log.empty());
        s.mc->checkLabel(true);
        s.mc->loadScrdoc("assets/doc.scrdoc");
        w.rt.advance(10);
        EXPECT_TRUE(s.log.empty());
        EXPECT_TRUE(w.rt.trace().contains("scrdocLayer destroy: assets/doc.scrdoc"));
    }
    // A label command that destroys its controller: the rest of the label is dropped.
    w.writeApp("assets/quit.scrdoc", document(2, {{1, "custom:quit()_custom:rec(after)"}}));
    Screen s(w);
    s.load("assets/quit.scrdoc");
    EXPECT_EQ(s.log, (Log{"fired", "quit"}));
    EXPECT_EQ(s.mc->thismc, nullptr);
    w.rt.advance(500);
}

TEST(ScreenFailure, UnreadableDocumentsReachTheOwner) {
    ScreenWorld w;
    Screen s(w);
    s.load("assets/missing.scrdoc");
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0], "failed:assets/missing.scrdoc: cannot be opened");
    EXPECT_TRUE(w.rt.trace().contains("scrdoc: assets/missing.scrdoc: cannot be opened"));
    s.log.clear();
    s.load("../outside.scrdoc");
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_EQ(s.log[0].rfind("failed:", 0), 0u);
}

// Which file a relative path loads: the storage copy only when loading from inside the app is
// not forced, the copy exists and the content version is not 1; a broken copy falls back.
TEST(ScreenFailure, PathChoiceAndFallback) {
    const struct {
        bool force, copy;
        double version;
        const char* from;
    } cases[] = {
        {false, true, 2, "storage:assets/doc.scrdoc"},
        {true, true, 2, "assets/doc.scrdoc"},
        {false, false, 2, "assets/doc.scrdoc"},
        {false, true, 1, "assets/doc.scrdoc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        ScreenWorld w;
        w.force = c.force;
        w.version = c.version;
        w.writeApp("assets/doc.scrdoc", document(2, {}));
        if (c.copy) w.writeStorage("assets/doc.scrdoc", document(5, {}));
        Screen s(w);
        s.load();
        EXPECT_EQ(s.layer().loadedFrom(), c.from);
    }
    ScreenWorld w;
    w.version = 3;
    w.writeApp("assets/doc.scrdoc", document(2, {}));
    w.writeStorage("assets/doc.scrdoc", "<scrdoc version=\"1\">\n<root frames=\"2\"><oops/></root></scrdoc>");
    Screen s(w);
    s.load();
    EXPECT_EQ(s.layer().loadedFrom(), "assets/doc.scrdoc");
    EXPECT_TRUE(w.rt.trace().contains("scrdoc: storage:assets/doc.scrdoc:2: <oops>: unknown element"));
}
