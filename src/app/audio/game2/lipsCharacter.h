#pragma once
// What the feeding game's lip sync needs of its character: a frame-range player over the head
// and body clips, the switch of its idle cycle, and the two head turns (to the screen and back)
// that the character's feeder publishes.
#include <functional>
#include <string>

namespace quorbit::game2 {

// One animation of the feeding game's caterpillar: clip frames counted from 0.
struct frameRangeRecord {
    int startFrame = 0;
    int endFrame = 0;
    std::string turn; // "yes": the head turns to the screen first; "no" or "" when it does not
};

class lipsCharacter {
public:
    virtual ~lipsCharacter() = default;
    // Plays start..end on the character's clips; `completed` runs once when the head reaches
    // the end (never when the range is replaced); reset puts the clips on the still frame first.
    virtual void playAnimation(int startFrame, int endFrame, std::function<void()> completed, bool reset = true) = 0;
    // false stops the idle cycle and the head tap; true restarts them when nothing happens.
    virtual void stopStartAmbients(bool start = true, bool skipVoice = false) = 0;
    virtual frameRangeRecord turnToScreen() const = 0;
    virtual frameRangeRecord turnBack() const = 0;
};

} // namespace quorbit::game2
