// The parental gate: the challenge, the keypad rules, the delivery to its callers, the store
// look; and the partner promotion with its own gate.
#include <gtest/gtest.h>

#include "app/menus/babygate.h"
#include "app/menus/doPondleDialog.h"
#include "app/menus/settingsMenus.h"
#include "app/online/alertManager.h"
#include "app/online/onlineServices.h"
#include "app/common/onlineSettings.h"
#include "menus_fixture.h"

using namespace quorbit;
using namespace menutest;

namespace {

// Random numbers from a list, the last one repeated.
std::function<double()> numbers(std::vector<double> v) {
    // The position is shared, so copies of this function go on through one list instead of
    // starting over. The list must not be empty, or size() - 1 would wrap around.
    auto i = std::make_shared<std::size_t>(0);
    return [v, i] {
        const double r = v[std::min(*i, v.size() - 1)];
        ++*i;
        return r;
    };
}

// Stands for a caller whose handler closes the gate: with gate set, it calls destroy() from inside
// the gate's own callback, so the gate must bear being torn down while it delivers. With gate null
// or destroysGate false it just records the results.
struct Caller : babygateCallback {
    std::vector<int> results;
    babygate* gate = nullptr;
    bool destroysGate = true;
    void onGateClose(int r) override {
        results.push_back(r);
        if (destroysGate && gate) gate->destroy();
    }
};

struct FirstScreen : parentGateCallback {
    std::vector<int> results;
    void onparentGateClose(int r) override { results.push_back(r); }
};

// Loads the settings menu and borrows the gate from it: gate is a plain pointer and is not to be
// used once the menu is gone.
struct Gate : MenuWorld {
    std::unique_ptr<settingsMenus> menu;
    babygate* gate = nullptr;
    void SetUp() override {
        globalSettings::AcceptLicence = 1;
        menu = std::make_unique<settingsMenus>(*menus, loader);
        menu->scrdocLoad(settingsMenus::kDocument);
        advance(1);
        ASSERT_NE(menu->thismc, nullptr);
        gate = menu->thebabygate();
        ASSERT_NE(gate, nullptr);
    }
    void TearDown() override {
        if (menu) menu->destroy();
    }
    void key(char digit) { tap(gate->thisMC->childByName(std::string("btn") + digit).get()); }
    void type(const std::string& digits) {
        for (char d : digits) key(d);
    }
    // Differs from the code in the first digit alone and still has three different digits. That
    // digit becomes 9, or 8 if it was 9; if the new one already stands in second or third place, 7
    // is taken, or 6 where 7 is in use too. So 123 gives 923, 098 gives 798 and 978 gives 678.
    std::string wrongCode() const {
        std::string w = gate->code;
        w[0] = w[0] == '9' ? '8' : '9';
        if (w == gate->code || w[0] == w[1] || w[0] == w[2]) w[0] = w[1] == '7' || w[2] == '7' ? '6' : '7';
        return w;
    }
};

} // namespace

TEST(GateChallenge, ThreeDifferentDigitsFromTheSharedShuffleAsWords) {
    plat::Trace trace;
    trace.setEchoToStderr(false);
    plat::timeline::DisplayEnv env{trace};
    auto field = std::make_shared<plat::timeline::TextField>(env);
    struct Case {
        std::vector<double> r;
        std::string code, words;
    } cases[] = {
        // index round-half-up(r x (left - 1)) out of 1 2 3 4 5 6 7 8 9 0
        {{0.0}, "123", "ONE, TWO, THREE"},
        {{0.99}, "098", "ZERO, NINE, EIGHT"},
        {{0.34, 0.0, 0.57}, "417", "FOUR, ONE, SEVEN"},
    };
    // A drawn digit leaves the list, so the next index counts over one digit fewer. In the last
    // case 0.34 x 9 = 3.06 gives index 3, the 4; 0.0 gives the 1; and out of 2 3 5 6 7 8 9 0, 0.57
    // x 7 = 3.99 gives index 4, the 7.
    for (const Case& c : cases) {
        generateNumbers g(field, numbers(c.r));
        EXPECT_EQ(g.generate(), c.code);
        EXPECT_EQ(field->text(), c.words);
        EXPECT_EQ(g.theNumberSequence, c.words);
    }
    // Any draw gives three different digits.
    for (double r : {0.1, 0.25, 0.5, 0.6, 0.9}) {
        generateNumbers g(field, numbers({r, 1 - r, r / 2}));
        const std::string code = g.generate();
        ASSERT_EQ(code.size(), 3u);
        EXPECT_TRUE(code[0] != code[1] && code[1] != code[2] && code[0] != code[2]) << code;
    }
}

TEST(GateChallenge, WordsComeFromTheAlertManagerOfTheLanguage) {
    plat::Trace trace;
    trace.setEchoToStderr(false);
    plat::timeline::DisplayEnv env{trace};
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    onlineServices online;
    onlineSettings values;
    online.settings = &values;
    online.runtime = &rt;
    // This reader never calls back, so no loaded text can replace the words set by hand below.
    online.readText = [](plat::FolderRoot, const std::string&, std::function<void(plat::TextReadResult)>,
                         std::uint64_t) {};
    alertManager alerts(online);
    alerts.number4 = "QUATRE";
    alerts.number1 = "UN";
    alerts.number7 = "SEPT";
    main::myAlert = &alerts;
    auto field = std::make_shared<plat::timeline::TextField>(env);
    mainMenuShell shell;
    // The same draws as in the 417 case above, so just the words differ.
    generateNumbers g(field, numbers({0.34, 0.0, 0.57}), &shell);
    EXPECT_EQ(g.generate(), "417");
    EXPECT_EQ(field->text(), "QUATRE, UN, SEPT");
    // The static pointer must not go on pointing at the local alertManager.
    main::myAlert = nullptr;
    alerts.destroy(true);
}

TEST_F(Gate, RightDigitsReportAtOnceAndDeliverHalfASecondLater) {
    Caller web, site;
    FirstScreen first;
    web.gate = gate;
    web.destroysGate = false;
    gate->showBabyGate(&web, &site, false, &first);
    EXPECT_TRUE(gate->b_show);
    EXPECT_TRUE(gate->thisMC->visible());
    EXPECT_EQ(textOf(*gate->thisMC, "txtEntry"), "");
    const std::string words = textOf(*gate->thisMC, "numTxt");
    EXPECT_EQ(std::count(words.begin(), words.end(), ','), 2) << words;
    type(gate->code);
    EXPECT_EQ(tracker.count("Baby_gate_exit", 1), 1);
    EXPECT_TRUE(web.results.empty());
    // 490 ms is just short of the half second, 502 ms just past it.
    advance(490);
    EXPECT_TRUE(web.results.empty());
    advance(12);
    // The callers in order: web view, website, first screen.
    EXPECT_EQ(web.results, std::vector<int>{1});
    EXPECT_EQ(site.results, std::vector<int>{1});
    EXPECT_EQ(first.results, std::vector<int>{1});
    EXPECT_FALSE(gate->b_show);
    // The gate does not hide itself: the caller's handler does.
    EXPECT_TRUE(gate->thisMC->visible());
}

TEST_F(Gate, KeypadRules) {
    // atOnce and after500 both hold the whole list of results so far, so {0} followed by {0} means
    // one delivery and no second one. analytics0 counts the exits reported with 0.
    struct Case {
        const char* what;
        std::function<void(Gate&)> act;
        std::vector<int> atOnce, after500;
        int analytics0;
    } cases[] = {
        {"a wrong first digit ends only after the third",
         [](Gate& g) {
             const std::string w = g.wrongCode();
             g.key(w[0]);
             g.key(w[1]);
             EXPECT_TRUE(g.gate->b_show);
             g.key(w[2]);
         },
         {},
         {0},
         1},
        {"the close key: 0 at once",
         [](Gate& g) { g.tap(g.gate->thisMC->childByName("btnClose").get()); },
         {0},
         {0},
         1},
        {"the back key during the wait after a right entry cancels the 1",
         [](Gate& g) {
             // The third digit has already started the delayed 1. Ending the gate has to drop it,
             // or the results would become {0, 1} after the wait.
             g.type(g.gate->code);
             g.advance(200);
             g.gate->endGate(gateResult::failed, true);
         },
         {0},
         {0},
         1},
        {"a press on the panel is not a key",
         [](Gate& g) {
             g.tapAt({640, 60});
         },
         {},
         {},
         0},
    };
    for (const Case& c : cases) {
        Caller web;
        web.gate = gate;
        tracker.events.clear();
        gate->showBabyGate(&web);
        c.act(*this);
        EXPECT_EQ(web.results, c.atOnce) << c.what;
        advance(600);
        EXPECT_EQ(web.results, c.after500) << c.what;
        EXPECT_EQ(tracker.count("Baby_gate_exit", 0), c.analytics0) << c.what;
        // Needed after the panel case, where the gate is still open and would keep a pointer to
        // web, which dies with this round. In the other cases the caller has already destroyed the
        // gate, so destroy() has to bear a second call and leave the gate ready to be shown again.
        gate->destroy();
    }
}

TEST_F(Gate, NothingIsTakenAfterTheThirdDigitAndAShowingStartsOver) {
    Caller first, second;
    first.gate = gate;
    gate->showBabyGate(&first);
    const std::string w = wrongCode();
    type(w);
    key('5');
    EXPECT_EQ(textOf(*gate->thisMC, "txtEntry"), w);
    // Showing again (also while a delivery waits): new code, empty entry, new callers.
    gate->showBabyGate(&second);
    EXPECT_EQ(textOf(*gate->thisMC, "txtEntry"), "");
    advance(600);
    EXPECT_TRUE(first.results.empty());
    // The code is read afresh, because the second showing drew a new one.
    type(gate->code);
    advance(600);
    EXPECT_EQ(second.results, std::vector<int>{1});
}

TEST_F(Gate, AForgottenCallerGetsNothing) {
    Caller web;
    gate->showBabyGate(&web);
    type(gate->code);
    // Called between the third digit and the delivery, while the result is still pending. The gate
    // closes all the same, with nobody told.
    gate->forgetCaller(&web);
    advance(600);
    EXPECT_TRUE(web.results.empty());
    EXPECT_FALSE(gate->b_show);
}

TEST_F(Gate, StoreLookOnlyOnAClipThatHasIt) {
    Caller web;
    gate->showBabyGate(&web, nullptr, true);
    EXPECT_EQ(gate->thisMC->currentFrame(), 3);
    gate->showBabyGate(&web, nullptr, false);
    EXPECT_EQ(gate->thisMC->currentFrame(), 1);
    // A two-frame gate clip keeps its frame for the store look.
    auto small = std::make_shared<Clip>(env);
    babygate two(*menus, small);
    two.showBabyGate(&web, nullptr, true);
    EXPECT_EQ(small->currentFrame(), 1);
    EXPECT_TRUE(two.b_show);
}

// ---------------------------------------------------------------- partner promotion

namespace {
// The promotion puts its own challenge on the menu's gate clip, so its keys are tapped through
// gate->thisMC as well.
struct Partner : Gate {
    std::unique_ptr<doPondleDialog> dialog;
    int ended = 0;
    void open(const std::string& variant) {
        // The variant is read during construction, so it has to be set first. One without a frame
        // calls the end handler before the constructor returns.
        globalSettings::pondleVariable = variant;
        dialog = std::make_unique<doPondleDialog>(*menus, env.createClip("pondledialogs"), menu->thismc,
                                                  [this] { ++ended; });
    }
    std::shared_ptr<Clip> clouds() { return clipAt(*menu->thismc, "ambientClouds/menuclouds/ambient_4"); }
    void TearDown() override {
        // The dialog works with clips of the menu, so it goes before the menu does.
        dialog.reset();
        Gate::TearDown();
    }
};
} // namespace

TEST_F(Partner, TheVariantPicksTheFrameOrNothing) {
    // Frame 0 is this table's mark for no dialog.
    for (auto [variant, frame] :
         std::vector<std::pair<std::string, int>>{{"var_b", 1}, {"var_c", 2}, {"ok", 0}, {"", 0}}) {
        ended = 0;
        open(variant);
        if (frame == 0) {
            EXPECT_EQ(ended, 1) << variant;
            EXPECT_FALSE(dialog->shown()) << variant;
            continue;
        }
        EXPECT_EQ(ended, 0);
        ASSERT_TRUE(dialog->shown());
        EXPECT_EQ(dialog->dialog()->currentFrame(), frame);
        EXPECT_EQ(dialog->dialog()->parent(), &stage); // above every screen
        EXPECT_DOUBLE_EQ(dialog->dialog()->x(), 640);
        EXPECT_DOUBLE_EQ(dialog->dialog()->y(), 400);
        EXPECT_DOUBLE_EQ(dialog->dialog()->scaleX(), 2.5);
        // open() builds the next dialog before the assignment releases this one, so this one is
        // taken down first.
        dialog->destroy();
    }
}

TEST_F(Partner, StoreThenRightDigitsOpensTheLinkWrongOrCloseDoNot) {
    open("var_b");
    ASSERT_TRUE(clouds());
    EXPECT_FALSE(clouds()->isPlaying());
    struct Case {
        const char* what;
        bool right, closeKey;
        std::vector<std::string> links;
    } cases[] = {{"wrong digits", false, false, {}},
                 {"the close key", false, true, {}},
                 {"right digits", true, false, {"https://pondle.app.link/quorbit"}}};
    // One dialog goes through the three cases, so every way out of the gate must bring it back
    // visible and able to open the gate again.
    for (const Case& c : cases) {
        urls.opened.clear();
        tap(dialog->dialog()->childByName("theAppstoreButton").get());
        ASSERT_TRUE(dialog->gateOpen()) << c.what;
        EXPECT_FALSE(dialog->dialog()->visible());
        EXPECT_TRUE(gate->thisMC->visible());
        // gate->code belongs to the menu's gate and not to this challenge, so the digits come from
        // the words: "FOUR, ONE, SEVEN" becomes 417. At the last word find gives npos, which
        // empties rest and ends the loop.
        std::string code = "";
        // The partner gate draws its own challenge on the same clip.
        const std::string words = textOf(*gate->thisMC, "numTxt");
        EXPECT_FALSE(words.empty());
        if (c.closeKey) {
            tap(gate->thisMC->childByName("btnClose").get());
        } else {
            // Read the digits back from the words.
            const char* names[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
            std::string rest = words;
            while (!rest.empty()) {
                const std::size_t cut = rest.find(", ");
                const std::string w = rest.substr(0, cut);
                for (int d = 0; d < 10; ++d)
                    if (w == names[d]) code += char('0' + d);
                rest = cut == std::string::npos ? "" : rest.substr(cut + 2);
            }
            ASSERT_EQ(code.size(), 3u);
            // The three digits differ, so swapping two of them always makes a wrong code: 417
            // becomes 147.
            if (!c.right) std::swap(code[0], code[1]);
            type(code);
            EXPECT_TRUE(dialog->gateOpen()) << c.what; // 500 ms to go
            advance(501);
        }
        EXPECT_FALSE(dialog->gateOpen()) << c.what;
        EXPECT_TRUE(dialog->dialog()->visible()) << c.what;
        EXPECT_FALSE(gate->thisMC->visible()) << c.what;
        EXPECT_EQ(urls.opened, c.links) << c.what;
    }
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(tracker.events.empty()); // the partner gate reports nothing
    // The promotion ends here and not at the gate: the handler runs, the dialog leaves the stage
    // and the clouds play again.
    tap(dialog->dialog()->childByName("theContinueButton").get());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(dialog->dialog()->parent(), nullptr);
    EXPECT_TRUE(clouds()->isPlaying());
}

TEST_F(Partner, TheBackKeyClosesTheGateThenTheDialog) {
    open("var_c");
    tap(dialog->dialog()->childByName("theAppstoreButton").get());
    ASSERT_TRUE(dialog->gateOpen());
    EXPECT_TRUE(dialog->goBackForAndroid());
    EXPECT_FALSE(dialog->gateOpen());
    EXPECT_TRUE(dialog->dialog()->visible());
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(dialog->goBackForAndroid());
    EXPECT_EQ(ended, 1);
    // With nothing left to close, false tells the caller that the key was not used.
    EXPECT_FALSE(dialog->goBackForAndroid());
}

TEST_F(Partner, AMissingButtonIsLeftOut) {
    // Set by hand because open() is not used: this dialog is built on a clip without children.
    globalSettings::pondleVariable = "var_b";
    auto bare = std::make_shared<Clip>(env);
    doPondleDialog d(*menus, bare, menu->thismc, [this] { ++ended; });
    EXPECT_TRUE(d.shown());
    EXPECT_EQ(ended, 0);
    // Without close and continue buttons the back key still ends it.
    EXPECT_TRUE(d.goBackForAndroid());
    EXPECT_EQ(ended, 1);
}
