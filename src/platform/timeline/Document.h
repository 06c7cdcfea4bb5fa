#pragma once
// A screen document once read: its stage size and frame rate, the symbols it defines and its
// root timeline. The loader (timeline/scrdoc) fills it; DisplayFactory makes the root clip from
// it. Plain data.
#include <memory>
#include <string>

#include "platform/timeline/Symbol.h"
#include "platform/timeline/SymbolLibrary.h"

namespace plat::timeline {

struct Document {
    std::string path; // where it was read from (traces)
    double width = 480, height = 320; // authored stage size in pixels
    double frameRate = 12; // authored frame rate (informational; the stage runs at the pump's)
    SymbolLibrary library; // the symbols the document defines (class names)
    SymbolPtr root; // the root timeline, a clip symbol (its className may be empty)
};

} // namespace plat::timeline
