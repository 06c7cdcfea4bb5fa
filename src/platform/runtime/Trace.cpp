/*
 * Lines pass through write, which under one mutex sends each to stderr, to the open file and to a
 * short in-memory history that contains and recent read. setFile, openFile and rollFile share
 * file_, path_ and size_, and the latter two rely on their caller holding that mutex. size_ is a
 * running count, so the size check needs no file query per line.
 */
#include "platform/runtime/Trace.h"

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
            std::fwrite(line.data(), 1, line.size(), file_);
            std::fputc('\n', file_);
            // Handed to the system line by line, so a later crash of the program loses nothing
            // already traced.
            std::fflush(file_);
            size_ += static_cast<long>(line.size()) + 1;
            if (size_ > limit_) rollFile();
        }
        recent_.emplace_back(line);
        if (recent_.size() > 1000) recent_.pop_front();
    } catch (...) {
        // A trace line is never worth failing the caller for.
    }
}

bool Trace::setFile(const std::string& path) noexcept {
    try {
        std::lock_guard<std::mutex> lock(mutex_);
        std::FILE* previous = file_;
        const std::string previousPath = path_;
        path_ = path;
        // openFile changes file_ and size_ only once the new file is open, so on failure the old
        // file goes on with its count intact.
        if (!openFile()) {
            file_ = previous;
            path_ = previousPath;
            return false;
        }
        if (previous) std::fclose(previous);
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
    size_ = std::fseek(f, 0, SEEK_END) == 0 ? std::ftell(f) : 0;
    if (size_ < 0) size_ = 0;
    return true;
}

void Trace::rollFile() noexcept {
    try {
        std::fclose(file_);
        // Cleared before reopening, so a failed openFile leaves null, which write skips, and not a
        // closed handle.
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
