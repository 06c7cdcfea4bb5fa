/*
 * Keeps relative paths inside a root folder and reads whole files under a size cap. confine first
 * checks the path as text, then against the file system; the Folders methods that take a relative
 * path go through it. readFile does no confining, so its caller must pass a path that is already
 * resolved. Failure is an empty result in both.
 */
#include "platform/storage/Folders.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace plat {

namespace {
// Compares whole components, so /data/app does not contain /data/apple. The root counts as within
// itself.
bool isWithin(const fs::path& root, const fs::path& p) {
    auto r = root.begin(), q = p.begin();
    for (; r != root.end(); ++r, ++q) {
        if (r->empty()) continue;
        if (q == p.end() || *r != *q) return false;
    }
    return true;
}
} // namespace

std::optional<fs::path> confine(const fs::path& root, std::string_view relative) {
    if (relative.empty()) return std::nullopt;
    if (relative.find('\0') != std::string_view::npos) return std::nullopt;
    if (relative.find('\\') != std::string_view::npos) return std::nullopt;
    const fs::path rel{std::string(relative)};
    // Joining an absolute path with the / operator would replace the base, so it is refused before
    // the join.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    // Done before lexically_normal, which would fold a/../b into b. Even that path is refused,
    // while a name such as a..b passes.
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;

    std::error_code ec;
    const fs::path base = fs::weakly_canonical(fs::absolute(root, ec), ec);
    if (ec) return std::nullopt;
    const fs::path joined = (base / rel).lexically_normal();
    // Follow whatever part of the path exists already, so a symlink cannot lead outside.
    const fs::path resolved = fs::weakly_canonical(joined, ec);
    if (ec) return std::nullopt;
    if (!isWithin(base, resolved)) return std::nullopt;
    // Returns the path with its links unresolved, so renaming or removing a path that ends in a
    // link acts on the link itself.
    return joined;
}

std::optional<std::string> readFile(const fs::path& path, std::uint64_t maxBytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec || size > maxBytes) return std::nullopt;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        // Read at most one byte past the cap: a file that grew since its size was taken is refused
        // without being read whole.
        std::string data;
        data.resize(static_cast<std::size_t>(size));
        in.read(data.data(), static_cast<std::streamsize>(size));
        if (in.bad()) return std::nullopt;
        data.resize(static_cast<std::size_t>(in.gcount()));
        if (static_cast<std::uint64_t>(data.size()) == size) {
            char extra[4096];
            // The last block is usually short, so read fails with gcount above 0 and its bytes
            // must still be kept. If 1000 bytes grew to 6000, the loop adds 4096 and then 904.
            while (in.read(extra, sizeof extra) || in.gcount() > 0) {
                if (data.size() + static_cast<std::size_t>(in.gcount()) > maxBytes) return std::nullopt;
                data.append(extra, static_cast<std::size_t>(in.gcount()));
            }
        }
        if (in.bad()) return std::nullopt;
        return data;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Folders::Folders(fs::path appDir, fs::path storageDir)
    : appDir_(std::move(appDir)), storageDir_(std::move(storageDir)) {}

bool Folders::existsInApp(std::string_view relative) const {
    auto p = inApp(relative);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

bool Folders::existsInStorage(std::string_view relative) const {
    auto p = inStorage(relative);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

// An unset or empty variable falls through to the next choice, and the temporary folder is the
// last one.
fs::path Folders::defaultStorageDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "quorbit";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/quorbit";
    return fs::temp_directory_path() / "quorbit";
}

} // namespace plat
