/*
 * Tests SharedObjectStore, which keeps each named record as a JSON file in one folder and writes
 * it through a FileWriter. A fault hook on the writer is asked at each step of a save, so a test
 * can make that step fail or end the process there. After each such save the file must hold a
 * complete record, old or new, and the next save must work and leave no stray files. Files that
 * cannot be fully read are left alone by reads and kept under another name when a save replaces
 * them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/runtime/Trace.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Folders.h"
#include "platform/storage/RecordCodec.h"
#include "platform/storage/SharedObjectStore.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;
using namespace plat;

namespace plat {
// Declared in plat because GoogleTest finds PrintTo through the namespace of the argument's type.
// The definition comes last, as it needs the step names.
void PrintTo(FileWriter::Step s, std::ostream* os);
}

namespace {

// The level tells an old record from a new one, and the secret is a marker that can be searched
// for in the trace.
Record recordWith(int level, const std::string& secret = "abc") {
    Record obj;
    obj.set("maxLevel", Value::integer(level));
    obj.set("UserName", Value::text(secret));
    obj.set("videosVersion", Value::real(1.5));
    Record data;
    data.set("obj", Value::record(obj));
    return data;
}

// The fixture does not create the "shared" folder, so tests that plant a file make it first and
// the others rely on save.
struct Store : ::testing::Test {
    Store() { trace.setEchoToStderr(false); }
    testsupport::ScratchFolder scratch;
    Trace trace;
    FileWriter writer;
    SharedObjectStore store{scratch.path() / "shared", trace, writer};

    // The placeholder keeps a file that could not be read distinct from an empty one.
    std::string fileText() { return readFile(store.fileFor("appinfo")).value_or("<none>"); }
};

TEST_F(Store, AMissingObjectIsEmptyAndTheFolderIsMadeOnSave) {
    auto obj = store.getLocal("appinfo");
    // A first run is not an error: the status is Missing and the object can be filled and flushed
    // as it is.
    EXPECT_EQ(obj.status, SharedObjectStatus::Missing);
    EXPECT_TRUE(obj.data.empty());
    obj.data = recordWith(4);
    ASSERT_TRUE(store.flush(obj));
    auto again = store.getLocal("appinfo");
    EXPECT_EQ(again.status, SharedObjectStatus::Loaded);
    EXPECT_EQ(again.data, recordWith(4));
}

TEST_F(Store, StoreNamesThatAreNotPlainFileNamesAreRefused) {
    for (const char* bad : {"", "../appinfo", "a/b", ".hidden", "x\\y"}) {
        // A refused name gives an empty path, a failed save and the status Unreadable, not
        // Missing, so it does not look like a first run.
        EXPECT_TRUE(store.fileFor(bad).empty()) << bad;
        EXPECT_FALSE(store.save(bad, recordWith(1))) << bad;
        EXPECT_EQ(store.getLocal(bad).status, SharedObjectStatus::Unreadable) << bad;
    }
}

// The step at which the save is to fail and the errno it fails with.
struct FailCase {
    const char* name;
    FileWriter::Step step;
    int error;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FailedWrite : public Store, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailedWrite, IsReportedAndLeavesTheOldRecordByteForByte) {
    ASSERT_TRUE(store.save("appinfo", recordWith(3)));
    const std::string before = fileText();
    const FailCase c = GetParam();
    writer.setFaultHook([c](FileWriter::Step s) { return s == c.step ? c.error : 0; });
    // Drops what the first save traced, so the checks below see the failing save alone.
    trace.clearRecent();
    const IoResult r = store.save("appinfo", recordWith(4, "topsecret"));
    EXPECT_FALSE(r.ok);
    // The system's own text for the errno has to reach the caller, not just a general failure
    // message.
    EXPECT_NE(r.error.find(std::strerror(c.error)), std::string::npos) << r.error;
    EXPECT_EQ(fileText(), before);
    EXPECT_TRUE(trace.contains("not saved"));
    EXPECT_FALSE(trace.contains("topsecret")); // values never reach the trace
    // No temporary file is left behind.
    for (const auto& e : fs::directory_iterator(store.folder())) EXPECT_EQ(e.path().filename(), "appinfo.json");
    // The next save writes again.
    writer.setFaultHook({});
    ASSERT_TRUE(store.save("appinfo", recordWith(4)));
    EXPECT_EQ(store.getLocal("appinfo").data, recordWith(4));
}

// The folder already exists from the first save, yet the CannotMakeFolder row must fail as well,
// so the hook is asked at that step even with nothing to create.
INSTANTIATE_TEST_SUITE_P(Table, FailedWrite,
                         ::testing::Values(FailCase{"ReadOnlyFolder", FileWriter::Step::CreateTemp, EACCES},
                                           FailCase{"CannotMakeFolder", FileWriter::Step::MakeFolder, EROFS},
                                           FailCase{"DiskFullMidWrite", FileWriter::Step::WriteMiddle, ENOSPC},
                                           FailCase{"FlushFails", FileWriter::Step::Sync, EIO},
                                           FailCase{"RenameFails", FileWriter::Step::Rename, EXDEV}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Store, AnUnreadableFileIsReportedKeptByReadingAndMovedAsideBeforeASave) {
    fs::create_directories(store.folder());
    // The first 40 characters of a valid file: it starts correctly but breaks off before the JSON
    // is complete.
    const std::string damaged = encodeSharedObject(recordWith(7)).substr(0, 40);
    std::ofstream(store.fileFor("appinfo")) << damaged;

    auto obj = store.getLocal("appinfo");
    EXPECT_EQ(obj.status, SharedObjectStatus::Unreadable);
    EXPECT_TRUE(trace.contains("unreadable"));
    EXPECT_EQ(fileText(), damaged); // reading never changes it
    store.getLocal("appinfo");
    EXPECT_EQ(fileText(), damaged);

    ASSERT_TRUE(store.save("appinfo", recordWith(1)));
    EXPECT_EQ(store.getLocal("appinfo").data, recordWith(1));
    // The damaged text must be set aside before the new record takes its place, otherwise the save
    // would destroy the last copy.
    EXPECT_EQ(readFile(store.folder() / "appinfo.unreadable-1.json").value_or(""), damaged);
}

TEST_F(Store, ADamagedFileIsMovedAsideEvenWhenSavedBeforeAnyRead) {
    fs::create_directories(store.folder());
    std::ofstream(store.fileFor("appinfo")) << "{ damaged";
    // No getLocal comes first, so save cannot rely on an earlier read and has to check the
    // existing file itself.
    ASSERT_TRUE(store.save("appinfo", recordWith(2)));
    EXPECT_EQ(readFile(store.folder() / "appinfo.unreadable-1.json").value_or(""), "{ damaged");
}

TEST_F(Store, AReadableFileWithBadEntriesKeepsTheGoodOnesAndTracesTheRest) {
    fs::create_directories(store.folder());
    std::ofstream(store.fileFor("appinfo"))
        << R"({"format":"quorbit-shared-object","version":1,"data":{"obj":{"record":{)"
        << R"("maxLevel":{"int":"seven"},"Language":{"text":"fr"}}}}})";
    auto obj = store.getLocal("appinfo");
    ASSERT_EQ(obj.status, SharedObjectStatus::Loaded);
    const Record& r = *obj.data.find("obj")->asRecord();
    // A text under the int tag drops this one entry. The file still counts as Loaded, and the
    // problem shows in the trace alone.
    EXPECT_FALSE(r.has("maxLevel"));
    EXPECT_EQ(*r.find("Language"), Value::text("fr"));
    EXPECT_TRUE(trace.contains("maxLevel"));

    // The first save keeps a copy with the entry that could not be read; later saves do not.
    const std::string original = fileText();
    // obj.data no longer has maxLevel, so this save would lose the entry for good without the
    // copy. The file it writes is fully readable, which is why the second save makes no further
    // copy.
    ASSERT_TRUE(store.save("appinfo", obj.data));
    EXPECT_EQ(readFile(store.folder() / "appinfo.unreadable-1.json").value_or(""), original);
    ASSERT_TRUE(store.save("appinfo", obj.data));
    EXPECT_FALSE(fs::exists(store.folder() / "appinfo.unreadable-2.json"));
}

// A crash at any step of a save leaves the old record or the new one, never a mix. The crash is
// real: a child process saves and is stopped dead (_exit) at the chosen step.
const char* const kStepNames[] = {"MakeFolder", "CreateTemp", "WriteMiddle", "Sync", "Rename", "SyncFolder", "Append"};
std::string stepName(const ::testing::TestParamInfo<FileWriter::Step>& info) {
    // Indexed by the enum's numeric value, so kStepNames must list the steps in the order the enum
    // declares them.
    return kStepNames[static_cast<int>(info.param)];
}

class CrashDuringSave : public Store, public ::testing::WithParamInterface<FileWriter::Step> {};

TEST_P(CrashDuringSave, LeavesTheOldOrTheNewRecord) {
    ASSERT_TRUE(store.save("appinfo", recordWith(3)));
    const FileWriter::Step crashAt = GetParam();
    // The child gets its own copy of the fixture's memory but works on the same folder. The hook
    // is set in the child alone, so the parent's later saves run without faults.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        writer.setFaultHook([crashAt](FileWriter::Step s) {
            // _exit skips destructors and buffered output, so the child does no cleanup in the
            // folder the parent is about to inspect.
            if (s == crashAt) ::_exit(42);
            return 0;
        });
        (void)store.save("appinfo", recordWith(9));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // 42 proves that the save reached the chosen step. A save that never got there would end with
    // 0.
    EXPECT_EQ(WEXITSTATUS(status), 42);

    auto obj = store.getLocal("appinfo");
    ASSERT_EQ(obj.status, SharedObjectStatus::Loaded);
    // The hook runs before its step is carried out. Stopping at Rename therefore still leaves
    // level 3 in place, while SyncFolder comes after the rename, so level 9 is already there.
    const bool rename_done = crashAt == FileWriter::Step::SyncFolder;
    EXPECT_EQ(obj.data, rename_done ? recordWith(9) : recordWith(3));

    // The next save clears what the crash left behind.
    ASSERT_TRUE(store.save("appinfo", recordWith(5)));
    for (const auto& e : fs::directory_iterator(store.folder())) EXPECT_EQ(e.path().filename(), "appinfo.json");
}

INSTANTIATE_TEST_SUITE_P(EveryStep, CrashDuringSave,
                         ::testing::Values(FileWriter::Step::CreateTemp, FileWriter::Step::WriteMiddle,
                                           FileWriter::Step::Sync, FileWriter::Step::Rename,
                                           FileWriter::Step::SyncFolder),
                         stepName);

TEST_F(Store, BackupExclusionIsRecorded) {
    EXPECT_FALSE(store.excludedFromBackup());
    // Nothing has been saved yet, so the mark has to work before the store has written a record.
    store.setExcludedFromBackup(true);
    EXPECT_TRUE(store.excludedFromBackup());
}

} // namespace

// Uses the same table as stepName, so a new step needs an entry there or this reads past its end.
void plat::PrintTo(FileWriter::Step s, std::ostream* os) { *os << kStepNames[static_cast<int>(s)]; }
