/*
 * Writes each line to up to three places in turn: stderr, the log file and an in-memory list of
 * recent lines. One mutex covers the file, its path, its size and the list. The file's size is
 * counted as lines are written, and passing the limit moves the file aside and opens a new one.
 */
#include "platform/runtime/Trace.h"

#include <ctime>

namespace plat {

Trace::Trace() = default;

Trace::~Trace() {
    if (file_) std::fclose(file_);
}

void Trace::write(std::string_view line) noexcept {
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        if (echo_) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        }
        if (file_) {
            const std::string stamp = stamps_ ? timeStamp(std::chrono::system_clock::now()) + " " : std::string();
            std::fwrite(stamp.data(), 1, stamp.size(), file_);
            std::fwrite(line.data(), 1, line.size(), file_);
            std::fputc('\n', file_);
            std::fflush(file_);
            size_ += static_cast<long>(stamp.size() + line.size()) + 1;
            // Checked after the write, so a line is never split and the file may pass the limit by
            // its last line. A 10-byte line with its 24-byte stamp and newline adds 35.
            if (size_ > limit_) rollFile();
        }
        recent_.emplace_back(line);
        if (recent_.size() > 1000) recent_.pop_front();
    } catch (...) {
        // A trace line is never worth failing the caller for.
    }
}

std::string Trace::timeStamp(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    char fraction[16];
    // The remainder is negative for moments before 1970: -1 becomes 999, which keeps the fraction
    // at three digits.
    std::snprintf(fraction, sizeof fraction, ".%03d", int(ms < 0 ? ms + 1000 : ms));
    return std::string(text, n) + fraction;
}

bool Trace::setFile(const std::string& path) noexcept {
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        // The old file stays open until the new one has opened, so a bad path leaves the trace
        // writing where it was.
        std::FILE* previous = file_;
        const std::string previousPath = path_;
        path_ = path;
        if (!openFile()) {
            file_ = previous;
            path_ = previousPath;
            return false;
        }
        if (previous) std::fclose(previous);
        // A file that was already too large when opened is rolled at once, not at the next line.
        if (size_ > limit_) rollFile();
        return true;
    } catch (...) {
        return false;
    }
}

bool Trace::openFile() noexcept {
    // "e": closed on exec, so programs we start (the URL opener's browser) do not hold the log.
    std::FILE* f = std::fopen(path_.c_str(), "ae");
    if (!f) return false;
    file_ = f;
    // The position after opening for append need not be the end, so seek there before reading the
    // size.
    size_ = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : 0;
    if (size_ < 0) size_ = 0;
    return true;
}

void Trace::rollFile() noexcept {
    try {
        std::fclose(file_);
        // Cleared before anything below can throw or fail, so no later write uses the closed
        // handle.
        file_ = nullptr;
        std::rename(path_.c_str(), (path_ + ".old").c_str());
        openFile(); // when this fails, the trace goes on without its file
    } catch (...) {
        file_ = nullptr;
    }
}

bool Trace::contains(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const auto& l : recent_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

std::deque<std::string> Trace::recent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return recent_;
}

void Trace::clearRecent() {
    std::lock_guard<std::mutex> lock(mutex_);
    recent_.clear();
}

} // namespace plat
