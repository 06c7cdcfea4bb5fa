/*
 * Remembers across starts that a stored logo file is cut off. mark() writes the file's size and
 * write time into a mark file beside it, and refused() compares that stamp with the file as it is
 * now, so a logo replaced since then is no longer refused.
 */
#include "app/shell/logoCutOff.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/runtime/Trace.h"
#include "platform/storage/Folders.h"

namespace quorbit::logoCutOff {

namespace {

// The logo file's size and time of writing, or nothing when it cannot be read.
std::optional<std::string> stampOf(const std::filesystem::path& file) {
    std::error_code e;
    const auto size = std::filesystem::file_size(file, e);
    if (e) return std::nullopt;
    const auto written = std::filesystem::last_write_time(file, e);
    if (e) return std::nullopt;
    return std::to_string(size) + " " + std::to_string(written.time_since_epoch().count());
}

} // namespace

std::string markFor(std::string_view logo) { return std::string(logo) + ".cutoff"; }

bool refused(const plat::Folders& folders, std::string_view logo) {
    const auto file = folders.inStorage(logo), markFile = folders.inStorage(markFor(logo));
    if (!file || !markFile) return false;
    const auto stamp = stampOf(*file);
    std::ifstream in(*markFile, std::ios::binary);
    std::string kept;
    std::getline(in, kept);
    // An absent or empty mark file leaves `in` failed, so the logo is not refused; getline has
    // already dropped the newline that mark() writes.
    return stamp && in && kept == *stamp;
}

void mark(const plat::Folders& folders, std::string_view logo, plat::Trace& trace) {
    const auto file = folders.inStorage(logo), markFile = folders.inStorage(markFor(logo));
    const auto stamp = file ? stampOf(*file) : std::nullopt;
    if (!stamp || !markFile) return;
    std::ofstream out(*markFile, std::ios::binary | std::ios::trunc);
    out << *stamp << "\n";
    // A failed open or write shows only here, since the stream does not throw by default.
    if (!out.flush())
        trace.write("intro logo: the cut-off mark " + markFor(logo) + " cannot be written; the logo is tried again");
    else trace.write("intro logo: " + std::string(logo) + " is cut off; the packaged logo plays from the next start");
}

} // namespace quorbit::logoCutOff
