#pragma once
// The maze screen: the scene the level flow creates on the GPU stage when a level starts. It lays
// out the maze area and the command panel, creates the 13 command items and plays the level's
// mazes one after another. Each maze (a round) gets a new grid and a new caterpillar: the
// caterpillar walks in to the start tile, the maze's commands slide into the panel, the caterpillar
// speaks its intro line, and then the child drops commands onto the gaps and presses Go (the
// target tile or the caterpillar's head). The run judges each gap; success leads to the next maze
// and after the last one to the feeding game, failure back to the maze with the failing command
// removed and, every second failure, a hint.
//
// A level or maze the levels file cannot give (a missing level, an empty selection, a grid without
// rows or columns or that is not JSON, a maze without a start tile) never stops the level: the
// screen traces it and goes on to the feeding game. Every voice step goes on when its sound cannot
// play. After the feeding game has been asked for, and after destroy(), nothing of the screen
// reacts or fires.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/caterpillar/mazeGame.h"
#include "app/stage/gameInterface.h"
#include "platform/render/Geometry.h"
#include "platform/runtime/Lifetime.h"
#include "platform/stage2d/Image.h"
#include "platform/stage2d/Juggler.h"
#include "platform/stage2d/Quad.h"

namespace quorbit {

class Root;
class caterPillarController;
class dragDropController;
class gamebutton;
class readXmlLevelData;
class tile;
class tilesMazeController;

class Game1 : public mazeScene, public mazeGame {
public:
    static std::string ICONSHOW;
    static int numOfSegments;
    static int iSpeedCaterPillar;
    static int mazeNumber;

    explicit Game1(Root& root);
    ~Game1() override;
    // The level flow's maker of the maze screen.
    static std::shared_ptr<mazeScene> make(Root& root);

    void init();
    void startRound();
    void startMazeintro() override;
    void showTools();
    void animateInDone();
    bool loadLevel();
    void loadMaze(int mazeId) override;
    // The tester's jump without its mode check (the automation's maze-open): with wholeLevel the
    // level's selection is every maze of it for the device, whatever its rules.
    void jumpToMaze(int mazeId, bool wholeLevel);
    void setLevel(int level) override { icurrentLevel = level; }
    void helpButtonTriggered();
    void helpDone();
    void disableEnableEvents(bool enable = true);
    void playAudio(const std::string& event, std::function<void()> callback = nullptr);
    void destroy(bool b_fromGame2) override;

    // The run.
    void onButtonTriggered() override;
    void onButtonTriggeredAfterAudio();
    void EnterFrame(double passed);
    std::optional<std::string> caterPillarMakeDecision(caterpillarTile* thetile,
                                                       const std::string& previousHeading) override;
    void mazeDone();
    void mazeDoneAfterAudio();
    void continueOn();
    void flashRed();
    void resetCaterpillarAudio(caterPillarSegment* part);
    void resetCaterpillar(caterPillarSegment* part = nullptr) override;
    // The offset the caterpillar gets for a frame of `passed` seconds.
    static double frameOffset(double passed);

    // mazeGame.
    dragDropController* thedragDropController() override { return thedragDropController_.get(); }
    tilesMazeController* thetilesMazeController() override { return thetilesMazeController_.get(); }
    caterPillarController* thecaterPillarController() override { return thecaterPillarController_.get(); }
    plat::stage2d::Container& scene() override { return *this; }
    plat::stage2d::Juggler& animationClock() override;
    const plat::stage2d::AssetStore* assets() override;
    audioXML* audio() override;
    particleRegistry* particles() override;
    commandHelpOverlay* help() override;
    const stageSettings& settings() override;
    plat::Random& random() override;
    plat::Trace& trace() override;
    const char* typeName() const override { return "Game1"; }

    // State (read by the parts, the automation and the tests).
    readXmlLevelData* thereadXmlLevelData() const { return reader_.get(); }
    gamebutton* thehelpButton() const { return helpButton_.get(); }
    const plat::Rect& theRect() const { return theRect_; }
    const plat::Rect& panelRect() const { return panelRect_; }
    int icurrentLevel = 1;
    int iMaxLevelRounds = 0;
    std::vector<int> lstRoundNum;
    int ilevelRound = 1;
    bool b_gameintro = true;
    bool b_bonusMaze = false;
    tile* theincorrectTile = nullptr;
    std::vector<std::pair<int, std::string>> savefordigatend;
    int inumIncorrect = 0;
    int icurrentAttemptBeforeHint = 0;
    int iAttemptBeforeHint = 2;
    bool driving() const { return driving_; }
    bool helpHidden() const { return helpHidden_; }
    // The feeding game has been asked for (or the level could not be played).
    bool levelEnded() const { return levelDone_; }
    bool destroyed() const { return destroyed_; }
    int currentMazeId() const { return mazeNumber_; }

private:
    void regions();
    void buildMaze(bool caterpillarFirst);
    void applyHelpRule();
    void drive(bool on);
    void later(plat::Duration delay, std::function<void()> fn);
    void giveUp(const std::string& why);
    void endMazeRun();
    std::function<void()> guarded(std::function<void()> fn);

    Root& root_;
    std::unique_ptr<readXmlLevelData> reader_;
    std::unique_ptr<dragDropController> thedragDropController_;
    std::shared_ptr<tilesMazeController> thetilesMazeController_;
    std::shared_ptr<caterPillarController> thecaterPillarController_;
    std::shared_ptr<caterPillarController> retiredCaterpillar_;
    std::shared_ptr<tilesMazeController> retiredGrid_;
    std::shared_ptr<gamebutton> helpButton_;
    plat::Rect theRect_, maskRect_, panelRect_;
    std::shared_ptr<plat::stage2d::Quad> thecontainer;
    std::shared_ptr<plat::stage2d::Canvas> panelBg;
    std::vector<std::shared_ptr<plat::stage2d::Image>> lstTilesBackground;
    std::vector<plat::TimerId> pending_;
    bool initialised_ = false, driving_ = false, helpHidden_ = false, levelDone_ = false, destroyed_ = false;
    bool partsDestroyed_ = false, flashHandled_ = false;
    int mazeNumber_ = 0;
    plat::Lifetime life_;
};

} // namespace quorbit
