#pragma once
// A downloaded intro logo that had to be cut off (it stopped before its end, or never reached
// it) is not played again: a mark beside it in the storage folder holds the logo file's size and
// time of writing, and while they still match, the packaged logo plays instead. A logo installed
// anew (another size or time) is tried again.
#include <string_view>

namespace plat {
class Folders;
class Trace;
} // namespace plat

namespace quorbit::logoCutOff {

// The mark's name in the storage folder, beside the logo.
std::string markFor(std::string_view logo);
// True when the storage copy of `logo` carries the mark of a cut-off play.
bool refused(const plat::Folders& folders, std::string_view logo);
// Marks the storage copy of `logo` (a failure to write is traced; the logo is then tried again).
void mark(const plat::Folders& folders, std::string_view logo, plat::Trace& trace);

} // namespace quorbit::logoCutOff
