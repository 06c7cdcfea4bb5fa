#pragma once
// The maze game's caterpillar as the maze game drives it: one per maze, a display container that
// the maze grid holds as its topmost child. The maze screen builds it, starts and stops it, hands
// it every frame's offset (renderFrame), and answers its decisions at the gaps and the target.
//
// This is a small stand-in until the caterpillar character exists: it walks a plain marker along
// the maze from cell centre to cell centre at its speed, asks the maze screen at every gap and at
// the target as the real one does, walks off past the target and hands back; its whole-body
// animations end at once. It keeps the members the maze game uses and nothing else.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/stage2d/Container.h"
#include "platform/stage2d/Juggler.h"
#include "platform/stage2d/MovieClip.h"

namespace quorbit {

class caterPillarController;
class mazeGame;
class tile;
class tilesMazeController;

// One body part, head first, tail last.
class caterPillarSegment {
public:
    std::shared_ptr<plat::stage2d::MovieClip> theSegmentMC;
    std::string s_AnimationType; // "dig", "walk" or "" for none
    std::string sfxSound;        // "" clears the part's pending sound
    void removeOverLayAnimation() {}
};

// The idle behaviour of the maze's caterpillar.
class ambientCaterpillargame1 {
public:
    explicit ambientCaterpillargame1(caterPillarController& owner) : owner_(owner) {}
    void startAmbients(bool interrupt = false);
    void stopAmbients();
    bool scheduled() const { return scheduled_; }

private:
    caterPillarController& owner_;
    bool scheduled_ = false;
};

// The headlight beams (the stand-in has none to end).
class caterpillarLightBeams {
public:
    void reset() {}
};

class caterPillarController : public plat::stage2d::Sprite {
public:
    caterPillarController(mazeGame& game, int bodyLength, tilesMazeController& maze, std::vector<std::string> headings);
    ~caterPillarController() override;

    void setSpeed(int speed);
    bool b_intro = true;
    void buildCaterPillar();
    void startCaterPillar();
    bool b_render = false;
    void stopCaterpillar();
    void renderFrame(double offset);
    std::string getCurrentDirection() const { return direction_; }
    caterpillarLightBeams* thecaterpillarLightBeams = nullptr;
    std::vector<std::shared_ptr<caterPillarSegment>> lstSegments;
    // "reachdestination" and "flashred"; the stand-in calls back at once (flashred with the head).
    void playAnimation(const std::string& name, std::function<void(caterPillarSegment*)> callback);
    void continueOnFromDestination();
    void resetbeforeRedFlash() {}
    void reset();
    void stopWalkAnimation();
    void startWalkAnimation(caterPillarSegment* part = nullptr);
    void clearAnimations();
    void starttalking() { talking_ = true; }
    void stoptalking(const void* = nullptr);
    void addRemoveClickon(bool add = true);
    // Starts a named effect with the maze grid as parent (maze pixels); null when refused.
    std::shared_ptr<plat::stage2d::DisplayObject> createParticles(const std::string& name,
                                                                  std::function<void()> callback = nullptr,
                                                                  double x = 0, double y = 0, double scale = 1,
                                                                  double duration = 2);
    std::unique_ptr<ambientCaterpillargame1> theambientCaterpillargame1;
    tile* thetile = nullptr;
    void destroy();

    bool talking() const { return talking_; }
    bool headTappable() const { return headTap_; }
    const char* typeName() const override { return "caterPillarController"; }

private:
    friend class ambientCaterpillargame1;
    void place();
    void enterCell();

    mazeGame* game_;
    tilesMazeController* maze_;
    int bodyLength_;
    int speed_ = 3;
    bool started_ = false, talking_ = false, headTap_ = false, walkingOff_ = false;
    std::string direction_ = "right";
    // The head's cell and its progress from the cell's entry edge (0) to its exit edge (1).
    int col_ = 0, row_ = 0;
    double progress_ = 0.5;
    double walkedOff_ = 0;
    bool askedHere_ = false;
    std::shared_ptr<plat::stage2d::Sprite> head_;
    std::function<void(plat::stage2d::TouchEvent&)> tap_;
};

} // namespace quorbit
