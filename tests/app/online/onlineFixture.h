/*
 * Fills a quorbit::onlineServices with callbacks that record into public members of one world
 * object, so that online code can be run and then examined without a network or a real clock. Code
 * under test gets the services struct; a test changes members such as freeBytes, readDelayMs or
 * http to set the scene and reads saves, events, alerts, reads and dialog afterwards. The
 * callbacks hold the world's address, so the world can't be copied and must outlive whatever uses
 * its services. The global settings are reset at both ends of its life.
 */
#pragma once
// The world of one online-content test: an application folder and a storage folder of its own,
// the virtual clock, the scripted transport, the real file system, and recorders for alerts,
// saves, analytics events and the download dialog. Local text reads are scripted too: they
// read the file when asked and complete readDelayMs later on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/online/onlineServices.h"
#include "app/common/globalSettings.h"
#include "app/online/progressClip.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileSystem.h"
#include "support/ScratchFolder.h"

namespace onlinetest {

// A download dialog that records what the check does to it.
class FakeProgress : public quorbit::progressClip {
public:
    // Kept outside the dialog because the code under test owns the FakeProgress and may destroy
    // it; the record can still be read then.
    struct Log {
        bool created = false;
        bool removed = false;
        std::string frame;
        double scale = 0, x = 0, y = 0;
        std::vector<double> indicatorX;
        std::function<void()> cancel;
    };
    explicit FakeProgress(Log& log) : log_(log) { log_.created = true; }
    void gotoLanguage(const std::string& code) override { log_.frame = code; }
    void place(double scale, double x, double y) override {
        log_.scale = scale;
        log_.x = x;
        log_.y = y;
    }
    // A fixed width lets tests work out the expected indicator positions.
    double indicatorWidth() const override { return 200; }
    void setIndicatorX(double x) override { log_.indicatorX.push_back(x); }
    void onCancel(std::function<void()> fn) override { log_.cancel = std::move(fn); }
    void remove() override {
        // The cancel action is dropped on removal, so the record does not hold on to what it
        // captured, and a test can see that no cancel is left.
        log_.removed = true;
        log_.cancel = nullptr;
    }

private:
    Log& log_;
};

// The world itself, also used outside a test (the fuzz targets); OnlineWorld is its test fixture.
struct OnlineServicesWorld {
    OnlineServicesWorld() {
        rt.trace().setEchoToStderr(false);
        std::filesystem::create_directories(app.path() / "assets");
        std::filesystem::create_directories(storage.path());
        services.runtime = &rt;
        services.http = &http;
        services.files = &files;
        services.saveData = [this] { ++saves; };
        services.track = [this](const std::string& e) { events.push_back(e); };
        services.showAlert = [this](quorbit::systemAlert a) { alerts.push_back(std::move(a)); };
        services.hideAlert = [this] { ++hides; };
        // Each dialog made in a test writes to the same record, so indicatorX runs on from one to
        // the next.
        services.makeProgress = [this](plat::timeline::Container&) { return std::make_unique<FakeProgress>(dialog); };
        services.freeSpace = [this] { return freeBytes; };
        // The file is read at the call and only the answer waits. A file changed during the delay
        // is therefore not seen, and neither is a later change of readDelayMs for a read already
        // started.
        services.readText = [this](plat::FolderRoot root, const std::string& rel,
                                   std::function<void(plat::TextReadResult)> done, std::uint64_t maxBytes) {
            plat::TextReadResult r;
            if (auto p = folders.resolve(root, rel))
                if (auto t = plat::readFile(*p, maxBytes)) {
                    r.ok = true;
                    r.text = *t;
                }
            if (!r.ok) r.error = "cannot read " + rel;
            // Failed reads are listed as well, so tests can count attempts and not just successes.
            reads.push_back((root == plat::FolderRoot::App ? "app:" : "storage:") + rel);
            rt.loop().setTimeout(plat::Milliseconds(readDelayMs),
                                 [done = std::move(done), r = std::move(r)]() mutable { done(std::move(r)); });
        };
        services.stageWidth = 960;
        services.stageHeight = 640;
        services.settings = &settings;
        using G = quorbit::globalSettings;
        // Defaults come first, since the assignments below them would otherwise be undone. Tests
        // thus start in "us", with the licence accepted and not as a first start.
        G::restoreDefaults();
        G::Language = "us";
        G::AcceptLicence = 1;
        G::b_firstTimeStarted = false;
    }

    virtual ~OnlineServicesWorld() { quorbit::globalSettings::restoreDefaults(); }
    OnlineServicesWorld(const OnlineServicesWorld&) = delete;
    OnlineServicesWorld& operator=(const OnlineServicesWorld&) = delete;

    void writeFile(const std::filesystem::path& p, const std::string& bytes) {
        std::filesystem::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // when the function returns. An existing file is replaced.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void writeApp(const std::string& rel, const std::string& bytes) { writeFile(app.path() / rel, bytes); }
    void writeStorage(const std::string& rel, const std::string& bytes) { writeFile(storage.path() / rel, bytes); }
    std::optional<std::string> storageFile(const std::string& rel) const {
        return plat::readFile(storage.path() / rel);
    }
    bool inStorage(const std::string& rel) const { return std::filesystem::exists(storage.path() / rel); }

    // The order of these members matters: the runtime takes the clock, the folders take both
    // paths, the file system takes folders, runtime and writer, and the transport takes the loop.
    // Destruction runs the other way, so nothing outlives what it refers to.
    testsupport::ScratchFolder app, storage;
    plat::VirtualClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    plat::Folders folders{app.path(), storage.path()};
    plat::FileWriter writer;
    plat::FileSystem files{folders, rt.loop(), rt.trace(), writer};
    plat::FakeHttpClient http{rt.loop()};
    quorbit::onlineSettings settings;
    quorbit::onlineServices services;

    double readDelayMs = 10;
    // 2 to the power 40 bytes, ample for tests that don't concern space. The value is read on each
    // query, so it can be changed in the middle of a test.
    std::optional<std::uintmax_t> freeBytes = std::uintmax_t{1} << 40;
    int saves = 0;
    int hides = 0;
    std::vector<std::string> events;
    std::vector<quorbit::systemAlert> alerts;
    std::vector<std::string> reads;
    FakeProgress::Log dialog;
};

struct OnlineWorld : OnlineServicesWorld, ::testing::Test {};

} // namespace onlinetest
