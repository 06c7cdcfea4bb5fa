#pragma once
// One drawn part of the maze caterpillar: the head, a body part or the tail.
//
// A part owns its texture clip (scaled so that it is designHeight / 4 caterpillar units high,
// its pivot on the path: segmentKind.h), its place on the path (its piece and progress, found
// in the tween list from its fixed distance behind the head), its facing (taken from its own
// movement), its frame animations (explicit ranges and the named ones of the shared frame map),
// its overlay clips (splashes, earth, the eating mess: following it or lying on a tile) and the
// memory of the last action sound played for it. The head also has an invisible tap area, the
// eating mark and the guard tile that the controller reads before its next decision.
//
// Coordinates: the clip lies in the controller's layer, in caterpillar units (maze pixels /
// mazeScale, 40 to a tile); path points are maze pixels. Angles are radians, clockwise, 0 facing
// right. Every callback a part makes receives the part. destroy() removes everything it put on
// the screen or the frame scheduler; nothing fires after it.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/caterpillar/segmentKind.h"
#include "app/caterpillar/caterpillarMaze.h"
#include "platform/render/Geometry.h"
#include "platform/runtime/Lifetime.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/MovieClip.h"

namespace quorbit {

class caterPillarController;
class caterpillarTurn;
class mazeGame;
class caterpillarTile;

class caterPillarSegment {
public:
    using callback = std::function<void(caterPillarSegment*)>;

    // The spacing, the shadow texture name and the index are accepted and play no part: the
    // distance behind the part ahead comes from init().
    caterPillarSegment(mazeGame& game, caterPillarController& controller, std::string prefix, caterPillarSegment* ahead,
                       std::string initialHeading, double spacing, bool isTail, std::string shadowTexture = "",
                       int index = 0, double designHeight = 160);
    ~caterPillarSegment();
    caterPillarSegment(const caterPillarSegment&) = delete;
    caterPillarSegment& operator=(const caterPillarSegment&) = delete;

    segmentKind kind() const {
        return b_lastSegment ? segmentKind::tail : preceedingSegment ? segmentKind::body : segmentKind::head;
    }
    bool isHead() const { return kind() == segmentKind::head; }

    // The clip (and for the head its tap area) in the controller's layer; the overlay layers
    // below and above the body.
    void createtheSegment(std::shared_ptr<plat::stage2d::Sprite> lowerLayer,
                          std::shared_ptr<plat::stage2d::Sprite> topLayer);
    // On its place at the start tile: (x, y) the start tile's centre in maze pixels; gap in
    // caterpillar units behind the part ahead.
    void init(double x, double y, double gap, caterPillarSegment* head, caterpillarTile* startTile);
    // Head only: the head has entered a new cell (entry point in maze pixels; an off-grid cell
    // when it is off the maze). Lays the cell's path piece.
    void setDirection(const std::string& heading, const std::string& previousHeading, caterpillarTile* thetile,
                      double entryX, double entryY, const std::optional<imaginaryTile>& cell = std::nullopt);
    // Every frame step: piece and progress from the tween list, move and turn.
    void render();
    caterpillarTile* getDontCheckTileBugTile() const { return b_dontCheckTileBugNextTile; }
    void clearDontCheckTileBugTile() { b_dontCheckTileBugNextTile = nullptr; }

    // Explicit frames count from 1; a named animation takes its frames from the table. A caller
    // that gives no type makes the type "swim".
    void playAnimation(int start, int end, int still, callback endCallback = nullptr, const std::string& name = "",
                       bool loop = false, const std::string& type = "swim", callback midCallback = nullptr);
    void clearAnimation();
    // Only while the type is "dig" or "climb".
    void setFrameOnTime(double progress, int start, int length, int endFrame = -1);
    void setScaleValOfSegments(double factor = 1);

    // `onTileOf` places an on-tile overlay on that tile instead of this part's own tile.
    bool addOverLayAnimation(const std::string& name, bool onTile = false, bool repeat = false,
                             bool keepLastFrame = false, bool onlyIfNew = false, double sizeFactor = -1,
                             bool onTop = false, callback endCallback = nullptr, bool sameContainer = false,
                             caterpillarTile* onTileOf = nullptr);
    // "*": every overlay; a name: the first of that name (and on that tile, when one is given).
    void removeOverLayAnimation(const std::string& name = "*", const caterpillarTile* onTile = nullptr);
    bool hasOverlay(const std::string& name) const;
    void destroy();

    // Fields the path pieces, the controller and the maze game read and write.
    std::shared_ptr<plat::stage2d::MovieClip> theSegmentMC;
    std::string theSegmentMCID;
    caterPillarSegment* preceedingSegment;
    bool b_lastSegment;
    caterPillarController* theCaterPillarController;
    std::string initDirection, iDirection;
    caterpillarTile* tilePosition = nullptr; // head only
    std::shared_ptr<caterpillarTurn> theCaterpillarTurning;
    double currentTime = 0;
    double timeDistance = 0;
    caterPillarSegment* theHeadFollower = nullptr;
    caterpillarTile* b_dontCheckTileBugNextTile = nullptr;
    bool b_iseating = false; // head only
    double orgHeightwithinTile;
    double scalevalueSegment = 1;
    std::string s_AnimationType;
    std::string sfxSound;
    bool b_loopAnimation = false;
    std::shared_ptr<plat::stage2d::Sprite> hotspotArea; // head only

    struct overlay {
        std::string name;
        std::shared_ptr<plat::stage2d::MovieClip> clip;
        bool onTile = false, keepLastFrame = false;
        callback endCallback;
        std::shared_ptr<plat::stage2d::Sprite> container;
        const caterpillarTile* where = nullptr;
    };
    std::vector<overlay> lstOverLayAnimations;

    // The named animations: first and last clip frame, head only, middle callback frame.
    struct namedAnimation {
        int start, end;
        bool onlyHead = false;
        int middle = -1;
    };
    static const std::map<std::string, namedAnimation>& theAnimationFrames();

    // The animation under way (frames counted from 0).
    struct animationState {
        bool playing = false;
        int restart = 0, end = 0, still = 0, middle = -1;
        callback endCallback, midCallback;
    };
    const animationState& animation() const { return anim_; }
    // The direction the part's way leads (radians, clockwise, 0 = right). The body parts' and the
    // tail's pictures turn with it; the head's stays upright.
    double wayRotation() const { return way_; }
    // Faces the part along a way (radians, clockwise, 0 = right), as `render` does when it moves.
    void faceAlong(double rotation);
    // Puts the part at a point of the path (caterpillar units) facing along a way, with what
    // follows it (the tap area, the overlays that follow the part).
    void placeAt(plat::Point at, double rotation);

private:
    void checkAnimation();
    void placeFollowers();
    void mirror(plat::stage2d::DisplayObject& o) const;
    void overlayCompleted(plat::stage2d::MovieClip* clip);
    void dropOverlay(std::size_t index);
    plat::Point segmentPoint() const;
    double mazeScale() const;

    mazeGame* game_;
    std::shared_ptr<plat::stage2d::Sprite> lower_, top_;
    animationState anim_;
    bool b_mirrored = false; // the head, walking left: its face mirrored, glancing ahead
    double way_ = 0; // the direction of the way (radians, clockwise, 0 = right)
    plat::Lifetime life_;
};

// Radians for a heading: right 0, up 3pi/2, left pi, down pi/2.
double rotationOfHeading(const std::string& heading);
// The unit step of a heading in maze pixels (y grows downwards); any other text steps right.
plat::Point stepOfHeading(const std::string& heading);

} // namespace quorbit
