/*
 * Keeps named records on disk, one JSON file per name. getLocal sorts names into two sets, those
 * whose file could not be used and those read with entries left out, and save consults both to
 * decide what to put aside before it writes. A third set remembers which names have been looked
 * at, so that save can run getLocal itself for a name not seen yet. After a successful write,
 * leftover temporary files of that store are deleted.
 */
#include "platform/storage/SharedObjectStore.h"

#include <system_error>

#include "platform/runtime/Trace.h"
#include "platform/storage/Folders.h"
#include "platform/storage/RecordCodec.h"

namespace fs = std::filesystem;

namespace plat {

namespace {
// With no separators allowed and no leading dot, a name can't leave the folder, be "..", or look
// like the temporaries that sweepTemporaries deletes, which start with a dot.
bool plainName(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}
} // namespace

// The trace and the writer are held by reference, so both must outlive the store.
SharedObjectStore::SharedObjectStore(fs::path folder, Trace& trace, FileWriter& writer)
    : folder_(std::move(folder)), trace_(trace), writer_(writer) {}

fs::path SharedObjectStore::fileFor(std::string_view name) const {
    if (!plainName(name)) return {};
    return folder_ / (std::string(name) + ".json");
}

SharedObject SharedObjectStore::getLocal(std::string_view name) {
    SharedObject obj;
    obj.name = std::string(name);
    const fs::path file = fileFor(name);
    if (file.empty()) {
        obj.status = SharedObjectStatus::Unreadable;
        obj.problem = "not a valid store name";
        trace_.write("shared object: refused store name");
        return obj;
    }
    // Marked before the outcome is known, so even a failed read counts as a look and save will not
    // repeat it.
    checked_.insert(obj.name);
    std::error_code ec;
    // Missing is reported only when the check itself succeeded. If existence can't be determined,
    // the code goes on to readFile, so that an inaccessible file isn't mistaken for an absent one.
    if (!fs::exists(file, ec) && !ec) {
        unreadable_.erase(obj.name);
        obj.status = SharedObjectStatus::Missing;
        return obj;
    }
    auto text = readFile(file);
    if (!text) {
        obj.status = SharedObjectStatus::Unreadable;
        obj.problem = "cannot read " + file.string();
    } else {
        auto decoded = decodeSharedObject(*text);
        if (!decoded.readable) {
            obj.status = SharedObjectStatus::Unreadable;
            obj.problem = decoded.error;
        } else {
            obj.status = SharedObjectStatus::Loaded;
            obj.data = std::move(decoded.data);
            for (const auto& p : decoded.problems)
                trace_.write("shared object " + obj.name + ": entry left out (" + p + ")");
            // A successful read clears an earlier unreadable mark, for instance after the file was
            // replaced from outside. The partly-readable mark is set or cleared to match this
            // latest read.
            unreadable_.erase(obj.name);
            if (decoded.problems.empty()) partlyReadable_.erase(obj.name);
            else partlyReadable_.insert(obj.name);
            return obj;
        }
    }
    // Reached when reading or decoding failed; the mark makes the next save call
    // moveAsideIfUnreadable.
    unreadable_.insert(obj.name);
    trace_.write("shared object " + obj.name + " is unreadable (" + obj.problem + "); it is kept as it is");
    return obj;
}

// Uses only the name and the data. The status is not consulted, so flushing an object that was
// Missing creates its file.
IoResult SharedObjectStore::flush(const SharedObject& object) { return save(object.name, object.data); }

IoResult SharedObjectStore::save(std::string_view name, const Record& data) {
    const fs::path file = fileFor(name);
    if (file.empty()) return IoResult::failure("not a valid store name");
    if (!checked_.contains(name)) {
        // Never read in this run: look before replacing, so a damaged file is still moved aside.
        getLocal(name);
    }
    // Both steps must come before replaceFile, which puts the new content under the same path.
    if (unreadable_.contains(name)) moveAsideIfUnreadable(name, file);
    if (partlyReadable_.contains(name)) copyAsideIfPartlyReadable(name, file);
    IoResult r = writer_.replaceFile(file, encodeSharedObject(data));
    if (!r) {
        trace_.write("shared object " + std::string(name) + " not saved: " + r.error);
        return r;
    }
    sweepTemporaries(file);
    return r;
}

// Tries the numbers 1 to 999 in turn: if "appinfo.unreadable-1.json" exists, the result ends in
// "-2.json".
fs::path SharedObjectStore::asidePath(std::string_view name) const {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = folder_ / (std::string(name) + ".unreadable-" + std::to_string(n) + ".json");
        if (!fs::exists(aside, ec)) return aside;
    }
    return {};
}

void SharedObjectStore::copyAsideIfPartlyReadable(std::string_view name, const fs::path& file) {
    // The file stays in place (its good entries are still the record until the new one is
    // written); a copy keeps the entries that could not be read.
    const fs::path aside = asidePath(name);
    std::error_code ec;
    if (aside.empty() || !fs::copy_file(file, aside, ec) || ec) {
        trace_.write("shared object " + std::string(name) + ": cannot keep a copy of the damaged entries");
        return;
    }
    trace_.write("shared object " + std::string(name) + ": file with damaged entries kept as " +
                 aside.filename().string());
    // Clearing the mark limits this to one copy per damaged read; later saves replace a file this
    // store wrote itself. The std::string is built because the set's erase, unlike contains, may
    // not take a string_view before C++23.
    partlyReadable_.erase(std::string(name));
}

void SharedObjectStore::moveAsideIfUnreadable(std::string_view name, const fs::path& file) {
    std::error_code ec;
    // The file may have gone since it was read; then there is nothing to keep and the mark is
    // dropped.
    if (!fs::exists(file, ec)) {
        unreadable_.erase(std::string(name));
        return;
    }
    const fs::path aside = asidePath(name);
    if (!aside.empty()) fs::rename(file, aside, ec);
    if (aside.empty() || ec) {
        trace_.write("shared object " + std::string(name) + ": cannot move the unreadable file aside (" + ec.message() +
                     ")");
        return;
    }
    trace_.write("shared object " + std::string(name) + ": unreadable file kept as " + aside.filename().string());
    unreadable_.erase(std::string(name));
}

// For "appinfo.json" the prefix is ".appinfo.json.tmp-", so temporaries of other stores in the
// folder are left alone.
void SharedObjectStore::sweepTemporaries(const fs::path& file) {
    // Left-overs of a write that was cut off by a crash.
    const std::string prefix = "." + file.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.rfind(prefix, 0) == 0) {
            // A separate error code, because the loop stops on ec: one file that can't be deleted
            // must not end the sweep.
            std::error_code rm;
            fs::remove(it->path(), rm);
        }
    }
}

} // namespace plat
