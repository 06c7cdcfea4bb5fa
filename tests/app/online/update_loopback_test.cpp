// The content update end to end: the real transport against an HTTP server on 127.0.0.1 that the
// test starts and stops, the real file system in a scratch storage folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/online/checkUpdate.h"
#include "app/online/onlineServices.h"
#include "app/common/globalSettings.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileSystem.h"
#include "support/LoopbackHttpServer.h"
#include "support/ScratchFolder.h"

using namespace quorbit;
using quorbit_test::LoopbackHttpServer;

namespace {

// The pattern depends only on position and seed, so a lost, added or moved byte shows up in a
// comparison. With seed 1 it starts 7, 138, 13 (269 cut to eight bits). As 131 is odd, 256 bytes
// in a row hold every byte value, zero and line ends included, so handling the data as text would
// spoil it.
std::string bytesOf(std::size_t n, int seed) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7 * seed) & 0xff);
    return s;
}

// Wires real transport and files into the services the check takes. The settings are static and
// outlive a test, so they are restored both before and after each one.
struct UpdateOverLoopback : ::testing::Test {
    UpdateOverLoopback() {
        rt.trace().setEchoToStderr(false);
        globalSettings::restoreDefaults();
        // onServer has "fr" fixed in its path, so the language must be set before run asks for
        // contentFolder.
        globalSettings::Language = "fr";
        services.settings = &addresses;
        services.runtime = &rt;
        services.http = &http;
        services.files = &files;
        services.saveData = [this] { ++saves; };
        services.track = [this](const std::string& e) { events.push_back(e); };
        // Reports 2^40 bytes free, so that the result does not depend on the disk of the machine
        // running the test.
        services.freeSpace = [] { return std::optional<std::uintmax_t>(std::uintmax_t{1} << 40); };
    }
    ~UpdateOverLoopback() override { globalSettings::restoreDefaults(); }

    // The path of a file in the server's update folder of the current language.
    static std::string onServer(const std::string& rel) { return "/vrqupdate/infant/quorbit/fr/content/" + rel; }

    // The address has to be applied before contentFolder is read for the check. There is no
    // separate start call: building the check sets it going, and the listener added afterwards
    // still gets the result because that arrives while the loop is pumped.
    std::vector<int> run(const std::string& server) {
        EXPECT_TRUE(applyContentServer(addresses, server));
        std::vector<int> results;
        checkUpdate check(services, contentFolder(), "assets.xml");
        check.addEventListener("finished", [&](const CustomEvent& e) { results.push_back(e.param()); });
        // Pumping stops once a result is in. The tests compare the whole vector, so two results
        // sent in the same turn would fail them too.
        EXPECT_TRUE(quorbit_test::pumpRealUntil(
            rt, [&] { return !results.empty(); }, [this](int ms) { http.waitForActivity(ms); }));
        return results;
    }
    // The path is relative to the scratch folder, not to the app's storage root, which is why
    // callers begin it with "quorbit/".
    std::optional<std::string> stored(const std::string& rel) const { return plat::readFile(storage.path() / rel); }

    // Members are built in this order and destroyed in reverse. The clock must precede the runtime
    // that uses it, and files and http must follow the runtime because they are given its loop and
    // trace.
    plat::RealClock clock;
    plat::Runtime rt{clock, plat::DeviceProfile::defaultProfile()};
    testsupport::ScratchFolder app, storage;
    // The storage root is a subfolder of the scratch folder, so a file written one level above the
    // root still lands where a test can look for it and is removed with the rest.
    plat::Folders folders{app.path(), storage.path() / "quorbit"};
    plat::FileWriter writer;
    plat::FileSystem files{folders, rt.loop(), rt.trace(), writer};
    plat::CurlHttpClient http{rt.loop(), &rt.trace()};
    onlineSettings addresses;
    onlineServices services;
    int saves = 0;
    std::vector<std::string> events;
};

// Names go into the XML unescaped, so they must not contain characters such as & or <. The size is
// what the manifest claims; keeping it equal to the served body is up to the caller.
std::string manifest(const std::string& version, const std::vector<std::pair<std::string, std::size_t>>& files) {
    std::string x = "<update><files version=\"" + version + "\">";
    for (const auto& [name, size] : files)
        x += "<file><filename>" + name + "</filename><size>" + std::to_string(size) + "</size></file>";
    return x + "</files></update>";
}

} // namespace

// Covers the whole successful path: a newer version, nested folders, a file that replaces an older
// one, and the bookkeeping after the install.
TEST_F(UpdateOverLoopback, ANewerManifestInstallsEveryFileByteForByte) {
    LoopbackHttpServer server;
    // The text starts with a three-byte UTF-8 byte order mark. It counts towards the size in the
    // manifest and must still be there in the stored file.
    const std::string alerts =
        "\xEF\xBB\xBF<data><strings id=\"ok\"><string lang=\"fr\">D'accord</string></strings></data>";
    const std::string big = bytesOf(300 * 1024, 1);
    const std::string small = bytesOf(17, 2);
    server.serveBody(onServer("assets.xml"),
                     manifest("3", {{"assets/alerts.xml", alerts.size()},
                                    {"assets/LevelUp.scrdoc", big.size()},
                                    {"assets/audio/tick.bin", small.size()},
                                    {"assets/particles/Target Celebration.spj", small.size()}}));
    server.serveBody(onServer("assets/alerts.xml"), alerts);
    server.serveBody(onServer("assets/LevelUp.scrdoc"), big);
    server.serveBody(onServer("assets/audio/tick.bin"), small);
    // The manifest has a plain space where the server knows the path with %20, so the request must
    // be encoded while the stored name keeps the space.
    server.serveBody(onServer("assets/particles/Target%20Celebration.spj"), small);
    std::filesystem::create_directories(storage.path() / "quorbit/assets");
    // The temporary stream closes at the end of this statement, so the old content is on disk
    // before the update runs.
    std::ofstream(storage.path() / "quorbit/assets/LevelUp.scrdoc") << "previous";

    EXPECT_EQ(run(server.base()), std::vector<int>{0});
    EXPECT_EQ(stored("quorbit/assets/alerts.xml"), alerts);
    EXPECT_EQ(stored("quorbit/assets/LevelUp.scrdoc"), big);
    EXPECT_EQ(stored("quorbit/assets/audio/tick.bin"), small);
    EXPECT_EQ(stored("quorbit/assets/particles/Target Celebration.spj"), small) << "a name with a space";
    EXPECT_FALSE(std::filesystem::exists(storage.path() / "quorbit" / checkUpdate::kPartialFolder));
    // The number comes from the manifest's version attribute. It stays 1 in the tests below, where
    // nothing is installed.
    EXPECT_EQ(globalSettings::videosVersion, 3);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(events, std::vector<std::string>{"Download_new_content"});
    // Holds for the manifest as well as the files. An empty request list would pass this loop, but
    // the stored files above already prove that requests were made.
    for (const std::string& r : server.requests()) EXPECT_NE(r.find("?r="), std::string::npos) << r;
}

// "../outside.txt" would resolve to the folder above the storage root. The sizes 2 and 4 match the
// served bodies, so a size mismatch cannot be what stops the update. One bad name rejects the
// whole manifest, before even the valid first entry is requested.
TEST_F(UpdateOverLoopback, AnEntryThatLeavesStorageWritesNothing) {
    LoopbackHttpServer server;
    server.serveBody(onServer("assets.xml"), manifest("3", {{"assets/ok.txt", 2}, {"../outside.txt", 4}}));
    server.serveBody(onServer("assets/ok.txt"), "ok");
    server.serveBody(onServer("../outside.txt"), "evil");
    EXPECT_EQ(run(server.base()), std::vector<int>{3});
    EXPECT_FALSE(std::filesystem::exists(storage.path() / "outside.txt"));
    EXPECT_FALSE(std::filesystem::exists(storage.path() / "quorbit/assets/ok.txt"));
    EXPECT_FALSE(std::filesystem::exists(storage.path() / "quorbit" / checkUpdate::kPartialFolder));
    EXPECT_EQ(server.requests().size(), 1u) << "only the manifest was fetched";
    EXPECT_EQ(globalSettings::videosVersion, 1);
}

// An update is installed completely or not at all. Both files exist beforehand, so either one
// being replaced would be noticed.
TEST_F(UpdateOverLoopback, AServerThatClosesMidFileLeavesThePreviousContent) {
    LoopbackHttpServer server;
    const std::string fresh = bytesOf(64 * 1024, 3);
    server.serveBody(onServer("assets.xml"), manifest("3", {{"assets/a.txt", 1}, {"assets/b.bin", fresh.size()}}));
    server.serveBody(onServer("assets/a.txt"), "A");
    server.serve(onServer("assets/b.bin"), LoopbackHttpServer::Reply{200, fresh, 1000, "application/octet-stream"});
    std::filesystem::create_directories(storage.path() / "quorbit/assets");
    std::ofstream(storage.path() / "quorbit/assets/b.bin") << "previous b";
    std::ofstream(storage.path() / "quorbit/assets/a.txt") << "previous a";

    EXPECT_EQ(run(server.base()), std::vector<int>{3});
    EXPECT_EQ(stored("quorbit/assets/b.bin"), "previous b");
    // This file could be fetched whole, yet its old copy stays too: one failed download keeps the
    // others from being put in place, so content of two versions never mixes.
    EXPECT_EQ(stored("quorbit/assets/a.txt"), "previous a");
    EXPECT_FALSE(std::filesystem::exists(storage.path() / "quorbit" / checkUpdate::partialCopy(1)))
        << "the partial copy is gone";
    EXPECT_EQ(globalSettings::videosVersion, 1);
    EXPECT_EQ(saves, 0);
}

// Nothing listens on the chosen port, so the manifest itself cannot be fetched. That gives 4,
// whereas a rejected manifest or a broken file download gives 3, and no download event is
// recorded.
TEST_F(UpdateOverLoopback, AnUnreachableServerReportsFour) {
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort());
    EXPECT_EQ(run(nowhere), std::vector<int>{4});
    EXPECT_EQ(events, std::vector<std::string>{"Internet_error"});
    EXPECT_EQ(globalSettings::videosVersion, 1);
}
