#pragma once
// The shell on the real main timeline, driven on the virtual clock with the scripted transport
// and scripted native extensions: the packaged documents it needs in an application folder of the
// test's own, a fresh storage folder, and helpers to run until a screen state shows.

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "app/online/alertManager.h"
#include "app/common/onlineSettings.h"
#include "app/online/playtipsloader.h"
#include "app/shell/cornerButtons.h"
#include "app/common/globalSettings.h"
#include "app/shell/main.h"
#include "app/shell/shellSession.h"
#include "app/menus/showversionInfoFromScroller.h"
#include "app/shell/titleTimeout.h"
#include "platform/Services.h"
#include "platform/automation/AutomationHooks.h"
#include "platform/audio/VirtualAudioEngine.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/native/ExtensionRegistry.h"
#include "platform/native/ScriptedExtension.h"
#include "platform/render/DisplayLayer.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/SharedObjectStore.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Container.h"
#include "platform/timeline/DisplayEvent.h"
#include "platform/timeline/Stage.h"
#include "support/ScratchFolder.h"

namespace shelltest {

using namespace quorbit;
namespace fs = std::filesystem;

inline const fs::path kPackaged = QUORBIT_TEST_APP_DIR;

struct Shell : ::testing::Test {
    testsupport::ScratchFolder app, storage;
    plat::VirtualClock clock;
    std::unique_ptr<plat::Runtime> rt;
    std::unique_ptr<plat::Folders> folders;
    plat::FileWriter writer;
    std::unique_ptr<plat::FileSystem> files;
    std::unique_ptr<plat::SharedObjectStore> store;
    std::unique_ptr<plat::FakeHttpClient> http;
    plat::ExtensionRegistry registry;
    std::unique_ptr<plat::ScriptedExtension> pinning, alerts;
    // With sound: the virtual backend and the packaged audio event list (its files are not
    // copied: every sound reports its end on the next frame).
    bool withAudio = false;
    // Runs once the platform is built, just before the shell starts.
    std::function<void()> beforeShell;
    std::unique_ptr<plat::VirtualAudioEngine> engine;
    plat::LayerStack layers;
    plat::AutomationHooks hooks;
    plat::Services services;
    plat::ProgramOptions options;
    std::unique_ptr<shellSession> session;
    std::vector<std::string> languages{"en-US"};
    std::string osName; // empty: the default profile's
    std::string deviceName; // a device profile by name; empty: the default profile
    // Runs once the scripted transport exists, before the shell starts.
    std::function<void()> scriptHttp;

    void SetUp() override {
        for (const char* f :
             {"assets/mainTimeline.scrdoc", "assets/progress.scrdoc", "assets/alerts.xml",
              "assets/pwintros/us/pw_logolandscape.scrdoc", "assets/webupdates/info_google.xml",
              "assets/homeButtonandroid.scrdoc", "assets/backButton.scrdoc", "assets/dialogOnExitlandscape.scrdoc",
              "assets/settingslandscape.scrdoc", "assets/LevelUp.scrdoc"})
            copy(f);
    }
    void TearDown() override {
        if (session) session->destroy();
        session.reset();
        titleTimeout::timedOut = false;
    }
    void copy(const std::string& rel) {
        fs::create_directories((app.path() / rel).parent_path());
        fs::copy_file(kPackaged / rel, app.path() / rel, fs::copy_options::overwrite_existing);
    }
    void writeStorage(const std::string& rel, const std::string& text) {
        fs::create_directories((storage.path() / rel).parent_path());
        std::ofstream(storage.path() / rel, std::ios::binary) << text;
    }

    // As after an installed update in "us" (the language counts as installed, content version
    // 2), the shell starts again with `logo` as the downloaded intro logo.
    void restartWithDownloadedLogo(const std::string& logo) {
        start();
        globalSettings::LanguageDownloaded = "";
        globalSettings::videosVersion = 2;
        main::saveData();
        session->destroy();
        session.reset();
        writeStorage("assets/pw_logolandscape.scrdoc", logo);
        start();
    }

    // Builds the platform and starts the shell; runs until the main timeline is constructed.
    void start() {
        // A restart: what runs on the old runtime's loop (the file worker above all) goes first.
        session.reset();
        pinning.reset();
        engine.reset();
        alerts.reset();
        http.reset();
        store.reset();
        files.reset();
        plat::DeviceProfile device = plat::DeviceProfile::defaultProfile();
        if (!deviceName.empty()) device = plat::DeviceProfile::byName(deviceName).value();
        device.languages = languages;
        if (!osName.empty()) device.osName = osName;
        rt = std::make_unique<plat::Runtime>(clock, device);
        folders = std::make_unique<plat::Folders>(app.path(), storage.path());
        files = std::make_unique<plat::FileSystem>(*folders, rt->loop(), rt->trace(), writer);
        store = std::make_unique<plat::SharedObjectStore>(storage.path() / "shared", rt->trace(), writer);
        http = std::make_unique<plat::FakeHttpClient>(rt->loop());
        if (scriptHttp) scriptHttp();
        pinning = std::make_unique<plat::ScriptedExtension>("kelvane.pinning", rt->loop());
        pinning->answerCallsWith("isPinned", "CHECK_PINNED", "false");
        pinning->install(registry);
        alerts = std::make_unique<plat::ScriptedExtension>("kelvane.AirAlert", rt->loop());
        alerts->install(registry);
        services.runtime = rt.get();
        services.folders = folders.get();
        services.files = files.get();
        services.sharedObjects = store.get();
        services.http = http.get();
        services.extensions = &registry;
        services.layers = &layers;
        if (withAudio) {
            copy("assets/glint/audio/game2/audio.xml");
            engine = std::make_unique<plat::VirtualAudioEngine>(*rt);
            services.audio = engine.get();
        }
        services.automation = &hooks;
        if (beforeShell) beforeShell();
        session = startShell(services, options);
        for (int i = 0; i < 50 && !session->shell(); ++i) settle(10);
        ASSERT_NE(session->shell(), nullptr) << "the main timeline did not load";
    }
    void settle(double ms) {
        files->waitUntilIdle();
        rt->advance(ms);
    }
    main& shell() { return *session->shell(); }
    std::string label() { return shell().currentLabel(); }
    bool runUntil(const std::string& wanted, double ms) {
        for (double t = 0; t < ms; t += 50) {
            if (label() == wanted) return true;
            settle(50);
        }
        return label() == wanted;
    }
    void answerAlert() {
        ASSERT_TRUE(alerts->answer("CLICK", "0"));
        settle(10);
    }
    bool shownAlert(const std::string& text) const {
        for (const auto& c : alerts->calls())
            if (c.name == "AirAlertShowAlert")
                for (const auto& a : c.args)
                    if (a == text) return true;
        return false;
    }
    // No reachable update server: the probe fails (result 4).
    void unreachable() {
        scriptHttp = [this] { http->probeReply(kProductionUpdateRoot, false, std::chrono::milliseconds(10)); };
    }
};

} // namespace shelltest
