#include "app/online/storageFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/storage/FileSystem.h"

namespace quorbit {

bool confinedToStorage(const plat::FileSystem& files, std::string_view relative) {
    const std::string dup = std::string(relative) + "dup";
    return files.folders().inStorage(relative).has_value() && files.folders().inStorage(dup).has_value();
}

bool removeStorageFile(const plat::FileSystem& files, std::string_view relative) {
    const auto path = files.folders().inStorage(relative);
    if (!path) return false;
    std::error_code ec;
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
