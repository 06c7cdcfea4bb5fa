#pragma once
// The feeding game's controller: builds the scene (meadow, caterpillar, tree and vine, corner
// art, board, leaves), runs the level's three rounds (the vine brings the leaves, the child
// feeds, the vine takes the rest away), plays the end-of-level congratulation and hands the end
// of the level to the level flow (code 3). It is the hub through which the other parts reach
// each other; they all hold it.
//
// Round flow: startGame (the first round; waits while an idle animation plays) -> the child
// feeds -> the feeder's reward ends -> roundDone -> the vine retracts -> createRound (the next
// round, or the level end). Between rounds the end-of-round sound plays out before the vine
// grows again, so it is heard (the new-round sound shares its channel).
//
// destroy() tears everything down in order and leaves nothing scheduled; a second call does
// nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/stage/utils.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/Juggler.h"
#include "platform/stage2d/MovieClip.h"

namespace plat {
class Trace;
}
namespace plat::stage2d {
class AssetStore;
}

namespace quorbit {

class Root;
class GameCombined;
class audioXML;
class particleRegistry;
class quorbit;
class caterpillarFeeder;
class makeDecisions;
class scoreBoard;
class treeviewAnimation;
class randomIncidentalAnimations;

class game2Controller {
public:
    game2Controller(plat::stage2d::Sprite& scene, Root& root, utils::randomSource random = {});
    ~game2Controller();
    game2Controller(const game2Controller&) = delete;
    game2Controller& operator=(const game2Controller&) = delete;

    void buildScene();
    void startMusic();
    void startGame();
    void createRound();
    void roundDone();
    void gotoGame1();
    void clearRound();
    void playHint();
    void playHintDone() {}
    bool anythingHappening() const;
    void increaseScore();
    void disableEnableForAnimations(bool enabled = true);
    void destroy();

    // What the parts use of the stage (null once destroyed, or in a test without them).
    plat::stage2d::Sprite* scene() const { return thegame; }
    const plat::stage2d::AssetStore* assets() const;
    plat::stage2d::Juggler* juggler() const;
    audioXML* audio() const;
    particleRegistry* particles() const;
    GameCombined* flow() const;
    int gameLevel() const;
    utils::randomSource& random() { return random_; }
    plat::Trace& trace() const;
    Root& root() const { return root_; }

    plat::stage2d::Sprite* thegame = nullptr;
    std::unique_ptr<quorbit> thequorbit;
    std::unique_ptr<caterpillarFeeder> thefoodItems;
    std::unique_ptr<makeDecisions> themakeDecisions;
    std::unique_ptr<scoreBoard> thescoreBoard;
    std::shared_ptr<treeviewAnimation> thetreeviewAnimation;
    std::unique_ptr<randomIncidentalAnimations> therandomIncidentalAnimations;
    std::vector<std::string> lstLeafColors{"red", "yellow", "green", "blue", "purple", "pink"};
    std::shared_ptr<plat::stage2d::Sprite> dragFlyLayer;
    std::shared_ptr<plat::stage2d::Sprite> mcLayerOnTop;
    int CURRENTROUND = 0;
    const int MAXROUND = 3;
    int inumIncorrect = 0;
    static bool b_disableClicksOnstartUp;

    // The scene art.
    std::shared_ptr<plat::stage2d::Image> background, palmsForeground, bushForeground;
    std::shared_ptr<plat::stage2d::MovieClip> palms, beetle, bush, mushroom;

    bool levelEnded() const { return levelEnded_; }

private:
    void layOutBackground();
    void layOutCorners();
    void growRound();
    void cancel(plat::TimerId& id);

    Root& root_;
    utils::randomSource random_;
    bool levelEnded_ = false;
    bool gotoCalled_ = false;
    std::string missingArt_; // a picture the game cannot be played without, when it is missing
    plat::TimerId startRetry_ = plat::kNoTimer;
    plat::TimerId growCall_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
};

} // namespace quorbit
