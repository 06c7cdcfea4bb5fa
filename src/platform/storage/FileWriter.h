#pragma once
// Writing files so that a crash, a full disk or a refused folder never leaves a half-written file
// in place of a good one.
//
// replaceFile() writes the bytes to a temporary file next to the target, flushes it to the disk
// (fsync), renames it over the target and flushes the folder: after a crash at any point the
// target holds either its old bytes or the new ones, never a mix. Missing parent folders are
// created. Every failure is returned to the caller with the system's reason; the target is then
// untouched and the temporary file removed.
//
// A fault hook lets tests fail any step with an error number of their choice (a full disk, a
// read-only folder) or stop the process there (an injected crash).
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// The outcome of a file operation: ok, or the reason it failed.
struct IoResult {
    bool ok = true;
    std::string error;

    static IoResult success() { return {}; }
    static IoResult failure(std::string why) { return IoResult{false, std::move(why)}; }
    explicit operator bool() const { return ok; }
};

class FileWriter {
public:
    // The steps of one write, in order. WriteMiddle comes after half of the bytes are written.
    enum class Step { MakeFolder, CreateTemp, WriteMiddle, Sync, Rename, SyncFolder, Append };
    // Returns 0 to let the step run, or an errno value to make it fail with that error.
    using FaultHook = std::function<int(Step)>;

    FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    IoResult replaceFile(const std::filesystem::path& target, std::string_view bytes);
    // The same with the bytes of another file, copied a block at a time (any size, small memory).
    IoResult replaceFileFrom(const std::filesystem::path& target, const std::filesystem::path& source);
    // Renames a file over another on the same file system (parents made), atomically, and flushes
    // the folder. The Rename step's fault applies.
    IoResult moveFile(const std::filesystem::path& from, const std::filesystem::path& to);
    // Appends to a file (created when missing, parents too) and flushes it.
    IoResult appendFile(const std::filesystem::path& target, std::string_view bytes);

    // Tests only; not thread-safe against a running write.
    void setFaultHook(FaultHook hook) { hook_ = std::move(hook); }

private:
    int fault(Step s) const { return hook_ ? hook_(s) : 0; }
    // Writes a temporary file through `fill`, flushes it and renames it over the target.
    IoResult replaceWith(const std::filesystem::path& target, const std::function<IoResult(int fd)>& fill);
    FaultHook hook_;
};

} // namespace plat
