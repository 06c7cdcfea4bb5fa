/*
 * Runs checkUpdate against scripted HTTP replies on a clock that moves when a test advances it,
 * then compares the result codes, the dialog, the saved version and the files in storage. A test
 * scripts the probe, the manifest and the file replies first, then creates the check and advances
 * time; nothing is expected to finish before that. The fixture's results, saves and events add up
 * over a test, so a test that runs several checks clears what it compares again.
 * globalSettings::videosVersion is shared as well and is expected to be 1 before an install.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "updateFixture.h"

using namespace std::chrono_literals;

using namespace quorbit;
using onlinetest::ManifestFile;
using onlinetest::manifestXml;
using plat::FakeReply;
using Update = onlinetest::UpdateWorld;

namespace {

// One row: what the probe (answering at 10 ms) and the manifest request do, when the check must
// end (atMs) and with what.
struct CodeCase {
    const char* name;
    // An empty optional and false differ: false ends the check with code 4, while an empty one
    // leaves it waiting with no code at all.
    std::optional<bool> probe; // nullopt: the probe never answers
    FakeReply manifest;
    // Counted from the start of the check, so it includes the probe's 10 ms: a manifest failure
    // delayed by 50 ms is due at 60.
    double atMs;
    // Empty means the check must still be waiting at atMs and a further 60 seconds later.
    std::vector<int> results;
    // Stays 0 when the check ends at the probe, and also for a refused request, which the fake is
    // not expected to count as a call.
    std::size_t manifestCalls = 1;
    bool installs = false; // dialog shown and gone, version raised and saved
    // Compared in full, so a row that leaves this out demands that no event is tracked.
    std::vector<std::string> events = {};
};

// The timing rows bracket a 30000 ms limit that starts when the probe has answered. Silence ends
// at 10 + 30000 = 30010; an answer after 29999 ms arrives at 30009 and still installs; one after
// 30001 ms would arrive at 30011, so code 6 has already been given. Versions that are equal,
// lower, missing or not a number count as nothing new and end with 0, without a dialog.
std::vector<CodeCase> codeCases() {
    const std::string newerNoFiles = manifestXml("3", {});
    return {
        {"ProbeNegative", false, FakeReply::body(newerNoFiles), 10, {4}, 0, false, {"Internet_error"}},
        {"ProbeSilent", std::nullopt, FakeReply::body(newerNoFiles), 60000, {}, 0},
        {"Refused", true, FakeReply::refused(), 10, {2}, 0},
        {"IoError", true, FakeReply::failure("connection reset", 50ms), 60, {10}},
        {"HttpStatusIsAFailure", true, FakeReply::httpStatus(500), 10, {10}},
        {"NoAnswer", true, FakeReply::silent(), 30010, {6}},
        {"LateAnswerIgnored", true, FakeReply::body(newerNoFiles, 30001ms), 30010, {6}},
        {"AnswerJustInTime",
         true,
         FakeReply::body(newerNoFiles, 29999ms),
         30009,
         {0},
         1,
         true,
         {"Download_new_content"}},
        {"NotXml", true, FakeReply::body("<html><body>Welcome to the hotel wifi"), 10, {0}},
        {"SameVersion", true, FakeReply::body(manifestXml("1", {})), 10, {0}},
        {"LowerVersion", true, FakeReply::body(manifestXml("0.5", {})), 10, {0}},
        {"MissingVersion", true, FakeReply::body(manifestXml("", {})), 10, {0}},
        {"NonNumericVersion", true, FakeReply::body(manifestXml("abc", {})), 10, {0}},
        {"NewerWithoutFiles", true, FakeReply::body(newerNoFiles), 10, {0}, 1, true, {"Download_new_content"}},
        {"EscapingEntry",
         true,
         FakeReply::body(manifestXml("3", {{"assets/a.xml", "1"}, {"../evil.txt", "1"}})),
         10,
         {3}},
        {"AbsoluteEntry", true, FakeReply::body(manifestXml("3", {{"/tmp/evil.txt", "1"}})), 10, {3}},
        {"EmptyEntry", true, FakeReply::body(manifestXml("3", {{"", "1"}})), 10, {3}},
        // Two entries for one file, and an entry among the partial copies: refused before any fetch.
        {"SameFileTwice",
         true,
         FakeReply::body(manifestXml("3", {{"assets/a.xml", "1"}, {"assets/a.xml", "1"}})),
         10,
         {3}},
        {"SameFileSpelledTwoWays",
         true,
         FakeReply::body(manifestXml("3", {{"assets/a.xml", "1"}, {"assets//./a.xml", "1"}})),
         10,
         {3}},
        {"EntryAmongThePartialCopies",
         true,
         FakeReply::body(manifestXml("3", {{"assets/a.xml", "1"}, {"update-partial/0", "1"}})),
         10,
         {3}},
    };
}

// WithParamInterface adds just the parameter, because the fixture already brings the gtest Test
// base; TestWithParam would bring a second one.
struct ResultCodes : onlinetest::UpdateWorld, ::testing::WithParamInterface<CodeCase> {};

} // namespace

// Stops one millisecond before the due time, then on it, then long after it, so a code that comes
// early, late or twice fails the row.
TEST_P(ResultCodes, EndWithExactlyOneCodeAndChangeOnlyWhatTheyShould) {
    const CodeCase& c = GetParam();
    http.probeReply(settings.reachabilityURL, c.probe, 10ms);
    manifest(c.manifest);
    auto check = start();
    rt.advance(c.atMs - 1);
    EXPECT_TRUE(results.empty()) << "not before its time";
    rt.advance(1);
    EXPECT_EQ(results, c.results);
    // For LateAnswerIgnored the manifest's own reply falls due inside this stretch, at 30011 ms,
    // and must not add a second code.
    rt.advance(60000); // nothing more arrives later
    EXPECT_EQ(results, c.results);
    // Both flags are compared with installs, so a row without an install also proves that the
    // dialog was not created, not merely that it is gone.
    EXPECT_EQ(dialog.created, c.installs);
    EXPECT_EQ(dialog.removed, c.installs);
    // The rows that install use manifest version 3; in the others the starting value 1 must
    // survive.
    EXPECT_EQ(globalSettings::videosVersion, c.installs ? 3 : 1);
    EXPECT_EQ(saves, c.installs ? 1 : 0);
    EXPECT_EQ(http.callsTo(folder() + "assets.xml"), c.manifestCalls);
    EXPECT_EQ(events, c.events);
    // ProbeSilent is the one row with no result, so the single active request is its unanswered
    // probe. In the other rows an open request would mean the check ended without stopping its
    // work.
    EXPECT_EQ(http.active(), c.results.empty() ? 1u : 0u) << "only a silent probe stays";
    // Nothing was written outside the storage folder, nor any copy inside it.
    EXPECT_FALSE(std::filesystem::exists(storage.path().parent_path() / "evil.txt"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/evil.txt"));
    EXPECT_FALSE(inStorage(checkUpdate::kPartialFolder));
}

// gtest uses the returned string as part of the test name, so row names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ResultCodes, ::testing::ValuesIn(codeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The two roots get opposite answers. Had the check probed the test root, it would have gone on to
// the manifest and ended with 0; code 4 shows that the production root was asked, although
// folder() points at the test updates.
TEST_F(Update, ProbeTargetsTheProductionRootWhateverTheBase) {
    useVersionInfoServer(true);
    http.probeReply(settings.reachabilityURL, false);
    http.probeReply(globalSettings::testURL, true);
    manifest(FakeReply::body(manifestXml("3", {})));
    auto check = start();
    rt.advance(10);
    EXPECT_EQ(results, std::vector<int>{4});
    EXPECT_NE(folder().find("updates-test"), std::string::npos);
}

// The announced sizes are 1000 + 24 = 1024 bytes. With exactly 1024 plus the margin free the check
// ends with 5; one more byte lets it install.
TEST_F(Update, FreeSpaceMustBeStrictlyAboveTotalPlusTenMebibytes) {
    manifest(FakeReply::body(manifestXml("2", {{"assets/a.bin", "1000"}, {"assets/b.bin", "24"}})));
    serve("assets/a.bin", FakeReply::body("A"));
    serve("assets/b.bin", FakeReply::body("B"));
    freeBytes = 1024 + checkUpdate::kSpaceMargin;
    {
        // The inner scope destroys the first check before the second starts on the same storage
        // and services.
        auto check = start();
        rt.advance(100);
        EXPECT_EQ(results, std::vector<int>{5});
        EXPECT_TRUE(std::filesystem::is_directory(storage.path() / "assets")) << "the folder is made first";
        // The space test comes after the folder is made but before a file is written, so the
        // folder stays behind empty.
        EXPECT_TRUE(std::filesystem::is_empty(storage.path() / "assets"));
        EXPECT_FALSE(dialog.created);
    }
    results.clear();
    *freeBytes += 1;
    auto check = start();
    rt.advance(100);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(storageFile("assets/a.bin").value_or(""), "A");
}

// Covers the whole path of a good update: fetch into partial copies, track the event, install,
// raise the version, save, then report. One file is new, one replaces a stored file and one needs
// folders that do not exist yet.
TEST_F(Update, InstallsEveryFileChunkByChunkInOrderAndThenRaisesTheVersion) {
    writeStorage("assets/old.txt", "previous");
    manifest(FakeReply::body(manifestXml(
        "4", {{"assets/one.txt", "100"}, {"assets/old.txt", "300"}, {"assets/sub/deep/three.bin", "600"}})));
    serve("assets/one.txt", FakeReply::chunked({"on", "e"}, 10ms));
    serve("assets/old.txt", FakeReply::chunked({"new ", "content"}, 10ms));
    // The explicit lengths keep the leading zero byte, which would end a plain C string. With 0xff
    // and a newline as well, a write that treats the content as text would change the result.
    serve("assets/sub/deep/three.bin", FakeReply::chunked({std::string("\0\1", 2), std::string("\xff\n", 2)}, 10ms));
    std::vector<std::string> order;
    // Notes at the moment of the event whether the first file is in place, which shows that the
    // event comes before the installs and not after them.
    services.track = [&](const std::string& e) {
        order.push_back(e + (inStorage("assets/one.txt") ? " (installed)" : " (not yet)"));
    };
    // Records the version as it stands when the save is requested; a save made before the version
    // was raised would log 1.000000.
    services.saveData = [&] { order.push_back("save " + std::to_string(globalSettings::videosVersion)); };
    auto check = start();
    // Adding the listener after start() is early enough, because the clock has not moved since the
    // check was created.
    check->addEventListener("finished",
                            [&](const CustomEvent& e) { order.push_back("finished " + std::to_string(e.param())); });
    rt.advance(15);
    EXPECT_TRUE(inStorage(checkUpdate::partialCopy(0))) << "fetched into its partial copy first";
    EXPECT_FALSE(inStorage("assets/one.txt"));
    rt.advance(200);
    EXPECT_EQ(order, (std::vector<std::string>{"Download_new_content (not yet)", "save 4.000000", "finished 0"}));
    EXPECT_EQ(storageFile("assets/one.txt").value_or(""), "one");
    EXPECT_EQ(storageFile("assets/old.txt").value_or(""), "new content");
    EXPECT_EQ(storageFile("assets/sub/deep/three.bin").value_or(""), std::string("\0\1\xff\n", 4));
    EXPECT_FALSE(inStorage(checkUpdate::kPartialFolder)) << "no partial copy is left";
    EXPECT_EQ(globalSettings::videosVersion, 4);
    // Running totals with a leading 0: 100, then 100 + 300 = 400, then 400 + 600 = 1000. File n
    // covers the span from entry n to entry n + 1.
    EXPECT_EQ(check->sizes(), (std::vector<std::uint64_t>{0, 100, 400, 1000}));
    // Every request carried its own cache breaker.
    std::set<std::string> breakers;
    for (const auto& call : http.calls()) {
        const auto q = call.url.find("?r=");
        ASSERT_NE(q, std::string::npos) << call.url;
        breakers.insert(call.url.substr(q));
    }
    // The set drops duplicates, so equal counts mean that no two requests shared a breaker. The
    // four calls are the manifest and three files.
    EXPECT_EQ(breakers.size(), http.calls().size());
    EXPECT_EQ(http.calls().size(), 4u);
    EXPECT_EQ(dialog.frame, "us");
    // Works out at 1 + 2 * 0.2 = 1.4.
    EXPECT_DOUBLE_EQ(dialog.scale, 1 + 640.0 / 320 * 0.2);
    EXPECT_EQ(dialog.x, 480);
    EXPECT_EQ(dialog.y, 320);
    EXPECT_TRUE(dialog.removed);
}

// A file's partial copy used to be its name + "dup": "assets/xdup" listed before "assets/x" then
// ended with x holding xdup's bytes and xdup deleted, reported as success.
TEST_F(Update, ANameEndingInDupIsAFileOfItsOwn) {
    // The announced sizes match the bodies, 12 and 9 bytes. A smaller size would stop the body at
    // its cap and end the check with 3 for another reason.
    manifest(FakeReply::body(manifestXml("2", {{"assets/xdup", "12"}, {"assets/x", "9"}})));
    serve("assets/xdup", FakeReply::body("xdup's bytes"));
    serve("assets/x", FakeReply::body("x's bytes"));
    auto check = start();
    rt.advance(500);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(storageFile("assets/x").value_or(""), "x's bytes");
    EXPECT_EQ(storageFile("assets/xdup").value_or(""), "xdup's bytes");
}

// Copies a killed check left in the partial folder go before the next check fetches anything.
TEST_F(Update, LeftoverPartialCopiesGoBeforeTheNextFetch) {
    writeStorage(checkUpdate::partialCopy(0), "stale");
    // The manifest has one file, so copy 7 would not be overwritten by the new fetch. Its absence
    // shows that the folder is cleared, not just reused.
    writeStorage(checkUpdate::partialCopy(7), "stale");
    manifest(FakeReply::body(manifestXml("2", {{"assets/a.txt", "3"}})));
    serve("assets/a.txt", FakeReply::chunked({"a", "aa"}, 10ms));
    auto check = start();
    // Steps by single milliseconds to catch the moment between the two chunks. The content must be
    // exactly "a": a chunk added to the leftover would read "stalea".
    for (int ms = 0; ms < 100 && storageFile(checkUpdate::partialCopy(0)) != "a"; ++ms) rt.advance(1);
    ASSERT_EQ(storageFile(checkUpdate::partialCopy(0)).value_or(""), "a") << "the first chunk is in";
    EXPECT_FALSE(inStorage(checkUpdate::partialCopy(7)));
    rt.advance(500);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(storageFile("assets/a.txt").value_or(""), "aaa");
}

TEST_F(Update, ProgressFractionsFollowTheAnnouncedSizes) {
    // sizes 100, 300, 600: file 2 half done is 0.25, the end of file 2 0.4.
    const std::vector<std::uint64_t> sizes{0, 100, 400, 1000};
    // n is the index of the file being fetched, and loaded and total describe that file's
    // transfer. For {1, 150, 300} the result is (100 + 300 * 0.5) / 1000 = 0.25. A total of 0
    // counts as nothing loaded yet, so {1, 77, 0} stays at 100 / 1000, and n past the last file
    // means done.
    struct Row {
        std::size_t n;
        std::uint64_t loaded, total;
        double fraction;
    } rows[] = {
        {0, 0, 100, 0.0},   {0, 50, 100, 0.05}, {1, 150, 300, 0.25}, {1, 300, 300, 0.4},
        {2, 600, 600, 1.0}, {1, 77, 0, 0.1},    {3, 0, 0, 1.0},
    };
    for (const auto& r : rows) EXPECT_DOUBLE_EQ(downloadFraction(sizes, r.n, r.loaded, r.total), r.fraction) << r.n;
    // Sizes that add up to 0: each file an equal share.
    EXPECT_DOUBLE_EQ(downloadFraction({0, 0, 0}, 1, 5, 10), 0.75);
    // A list with just the leading 0 means there are no files, which counts as complete and must
    // not divide by zero.
    EXPECT_DOUBLE_EQ(downloadFraction({0}, 0, 0, 0), 1.0);
    // The indicator slides in from the left: at 0.25 of a width of 200 it stands at 200 * (0.25 -
    // 1) = -150, and it reaches 0 when all is loaded.
    EXPECT_DOUBLE_EQ(indicatorXFor(200, 0.25), -150);

    // The dialog's indicator during a real run: 200 wide, sizes 100 and 300, two chunks each.
    manifest(FakeReply::body(manifestXml("2", {{"assets/a", "100"}, {"assets/b", "300"}})));
    serve("assets/a", FakeReply::chunked({std::string(50, 'a'), std::string(50, 'a')}, 10ms));
    serve("assets/b", FakeReply::chunked({std::string(150, 'b'), std::string(150, 'b')}, 10ms));
    auto check = start();
    rt.advance(200);
    EXPECT_EQ(results, std::vector<int>{0});
    // The chunks end at 50, 100, 250 and 400 of 400 bytes, giving -175, -150, -75 and 0. The
    // position at the end of each file is expected twice.
    EXPECT_EQ(dialog.indicatorX, (std::vector<double>{-175, -150, -150, -75, 0, 0}));
}

TEST_F(Update, CancelDuringTheSecondFileDeletesEveryCopyAndInstallsNothing) {
    writeStorage("assets/b.txt", "old b");
    manifest(FakeReply::body(manifestXml("2", {{"assets/a.txt", "3"}, {"assets/b.txt", "6"}, {"assets/c.txt", "1"}})));
    serve("assets/a.txt", FakeReply::body("aaa"));
    // The one-second gap between chunks keeps the second file open when the test cancels at 500
    // ms.
    serve("assets/b.txt", FakeReply::chunked({"bbb", "bbb"}, 1s));
    serve("assets/c.txt", FakeReply::body("c"));
    auto check = start();
    rt.advance(500);
    ASSERT_TRUE(inStorage(checkUpdate::partialCopy(0)));
    ASSERT_TRUE(inStorage(checkUpdate::partialCopy(1)));
    ASSERT_TRUE(dialog.cancel);
    auto press = dialog.cancel; // the dialog forgets its handler when it goes
    press();
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_FALSE(inStorage(checkUpdate::kPartialFolder));
    EXPECT_FALSE(inStorage("assets/a.txt"));
    EXPECT_EQ(storageFile("assets/b.txt").value_or(""), "old b");
    EXPECT_EQ(http.active(), 0u) << "the transfer under way is abandoned";
    // Passes the time at which the rest of b.txt would have arrived, so a transfer that was still
    // alive would show up as a second code or as the request for c.txt.
    rt.advance(5000);
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(globalSettings::videosVersion, 1);
    EXPECT_EQ(http.callsTo(folder() + "assets/c.txt"), 0u);
}

// The second of three files fails in several ways. The finished copy of the first file stays in
// the partial folder, the copy of the failed one goes, and the installed b.txt keeps its old
// content because installing waits until all files are fetched.
TEST_F(Update, FailuresEndWithThreeAndKeepWhatIsInstalled) {
    struct Case {
        const char* name;
        FakeReply second;
        std::function<void()> arrange;
        bool firstDupKept, secondDupKept;
    };
    // The body has the three bytes the manifest gives for this file, so the reply's own longer
    // announced length is what marks the transfer as cut short.
    FakeReply shortTransfer = FakeReply::chunked({"bb", "b"}, 10ms);
    shortTransfer.announced = 10; // the server closes before the announced end
    std::vector<Case> cases;
    cases.push_back({"IoError", FakeReply::failure("reset", 5ms), {}, true, false});
    cases.push_back({"Refused", FakeReply::refused(), {}, true, false});
    cases.push_back({"ShortTransfer", shortTransfer, {}, true, false});
    cases.push_back({"HttpStatus", FakeReply::httpStatus(404), {}, true, false});
    for (auto& c : cases) {
        // Clears just the assets. The partial copy kept by the previous case is still there, and
        // the next check has to remove it itself.
        std::filesystem::remove_all(storage.path() / "assets");
        writeStorage("assets/b.txt", "old b");
        results.clear();
        manifest(
            FakeReply::body(manifestXml("2", {{"assets/a.txt", "3"}, {"assets/b.txt", "3"}, {"assets/c.txt", "1"}})));
        serve("assets/a.txt", FakeReply::body("aaa"));
        serve("assets/b.txt", c.second);
        serve("assets/c.txt", FakeReply::body("c"));
        auto check = start();
        rt.advance(500);
        EXPECT_EQ(results, std::vector<int>{3}) << c.name;
        EXPECT_EQ(inStorage(checkUpdate::partialCopy(0)), c.firstDupKept) << c.name;
        EXPECT_EQ(inStorage(checkUpdate::partialCopy(1)), c.secondDupKept) << c.name;
        EXPECT_EQ(storageFile("assets/b.txt").value_or(""), "old b") << c.name;
        EXPECT_FALSE(inStorage("assets/a.txt")) << c.name;
        EXPECT_EQ(globalSettings::videosVersion, 1) << c.name;
        EXPECT_FALSE(dialog.cancel) << "the dialog is gone";
    }
    // Counts over all the cases together: files are fetched one after another and the first
    // failure ends the sequence.
    EXPECT_EQ(http.callsTo(folder() + "assets/c.txt"), 0u);
}

TEST_F(Update, AWriteFailureStopsTheCheckThere) {
    manifest(FakeReply::body(manifestXml("2", {{"assets/a.txt", "3"}, {"assets/b.txt", "3"}})));
    serve("assets/a.txt", FakeReply::chunked({"a", "aa"}, 10ms));
    serve("assets/b.txt", FakeReply::body("bbb"));
    // A non-zero return makes that step fail with the given errno. Only appending fails here, so
    // the error appears when the first chunk is written.
    writer.setFaultHook([](plat::FileWriter::Step s) { return s == plat::FileWriter::Step::Append ? ENOSPC : 0; });
    auto check = start();
    rt.advance(500);
    EXPECT_EQ(results, std::vector<int>{3});
    EXPECT_EQ(http.callsTo(folder() + "assets/b.txt"), 0u) << "no further file is fetched";
    EXPECT_EQ(http.active(), 0u);
    EXPECT_EQ(globalSettings::videosVersion, 1);
}

TEST_F(Update, ACopyFailureKeepsTheFilesInstalledBeforeIt) {
    manifest(FakeReply::body(manifestXml("2", {{"assets/a.txt", "3"}, {"assets/b.txt", "3"}, {"assets/c.txt", "3"}})));
    serve("assets/a.txt", FakeReply::body("aaa"));
    serve("assets/b.txt", FakeReply::body("bbb"));
    serve("assets/c.txt", FakeReply::body("ccc"));
    int renames = 0;
    // Lets the first rename through and fails the second. By then all three files are fetched, so
    // a.txt is installed, b.txt is not, and copies 1 and 2 stay. The version is raised and saved
    // only after a complete install.
    writer.setFaultHook([&](plat::FileWriter::Step s) {
        if (s != plat::FileWriter::Step::Rename) return 0;
        return ++renames == 2 ? EIO : 0;
    });
    auto check = start();
    rt.advance(500);
    EXPECT_EQ(results, std::vector<int>{3});
    EXPECT_EQ(storageFile("assets/a.txt").value_or(""), "aaa");
    EXPECT_FALSE(inStorage("assets/b.txt"));
    EXPECT_TRUE(inStorage(checkUpdate::partialCopy(1)));
    EXPECT_TRUE(inStorage(checkUpdate::partialCopy(2)));
    EXPECT_EQ(globalSettings::videosVersion, 1);
    EXPECT_EQ(saves, 0);
}

// With these delays the probe answers at 10 ms, the manifest at 110, a.txt at 210 and b.txt at
// 310. Dropping at 5, 50 and 250 ms therefore hits each phase, the last with one file complete and
// one under way.
TEST_F(Update, ADroppedCheckStopsAtOnceAndChangesNothing) {
    struct Case {
        const char* name;
        double dropAtMs;
    } cases[] = {{"WhileProbing", 5}, {"WhileWaitingForTheManifest", 50}, {"WhileDownloading", 250}};
    for (const auto& c : cases) {
        dialog = {};
        results.clear();
        http.probeReply(settings.reachabilityURL, true, 10ms);
        manifest(FakeReply::body(manifestXml("9", {{"assets/a.txt", "3"}, {"assets/b.txt", "3"}}), 100ms));
        serve("assets/a.txt", FakeReply::body("aaa", 100ms));
        serve("assets/b.txt", FakeReply::body("bbb", 100ms));
        auto check = start();
        rt.advance(c.dropAtMs);
        check->destroy();
        EXPECT_EQ(http.active(), 0u) << c.name << ": probe and requests stopped at once";
        rt.advance(60000);
        // The object is kept until the 60 seconds have passed, so a timer or reply that outlived
        // destroy() would still find it and change something the test looks at.
        check.reset();
        EXPECT_TRUE(results.empty()) << c.name;
        EXPECT_EQ(globalSettings::videosVersion, 1) << c.name;
        EXPECT_EQ(saves, 0) << c.name;
        EXPECT_FALSE(inStorage("assets/a.txt")) << c.name;
        EXPECT_FALSE(inStorage(checkUpdate::kPartialFolder)) << c.name;
        // The dialog belongs to the download phase, so it is ruled out for just the two earlier
        // drops.
        if (c.dropAtMs < 200) {
            EXPECT_FALSE(dialog.created) << c.name;
        }
    }
}

TEST_F(Update, TheShellsAlertForEachCode) {
    // A null id marks a code that shows no alert: 10, success (0) and cancelled (1).
    const std::pair<int, const char*> rows[] = {
        {4, "internetunreachable"}, {2, "accesserror"}, {3, "incompleteerror"}, {5, "notenoughspace"},
        {6, "internettimedout"},    {10, nullptr},      {0, nullptr},           {1, nullptr}};
    for (auto [code, id] : rows) EXPECT_EQ(problemAlertFor(code), id ? std::optional<std::string>(id) : std::nullopt);
}

// The listener deletes the check while it is still reporting its result, so the check must not
// touch its own members once "finished" has been dispatched.
TEST_F(Update, TheListenerMayDestroyTheCheck) {
    http.probeReply(settings.reachabilityURL, false);
    // Built here and not through start(), so that the test holds the pointer which the listener
    // resets.
    auto check = std::make_unique<checkUpdate>(services, folder(), "assets.xml");
    check->addEventListener("finished", [&](const CustomEvent& e) {
        results.push_back(e.param());
        check.reset();
    });
    rt.advance(10);
    EXPECT_EQ(results, std::vector<int>{4});
    EXPECT_FALSE(check);
}

// An install never changes what a name is, and never touches what the program keeps for itself:
// such a manifest ends with 3 before anything is fetched or written.
TEST_F(Update, EntriesThatWouldChangeWhatANameIsInstallNothing) {
    struct Case {
        const char* name;
        std::vector<ManifestFile> files;
        // Puts the conflicting file or folder into storage or the app folder before the check;
        // left empty when the manifest alone holds the conflict.
        std::function<void()> arrange;
    };
    // The rows with a "." part or with the inner entry listed first show that entries are compared
    // as normalized paths and in both directions, not just against those before them.
    const std::vector<Case> cases = {
        // The menu audio list is read from storage by name even while no copy is there.
        {"TheAudioListAsAFolder", {{"assets/audio.xml/x", "5"}}, {}},
        {"AStoredFileAsAFolder", {{"assets/a.txt/b", "1"}}, [this] { writeStorage("assets/a.txt", "a"); }},
        {"APackagedFileAsAFolder",
         {{"assets/packaged.scrdoc/b", "1"}},
         [this] { writeApp("assets/packaged.scrdoc", "p"); }},
        {"AStoredFolderAsAFile", {{"assets/sub", "1"}}, [this] { writeStorage("assets/sub/x.txt", "x"); }},
        {"APackagedFolderAsAFile", {{"assets/glint", "1"}}, [this] { writeApp("assets/glint/a.xml", "g"); }},
        {"AnEntryInsideAnother", {{"assets/p", "1"}, {"assets/p/q", "1"}}, {}},
        {"AnEntryInsideALaterOne", {{"assets/p/q", "1"}, {"assets/./p", "1"}}, {}},
        {"TheSettingsRecord", {{"sharedobjects/appinfo.json", "2"}}, {}},
        {"AnythingUnderTheSharedObjects", {{"assets/a.txt", "1"}, {"sharedobjects/other/x", "1"}}, {}},
        {"TheSharedObjectsFolderItself", {{"sharedobjects", "1"}}, {}},
    };
    for (const auto& c : cases) {
        // Each row starts from empty storage and no packaged assets, since a file arranged for one
        // row could cause the refusal expected in the next.
        std::filesystem::remove_all(storage.path());
        std::filesystem::remove_all(app.path() / "assets");
        std::filesystem::create_directories(storage.path());
        if (c.arrange) c.arrange();
        results.clear();
        manifest(FakeReply::body(manifestXml("2", c.files)));
        // The files are served even though they must not be requested, so a check that accepted
        // the manifest would install them and fail the row clearly.
        for (const auto& f : c.files) serve(f.filename, FakeReply::body("x"));
        // The call log grows over the rows, so the difference is compared and not the total.
        const std::size_t before = http.calls().size();
        auto check = start();
        rt.advance(500);
        EXPECT_EQ(results, std::vector<int>{3}) << c.name;
        EXPECT_EQ(http.calls().size() - before, 1u) << c.name << ": only the manifest is fetched";
        EXPECT_FALSE(inStorage("assets/audio.xml")) << c.name;
        EXPECT_FALSE(inStorage("assets/p")) << c.name;
        EXPECT_FALSE(inStorage("sharedobjects")) << c.name;
        EXPECT_FALSE(dialog.created) << c.name;
        EXPECT_EQ(globalSettings::videosVersion, 1) << c.name;
    }
}

// Each body stops at its cap while it arrives: a file at most its announced size (the ceiling
// alone when it announces none) and the per-file ceiling (the alerts file its own cap), the manifest at its cap. Nothing of a stopped
// body is kept and nothing is installed.
TEST_F(Update, EachBodyStopsAtItsCap) {
    services.caps.manifest = 300;
    services.caps.contentFile = 40;
    services.caps.alertsFile = 20;
    struct Case {
        const char* name;
        FakeReply manifestReply;
        std::string file;
        FakeReply fileReply;
        int result;
        bool installed;
    };
    // With no announced length the excess shows only as bytes arrive, which tests the count during
    // the transfer. The body needs at least four characters, because substr(4) throws on a shorter
    // one.
    auto unannounced = [](std::string body) {
        FakeReply r = FakeReply::chunked({body.substr(0, 4), body.substr(4)}, 10ms);
        r.announced = 0; // the server announces no length
        return r;
    };
    // Spaces after the XML add length without changing what it says, and 400 of them exceed the
    // manifest cap of 300 on their own.
    const std::string padding(400, ' ');
    const std::vector<Case> cases = {
        {"AtTheAnnouncedSize", FakeReply::body(manifestXml("2", {{"assets/a.bin", "10"}})), "assets/a.bin",
         FakeReply::body(std::string(10, 'a')), 0, true},
        {"LongerThanAnnounced", FakeReply::body(manifestXml("2", {{"assets/a.bin", "10"}})), "assets/a.bin",
         unannounced(std::string(11, 'a')), 3, false},
        {"NoSizeAnnouncedIsHeldToTheCeiling", FakeReply::body(manifestXml("2", {{"assets/a.bin", ""}})), "assets/a.bin",
         unannounced("abcdef"), 0, true},
        {"NoSizeAnnouncedOverTheCeiling", FakeReply::body(manifestXml("2", {{"assets/a.bin", ""}})), "assets/a.bin",
         unannounced(std::string(41, 'a')), 3, false},
        {"AnnouncedOverTheCeiling", FakeReply::body(manifestXml("2", {{"assets/a.bin", "41"}})), "assets/a.bin",
         FakeReply::body(std::string(41, 'a')), 3, false},
        {"TheAlertsFileOverItsCap", FakeReply::body(manifestXml("2", {{"assets/alerts.xml", "21"}})),
         "assets/alerts.xml", FakeReply::body(std::string(21, 'a')), 3, false},
        {"TheAlertsFileAtItsCap", FakeReply::body(manifestXml("2", {{"assets/alerts.xml", "20"}})), "assets/alerts.xml",
         FakeReply::body(std::string(20, 'a')), 0, true},
        {"AManifestOverItsCap", FakeReply::body(manifestXml("2", {{"assets/a.bin", "1"}}) + padding), "assets/a.bin",
         FakeReply::body("a"), 10, false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(storage.path() / "assets");
        // A row that installs raises the version to 2, and the next manifest, also version 2,
        // would then count as nothing new.
        globalSettings::videosVersion = 1;
        results.clear();
        manifest(c.manifestReply);
        serve(c.file, c.fileReply);
        auto check = start();
        rt.advance(500);
        EXPECT_EQ(results, std::vector<int>{c.result}) << c.name;
        EXPECT_EQ(inStorage(c.file), c.installed) << c.name;
        EXPECT_FALSE(inStorage(checkUpdate::kPartialFolder + std::string("/0"))) << c.name << ": nothing is kept";
    }
}

// The start removes partial copies an earlier run left before it saves anything.
TEST_F(Update, LeftoverPartialCopiesCanBeRemovedAtOnce) {
    writeStorage(checkUpdate::partialCopy(0), std::string(4096, 'x'));
    writeStorage(checkUpdate::partialCopy(3), "y");
    // Needs just the file service and no running check, so it can be called before one exists.
    EXPECT_TRUE(checkUpdate::removePartialCopies(files));
    EXPECT_FALSE(inStorage(checkUpdate::kPartialFolder));
    EXPECT_TRUE(checkUpdate::removePartialCopies(files)) << "nothing left is no failure";
}
