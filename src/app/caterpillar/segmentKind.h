#pragma once
// The three kinds of caterpillar body part and how their pictures sit on the path: the shown
// height (design height / 4, in caterpillar units: a maze tile is 40), the pivot (the point on
// the path, as fractions of the first frame's width and height) and the middle of the drawing
// relative to the pivot. The art (tools/atlas) draws every frame around these, so the parts join
// into one body along the middle of the path at every heading.
namespace quorbit {

enum class segmentKind { head, body, tail };

struct segmentKindInfo {
    double designHeight; // orgHeightwithinTile
    double pivotX; // times the frame's width
    double pivotY; // times the frame's height
    // The middle of the part's round (the head's face, a body part, the tail's root) in
    // caterpillar units from the pivot, facing right: x along the way, y across it (down).
    double middleX;
    double middleY;
};

// The body parts are drawn from above, centred on their pivot. The head shows its face upright,
// a little above its pivot (its frame leaves 8.3 units below the pivot), and the tail's round
// root sits on its pivot with the tip trailing (its frame is wide enough to leave room in front).
constexpr segmentKindInfo segmentKindOf(segmentKind kind) {
    switch (kind) {
    case segmentKind::head:
        return {159.6, 61.95 / 28.5 / 4, 106.1 / 33.5 / 4, 0, -3.6};
    case segmentKind::body:
        return {110.25, 0.5, 0.5, 0, 0};
    case segmentKind::tail:
        break;
    }
    return {110.25, 74.75 / 20.5 / 4, 52 / 23.25 / 4, 0, 0};
}

// The texture scale of the game art: the shown height in caterpillar units is designHeight / 4.
constexpr double kSegmentAssetScale = 4;

// Frames of every part's clip (0..811, one shared frame map).
constexpr int kSegmentFrames = 812;

} // namespace quorbit
