#pragma once
// One recording of an audio event, as the event list gives it. A lookup builds fresh ones.
#include <string>

namespace quorbit {

struct audioEntry {
    std::string volume = "100"; // percent as text, from the recording's `event` element
    std::string name; // the sound file's base name (`file`), without folder and ".mp3"
    std::string lips; // lip-sync digit string, one character per equal time slice
};

} // namespace quorbit
