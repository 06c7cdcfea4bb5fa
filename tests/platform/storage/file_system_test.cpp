/*
 * Exercises FileSystem over a scratch app folder that it reads from and a scratch storage folder
 * that it changes. Reads and recursive removals run as jobs: a worker does the work, posts the
 * completion to the runtime's loop, and the callback runs when the runtime advances. Writes,
 * appends and copies return their result directly. The tests therefore wait for the worker first
 * and advance the runtime second, and they check what is visible between those two steps.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/runtime/Runtime.h"
#include "platform/storage/FileSystem.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using namespace plat;

namespace {

// Declaration order matters: files is built from the folders, the runtime's loop and trace, and
// the writer, so it comes last and is destroyed first, while those still exist.
struct Files : ::testing::Test {
    Files() {
        rt.trace().setEchoToStderr(false);
        fs::create_directories(app.path() / "assets");
        std::ofstream(app.path() / "assets/build.txt") << "staging";
        fs::create_directories(storage.path());
    }
    // Lets the worker finish, then runs the completions it posted.
    void settle() {
        // Waiting must come first: advancing earlier could find no completion on the loop yet, and
        // the callback would not have run when the test looks.
        files.waitUntilIdle();
        rt.advance(1);
    }
    testsupport::ScratchFolder app, storage;
    VirtualClock clock;
    Runtime rt{clock, DeviceProfile::defaultProfile()};
    Folders folders{app.path(), storage.path()};
    FileWriter writer;
    FileSystem files{folders, rt.loop(), rt.trace(), writer};
};

TEST_F(Files, ReadsCompleteAsALaterEventNeverInsideTheCall) {
    std::optional<TextReadResult> got;
    files.readText(FolderRoot::App, "assets/build.txt", [&](TextReadResult r) { got = std::move(r); });
    files.waitUntilIdle();
    // The worker is done at this point, so an empty result shows that the callback waits for the
    // loop and is not called from the worker.
    EXPECT_FALSE(got.has_value()); // posted, not yet run
    rt.advance(1);
    ASSERT_TRUE(got.has_value());
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->text, "staging");
}

struct ReadCase {
    const char* name;
    FolderRoot root;
    const char* path;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Files is already a ::testing::Test, so just the parameter interface is added. TestWithParam
// would bring in a second Test base.
class FailedRead : public Files, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FailedRead, ReportsAnErrorLater) {
    std::optional<BytesReadResult> got;
    files.readBytes(GetParam().root, GetParam().path, [&](BytesReadResult r) { got = std::move(r); });
    // Holds for refused paths as well: a caller gets the error through the callback after the call
    // has returned, the same way as a result.
    EXPECT_FALSE(got.has_value());
    settle();
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->ok);
    EXPECT_FALSE(got->error.empty());
    EXPECT_TRUE(got->bytes.empty());
}

// The row names become test name suffixes unchanged, so they may hold only letters, digits and
// underscores. The "folder" row names something that exists but is not a file.
INSTANTIATE_TEST_SUITE_P(Table, FailedRead,
                         ::testing::Values(ReadCase{"missing", FolderRoot::Storage, "assets/audio.xml"},
                                           ReadCase{"folder", FolderRoot::App, "assets"},
                                           ReadCase{"escape", FolderRoot::App, "../outside.txt"},
                                           ReadCase{"absolute", FolderRoot::Storage, "/etc/hostname"},
                                           ReadCase{"empty", FolderRoot::App, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Files, WriteAppendAndCopyGoIntoTheStorageFolder) {
    // Neither assets nor assets/notes exists in storage yet, so the write has to create the parent
    // folders.
    ASSERT_TRUE(files.write("assets/notes/a.txt", "one"));
    ASSERT_TRUE(files.append("assets/notes/a.txt", "+two"));
    // Appending to a file that does not exist creates it.
    ASSERT_TRUE(files.append("assets/log.txt", "new"));
    ASSERT_TRUE(files.copy(FolderRoot::App, "assets/build.txt", "assets/copied/build.txt"));
    EXPECT_EQ(readFile(storage.path() / "assets/notes/a.txt").value_or(""), "one+two");
    EXPECT_EQ(readFile(storage.path() / "assets/log.txt").value_or(""), "new");
    EXPECT_EQ(readFile(storage.path() / "assets/copied/build.txt").value_or(""), "staging");
    EXPECT_TRUE(files.exists(FolderRoot::Storage, "assets/notes"));
    EXPECT_TRUE(files.isFile(FolderRoot::Storage, "assets/notes/a.txt"));
    EXPECT_FALSE(files.isFile(FolderRoot::Storage, "assets/notes"));
}

TEST_F(Files, RefusedPathsWriteNothing) {
    // The "." entry is the storage folder itself. It is left out of the setDoNotBackUp list below,
    // so nothing is stated here about marking the root.
    for (const char* bad : {"", "../x.txt", "/tmp/x.txt", "a\\b", "."}) {
        EXPECT_FALSE(files.write(bad, "x")) << bad;
        EXPECT_FALSE(files.append(bad, "x")) << bad;
        EXPECT_FALSE(files.copy(FolderRoot::App, "assets/build.txt", bad)) << bad;
    }
    for (const char* bad : {"", "../x.txt", "/tmp/x.txt", "a\\b"}) EXPECT_FALSE(files.setDoNotBackUp(bad, true)) << bad;
    // The destination is a valid name, so the refusal can only come from the source path.
    EXPECT_FALSE(files.copy(FolderRoot::App, "../etc/passwd", "x.txt"));
    EXPECT_FALSE(fs::exists(storage.path() / "x.txt"));
}

TEST_F(Files, AFullDiskFailsTheWriteAndKeepsTheOldFile) {
    ASSERT_TRUE(files.write("assets/a.txt", "old"));
    // The hook is asked at each step: a nonzero errno makes that step fail, and 0 lets it go
    // ahead. Here the disk is reported full partway through the data.
    writer.setFaultHook([](FileWriter::Step s) { return s == FileWriter::Step::WriteMiddle ? ENOSPC : 0; });
    const IoResult r = files.write("assets/a.txt", "newer content");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(readFile(storage.path() / "assets/a.txt").value_or(""), "old");
}

TEST_F(Files, RemovalTakesTheFolderAwayAtOnceAndCompletesAsAnEvent) {
    ASSERT_TRUE(files.write("assets/deep/er/a.txt", "x"));
    ASSERT_TRUE(files.write("assets/b.txt", "y"));
    std::optional<IoResult> done;
    files.removeRecursively("assets", [&](IoResult r) { done = r; });
    // Gone from its place before the job has even run.
    EXPECT_FALSE(files.exists(FolderRoot::Storage, "assets"));
    EXPECT_FALSE(done.has_value());
    // The removal is still pending here. Were the job to look up "assets" by name when it runs, it
    // would delete this new file too, so the old folder has to be out of the way before
    // removeRecursively returns.
    ASSERT_TRUE(files.write("assets/new.txt", "fresh")); // a new folder may be written at once
    settle();
    ASSERT_TRUE(done.has_value());
    EXPECT_TRUE(done->ok) << done->error;
    EXPECT_EQ(readFile(storage.path() / "assets/new.txt").value_or(""), "fresh");
    // Nothing but the new folder remains.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(storage.path())) names.push_back(e.path().filename().string());
    // Storage is listed in full, so a set-aside copy of the old folder left under another name
    // would show up here.
    EXPECT_EQ(names, std::vector<std::string>{"assets"});
}

TEST_F(Files, RemovingSomethingMissingSucceedsAndTheRootCannotBeRemoved) {
    std::optional<IoResult> missing, root, escape;
    files.removeRecursively("nothing/here", [&](IoResult r) { missing = r; });
    files.removeRecursively(".", [&](IoResult r) { root = r; });
    files.removeRecursively("..", [&](IoResult r) { escape = r; });
    settle();
    // All three callbacks must have run, the refused ones included, before the optionals are
    // dereferenced.
    ASSERT_TRUE(missing && root && escape);
    EXPECT_TRUE(missing->ok);
    EXPECT_FALSE(root->ok);
    EXPECT_FALSE(escape->ok);
    EXPECT_TRUE(fs::exists(storage.path()));
}

TEST_F(Files, ACancelledJobNeverCompletes) {
    bool called = false;
    const FileJobId id = files.readText(FolderRoot::App, "assets/build.txt", [&](TextReadResult) { called = true; });
    // The worker may or may not have read the file by now. The callback has to stay silent in both
    // cases.
    files.cancel(id);
    files.cancel(987654); // unknown ids are harmless
    settle();
    EXPECT_FALSE(called);
}

TEST_F(Files, NoCompletionRunsAfterTheFileSystemIsGone) {
    bool called = false;
    {
        FileSystem shortLived{folders, rt.loop(), rt.trace(), writer};
        shortLived.readText(FolderRoot::App, "assets/build.txt", [&](TextReadResult) { called = true; });
        // Makes sure the completion is already on the loop when shortLived is destroyed. The loop
        // outlives it, so the advance below would run the callback if destruction did not disarm
        // it.
        shortLived.waitUntilIdle();
    }
    rt.advance(1);
    EXPECT_FALSE(called);
}

TEST_F(Files, FreeSpaceIsKnownEvenBeforeTheStorageFolderExists) {
    EXPECT_TRUE(files.freeSpace(FolderRoot::Storage).has_value());
    // None of the last three folders exists, so the free space cannot be taken from the storage
    // path itself.
    Folders later{app.path(), storage.path() / "not/made/yet"};
    FileSystem other{later, rt.loop(), rt.trace(), writer};
    EXPECT_TRUE(other.freeSpace(FolderRoot::Storage).has_value());
    // Nothing has been written to storage in this test, so the mark is accepted for a name that
    // does not exist yet.
    EXPECT_TRUE(files.setDoNotBackUp("assets", true));
}

} // namespace
