#pragma once
// The head's speed: how much progress (in tiles) the head gains in one frame step.
//
// updateSpeed(a) with the frame-time adjustment a that the maze game hands over (the frame time
// minus 1/60 s, or 1/30 for a frame above 0.05 s or without a length): the head then gains
// 0.38 x setting x min(frame time, 0.05 s) per step at speed factor 1, 1.14 tiles a second at the
// maze game's setting 3.
namespace quorbit {

class caterPillarSpeed {
public:
    explicit caterPillarSpeed(double speedSetting) : icaterPillarSpeed(speedSetting / 5) {}

    void updateSpeed(double adjustment) {
        iSpeed = icaterPillarSpeed * (1 + iframeRate * adjustment);
        iturnSpeed = (1000.0 / iframeRate) * ivalue * iSpeed;
    }

    double ivalue = 0.0019;
    int iframeRate = 60;
    double icaterPillarSpeed;
    double iSpeed = 0;
    double iturnSpeed = 0;
};

} // namespace quorbit
