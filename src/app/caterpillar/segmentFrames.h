#pragma once
// The frame map that the head, the body parts and the tail share: which clip frames (counted
// from 0) show which pose. The path pieces and the controller start these ranges; the art
// (tools/atlas) draws them; the contact sheet shows one row per family.
#include <array>

namespace quorbit {

struct segmentFrameRange {
    const char* name;
    int first, last; // clip frames, inclusive
};

namespace segmentFrames {

constexpr int rest = 0;
constexpr segmentFrameRange walk{"walk", 2, 25};
constexpr segmentFrameRange talk{"talk", 3, 26};
constexpr segmentFrameRange idle{"idle", 3, 11};
constexpr segmentFrameRange shortEat{"short eat", 4, 12};
constexpr segmentFrameRange digIn{"dig in", 29, 55};
constexpr segmentFrameRange goingDown{"going down", 60, 74};
constexpr segmentFrameRange underground{"underground", 67, 86};
constexpr segmentFrameRange digUp{"dig up", 87, 95};
constexpr segmentFrameRange comingOut{"coming out", 95, 110};
constexpr segmentFrameRange swim{"swim", 113, 120};
constexpr segmentFrameRange climbUp{"climb up", 125, 131};
constexpr segmentFrameRange climbDown{"climb down", 134, 139};
constexpr segmentFrameRange eat{"eat", 143, 156};
constexpr segmentFrameRange sleep{"sleep", 159, 284};
constexpr segmentFrameRange dance{"dance", 287, 430};
constexpr segmentFrameRange party{"party", 478, 635};
constexpr segmentFrameRange lightUp{"light-up", 681, 694};
constexpr int lightUpMiddle = 688;
constexpr segmentFrameRange flashRed{"red flash", 792, 811};

// Every family, in frame order (the contact sheet's rows).
constexpr std::array<segmentFrameRange, 19> families = {segmentFrameRange{"rest", rest, rest},
                                                        walk,
                                                        talk,
                                                        idle,
                                                        shortEat,
                                                        digIn,
                                                        goingDown,
                                                        underground,
                                                        digUp,
                                                        comingOut,
                                                        swim,
                                                        climbUp,
                                                        climbDown,
                                                        eat,
                                                        sleep,
                                                        dance,
                                                        party,
                                                        lightUp,
                                                        flashRed};

// A part showing one of these frames is out of sight under the ground.
constexpr bool isUnderground(int frame) { return frame >= underground.first && frame <= underground.last; }

} // namespace segmentFrames
} // namespace quorbit
