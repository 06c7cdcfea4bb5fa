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
            std::fflush(file_);
        }
        recent_.emplace_back(line);
        if (recent_.size() > 1000) recent_.pop_front();
    } catch (...) {
        // A trace line is never worth failing the caller for.
    }
}

bool Trace::setFile(const std::string& path) noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) return false;
    if (file_) std::fclose(file_);
    file_ = f;
    return true;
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
