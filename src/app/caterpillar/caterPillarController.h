#pragma once
// The maze caterpillar as a whole: one per maze, a display container that the maze grid holds as
// its topmost child, scaled by the maze scale so that its children stand in caterpillar units (a
// tile is 40).
//
// The maze game makes it, builds it at the start tile (buildCaterPillar: the head, the body parts
// and the tail, the first path pieces, the headlights), lets it walk in from the cell behind the
// start tile, and drives it with renderFrame every frame. On each frame step the head moves along
// its newest path piece, the maze game is asked what to do whenever the head enters a tile that
// needs a command or is the target (caterPillarMakeDecision), the head lays the next piece, and
// every part is placed behind the head along the same path. After the target the caterpillar
// walks off the maze until its tail is through the target tile and hands back (resetCaterpillar).
//
// It also gives the head its tap-to-start button, the talking loop, the idle behaviour
// (ambientCaterpillargame1), the headlights (caterpillarLightBeams), the whole-body animations
// (the five special shows, the light-up at the target, the red flash, the idle animation) and the
// particle effects on the maze (createParticles).
//
// Frame steps call back into the maze game, which may stop or destroy the caterpillar there: the
// step then ends at once. destroy() ends everything it started; nothing fires after it.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/caterpillar/ambientCaterpillargame1.h"
#include "app/caterpillar/caterPillarSegment.h"
#include "app/caterpillar/caterPillarSpeed.h"
#include "app/caterpillar/caterpillarLightBeams.h"
#include "app/caterpillar/tilesTweenList.h"
#include "platform/runtime/Lifetime.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/Juggler.h"

namespace plat {
class Random;
namespace stage2d {
class AssetStore;
}
} // namespace plat

namespace quorbit {

class audioXML;
class kinoletButton;
class mazeGame;
class particleRegistry;
class caterpillarTile;
class caterpillarMaze;

class caterPillarController : public plat::stage2d::Sprite {
public:
    using segmentCallback = std::function<void(caterPillarSegment*)>;
    static constexpr int MAXSEGMENTS = 8;
    static constexpr int MAXSPEED = 20;

    // The body length (clamped to 0..8: it comes from the levels file, a downloaded copy
    // included) gives that many body parts between head and tail. The headings are only kept.
    caterPillarController(mazeGame& game, int bodyLength, caterpillarMaze& maze, std::vector<std::string> headings);
    ~caterPillarController() override;

    void setSpeed(int speed);
    void buildCaterPillar();
    void startCaterPillar();
    // One frame step; `adjustment` is the frame time minus 1/60 s (1/30 for a long frame).
    void renderFrame(double adjustment);
    void stopCaterpillar();
    // Back on the start tile for another try (no walk-in); with destroying, only the clean-up.
    void reset(bool destroying = false);
    void destroy();

    void startWalkAnimation(caterPillarSegment* part = nullptr);
    void stopWalkAnimation();
    void setScaleValOfSegments(double factor = 1, caterPillarSegment* part = nullptr);

    void addRemoveClickon(bool add = true);
    void caterpillarTap();
    void starttalking();
    // Serves as the end callback of voice lines (the argument plays no part).
    void stoptalking(const void* = nullptr);
    void caterpillartaptalk();
    std::string getCurrentDirection() const { return idirection; }

    // Whole-body animations: "specialdance", "specialsleep", "specialparty",
    // "speciallightshow", "specialbutterflies", "reachdestination", "flashred", "ambient1"; the
    // callback runs once at the end. The caterpillar stands while they play.
    void playAnimation(const std::string& name, segmentCallback callback);
    void clearAnimations();
    void AnimationCompleted(caterPillarSegment* part);
    void resumeCaterPillar();
    void continueOnFromDestination();
    void playNextSegmentExplosion();
    void playspecialpartyConfetti(int id);
    // A named effect with the maze grid as its parent, at (x, y) in maze pixels; null when the
    // registry refuses it.
    std::shared_ptr<plat::stage2d::DisplayObject> createParticles(const std::string& name,
                                                                  std::function<void()> callback = nullptr,
                                                                  double x = 0, double y = 0, double scale = 1,
                                                                  double seconds = 2);
    // Every overlay of every part.
    void removeOverLayAnimation();
    void turnOnHeadLights(std::function<void()> done);
    void removeheadlightbeams();
    void resetbeforeRedFlash();

    // The running stage's services, through the maze game (null when it has none).
    mazeGame& game() const { return *thegame; }
    plat::stage2d::Juggler* clock() const;
    audioXML* audio() const;
    particleRegistry* particles() const;
    const plat::stage2d::AssetStore* assets() const;
    plat::Random* random() const;
    plat::LifeToken aliveToken() const { return life_.token(); }
    bool destroyed() const { return destroyed_; }
    // The caterpillar waits for the child: its tap-to-start button is on.
    bool waitingForChild() const { return gButtonTube != nullptr; }
    bool talking() const { return !lstSegments.empty() && lstSegments.front()->s_AnimationType == "talk"; }
    bool headTappable() const { return waitingForChild(); }
    const char* typeName() const override { return "caterPillarController"; }

    mazeGame* thegame;
    caterpillarMaze* theMaze;
    int numOfSegments;
    std::vector<std::shared_ptr<caterPillarSegment>> lstSegments;
    int iSpeed = 3;
    std::shared_ptr<caterPillarSpeed> thecaterPillarSpeed;
    tilesTweenList lstTileTweens;
    std::string idirection = "right";
    // Set while the head walks in over a trail that turns into the start tile: the start's own
    // heading, taken when the head enters it.
    std::string trailExit_;
    std::string ipreviousTileDirection;
    int icurrentCellX = 0, icurrentCellY = 0;
    caterpillarTile* thetile = nullptr;
    caterpillarTile* previoustilenotnull = nullptr;
    bool b_start = false;
    bool b_render = false;
    bool b_intro = true;
    int partdist = 17;
    std::shared_ptr<plat::stage2d::Sprite> shadowSprite, shadowSpriteontop, headlightsSprite;
    std::unique_ptr<caterpillarLightBeams> thecaterpillarLightBeams;
    std::unique_ptr<ambientCaterpillargame1> theambientCaterpillargame1;
    std::unique_ptr<kinoletButton> gButtonTube;
    std::vector<std::string> lstDirections;

    // Whole-body animations.
    segmentCallback fCallBackFuncAnimation;
    int isegExplosion = 1;
    std::array<plat::TimerId, 5> confettiExposion{};
    // Mended: a light show or butterflies show whose effect cannot start or never ends
    // releases the caterpillar after its time plus this margin.
    static constexpr std::chrono::seconds kShowMargin{3};

private:
    caterpillarTile* startTile() const;
    void initcaterpillar();
    // Lays the first pieces: the trail behind the start tile (newest last; with fromStart the
    // newest is the start tile's own, otherwise the cell behind it). It runs straight back while
    // the cell there lies on the grid; where it would leave the grid (and maybe the screen) it
    // turns onto the grid to the side with more room off the path, so the waiting caterpillar
    // lies in sight; only with no cell of the grid beside it does it run on off the grid.
    // Returns the heading the trail enters the start tile with.
    std::string initTweenTilelist(caterpillarTile* start, const std::string& exitHeading, bool fromStart);
    // Every part on its place on the trail, facing along it (the head at its own progress).
    void placeOnTrail();
    void moveBackATile();
    bool addImageryTileaftertheDestination(double x, double y, imaginaryTile& cell);
    plat::Point entryPoint(const caterpillarTile& t, const std::string& heading) const;
    void cancelShowFallback();
    void showWithEffect(const std::string& music, const std::string& effect, double seconds, segmentCallback callback);

    plat::TimerId showFallback_ = plat::kNoTimer;
    plat::Lifetime life_;
    bool destroyed_ = false;
};

} // namespace quorbit
