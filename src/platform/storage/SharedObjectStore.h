#pragma once
// Local shared objects: named stores (e.g. "appinfo"), each holding a record of data keys (e.g.
// "obj") with typed values, kept across runs as one file per name in the store's folder
// ("<folder>/<name>.json", format in docs/formats/settings-store.md).
//
// - getLocal() reads the file now. A missing file gives an empty object (status Missing). A file
//   that cannot be read or decoded gives an empty object (status Unreadable) and a trace line; it
//   is never changed by reading. Malformed entries of a readable file are left out and traced;
//   the other keys are kept.
// - flush() writes the whole object at once and atomically (see FileWriter): on failure the old
//   file is untouched and the reason is returned (and traced without any value).
// - Before a file that could not be read is replaced by a save, it is moved aside to
//   "<name>.unreadable-N.json" so nothing that might still be recovered is lost. A file read with
//   entries left out is copied there before the first save replaces it.
// - Backups: the store is marked excluded from platform backups; on this desktop there is no
//   backup service, so the mark is recorded and has no effect.
//
// One thread (the loop's). Values are never written to the trace.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "platform/storage/FileWriter.h"
#include "platform/storage/Value.h"

namespace plat {

class Trace;

// The storage folder of the program's shared objects (the settings record among them).
inline constexpr const char* kSharedObjectFolder = "sharedobjects";

enum class SharedObjectStatus { Loaded, Missing, Unreadable };

struct SharedObject {
    std::string name;
    SharedObjectStatus status = SharedObjectStatus::Missing;
    Record data; // the data keys; empty unless Loaded
    std::string problem; // why it is Unreadable
};

class SharedObjectStore {
public:
    // The writer is used for every save; tests hand in one with a fault hook.
    SharedObjectStore(std::filesystem::path folder, Trace& trace, FileWriter& writer);
    SharedObjectStore(const SharedObjectStore&) = delete;
    SharedObjectStore& operator=(const SharedObjectStore&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // The file of a store name; empty for a name that is not a plain file name
    // (letters, digits, '_', '-', '.', not starting with '.').
    std::filesystem::path fileFor(std::string_view name) const;

    SharedObject getLocal(std::string_view name);
    IoResult flush(const SharedObject& object);
    IoResult save(std::string_view name, const Record& data);

    void setExcludedFromBackup(bool on) { excludedFromBackup_ = on; }
    bool excludedFromBackup() const { return excludedFromBackup_; }

private:
    void moveAsideIfUnreadable(std::string_view name, const std::filesystem::path& file);
    void copyAsideIfPartlyReadable(std::string_view name, const std::filesystem::path& file);
    // The first free "<name>.unreadable-N.json"; empty when none is free.
    std::filesystem::path asidePath(std::string_view name) const;
    void sweepTemporaries(const std::filesystem::path& file);

    std::filesystem::path folder_;
    Trace& trace_;
    FileWriter& writer_;
    bool excludedFromBackup_ = false;
    std::set<std::string, std::less<>> unreadable_; // names found unreadable and not saved since
    std::set<std::string, std::less<>> partlyReadable_; // read with entries left out, not copied since
    std::set<std::string, std::less<>> checked_; // names read or written in this run
};

} // namespace plat
