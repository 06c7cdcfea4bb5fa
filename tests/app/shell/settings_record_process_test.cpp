// The settings record across processes: a round trip through a new process of this test program
// (re-executed with a filter and an environment variable), and a save cut off by a real crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RecordFixture.h"

// POSIX leaves the declaration of environ to the program.
extern char** environ;

using namespace quorbit;
using plat::Record;
using plat::Value;
using recordtest::RecordFixture;

namespace {

// Its presence tells the child test that it is the second process, and its value is the folder to
// load from.
constexpr const char* kChildFolderVariable = "QUORBIT_RECORD_CHILD_FOLDER";

// Format version 2 is accepted for the ads only when the language is not "us", so this text
// depends on the "fr" saved below.
const std::string kAds = "<root xmlFormatVersion=\"2\"><ad id=\"1\"/></root>";
const std::string kTips = "<root xmlFormatVersion=\"2\"><tab/></root>";

// A value that differs from the default for every saved setting, of the setting's own type
// (whole reals stay reals).
const std::pair<const char*, Value> kSaved[] = {
    {"UserName", Value::text("Zoë \"Z\" O'Neil\n")},
    {"BG_Ground_Music_ON", Value::flag(false)},
    {"b_autoPlay_ReadMode", Value::flag(true)},
    {"b_firstTimeStarted", Value::flag(false)},
    {"b_showHomeButton", Value::flag(false)},
    {"adUpdated", Value::real(3.0)},
    {"adRandomNumber", Value::integer(-2147483647 - 1)},
    {"playTipsUpdated", Value::real(0.1)},
    {"b_showVersionInfo", Value::flag(true)},
    {"launchNum", Value::integer(4)},
    {"Language", Value::text("fr")},
    {"videosVersion", Value::real(2.0)},
    {"irandLevel3Scene", Value::real(-1e-300)},
    {"autoPlay_levels", Value::text("manual")},
    {"Age", Value::text("17")},
    {"AcceptLicence", Value::integer(1)},
    {"licenceVersion", Value::real(1.0)},
    {"b_varnelSelected", Value::flag(true)},
    {"theDate", Value::text("11_2026")},
    {"b_resetSettingsVersion", Value::integer(2147483647)},
    {"KindleDeviceModelsForcameraUpdated", Value::real(1.5e300)},
    {"b_showUSLanguage", Value::flag(true)},
    {"b_forceLoadingFromInsideApp", Value::flag(true)},
    {"LanguageDownloaded", Value::text("ppp")},
    {"videosVersionDownloaded", Value::real(7.25)},
    {"maxLevel", Value::integer(9)},
    {"gameCompleted", Value::flag(true)},
    {"b_resetSettingsVersionNewVariable", Value::integer(2)},
    {"pondleVariable", Value::text("var_b")},
};

// Owner of the two cached texts, which the keeper reaches through a getter and a setter. The
// lambdas capture this, so the object must stay alive and in place while the keeper loads or
// saves.
struct Texts {
    std::string ads, tips;
    void wire(saveRetrieveDetails& k) {
        k.setAdXmlText({[this] { return ads; }, [this](const std::string& t) { ads = t; }});
        k.setPlayTipsText({[this] { return tips; }, [this](const std::string& t) { tips = t; }});
    }
};

using SettingsRecordInAnotherProcess = RecordFixture;

// Returns the exit code of the child, or -1 when it cannot be started, cannot be waited for, or
// ends by a signal.
int runChild(const std::string& folder) {
    const std::string filter = "--gtest_filter=SettingsRecordChildProcess.LoadsAndSavesAgain";
    const std::string variable = std::string(kChildFolderVariable) + "=" + folder;
    // The child gets the whole environment of the parent plus one entry. The vector holds borrowed
    // pointers, so variable must live until the spawn, and the list must end in a null pointer.
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    char exe[] = "/proc/self/exe";
    char* argv[] = {exe, const_cast<char*>(filter.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, exe, nullptr, nullptr, argv, env.data()) != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(SettingsRecordInAnotherProcess, EveryKeyKeepsItsValueAndType) {
    // The two unknown keys must pass through the load and save of both processes. The unsigned
    // 4000000000 does not fit a signed 32-bit integer, so a change of kind would show.
    Record old; // keys of an older version, unknown to this one
    old.set("fromAnOlderVersion", Value::uinteger(4000000000u));
    old.set("aNullKey", Value::null());
    storeRecord(old);
    keeper->retrieveDetails(); // the marker was absent: the migration test is done now
    for (const auto& [name, v] : kSaved) ASSERT_TRUE(globalSettings::setFromValue(name, v)) << name;
    Texts texts{kAds, kTips};
    texts.wire(*keeper);
    ASSERT_TRUE(keeper->saveDetails());

    // The test program exits with a non-zero code when an expectation in the child fails, so 0
    // stands for its checks too.
    ASSERT_EQ(runChild(store.folder().string()), 0) << "the new process did not load what was saved";

    const Record r = storedRecord();
    // 34 is the 29 entries of kSaved, the two texts, the migration marker and the two older keys.
    // The record is read after the child has saved it again.
    EXPECT_EQ(r.size(), 34u);
    for (const auto& [name, v] : kSaved) EXPECT_EQ(*r.find(name), v) << name;
    EXPECT_EQ(*r.find("adXmlText"), Value::text(kAds));
    EXPECT_EQ(*r.find("playTipsText"), Value::text(kTips));
    EXPECT_EQ(*r.find("b_doonceForJune2016Update"), Value::flag(false));
    EXPECT_EQ(*r.find("fromAnOlderVersion"), Value::uinteger(4000000000u));
    EXPECT_EQ(*r.find("aNullKey"), Value::null());
}

// Runs only as the new process of the test above; suites named *ChildProcess are not registered
// with ctest on their own.
class SettingsRecordChildProcess : public SettingsRecordInAnotherProcess {};

TEST_F(SettingsRecordChildProcess, LoadsAndSavesAgain) {
    const char* folder = std::getenv(kChildFolderVariable);
    if (!folder) GTEST_SKIP() << "runs as the second process of EveryKeyKeepsItsValueAndType";
    // The child works on the parent's folder with its own store and keeper. Its settings start
    // from the defaults, so matching values must have come from the file.
    plat::SharedObjectStore there(folder, trace, writer);
    saveRetrieveDetails k(there, trace);
    Texts texts;
    texts.wire(k);
    k.retrieveDetails();
    for (const auto& [name, v] : kSaved) EXPECT_EQ(globalSettings::value(name), v) << name;
    EXPECT_EQ(texts.ads, kAds);
    EXPECT_EQ(texts.tips, kTips);
    EXPECT_TRUE(k.saveDetails());
}

// A crash at any step of a save leaves the whole old record or the whole new one.
class SettingsRecordCrash : public RecordFixture, public ::testing::WithParamInterface<plat::FileWriter::Step> {};

TEST_P(SettingsRecordCrash, LeavesTheOldOrTheNewRecordNeverAMix) {
    // This saved state is what the four earlier crash steps must leave behind.
    globalSettings::maxLevel = 3;
    globalSettings::UserName = "old";
    ASSERT_TRUE(keeper->saveDetails());
    const Record before = storedRecord();

    const plat::FileWriter::Step crashAt = GetParam();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The hook is set after the fork, so only the child's copy of the writer fails. _exit ends
        // the process without destructors or flushing, much as a crash would, and returning 0 lets
        // the other steps go on.
        writer.setFaultHook([crashAt](plat::FileWriter::Step s) {
            if (s == crashAt) ::_exit(42);
            return 0;
        });
        for (const auto& [name, v] : kSaved) globalSettings::setFromValue(name, v);
        (void)keeper->saveDetails();
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // 42 proves that the chosen step was reached. A save that never came to it would end with 0.
    ASSERT_EQ(WEXITSTATUS(status), 42);

    restart();
    const Record after = storedRecord();
    // The hook runs before its step takes effect, so a crash at Rename still leaves the old
    // record. By SyncFolder the rename is done and the new record is in place, with maxLevel 9
    // from kSaved.
    if (crashAt == plat::FileWriter::Step::SyncFolder) {
        for (const auto& [name, v] : kSaved) EXPECT_EQ(*after.find(name), v) << name;
        EXPECT_EQ(globalSettings::maxLevel, 9);
    } else {
        EXPECT_EQ(after, before);
        EXPECT_EQ(globalSettings::maxLevel, 3);
        EXPECT_EQ(globalSettings::UserName, "old");
    }
}

std::string stepName(const ::testing::TestParamInfo<plat::FileWriter::Step>& info) {
    // Indexed by the numeric value of the step, so the order must match the enum. MakeFolder and
    // Append are listed to keep the positions right, though the suite below does not run them.
    static const char* const names[] = {"MakeFolder", "CreateTemp", "WriteMiddle", "Sync",
                                        "Rename",     "SyncFolder", "Append"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Steps, SettingsRecordCrash,
                         ::testing::Values(plat::FileWriter::Step::CreateTemp, plat::FileWriter::Step::WriteMiddle,
                                           plat::FileWriter::Step::Sync, plat::FileWriter::Step::Rename,
                                           plat::FileWriter::Step::SyncFolder),
                         stepName);

} // namespace
