#pragma once
// The three kinds of caterpillar body part and how their pictures sit on the path: the shown
// height (design height / 4, in caterpillar units: a maze tile is 40) and the pivot, the point
// on the path, as fractions of the first frame's width and height. The art (tools/atlas) draws
// every frame around these pivots, so the parts join into one body.
namespace quorbit {

enum class segmentKind { head, body, tail };

struct segmentKindInfo {
    double designHeight; // orgHeightwithinTile
    double pivotX; // times the frame's width
    double pivotY; // times the frame's height
};

constexpr segmentKindInfo segmentKindOf(segmentKind kind) {
    switch (kind) {
    case segmentKind::head:
        return {159.6, 61.95 / 28.5 / 4, 106.1 / 33.5 / 4};
    case segmentKind::body:
        return {110.25, 73.1 / 14.5 / 4, 98.85 / 23 / 4};
    case segmentKind::tail:
        break;
    }
    return {110.25, 74.75 / 20.5 / 4, 52 / 23.25 / 4};
}

// The texture scale of the game art: the shown height in caterpillar units is designHeight / 4.
constexpr double kSegmentAssetScale = 4;

// Frames of every part's clip (0..811, one shared frame map).
constexpr int kSegmentFrames = 812;

} // namespace quorbit
