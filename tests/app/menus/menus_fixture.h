/*
 * Gives a test of the menu screens their services without a device: time moves when the test moves
 * it, and what the screens send out lands in plain members. MenuWorld's constructor fills a
 * scratch folder, puts global settings and statics at known values, points some statics at its own
 * objects and bundles the rest into the services the menus take. A test then presses with tap,
 * lets time pass with frames or advance, and reads the recorders or textOf. The destructor clears
 * the statics, so the next test meets no pointer to a world that is gone.
 */
#pragma once
// A world for the menu screens on the virtual clock: the packaged menu documents in an
// application folder of the test's own, sound files whose text gives their length, the timeline
// stage of a 1280 x 800 tablet with the shell's "loader" container, a settings record over a real
// store, and recorders for analytics events, opened links, sound effects and idle restarts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/audioXML.h"
#include "app/online/alertManager.h"
#include "app/online/onlineServices.h"
#include "app/common/onlineSettings.h"
#include "app/menus/menuServices.h"
#include "app/common/Tallyhub/trackUsageApps.h"
#include "app/common/globalSettings.h"
#include "app/shell/main.h"
#include "app/shell/mainMenuShell.h"
#include "app/common/resizeForAndroid.h"
#include "app/shell/saveRetrieveDetails.h"
#include "app/common/scrdocLoader/scrdocServices.h"
#include "platform/audio/VirtualAudioEngine.h"
#include "platform/native/UrlOpener.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Folders.h"
#include "platform/storage/SharedObjectStore.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Container.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/Stage.h"
#include "platform/timeline/TextField.h"
#include "platform/web/ScriptedWebView.h"
#include "support/ScratchFolder.h"

namespace menutest {

namespace fs = std::filesystem;
using plat::timeline::Clip;

// Stands in for decoding a sound: a file holding "len 250" lasts 250 ms. An unreadable file, or
// one without the "len " prefix, has no length; a prefix followed by something other than a number
// makes stod throw.
inline std::optional<double> lengthFromText(const fs::path& p) {
    auto text = plat::readFile(p);
    if (!text || text->rfind("len ", 0) != 0) return std::nullopt;
    return std::stod(text->substr(4));
}

// The analytics hook, recording.
struct RecordingTracker : quorbit::trackUsageApps {
    std::vector<std::pair<std::string, int>> events;
    void customevent(const std::string& name, int level, int) override { events.emplace_back(name, level); }
    // Name and level must both match, so an event sent at another level is not counted.
    int count(const std::string& name, int level) const {
        return int(std::count(events.begin(), events.end(), std::make_pair(name, level)));
    }
};

// Reports success for any address, so callers take the path of a link that opened while the test
// reads the address from opened.
struct RecordingOpener : plat::UrlOpener {
    std::vector<std::string> opened;
    bool open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// Members are built in the order written and destroyed in reverse, and many initialisers use
// earlier members: rt takes clock, stage takes rt and env, webViews takes rt's loop. Keep that
// order when adding one.
struct MenuWorld : ::testing::Test {
    testsupport::ScratchFolder scratch;
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    plat::timeline::DisplayEnv env{rt.trace()};
    plat::timeline::Stage stage{rt, env};
    // Held by pointer, like store and keeper, because it needs paths and files that exist only
    // once the constructor body runs.
    std::unique_ptr<plat::Folders> folders;
    plat::VirtualAudioEngine engine{rt, &lengthFromText};
    // The store and the settings record write their trace here, apart from the trace of rt.
    plat::Trace recordTrace;
    plat::FileWriter writer;
    std::unique_ptr<plat::SharedObjectStore> store;
    std::unique_ptr<quorbit::saveRetrieveDetails> keeper;
    RecordingTracker tracker;
    RecordingOpener urls;
    plat::ScriptedWebViewFactory webViews{rt.loop()};
    std::vector<std::string> sfx;
    int idleRestarts = 0;
    int reloads = 0;
    // The menus ask for this through a callback, so a test may change the month while a screen is
    // up and the next question gets the new value.
    quorbit::calendarMonth today{1, 2026};
    std::unique_ptr<quorbit::scrdocServices> screens;
    quorbit::mainMenuShell shellCalls; // the shell's statics, as the running program has them
    std::unique_ptr<quorbit::menuServices> menus;
    std::shared_ptr<plat::timeline::Container> loader = std::make_shared<plat::timeline::Container>();

    MenuWorld() {
        rt.trace().setEchoToStderr(false);
        recordTrace.setEchoToStderr(false);
        const fs::path app = scratch.path() / "app";
        fs::create_directories(app / "assets");
        fs::create_directories(scratch.path() / "storage");
        // The assets folder has to exist first, as copy_file makes no folders. It throws when a
        // source document is missing, so the test fails here and not later in a screen.
        for (const char* f : {"assets/settingslandscape.scrdoc", "assets/LevelUp.scrdoc"})
            fs::copy_file(fs::path(QUORBIT_TEST_APP_DIR) / f, app / f);
        folders = std::make_unique<plat::Folders>(app, scratch.path() / "storage");
        store = std::make_unique<plat::SharedObjectStore>(scratch.path() / "shared", recordTrace, writer);
        using G = quorbit::globalSettings;
        // These settings are static and outlive a test, so they go back to their defaults before
        // the language is chosen and the record keeper is built.
        G::restoreDefaults();
        G::Language = "us";
        keeper = std::make_unique<quorbit::saveRetrieveDetails>(*store, recordTrace);
        quorbit::main::thesaveRetrieveDetails = keeper.get();
        quorbit::main::TallyhubTracker = &tracker;
        quorbit::main::isLandscape = true;
        // Old values go first, then both sizes are written, and the scale factor is worked out
        // last, when its inputs are in place.
        quorbit::resizeForAndroid::resetStatics();
        quorbit::resizeForAndroid::WIDTH = 480;
        quorbit::resizeForAndroid::HEIGHT = 320;
        quorbit::resizeForAndroid::stageWidth = stage.stageWidth();
        quorbit::resizeForAndroid::stageHeight = stage.stageHeight();
        quorbit::resizeForAndroid::isAndroidDevice();
        quorbit::resizeForAndroid::recalulateScaleFactor();
        // The hooks capture this and only count or record. A sound call without a name is stored
        // as an empty string, so sfx still shows that the call was made.
        screens = std::make_unique<quorbit::scrdocServices>(quorbit::scrdocServices{
            rt, env, *folders, [] { return false; }, [] { return 1.0; },
            quorbit::shellHooks{[this](bool) { ++idleRestarts; },
                                [this](const std::optional<std::string>& l) { sfx.push_back(l.value_or("")); },
                                {}}});
        // Takes a reference to screens, so screens must be built before it; being declared later,
        // menus is also destroyed first.
        menus = std::make_unique<quorbit::menuServices>(quorbit::menuServices{
            *screens, stage, &urls, [this] { return today; }, [this] { ++reloads; }, nullptr, &webViews, &shellCalls});
        stage.addChild(loader);
        stage.setFrameRate(12);
    }
    // The stage is taken down while the statics still point at live objects. myAlert is cleared
    // before the manager itself is destroyed, and alerts is null in a test that never asked for
    // it.
    ~MenuWorld() override {
        stage.destroy();
        quorbit::main::thesaveRetrieveDetails = nullptr;
        quorbit::main::TallyhubTracker = nullptr;
        quorbit::main::myAlert = nullptr;
        if (alerts) alerts->destroy(true);
        quorbit::globalSettings::restoreDefaults();
        quorbit::resizeForAndroid::resetStatics();
    }

    // ---- the alert manager with its built-in texts (the alerts file never arrives)
    quorbit::onlineSettings onlineValues;
    quorbit::onlineServices online;
    std::unique_ptr<quorbit::alertManager> alerts;
    // Call this before opening a screen that may show an alert. The bundle is filled before the
    // manager is built, as the constructor receives it, and the read callback is dropped, so no
    // file text can replace the built-in one.
    void withAlerts() {
        online.runtime = &rt;
        online.settings = &onlineValues;
        online.readText = [](plat::FolderRoot, const std::string&, std::function<void(plat::TextReadResult)>,
                             std::uint64_t) {};
        alerts = std::make_unique<quorbit::alertManager>(online);
        quorbit::main::myAlert = alerts.get();
    }

    // ---- time
    void frames(int n) {
        // At 12 frames a second a step is 83.33 + 0.01 ms; the small extra keeps rounding from
        // stopping just short of the frame. It adds up, to 1 ms after 100 frames.
        for (int i = 0; i < n; ++i) rt.advance(1000.0 / stage.frameRate() + 0.01);
    }
    void advance(double ms) { rt.advance(ms); }

    // ---- settings
    // A new start: every setting at its default, then the stored record.
    void reloadSettings() {
        // The defaults come first so that a setting absent from the record does not keep the value
        // the test gave it in memory.
        quorbit::globalSettings::restoreDefaults();
        keeper->retrieveDetails();
    }

    // ---- sounds
    void sound(const std::string& name, double ms) {
        const fs::path p = folders->appDir() / "assets/glint/audio/game2/audio" / (name + ".mp3");
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the file is complete on
        // return. A second call with the same name replaces the length.
        std::ofstream(p, std::ios::binary) << "len " << ms;
    }
    // An event list of (event, file, length ms): every file gets its sound.
    std::unique_ptr<quorbit::audioXML> player(const std::vector<std::tuple<std::string, std::string, double>>& events) {
        // Names go into the XML unescaped, so they must not contain quotes, ampersands or angle
        // brackets. When two events share a file, the later length holds for both.
        std::string xml = "<?xml version=\"1.0\"?><xml>";
        for (const auto& [event, file, ms] : events) {
            sound(file, ms);
            xml += "<event eventname=\"" + event + "\" volume=\"100\"><audio file=\"" + file +
                   "\" lips=\"1234\"/></event>";
        }
        xml += "</xml>";
        // Written after the loop, so these two names last 100 ms even if an event lists them with
        // another length.
        sound("silence", 100);
        sound("beep", 100);
        quorbit::audioServices s{
            rt, engine, *folders, rt.loop(), [] { return quorbit::globalSettings::BG_Ground_Music_ON; }, {}};
        return std::make_unique<quorbit::audioXML>(quorbit::audioVariant::menu, std::move(s), "",
                                                   quorbit::parseAudioList(xml, rt.trace()));
    }
    // The files started so far, by name without folder and extension.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const auto& p : engine.plays()) out.push_back(p.file.stem().string());
        return out;
    }
    bool playedFile(const std::string& name) const {
        const auto p = played();
        return std::find(p.begin(), p.end(), name) != p.end();
    }

    // ---- pointer
    bool pointerAt(plat::PointerPhase ph, double x, double y) {
        plat::PointerEvent e;
        e.id = 0;
        e.phase = ph;
        e.x = x;
        e.y = y;
        // True for a Move and false for Down and Up. With the id fixed at 0, all calls speak for
        // the same pointer.
        e.pressed = ph == plat::PointerPhase::Move;
        return stage.handlePointer(e);
    }
    plat::Point centreOf(const plat::timeline::DisplayObject& o) const {
        const plat::Rect b = o.bounds(nullptr);
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    // The pointer arrives before it presses. The clock moves 1 ms after the press and again after
    // the release, so work due by then has run before the caller checks anything.
    void tapAt(plat::Point p) {
        pointerAt(plat::PointerPhase::Move, p.x, p.y);
        pointerAt(plat::PointerPhase::Down, p.x, p.y);
        rt.advance(1);
        pointerAt(plat::PointerPhase::Up, p.x, p.y);
        rt.advance(1);
    }
    void tap(const plat::timeline::DisplayObject* o) {
        // ASSERT leaves only this function: a missing object fails the test, but the calling test
        // body goes on.
        ASSERT_NE(o, nullptr);
        tapAt(centreOf(*o));
    }
};

// A named descendant, looked up along a path of instance names ("theTabs/mcAccept").
inline std::shared_ptr<plat::timeline::DisplayObject> find(const plat::timeline::Container& root,
                                                           const std::string& path) {
    return root.childAtPath(path);
}
// Null when the path leads nowhere and also when the object there is not a Clip.
inline std::shared_ptr<Clip> clipAt(const plat::timeline::Container& root, const std::string& path) {
    return std::dynamic_pointer_cast<Clip>(root.childAtPath(path));
}
inline std::string textOf(const plat::timeline::Container& root, const std::string& path) {
    auto t = std::dynamic_pointer_cast<plat::timeline::TextField>(root.childAtPath(path));
    // The marker tells a missing field, or an object that is no text field, from a field whose
    // text is empty.
    return t ? t->text() : std::string("<none>");
}

} // namespace menutest
