/*
 * Checks relative paths against the two folders, runs slow file work on one worker thread and
 * brings the results back to the event loop. A job enters the queue through submit; workerMain
 * runs it and posts the closure it returned, which looks at alive and cancelled before it calls
 * the caller's callback. The mutex in Shared guards the queue, the flags and the ids. Writes,
 * copies and moves run in the calling thread through the FileWriter.
 */
#include "platform/storage/FileSystem.h"

#include <set>
#include <system_error>

#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Trace.h"

namespace fs = std::filesystem;

namespace plat {

namespace {
// Trash entries sit directly in the storage folder: the first removal, of packs/old, renames it to
// .removing-1-old.
constexpr const char* kTrashPrefix = ".removing-";

IoResult refused(std::string_view relative) {
    return IoResult::failure("refused path \"" + std::string(relative) + "\"");
}
} // namespace

// Owned jointly by the FileSystem, the worker and the posted closures, since the loop may run a
// closure after the FileSystem is gone. One condition variable serves both the worker and
// waitUntilIdle, so wake-ups use notify_all.
struct FileSystem::Shared {
    std::mutex m;
    std::condition_variable cv;
    struct Job {
        FileJobId id;
        std::function<std::function<void()>()> work;
    };
    std::deque<Job> queue;
    bool stop = false;
    // Stays true from taking a job off the queue until its completion is posted; an empty queue
    // alone does not mean idle.
    bool running = false;
    bool alive = true; // false once the FileSystem is gone: no completion runs after that
    std::set<FileJobId> cancelled;
    FileJobId nextId = 1;
};

FileSystem::FileSystem(const Folders& folders, EventLoop& loop, Trace& trace, FileWriter& writer)
    : folders_(folders), loop_(loop), trace_(trace), writer_(writer), shared_(std::make_shared<Shared>()) {}

FileSystem::~FileSystem() {
    {
        std::lock_guard lock(shared_->m);
        shared_->stop = true;
        shared_->alive = false;
        shared_->queue.clear();
    }
    shared_->cv.notify_all();
    // Joined with the mutex released, because the worker needs it once more after its current job.
    // There is no thread if nothing was ever submitted.
    if (worker_.joinable()) worker_.join();
}

bool FileSystem::exists(FolderRoot root, std::string_view relative) const {
    auto p = folders_.resolve(root, relative);
    std::error_code ec;
    return p && fs::exists(*p, ec);
}

bool FileSystem::isFile(FolderRoot root, std::string_view relative) const {
    auto p = folders_.resolve(root, relative);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

FileJobId FileSystem::submit(std::function<std::function<void()>()> work) {
    FileJobId id;
    {
        std::lock_guard lock(shared_->m);
        id = shared_->nextId++;
        shared_->queue.push_back(Shared::Job{id, std::move(work)});
        if (!worker_.joinable()) worker_ = std::thread([this] { workerMain(); });
    }
    shared_->cv.notify_all();
    return id;
}

void FileSystem::workerMain() {
    std::shared_ptr<Shared> sh = shared_;
    EventLoop& loop = loop_;
    for (;;) {
        Shared::Job job;
        {
            std::unique_lock lock(sh->m);
            sh->cv.wait(lock, [&] { return sh->stop || !sh->queue.empty(); });
            if (sh->stop) return;
            job = std::move(sh->queue.front());
            sh->queue.pop_front();
            sh->running = true;
        }
        std::function<void()> completion = job.work();
        // Posted before running is cleared, so once waitUntilIdle returns the completion is
        // already with the loop.
        loop.post([sh, id = job.id, completion = std::move(completion)] {
            {
                std::lock_guard lock(sh->m);
                if (!sh->alive) return;
                if (sh->cancelled.erase(id)) return;
            }
            // Called after the lock is released: a callback may call submit or cancel, which take
            // the same non-recursive mutex.
            if (completion) completion();
        });
        {
            std::lock_guard lock(sh->m);
            sh->running = false;
        }
        sh->cv.notify_all();
    }
}

void FileSystem::waitUntilIdle() {
    std::unique_lock lock(shared_->m);
    shared_->cv.wait(lock, [&] { return shared_->queue.empty() && !shared_->running; });
}

void FileSystem::cancel(FileJobId id) {
    std::lock_guard lock(shared_->m);
    for (auto it = shared_->queue.begin(); it != shared_->queue.end(); ++it) {
        if (it->id == id) {
            // Not started: it will not run at all.
            shared_->queue.erase(it);
            return;
        }
    }
    // The job is no longer queued, so its work is not stopped and only the callback is dropped.
    // Ids not handed out yet are ignored: with nextId at 5, 1 to 4 are accepted.
    if (id > 0 && id < shared_->nextId) shared_->cancelled.insert(id);
}

FileJobId FileSystem::readText(FolderRoot root, std::string_view relative, std::function<void(TextReadResult)> done,
                               std::uint64_t maxBytes) {
    auto path = folders_.resolve(root, relative);
    std::string rel(relative);
    return submit([path, rel, maxBytes, done = std::move(done)]() mutable -> std::function<void()> {
        TextReadResult r;
        std::error_code ec;
        if (!path) {
            r.error = refused(rel).error;
        } else if (const auto size = fs::file_size(*path, ec); !ec && size > maxBytes) {
            r.error = "cannot read " + rel + ": larger than " + std::to_string(maxBytes) + " bytes";
        } else if (auto data = readFile(*path, maxBytes)) {
            r.ok = true;
            r.text = std::move(*data);
        } else {
            r.error = "cannot read " + rel;
        }
        return [done = std::move(done), r = std::move(r)]() mutable {
            if (done) done(std::move(r));
        };
    });
}

// Wraps readText, so the id, cancellation and size cap work the same.
FileJobId FileSystem::readBytes(FolderRoot root, std::string_view relative, std::function<void(BytesReadResult)> done,
                                std::uint64_t maxBytes) {
    return readText(
        root, relative,
        [done = std::move(done)](TextReadResult t) {
            BytesReadResult r;
            r.ok = t.ok;
            r.error = std::move(t.error);
            // A negative char wraps to its byte value: -1 becomes 255.
            r.bytes.assign(t.text.begin(), t.text.end());
            if (done) done(std::move(r));
        },
        maxBytes);
}

// confine accepts ".", which names the root itself, so writes and removals go through this
// stricter check. "." joins to the root with a trailing slash, hence the second comparison.
std::optional<fs::path> FileSystem::inStorageBelowRoot(std::string_view relative) const {
    auto p = folders_.inStorage(relative);
    if (!p) return std::nullopt;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(folders_.storageDir(), ec), ec);
    if (p->lexically_normal() == base.lexically_normal() || p->lexically_normal() == (base / "").lexically_normal())
        return std::nullopt;
    if (p->filename().empty() || p->filename() == ".") return std::nullopt;
    return p;
}

IoResult FileSystem::write(std::string_view relative, std::string_view bytes) {
    auto p = inStorageBelowRoot(relative);
    if (!p) return refused(relative);
    return writer_.replaceFile(*p, bytes);
}

IoResult FileSystem::append(std::string_view relative, std::string_view bytes) {
    auto p = inStorageBelowRoot(relative);
    if (!p) return refused(relative);
    return writer_.appendFile(*p, bytes);
}

IoResult FileSystem::copy(FolderRoot fromRoot, std::string_view fromRelative, std::string_view toRelative) {
    auto from = folders_.resolve(fromRoot, fromRelative);
    if (!from) return refused(fromRelative);
    auto to = inStorageBelowRoot(toRelative);
    if (!to) return refused(toRelative);
    return writer_.replaceFileFrom(*to, *from);
}

IoResult FileSystem::move(std::string_view fromRelative, std::string_view toRelative) {
    auto from = inStorageBelowRoot(fromRelative);
    if (!from) return refused(fromRelative);
    auto to = inStorageBelowRoot(toRelative);
    if (!to) return refused(toRelative);
    std::error_code ec;
    // Tested before the writer runs, since moveFile makes the target's parent folders first. A
    // folder as source is refused too.
    if (!fs::is_regular_file(*from, ec)) return IoResult::failure("cannot read " + std::string(fromRelative));
    return writer_.moveFile(*from, *to);
}

// trashCounter_ changes without a lock, so calls must not overlap. A refused or missing target
// still submits a job, so that outcome also comes through the loop.
FileJobId FileSystem::removeRecursively(std::string_view relative, std::function<void(IoResult)> done) {
    auto target = inStorageBelowRoot(relative);
    std::optional<fs::path> doomed;
    std::string rel(relative);
    if (target) {
        std::error_code ec;
        // Does not follow a symlink, so a dangling link counts as present and the link itself is
        // removed.
        if (fs::symlink_status(*target, ec).type() == fs::file_type::not_found) {
            doomed.reset(); // nothing to remove: succeeds
        } else {
            // Move it out of the way now; the slow part runs on the worker.
            for (int attempt = 0; attempt < 100; ++attempt) {
                const fs::path trash = folders_.storageDir() / (kTrashPrefix + std::to_string(++trashCounter_) + "-" +
                                                                target->filename().string());
                // The counter restarts with each FileSystem, so a name left by an earlier one may
                // be taken; the next attempt uses the next number.
                if (fs::exists(trash, ec)) continue;
                fs::rename(*target, trash, ec);
                if (!ec) {
                    doomed = trash;
                    break;
                }
                // A name clash is worth another attempt. With other errors a new name would not
                // help, so the worker deletes the target where it stands.
                if (ec != std::errc::file_exists && ec != std::errc::directory_not_empty) {
                    trace_.write("file system: cannot move " + rel + " aside before removal (" + ec.message() +
                                 "); removing it in place");
                    doomed = *target;
                    break;
                }
            }
        }
    }
    const bool ok = target.has_value();
    return submit([ok, doomed, rel, done = std::move(done)]() mutable -> std::function<void()> {
        IoResult r;
        if (!ok) {
            r = refused(rel);
        } else if (doomed) {
            std::error_code ec;
            fs::remove_all(*doomed, ec);
            if (ec) r = IoResult::failure("cannot remove " + rel + ": " + ec.message());
        }
        return [done = std::move(done), r = std::move(r)]() mutable {
            if (done) done(std::move(r));
        };
    });
}

std::optional<std::uintmax_t> FileSystem::freeSpace(FolderRoot root) const {
    std::error_code ec;
    fs::path p = folders_.root(root);
    // The root may not exist yet: ask about the nearest existing ancestor.
    while (!p.empty() && !fs::exists(p, ec)) {
        // The parent of / is / itself, so the walk must stop there. A relative a/b shrinks to a,
        // then to empty, which is asked about as the current folder.
        if (p == p.parent_path()) break;
        p = p.parent_path();
    }
    const auto info = fs::space(p.empty() ? fs::path(".") : p, ec);
    if (ec) return std::nullopt;
    return info.available;
}

IoResult FileSystem::setDoNotBackUp(std::string_view relative, bool) {
    if (!folders_.inStorage(relative)) return refused(relative);
    return IoResult::success();
}

} // namespace plat
