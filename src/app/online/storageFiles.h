#pragma once
// Storage-folder helpers of the online content that the file system does not offer as such:
// a confined relative path check, removing one file now, and making one folder now. Every path
// is taken through the storage root's confinement; a refused path does nothing and fails.
#include <string>
#include <string_view>

namespace plat {
class FileSystem;
}

namespace quorbit {

// Storage files the program reads whose packaged counterparts have other names (every other
// storage copy it reads has the name of its packaged file).
inline constexpr const char* kStorageAudioList = "assets/audio.xml";
inline constexpr const char* kStorageLogo = "assets/pw_logolandscape.scrdoc";
inline constexpr const char* kStorageOnlyFiles[] = {kStorageAudioList, kStorageLogo};

// True when the program reads `relative` as a file: a file in the storage folder or the
// application folder, or one of kStorageOnlyFiles (also while missing).
bool readAsFile(const plat::FileSystem& files, std::string_view relative);
// True when `relative` is a folder in the storage folder or the application folder.
bool isContentFolder(const plat::FileSystem& files, std::string_view relative);

// True when `relative` names a place inside the storage folder: not empty, not absolute, no "..",
// no backslash, nothing that resolves outside the folder.
bool confinedToStorage(const plat::FileSystem& files, std::string_view relative);

// The place a storage path resolves to, through whatever part of it exists (symbolic links
// followed, "." and repeated or trailing separators gone): two paths naming one file give the
// same. Empty when the path is refused.
std::string resolvedStoragePath(const plat::FileSystem& files, std::string_view relative);

// Removes a storage file if it exists. False only when the path is refused or removal failed.
bool removeStorageFile(const plat::FileSystem& files, std::string_view relative);

// Removes a storage folder and everything in it, now, if it exists. False only when the path is
// refused or removal failed.
bool removeStorageFolder(const plat::FileSystem& files, std::string_view relative);

// Makes a storage folder (and its parents) if missing. False when refused or not possible.
bool makeStorageFolder(const plat::FileSystem& files, std::string_view relative);

} // namespace quorbit
