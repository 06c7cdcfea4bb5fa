#pragma once
// The program's two file roots: the read-only application folder (the packaged asset tree) and
// the storage folder (downloads, the settings store, the trace file). Every path built from
// outside input (manifest entries, audio-list file names, picture names) goes through confine().
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Resolves `relative` under `root`. Refused (empty result): an empty path, an absolute path, a
// path with a NUL or a backslash, any ".." component, and anything that resolves outside the root
// once existing symlinks are followed. The root itself need not exist yet.
std::optional<std::filesystem::path> confine(const std::filesystem::path& root, std::string_view relative);

// The most bytes any reader takes of one file: several times the largest file the program ships
// or installs (a larger file, whatever put it there, is not read).
constexpr std::uint64_t kReadCeiling = 32ull * 1024 * 1024;

// Reads a whole regular file; empty when it cannot be read (missing, a folder, an I/O error) or
// holds more than maxBytes.
std::optional<std::string> readFile(const std::filesystem::path& path, std::uint64_t maxBytes = kReadCeiling);

// The two roots that relative paths are taken against.
enum class FolderRoot { App, Storage };

class Folders {
public:
    Folders(std::filesystem::path appDir, std::filesystem::path storageDir);

    const std::filesystem::path& appDir() const { return appDir_; }
    const std::filesystem::path& storageDir() const { return storageDir_; }

    // Confined paths under each root (see confine()).
    std::optional<std::filesystem::path> inApp(std::string_view relative) const { return confine(appDir_, relative); }
    std::optional<std::filesystem::path> inStorage(std::string_view relative) const {
        return confine(storageDir_, relative);
    }
    const std::filesystem::path& root(FolderRoot r) const { return r == FolderRoot::App ? appDir_ : storageDir_; }
    std::optional<std::filesystem::path> resolve(FolderRoot r, std::string_view relative) const {
        return confine(root(r), relative);
    }
    bool existsInApp(std::string_view relative) const;
    bool existsInStorage(std::string_view relative) const;

    // The default storage folder: $XDG_DATA_HOME/quorbit, else ~/.local/share/quorbit.
    static std::filesystem::path defaultStorageDir();

private:
    std::filesystem::path appDir_;
    std::filesystem::path storageDir_;
};

} // namespace plat
