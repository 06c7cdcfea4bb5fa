/*
 * These functions turn a relative name into a real path through the storage folder's confinement
 * and then query, create or delete what is there. Removal and creation act in storage alone, while
 * the two queries about kinds of content also look in the application folder. File system errors
 * are collected in an error_code and become a plain false or a fallback, not an exception.
 */
#include "app/online/storageFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/storage/FileSystem.h"

namespace quorbit {

bool confinedToStorage(const plat::FileSystem& files, std::string_view relative) {
    return files.folders().inStorage(relative).has_value();
}

std::string resolvedStoragePath(const plat::FileSystem& files, std::string_view relative) {
    const auto path = files.folders().inStorage(relative);
    if (!path) return {};
    std::error_code ec;
    // Works for a path whose last parts do not exist yet; on an error the confined but unresolved
    // path is used instead.
    std::filesystem::path p = std::filesystem::weakly_canonical(*path, ec);
    if (ec) p = *path;
    // A trailing separator leaves an empty last element: "a/b/" becomes "a/b".
    if (p.filename().empty()) p = p.parent_path();
    return p.string();
}

bool readAsFile(const plat::FileSystem& files, std::string_view relative) {
    // Normalised first, so "assets/./audio.xml" matches the listed "assets/audio.xml".
    const std::string normal = std::filesystem::path(relative).lexically_normal().string();
    for (const char* name : kStorageOnlyFiles)
        if (normal == name) return true;
    std::error_code ec;
    for (const auto& p : {files.folders().inStorage(relative), files.folders().inApp(relative)})
        if (p && std::filesystem::is_regular_file(*p, ec)) return true;
    return false;
}

bool isContentFolder(const plat::FileSystem& files, std::string_view relative) {
    std::error_code ec;
    for (const auto& p : {files.folders().inStorage(relative), files.folders().inApp(relative)})
        if (p && std::filesystem::is_directory(*p, ec)) return true;
    return false;
}

bool removeStorageFolder(const plat::FileSystem& files, std::string_view relative) {
    const auto path = files.folders().inStorage(relative);
    if (!path) return false;
    std::error_code ec;
    // A missing folder sets no error, so it counts as success.
    std::filesystem::remove_all(*path, ec);
    return !ec;
}

bool removeStorageFile(const plat::FileSystem& files, std::string_view relative) {
    const auto path = files.folders().inStorage(relative);
    if (!path) return false;
    std::error_code ec;
    // The return value would be false for a missing file, so only the error code decides.
    std::filesystem::remove(*path, ec);
    return !ec;
}

bool makeStorageFolder(const plat::FileSystem& files, std::string_view relative) {
    const auto path = files.folders().inStorage(relative);
    if (!path) return false;
    std::error_code ec;
    std::filesystem::create_directories(*path, ec);
    return !ec && std::filesystem::is_directory(*path, ec);
}

} // namespace quorbit
