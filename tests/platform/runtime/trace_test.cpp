#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include <fcntl.h>

#include "platform/runtime/Trace.h"
#include "support/ScratchFolder.h"

using namespace plat;

namespace {
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

TEST(Trace, LinesGoToTheFileAndAreAppendedOnTheNextRun) {
    testsupport::ScratchFolder scratch;
    const auto file = scratch / "trace.log";
    {
        Trace t;
        t.setEchoToStderr(false);
        t.write("before the file"); // kept in memory only
        ASSERT_TRUE(t.setFile(file.string()));
        t.write("first");
        EXPECT_EQ(readAll(file), "first\n"); // flushed at once: a crash loses nothing written
    }
    Trace t;
    t.setEchoToStderr(false);
    ASSERT_TRUE(t.setFile(file.string()));
    t.write(std::string_view("with\0nul", 8));
    EXPECT_EQ(readAll(file), std::string("first\nwith\0nul\n", 15));
}

TEST(Trace, FileLinesCarryTheirTimeAndTheLinesInMemoryDoNot) {
    testsupport::ScratchFolder scratch;
    const auto file = scratch / "trace.log";
    Trace t;
    t.setEchoToStderr(false);
    t.setFileTimeStamps(true);
    ASSERT_TRUE(t.setFile(file.string()));
    t.write("stamped");
    EXPECT_TRUE(std::regex_match(readAll(file), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} stamped\n)")))
        << readAll(file);
    EXPECT_EQ(t.recent().back(), "stamped"); // what tests and scripts read stays as written
    // The fraction is the moment's milliseconds.
    const auto at = std::chrono::system_clock::time_point(std::chrono::milliseconds(86401234));
    EXPECT_EQ(Trace::timeStamp(at).substr(19), ".234");
}

// Programs the game starts (a browser for a web address) must not inherit the open trace file:
// every descriptor this process holds on it is closed on exec.
TEST(Trace, TheTraceFileIsNotInheritedByStartedPrograms) {
    testsupport::ScratchFolder scratch;
    const auto file = std::filesystem::canonical(scratch.path()) / "trace.log";
    Trace t;
    t.setEchoToStderr(false);
    ASSERT_TRUE(t.setFile(file.string()));
    int found = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(e.path(), ec) != file) continue;
        ++found;
        const int fd = std::stoi(e.path().filename().string());
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << "descriptor " << fd;
    }
    EXPECT_EQ(found, 1);
}

TEST(Trace, AFileThatCannotBeWrittenNeverFailsTheCaller) {
    testsupport::ScratchFolder scratch;
    Trace t;
    t.setEchoToStderr(false);
    EXPECT_FALSE(t.setFile((scratch / "no-such-folder" / "trace.log").string()));
    EXPECT_FALSE(t.setFile(scratch.path().string())); // a folder
    t.write("still traced");
    EXPECT_TRUE(t.contains("still traced"));
    // A full disk: every write fails, the trace goes on.
    if (t.setFile("/dev/full")) {
        for (int i = 0; i < 100; ++i) t.write(std::string(5000, 'x'));
        t.write("after the full disk");
        EXPECT_TRUE(t.contains("after the full disk"));
    }
}

TEST(Trace, KeepsTheLatestThousandLinesAndTakesLinesFromAnyThread) {
    Trace t;
    t.setEchoToStderr(false);
    std::vector<std::thread> threads;
    for (int n = 0; n < 4; ++n)
        threads.emplace_back([&t, n] {
            for (int i = 0; i < 500; ++i) t.write("thread " + std::to_string(n) + " line " + std::to_string(i));
        });
    for (auto& th : threads) th.join();
    t.write("last");
    const auto recent = t.recent();
    EXPECT_EQ(recent.size(), 1000u);
    EXPECT_EQ(recent.back(), "last");
}

TEST(Trace, AFileBeyondItsSizeLimitIsKeptAsTheOldOneAndStartedAfresh) {
    testsupport::ScratchFolder scratch;
    const auto file = scratch / "trace.log", old = scratch / "trace.log.old";
    {
        std::ofstream(file) << std::string(300, 'a') << "\n"; // a large file from an earlier run
    }
    Trace t;
    t.setEchoToStderr(false);
    t.setFileSizeLimit(100);
    ASSERT_TRUE(t.setFile(file.string()));
    EXPECT_EQ(std::filesystem::file_size(old), 301u);
    EXPECT_EQ(readAll(file), "");
    std::string first, second;
    for (int i = 0; i < 16; ++i) {
        const std::string line = "line " + std::to_string(i);
        t.write(line);
        (i <= 13 ? first : second) += line + "\n";
    }
    // Lines 0 to 13 took the file past 100 bytes; it became the old one, the rest went on anew.
    EXPECT_EQ(readAll(old), first);
    EXPECT_EQ(readAll(file), second);
    EXPECT_TRUE(t.contains("line 15"));
}
