#pragma once
// The debug trace: a line sink that writes to stderr and, once a file is set, appends to it.
// It never throws and never fails its caller; a line that cannot be written is dropped.
// Tests can read back what was written.
#include <chrono>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

namespace plat {

class Trace {
public:
    Trace();
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    void write(std::string_view line) noexcept;
    void operator()(std::string_view line) noexcept { write(line); }

    void setEchoToStderr(bool on) noexcept { echo_ = on; }
    // Lines written to the file from now on start with the local date and time of their writing
    // ("2027-01-05 03:10:12.345 "); stderr and the recent lines stay without it.
    void setFileTimeStamps(bool on) noexcept { stamps_ = on; }
    // The stamp of a moment, as the file's lines carry it.
    static std::string timeStamp(std::chrono::system_clock::time_point t);
    // Appends from now on to this file (created when missing); false when it cannot be opened.
    // The file never grows much beyond the size limit: once it is larger, it becomes
    // "<path>.old" (replacing the one before) and a new file is started.
    bool setFile(const std::string& path) noexcept;
    void setFileSizeLimit(long bytes) noexcept { limit_ = bytes; }
    static constexpr long kDefaultFileSizeLimit = 4L * 1024 * 1024;

    // The most recent lines (at most 1000), for tests and the automation mode.
    bool contains(std::string_view fragment) const;
    std::deque<std::string> recent() const;
    void clearRecent();

private:
    mutable std::mutex mutex_;
    bool echo_ = true;
    bool stamps_ = false;
    bool openFile() noexcept; // path_, at its end; the lock is held
    void rollFile() noexcept; // the lock is held

    std::FILE* file_ = nullptr;
    std::string path_;
    long size_ = 0;
    long limit_ = kDefaultFileSizeLimit;
    std::deque<std::string> recent_;
};

} // namespace plat
