#pragma once
// File access for the game over the two roots of Folders: the read-only application folder and
// the storage folder. Every relative path goes through confine(); a refused path fails the
// operation (never throws).
//
// - Reads are asynchronous: the file is read on the worker thread and the completion always runs
//   as a later event on the loop, never inside the call (also when the path is refused).
// - write(), append(), copy() and move() run now and write into the storage folder only; write(),
//   copy() and move() replace their target atomically (see FileWriter). Missing parent folders
//   are made.
// - removeRecursively() is a job: the folder is first renamed out of the way at once (so nothing
//   reads half-deleted content or finds it in its place), then deleted on the worker thread; the
//   completion is a later loop event. The storage root itself cannot be removed.
// - cancel(id) drops a job's completion; after the FileSystem is destroyed no completion runs.
//   Destruction waits for the job that is running and drops the queued ones.
// - waitUntilIdle() blocks until every queued job has run and posted its completion (tests,
//   shutdown); the completions then run on the loop's next turn.
// - runJob() runs other slow work (decoding a picture) on the same worker: work() runs there and
//   returns the completion, which runs on the loop like a read's (cancel(), destruction and
//   waitUntilIdle() treat it the same).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/storage/FileWriter.h"
#include "platform/storage/Folders.h"

namespace plat {

class EventLoop;
class Trace;

using FileJobId = std::uint64_t;

struct TextReadResult {
    bool ok = false;
    std::string text;
    std::string error;
};

struct BytesReadResult {
    bool ok = false;
    std::vector<std::uint8_t> bytes;
    std::string error;
};

class FileSystem {
public:
    FileSystem(const Folders& folders, EventLoop& loop, Trace& trace, FileWriter& writer);
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    const Folders& folders() const { return folders_; }

    // True for an existing file or folder under the root (false for a refused path).
    bool exists(FolderRoot root, std::string_view relative) const;
    bool isFile(FolderRoot root, std::string_view relative) const;

    // A file larger than maxBytes is not read (not ok, with the reason).
    FileJobId readText(FolderRoot root, std::string_view relative, std::function<void(TextReadResult)> done,
                       std::uint64_t maxBytes = kReadCeiling);
    FileJobId readBytes(FolderRoot root, std::string_view relative, std::function<void(BytesReadResult)> done,
                        std::uint64_t maxBytes = kReadCeiling);

    IoResult write(std::string_view relative, std::string_view bytes);
    IoResult append(std::string_view relative, std::string_view bytes);
    // Copies a block at a time (a file of any size in small memory).
    IoResult copy(FolderRoot fromRoot, std::string_view fromRelative, std::string_view toRelative);
    // Renames a storage file over another storage path (atomic; no byte is read).
    IoResult move(std::string_view fromRelative, std::string_view toRelative);

    FileJobId removeRecursively(std::string_view relative, std::function<void(IoResult)> done);
    FileJobId runJob(std::function<std::function<void()>()> work) { return submit(std::move(work)); }
    void cancel(FileJobId id);

    // Bytes free for the program on the root's file system; empty when unknown.
    std::optional<std::uintmax_t> freeSpace(FolderRoot root) const;

    // Marks a storage path as not to be backed up. There is no backup service on this desktop, so
    // the mark has no effect; it fails only for a refused path.
    IoResult setDoNotBackUp(std::string_view relative, bool on);

    void waitUntilIdle();

private:
    struct Shared; // what the worker and the posted completions share
    FileJobId submit(std::function<std::function<void()>()> work);
    std::optional<std::filesystem::path> inStorageBelowRoot(std::string_view relative) const;
    void workerMain();

    const Folders& folders_;
    EventLoop& loop_;
    Trace& trace_;
    FileWriter& writer_;
    std::shared_ptr<Shared> shared_;
    std::thread worker_;
    std::uint64_t trashCounter_ = 0;
};

} // namespace plat
