#pragma once
// What the menu lip sync needs of a mouth: a clip whose frames labelled "fr_1" to "fr_6" show the
// six mouth shapes. A label the clip lacks must be harmless (the clip traces and stays put).
#include <memory>
#include <string>

namespace plat::timeline {
class Clip;
}

namespace quorbit {

class lipsMouth {
public:
    virtual ~lipsMouth() = default;
    virtual void gotoAndStop(const std::string& label) = 0;
};

// A mouth that is a clip of a screen document (the level menu's `mcHead`): goes to the label and
// stops there. Does nothing once the clip is gone.
class clipMouth final : public lipsMouth {
public:
    explicit clipMouth(std::weak_ptr<plat::timeline::Clip> clip) : clip_(std::move(clip)) {}
    void gotoAndStop(const std::string& label) override;

private:
    std::weak_ptr<plat::timeline::Clip> clip_;
};

// The mouth digit ("1".."6") shown for a lip-sync string at a playback position: the string has
// one character per equal slice of the recording; i = position / length x N, rounded halves up
// (a quotient that is not finite gives 0, a negative one is past the end). Past the end, a space,
// "0" and any character other than "1".."6" show mouth 1.
int lipsMouthDigit(const std::string& lips, double positionMs, double lengthMs);

} // namespace quorbit
