/*
 * Writes, appends to and renames files with POSIX calls and turns their errors into IoResult
 * messages. replaceFile and replaceFileFrom both hand replaceWith a callback that fills a
 * temporary file; replaceWith then flushes, closes and renames it. moveFile and appendFile act on
 * the files directly. A nonzero answer from the fault hook is handled like a system call's own
 * error.
 */
#include "platform/storage/FileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace fs = std::filesystem;

namespace plat {

namespace {

std::string reason(const char* what, const fs::path& p, int err) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(err);
}

// Writes all bytes, retrying short writes and interruptions; 0 or an errno value.
int writeAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return 0;
}

int makeParents(const fs::path& target) {
    const fs::path parent = target.parent_path();
    if (parent.empty()) return 0;
    std::error_code ec;
    fs::create_directories(parent, ec);
    // 0 means success to the callers, so an error whose code is 0 is turned into EIO.
    return ec ? (ec.value() ? ec.value() : EIO) : 0;
}

void syncFolderOf(const fs::path& target) {
    const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    int dfd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

} // namespace

IoResult FileWriter::replaceWith(const fs::path& target, const std::function<IoResult(int fd)>& fill) {
    if (int e = fault(Step::MakeFolder); e || (e = makeParents(target)))
        return IoResult::failure(reason("cannot make the folder of", target, e));

    // The temporary must be in the target's own folder, as rename cannot cross file systems. For
    // save.json the template is .save.json.tmp-XXXXXX, and mkostemp overwrites the X's in this
    // string.
    std::string tmpl = (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    int fd = -1;
    if (int e = fault(Step::CreateTemp)) return IoResult::failure(reason("cannot write next to", target, e));
    fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return IoResult::failure(reason("cannot write next to", target, errno));
    const fs::path tmp = tmpl;

    // err is copied before close and unlink run, since they can change errno.
    auto fail = [&](const char* what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(tmp.c_str());
        return IoResult::failure(reason(what, target, err));
    };

    ::fchmod(fd, 0644);
    if (IoResult filled = fill(fd); !filled) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return filled;
    }
    if (int e = fault(Step::Sync)) return fail("cannot flush", e);
    // Must come before the rename; otherwise a crash could leave the target's name on bytes that
    // never reached the disk.
    if (::fsync(fd) != 0) return fail("cannot flush", errno);
    if (::close(fd) != 0) {
        // The descriptor must not be closed a second time after a failed close, so this makes fail
        // skip it.
        fd = -1;
        return fail("cannot flush", errno);
    }
    fd = -1;
    if (int e = fault(Step::Rename)) return fail("cannot replace", e);
    if (::rename(tmp.c_str(), target.c_str()) != 0) return fail("cannot replace", errno);

    // The new name must reach the disk too; a failure here leaves the new bytes in place, so the
    // write counts as done.
    if (fault(Step::SyncFolder) == 0) syncFolderOf(target);
    return IoResult::success();
}

IoResult FileWriter::replaceFile(const fs::path& target, std::string_view bytes) {
    return replaceWith(target, [&](int fd) {
        // Split so that the WriteMiddle hook runs with half of the bytes in the file: 5 bytes go
        // as 2 and 3.
        const std::size_t half = bytes.size() / 2;
        int e = writeAll(fd, bytes.data(), half);
        if (!e) e = fault(Step::WriteMiddle);
        if (!e) e = writeAll(fd, bytes.data() + half, bytes.size() - half);
        return e ? IoResult::failure(reason("cannot write", target, e)) : IoResult::success();
    });
}

IoResult FileWriter::replaceFileFrom(const fs::path& target, const fs::path& source) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return IoResult::failure(reason("cannot read", source, errno));
    struct stat st {};
    // Opening a folder for reading succeeds, so the type is checked here, before replaceWith
    // touches the target's folder.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return IoResult::failure("cannot read " + source.string() + ": not a file");
    }
    // Only places the WriteMiddle hook; the copy runs to the end of the file whatever this size
    // says. With 200000 bytes and full blocks of 65536, the hook runs after the second block, at
    // 131072.
    const auto half = static_cast<std::uint64_t>(st.st_size) / 2;
    IoResult r = replaceWith(target, [&](int fd) {
        // A block at a time, so that a file of any size is copied in the same small memory.
        std::vector<char> block(64 * 1024);
        std::uint64_t copied = 0;
        bool middle = false;
        for (;;) {
            const ssize_t n = ::read(in, block.data(), block.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return IoResult::failure(reason("cannot read", source, errno));
            if (n == 0) break;
            if (int e = writeAll(fd, block.data(), static_cast<std::size_t>(n)))
                return IoResult::failure(reason("cannot write", target, e));
            copied += static_cast<std::uint64_t>(n);
            if (!middle && copied >= half) {
                middle = true;
                if (int e = fault(Step::WriteMiddle)) return IoResult::failure(reason("cannot write", target, e));
            }
        }
        return IoResult::success();
    });
    ::close(in);
    return r;
}

// The bytes are not rewritten, so the CreateTemp and Sync steps do not occur. A target on another
// file system makes rename fail, and that error is returned.
IoResult FileWriter::moveFile(const fs::path& from, const fs::path& to) {
    if (int e = fault(Step::MakeFolder); e || (e = makeParents(to)))
        return IoResult::failure(reason("cannot make the folder of", to, e));
    if (int e = fault(Step::Rename)) return IoResult::failure(reason("cannot replace", to, e));
    if (::rename(from.c_str(), to.c_str()) != 0) return IoResult::failure(reason("cannot replace", to, errno));
    if (fault(Step::SyncFolder) == 0) syncFolderOf(to);
    return IoResult::success();
}

// Writes straight into the file, so a failure part way can leave some of the new bytes at its end.
IoResult FileWriter::appendFile(const fs::path& target, std::string_view bytes) {
    if (int e = fault(Step::MakeFolder); e || (e = makeParents(target)))
        return IoResult::failure(reason("cannot make the folder of", target, e));
    if (int e = fault(Step::Append)) return IoResult::failure(reason("cannot append to", target, e));
    int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return IoResult::failure(reason("cannot append to", target, errno));
    int e = writeAll(fd, bytes.data(), bytes.size());
    if (!e && ::fsync(fd) != 0) e = errno;
    // Closes even after an earlier error, but keeps the first error for the message.
    if (::close(fd) != 0 && !e) e = errno;
    if (e) return IoResult::failure(reason("cannot append to", target, e));
    return IoResult::success();
}

} // namespace plat
