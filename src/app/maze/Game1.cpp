/*
 * Runs the maze screen for one level: it builds each maze, brings in the command cards, walks the
 * caterpillar over the player's layout and moves on when the target is reached. init builds the
 * first maze; a round then goes from startRound through the cards and voices to input, and
 * onButtonTriggered starts the walk. caterPillarMakeDecision judges each tile: a wrong one leads
 * through the red flash to resetCaterpillar, the target through mazeDone to continueOn. The steps
 * are chained by voice and animation callbacks tied to life_, so that leaving a maze silences
 * them.
 */
#include "app/maze/Game1.h"

#include <algorithm>
#include <cmath>

#include "app/audio/audioXML.h"
#include "app/caterpillar/caterPillarController.h"
#include "app/maze/commandTable.h"
#include "app/maze/dragDropController.h"
#include "app/maze/dragItem.h"
#include "app/maze/dragItemLayoutAnimator.h"
#include "app/maze/readXmlLevelData.h"
#include "app/maze/tile.h"
#include "app/maze/tilesMazeController.h"
#include "app/stage/GameCombined.h"
#include "app/stage/Root.h"
#include "app/stage/gamebutton.h"
#include "app/stage/glintResizer.h"
#include "app/stage/particleRegistry.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"

using namespace std::chrono_literals;

namespace quorbit {

using namespace plat::stage2d;

// When this text contains "demoMazes", applyHelpRule hides the help button on mazes of another
// type.
std::string Game1::ICONSHOW;
int Game1::numOfSegments = 0;
// Read each time a maze is built, so a change takes effect from the next maze.
int Game1::iSpeedCaterPillar = 3;
int Game1::mazeNumber = 0;

namespace {
constexpr double kItemUnits = 30.9; // 30 x 1.03 design units
constexpr double kHelpUnits = 33.99; // 1.1 x 30.9
// destroy unloads these whichever way the screen is left.
const char* const kReleasedAtlases[] = {"game1caterpillarp1",
                                        "game1caterpillarp2",
                                        "game1caterpillarp3",
                                        "game1caterpillarp4",
                                        "game1caterpillarp5",
                                        "game1caterpillarp6",
                                        "game1caterpillarp7",
                                        "game10",
                                        "game11"};
} // namespace

// Building waits until the screen is on the stage. Only panelBg is made here, and regions draws on
// it later.
Game1::Game1(Root& root) : root_(root) {
    setName("Game1");
    panelBg = plat::stage2d::make<Canvas>();
    panelBg->setTouchable(false);
    addedToStage.add(this, [this] { init(); });
}

// The level flow destroys the screen before it lets it go; a screen dropped without that only
// silences what it had scheduled (its stage may be gone already).
Game1::~Game1() { life_.end(); }

std::shared_ptr<mazeScene> Game1::make(Root& root) { return std::make_shared<Game1>(root); }

Juggler& Game1::animationClock() { return root_.juggler(); }
const AssetStore* Game1::assets() { return root_.store(); }
// Audio, particles and help turn null once the screen is destroyed, so each result has to be
// tested before use.
audioXML* Game1::audio() { return destroyed_ ? nullptr : root_.audio(); }
particleRegistry* Game1::particles() { return destroyed_ ? nullptr : root_.particles(); }
commandHelpOverlay* Game1::help() { return destroyed_ ? nullptr : Root::thecommandsHelp; }
const stageSettings& Game1::settings() { return root_.settings(); }
plat::Random& Game1::random() { return root_.services().runtime.random(); }
plat::Trace& Game1::trace() { return root_.services().runtime.trace(); }

// Ties a callback to life_, so that ending or renewing it silences the callback. An empty function
// is accepted and does nothing.
std::function<void()> Game1::guarded(std::function<void()> fn) {
    return life_.guard([fn = std::move(fn)] {
        if (fn) fn();
    });
}

// The id is kept so that endMazeRun and destroy can take the call off the juggler. Ids of calls
// that have already run stay in the list until then.
void Game1::later(plat::Duration delay, std::function<void()> fn) {
    pending_.push_back(animationClock().delayedCall(guarded(std::move(fn)), delay));
}

// Gives the time by which a frame differs from 1/60 s: a frame of 1/30 s gives 1/60, one of 1/60 s
// gives 0 and a shorter one a negative value. Above 0.05 s the result stays at 1/30, which is also
// its value at exactly 0.05, so a long stall cannot throw the caterpillar far ahead.
double Game1::frameOffset(double passed) {
    if (std::isnan(passed) || passed > 0.05) return 1.0 / 30;
    return passed - 1.0 / 60;
}

// Splits the screen into the maze on the left and the command panel on the right. At a width of
// 960 on an ordinary screen the panel starts at 864, the divider is 3 wide and the maze's mask
// ends at 861. Must run before the grid and the cards are built, since they use these rectangles.
void Game1::regions() {
    const double W = glintResizer::ifullscreenWidth, H = glintResizer::ifullscreenheight;
    const bool tall = glintResizer::b_iphonex;
    const double divider = 3 * W / 960;
    const double edge = tall ? 0.87 * W : 0.9 * W;
    theRect_ = tall ? plat::Rect{0, 0, 0.82 * W, 0.9 * H} : plat::Rect{0, 0, 0.9 * W, H};
    maskRect_ = {0, 0, edge - divider, H};
    panelRect_ = {edge - 5 * W / 1024, 0.14 * H, 0.1 * W, H};
    // A fully transparent quad that serves as the grid's mask, so the maze cannot draw over the
    // panel. It outlives the single grids and is handed from one to the next.
    thecontainer = plat::stage2d::make<Quad>(maskRect_.w, maskRect_.h, 0x000000, 0.0);
    thecontainer->setName("mazeClip");
    thecontainer->setTouchable(false);
    addChildAt(thecontainer, 0);
    panelBg->clear();
    const double panelWidth = tall ? 0.18 * W : 0.1 * W;
    panelBg->beginFill(0x33ccff);
    panelBg->drawRectangle(edge, 0, panelWidth, H);
    // A soft shade inside the divider and a light band at the top give the flat panel some depth:
    // strips of falling alpha, drawn over the fill.
    constexpr int kStrips = 8;
    const double shade = 0.014 * W / kStrips, band = 0.12 * H / kStrips;
    for (int i = 0; i < kStrips; ++i) {
        // Falls from 1 to 1/8 over the strips, so the shade goes from 16% down to 2%.
        const double fade = 1.0 - double(i) / kStrips;
        panelBg->beginFill(0x0b7fb8, 0.16 * fade);
        panelBg->drawRectangle(edge + i * shade, 0, shade, H);
        panelBg->beginFill(0xffffff, 0.10 * fade);
        panelBg->drawRectangle(edge, i * band, panelWidth, band);
    }
    panelBg->beginFill(0xffffff);
    panelBg->drawRectangle(edge - divider, 0, divider, H);
    panelBg->beginFill(0x000000, 0.12);
    panelBg->drawRectangle(edge - 2 * divider, 0, divider, H);
}

void Game1::init() {
    // The flag makes this a one-time set-up even if the screen is put on the stage again.
    if (initialised_ || destroyed_) return;
    initialised_ = true;
    addedToStage.removeOwner(this);
    // The regions and the mask, the reader, the background, the panel's background and the help
    // button.
    regions();
    reader_ = std::make_unique<readXmlLevelData>(*this);
    lstTilesBackground = glintResizer::addBgTiles("bgtile", *this, 4);
    addChild(panelBg);
    const AssetStore* store = assets();
    auto tex = [store](const char* n) { return store ? store->getTexture(n) : nullptr; };
    helpButton_ = std::make_shared<gamebutton>(
        tex("helpbuttonlib0001"), [this] { helpButtonTriggered(); }, "", tex("helpbuttonlib0002"),
        tex("helpbuttonlib0001"), tex("helpbuttonlib0001"));
    helpButton_->setName("helpButton");
    helpButton_->setOrginalDimensionandResizer({0, 0, kHelpUnits, kHelpUnits});
    {
        const double W = glintResizer::ifullscreenWidth, H = glintResizer::ifullscreenheight;
        const double bw = kHelpUnits * glintResizer::scaleFactor;
        const double edge = glintResizer::b_iphonex ? 0.87 * W : 0.9 * W;
        // Centres the button in a column a tenth of the screen wide, with the same small shift to
        // the left as panelRect_. Its bottom edge lies at 97% of the height.
        helpButton_->setPosition(edge + (0.1 * W - bw) / 2 - 5 * W / 1024, 0.97 * H - helpButton_->height());
    }
    addChild(helpButton_);
    helpButton_->addEvents(true);

    // The level's mazes and round count, and its first maze.
    try {
        // Without its pictures the maze cannot be played (nothing to see, nothing that ends).
        if (!assets() || !assets()->getTextureAtlas("game10"))
            throw mazeDataError("the maze pictures (the atlas game10) could not be loaded");
        icurrentLevel = settings().gameLevel();
        reader_->setMazeRoundData(icurrentLevel);
        // The smaller count wins: five rounds asked for with three mazes listed gives three.
        iMaxLevelRounds = std::min(reader_->getNumMazesToComplete(icurrentLevel), int(reader_->xmlRoundData().size()));
        lstRoundNum.clear();
        // Maps a round to a position in the level's list. It starts as 1, 2, 3 and so on;
        // jumpToMaze can put another position in for the current round.
        for (int r = 1; r <= iMaxLevelRounds; ++r) lstRoundNum.push_back(r);
        if (iMaxLevelRounds <= 0)
            throw mazeDataError("level " + std::to_string(icurrentLevel) + " has no maze to play");
        numOfSegments = reader_->getBodyLengths(icurrentLevel);
        buildMaze(true);
    } catch (const std::exception& e) {
        // Whatever fails in reading or building ends the maze game here instead of leaving a
        // screen that cannot be played.
        giveUp(e.what());
        return;
    }

    // The command panel with its items, the grid and help button on top, the grid masked; input
    // off and every item hidden until the round starts.
    thedragDropController_ = std::make_unique<dragDropController>(*this, panelRect_);
    // A card is made for each command once per level; showTools later picks those the maze needs.
    for (const auto& c : commandTable)
        thedragDropController_->addDragItem(c.id, c.panelIcon, {0, 0, kItemUnits, kItemUnits});
    thedragDropController_->setDropObject(thetilesMazeController_.get());
    // The order matters: the button is raised last so that it ends up above the grid.
    moveToTop(thetilesMazeController_.get());
    moveToTop(helpButton_.get());
    thetilesMazeController_->setMask(thecontainer);
    disableEnableEvents(false);
    thedragDropController_->showTools({}, 1);

    // The music, the round's start half a second later, the maze id for the testers and the help
    // button's rule.
    if (audioXML* a = audio()) a->playSound("Mus_Maze_Background", audioXML::BACKGROUNDMUSIC);
    later(500ms, [this] { startRound(); });
    if (settings().showVersionInfo() && GameCombined::theQAScreen)
        GameCombined::theQAScreen->showQAScreen("Maze Number " + std::to_string(mazeNumber_));
    applyHelpRule();
    // resetCaterpillar gives no hints on a bonus maze.
    b_bonusMaze = reader_->getMazeType(lstRoundNum[std::size_t(ilevelRound - 1)]) == "bonus";
}

// levelDone_ is set at once, so taps and delayed starts that still arrive are ignored while the
// request to move on waits.
void Game1::giveUp(const std::string& why) {
    trace().write("maze game: " + why + "; going on to the feeding game");
    levelDone_ = true;
    drive(false);
    // The level flow takes the request once the maze game stands (not from inside its set-up).
    later(0s, [this] {
        // Asks only if the flow exists and is still the current one when the call runs.
        if (Root::theGameCombined == root_.flow() && root_.flow()) root_.flow()->playGame(2);
    });
}

// Builds the grid and caterpillar for the current round and throws mazeDataError if the data
// cannot give a playable maze. A throw after the grid is added leaves it in its member, where
// destroy finds it. The flag decides whether the caterpillar joins the grid before its body is
// built, as for the first maze, or after it.
void Game1::buildMaze(bool caterpillarFirst) {
    const int r = ilevelRound;
    if (r < 1 || r > int(lstRoundNum.size())) throw mazeDataError("round " + std::to_string(r) + " has no maze");
    const int pos = lstRoundNum[std::size_t(r - 1)];
    nlohmann::json rows = reader_->getLevelMaze(icurrentLevel, pos);
    const int R = reader_->getScreenRows(icurrentLevel, pos), C = reader_->getScreenCols(icurrentLevel, pos);
    mazeNumber_ = reader_->getLevelMazeNumber(icurrentLevel, pos);
    // The static copy is kept in step with the member for users without access to this screen.
    mazeNumber = mazeNumber_;
    if (R <= 0 || C <= 0) throw mazeDataError("maze " + std::to_string(mazeNumber_) + " has no screenRow or screenCol");
    auto grid = std::make_shared<tilesMazeController>(theRect_, this);
    thetilesMazeController_ = grid;
    addChild(grid);
    grid->buildMaze(rows, R, C);
    // The caterpillar is built on this grid next, so a missing start tile has to be caught here.
    if (!grid->startPosition) throw mazeDataError("maze " + std::to_string(mazeNumber_) + " has no start tile");
    // Without a target the caterpillar's run could never end.
    const std::vector<tile*> cells = grid->tiles();
    if (std::none_of(cells.begin(), cells.end(),
                     [](const tile* t) { return t->getType() == tileInfo::PATH && t->getIsDestination(); }))
        throw mazeDataError("maze " + std::to_string(mazeNumber_) + " has no target tile");
    auto cat = std::make_shared<caterPillarController>(*this, numOfSegments, *grid,
                                                       std::vector<std::string>{"up", "down", "left", "right"});
    thecaterPillarController_ = cat;
    if (caterpillarFirst) grid->addCaterPillar(cat);
    cat->setSpeed(iSpeedCaterPillar);
    cat->b_intro = true;
    cat->buildCaterPillar();
    if (!caterpillarFirst) grid->addCaterPillar(cat);
    grid->displayOverCaterpillar();
    grid->addEvents(true);
}

// Must follow each maze build, as the type belongs to the maze. helpHidden_ is never cleared here,
// so a button hidden once stays hidden in later rounds, demo mazes included.
void Game1::applyHelpRule() {
    if (!helpButton_ || !reader_ || lstRoundNum.empty()) return;
    const std::string type = reader_->getMazeType(lstRoundNum[std::size_t(ilevelRound - 1)]);
    if (ICONSHOW.find("demoMazes") != std::string::npos && type != "demo") helpHidden_ = true;
    helpButton_->setVisible(!helpHidden_);
}

// The old listener goes first, so switching on twice never moves the caterpillar twice in a frame.
// After destroy it can only switch off.
void Game1::drive(bool on) {
    enterFrame.removeOwner(this);
    driving_ = on && !destroyed_;
    if (driving_) enterFrame.add(this, [this](double passed) { EnterFrame(passed); });
}

void Game1::EnterFrame(double passed) {
    // loadLevel parks the old caterpillar and grid here instead of freeing them on the spot, so
    // that a call still running in one of them can finish.
    retiredCaterpillar_.reset();
    retiredGrid_.reset();
    // The local copy keeps the caterpillar alive during renderFrame, even if that step ends the
    // round and replaces it.
    if (auto cat = thecaterPillarController_) cat->renderFrame(frameOffset(passed));
}

void Game1::startRound() {
    if (destroyed_ || levelDone_ || !thecaterPillarController_) return;
    // Wrong tiles are counted per round; mazeDone reports the count.
    inumIncorrect = 0;
    drive(true);
    thecaterPillarController_->startCaterPillar();
}

// Ends the run begun by startRound and hands over to the cards.
void Game1::startMazeintro() {
    if (destroyed_ || !thecaterPillarController_) return;
    drive(false);
    thecaterPillarController_->stopCaterpillar();
    showTools();
}

void Game1::showTools() {
    if (!thedragDropController_ || !thetilesMazeController_) return;
    std::vector<std::string> names;
    // If the tool list cannot be read, the failure is traced and the round goes on with an empty
    // list.
    try {
        names = reader_->gettools(icurrentLevel, lstRoundNum[std::size_t(ilevelRound - 1)]);
    } catch (const std::exception& e) {
        trace().write(std::string("maze game: ") + e.what());
    }
    thedragDropController_->showTools(names, thetilesMazeController_->tileWidthHeight);
    // Shown cards take a finger only while the game takes input: a card dropped during the intro
    // voices would wait on a target that cannot be tapped yet.
    thedragDropController_->addEvents(b_enable);
    thedragDropController_->repositionDraggableItems();
    thedragDropController_->animateIn(guarded([this] { animateInDone(); }));
}

// Plays the intro voice, then the instruction the first time only, and opens input after the last
// of them. Each callback fetches the caterpillar again, since it may be gone by the time a voice
// ends.
void Game1::animateInDone() {
    if (!thecaterPillarController_) return;
    playAudio("QRB_Maze_Intro", [this] {
        caterPillarController* cat = thecaterPillarController_.get();
        if (!cat) return;
        auto ready = [this] {
            caterPillarController* c = thecaterPillarController_.get();
            if (!c) return;
            c->stoptalking();
            c->addRemoveClickon(true);
            disableEnableEvents(true);
            if (helpButton_) helpButton_->setEnabled(true);
        };
        if (b_gameintro) {
            // Cleared before the voice starts, so later rounds go straight to ready.
            b_gameintro = false;
            cat->starttalking();
            playAudio("QRB_Instruction", ready);
        } else {
            ready();
        }
    });
    drive(false);
    // Talking starts alongside the intro voice, and ready stops it once the voices are over.
    thecaterPillarController_->starttalking();
}

// Moves to the next round and builds its maze. Returns false when a new maze stands, and true when
// the level is over or the maze could not be built and the feeding game follows.
bool Game1::loadLevel() {
    // Raised before anything else, which is why jumpToMaze first steps it back by one.
    ++ilevelRound;
    savefordigatend.clear();
    if (ilevelRound > iMaxLevelRounds) {
        if (thecaterPillarController_ && thecaterPillarController_->theambientCaterpillargame1)
            thecaterPillarController_->theambientCaterpillargame1->stopAmbients();
        levelDone_ = true;
        if (root_.flow()) root_.flow()->playGame(2);
        return true;
    }
    if (particleRegistry* p = particles()) p->clearReset("*");
    if (thecaterPillarController_) {
        thecaterPillarController_->destroy();
        thecaterPillarController_->removeFromParent();
        // Moved, not reset: the object lives on until the next EnterFrame, while the empty member
        // tells late callbacks that it is gone.
        retiredCaterpillar_ = std::move(thecaterPillarController_);
    }
    if (thetilesMazeController_) {
        // The mask is shared by the grids of all rounds, so it is detached before this grid is
        // destroyed.
        thetilesMazeController_->setMask(nullptr);
        thetilesMazeController_->destroy();
        thetilesMazeController_->removeFromParent();
        retiredGrid_ = std::move(thetilesMazeController_);
    }
    // Taken off and added again after the build, which puts it above the new grid. The failure
    // path adds it back too.
    if (helpButton_) helpButton_->removeFromParent();
    try {
        numOfSegments = reader_->getBodyLengths(icurrentLevel);
        buildMaze(false);
    } catch (const std::exception& e) {
        if (helpButton_) addChild(helpButton_);
        giveUp(e.what());
        return true;
    }
    if (helpButton_) addChild(helpButton_);
    applyHelpRule();
    thedragDropController_->setDropObject(thetilesMazeController_.get());
    thetilesMazeController_->addEvents(true);
    thetilesMazeController_->setMask(thecontainer);
    disableEnableEvents(false);
    thedragDropController_->showTools({}, 1);
    // Switched on already for the half second before startRound.
    drive(true);
    if (GameCombined::theQAScreen)
        GameCombined::theQAScreen->showQAScreen("Maze Number " + std::to_string(mazeNumber_));
    b_bonusMaze = reader_->getMazeType(lstRoundNum[std::size_t(ilevelRound - 1)]) == "bonus";
    later(500ms, [this] { startRound(); });
    return false;
}

// Available only when the settings show the version info; otherwise the request is ignored.
void Game1::loadMaze(int mazeId) {
    if (!settings().showVersionInfo()) return;
    jumpToMaze(mazeId, false);
}

// Abandons the maze on screen and builds the given one in its place, changing the level if needed.
// The round number stays the same, so the level's count of rounds goes on from there.
void Game1::jumpToMaze(int mazeId, bool wholeLevel) {
    if (destroyed_ || levelDone_ || !reader_) return;
    if (thecaterPillarController_) thecaterPillarController_->stopCaterpillar();
    drive(false);
    endMazeRun();
    if (thedragDropController_) thedragDropController_->b_showNewToolsOnce = true;
    const int level = reader_->getLevelFromMaze(mazeId);
    if (wholeLevel) reader_->selectWholeLevel(level);
    else reader_->setMazeRoundData(level);
    const int pos = reader_->getRoundFromMaze(level, mazeId);
    root_.settings().setGameLevel(level);
    icurrentLevel = level;
    // In round 2 the second entry becomes the wanted position, the round drops to 1 and loadLevel
    // raises it to 2 again, which then looks up the new entry.
    if (ilevelRound >= 1 && ilevelRound <= int(lstRoundNum.size())) lstRoundNum[std::size_t(ilevelRound - 1)] = pos;
    --ilevelRound;
    loadLevel();
}

// Whatever the maze on screen still waits for is dropped: its voice and every completion it is
// waiting for (a voice, the red flash or light-up, the slide-in, the help overlay, the start of
// its round), and the state of its run, so that the maze built next starts clean.
void Game1::endMazeRun() {
    // Renewed, not ended, so that callbacks made for the next maze still work.
    life_.renew();
    for (auto id : pending_) root_.juggler().removeByID(id);
    pending_.clear();
    if (audioXML* a = audio()) a->clearaudio(audioXML::voiceOver);
    if (thedragDropController_ && thedragDropController_->thedragitemlayoutAnimator)
        thedragDropController_->thedragitemlayoutAnimator->stop();
    b_levelEnded = false;
    theincorrectTile = nullptr;
    flashHandled_ = false;
    savefordigatend.clear();
    inumIncorrect = 0;
}

// Input stays off while the help overlay is up; helpDone turns it on again.
void Game1::helpButtonTriggered() {
    if (destroyed_ || levelDone_ || !thedragDropController_) return;
    if (thecaterPillarController_) thecaterPillarController_->addRemoveClickon(false);
    disableEnableEvents(false);
    thedragDropController_->thedragitemlayoutAnimator->displayHelp(guarded([this] { helpDone(); }), true);
}

void Game1::helpDone() {
    if (destroyed_ || levelDone_) return;
    if (thecaterPillarController_) thecaterPillarController_->addRemoveClickon(true);
    disableEnableEvents(true);
}

void Game1::disableEnableEvents(bool enable) {
    if (thedragDropController_) thedragDropController_->addEvents(enable);
    if (thetilesMazeController_) thetilesMazeController_->addEvents(enable);
    if (helpButton_) helpButton_->addEvents(enable);
    // Remembered for showTools, which gives newly shown cards the same state, and for
    // onButtonTriggered, which ignores taps while it is false.
    b_enable = enable;
}

// The rounds advance through these callbacks, so the callback has to come even when there is no
// audio; otherwise the game would stand still.
void Game1::playAudio(const std::string& event, std::function<void()> callback) {
    std::function<void()> cb = guarded(std::move(callback));
    if (audioXML* a = audio()) {
        a->playSound(
            event, audioXML::voiceOver, [cb](const soundNotice&) { cb(); }, true);
        return;
    }
    // No game audio at all: the step goes on on the next frame.
    later(0s, cb);
}

// Locks input and plays the go voice; the walk itself starts in onButtonTriggeredAfterAudio.
// Switching input off clears b_enable, so a second tap during the voice has no effect.
void Game1::onButtonTriggered() {
    if (destroyed_ || levelDone_ || !b_enable || !thecaterPillarController_ || !thetilesMazeController_) return;
    caterPillarController& cat = *thecaterPillarController_;
    thetilesMazeController_->highlightCorrectTiles(false);
    if (cat.theambientCaterpillargame1) {
        cat.theambientCaterpillargame1->startAmbients(true);
        cat.theambientCaterpillargame1->stopAmbients();
    }
    cat.addRemoveClickon(false);
    if (helpButton_) helpButton_->addEvents(false);
    if (audioXML* a = audio()) a->playSound("SFX_Go_Button", audioXML::SFX);
    playAudio("QRB_Go", [this] { onButtonTriggeredAfterAudio(); });
    cat.starttalking();
    disableEnableEvents(false);
    if (helpButton_) helpButton_->setEnabled(false);
}

// The caterpillar is looked up again because the maze may have been replaced during the voice.
void Game1::onButtonTriggeredAfterAudio() {
    caterPillarController* cat = thecaterPillarController_.get();
    if (!cat || destroyed_) return;
    cat->stoptalking();
    if (cat->theambientCaterpillargame1) cat->theambientCaterpillargame1->stopAmbients();
    cat->startCaterPillar();
    cat->clearAnimations();
    cat->startWalkAnimation();
    if (thedragDropController_) thedragDropController_->addEvents(false);
    if (audioXML* a = audio()) {
        a->playSound("MUS_Walking", audioXML::BACKGROUNDMUSIC);
        a->playSound("sfx_qrb_start_moving", audioXML::SFX);
    }
    // Nothing moves until the frame listener is on, so this comes after the walk has been set up.
    drive(true);
}

// Returns the new heading when the caterpillar must turn on this tile, or nothing when it keeps
// its heading or has been stopped. The target is tested first, then whether the tile fits the
// heading the caterpillar came with, and only then the tile's exit. Heading "right" onto a tile
// with exit "up" returns "up"; with exit "right" it returns nothing.
std::optional<std::string> Game1::caterPillarMakeDecision(caterpillarTile* entered,
                                                          const std::string& previousHeading) {
    tile* t = static_cast<tile*>(entered); // the caterpillar walks this screen's grid
    theincorrectTile = nullptr;
    b_levelEnded = false;
    caterPillarController* cat = thecaterPillarController_.get();
    if (!t || !cat || destroyed_) return std::nullopt;
    if (t->getIsDestination()) {
        savefordigatend.clear();
        if (cat->thecaterpillarLightBeams) cat->thecaterpillarLightBeams->reset();
        bool digging = false;
        for (const auto& part : cat->lstSegments) {
            // Frame and animation of each segment are noted so that continueOn can pick them up
            // after the target animation has replaced them.
            savefordigatend.emplace_back(part->theSegmentMC ? part->theSegmentMC->currentFrame() : 0,
                                         part->s_AnimationType);
            digging = digging || part->s_AnimationType == "dig";
        }
        // The notes matter only if at least one segment was digging; an empty list tells
        // continueOn to restore nothing.
        if (!digging) savefordigatend.clear();
        cat->stopCaterpillar();
        // Tells resetCaterpillar to load the next round instead of resetting this one.
        b_levelEnded = true;
        mazeDone();
        return std::nullopt;
    }
    if (!t->getDragItemCorrect(previousHeading, true)) {
        theincorrectTile = t;
        cat->stopCaterpillar();
        // Cleared before the flash starts, so that its first completion is acted on.
        flashHandled_ = false;
        flashRed();
        // Two separate counts: this one runs until a hint falls due, even across rounds, while
        // inumIncorrect starts at zero in each round.
        ++icurrentAttemptBeforeHint;
        ++inumIncorrect;
        if (audioXML* a = audio()) a->playSound("Mus_Maze_Background", audioXML::BACKGROUNDMUSIC);
        return std::nullopt;
    }
    const std::string exit = t->getDirection();
    if (exit != cat->getCurrentDirection()) return exit;
    return std::nullopt;
}

// Reports the wrong tiles of the round, stops the walk and celebrates; the last round of the level
// has its own sound. The caterpillar goes on only after the voice and the animation that follows
// it.
void Game1::mazeDone() {
    root_.shell().customevent("QRB_MAZE_Incorrect", mazeNumber_, inumIncorrect);
    drive(false);
    if (thetilesMazeController_) thetilesMazeController_->playEndTargetSparkles();
    if (audioXML* a = audio())
        a->playSound(ilevelRound >= iMaxLevelRounds ? "SFX_End_Level_Target Reached" : "SFX_Target_Reached",
                     audioXML::SFX);
    if (thecaterPillarController_) thecaterPillarController_->starttalking();
    playAudio("QRB_Target_Reach_Response", [this] { mazeDoneAfterAudio(); });
    if (audioXML* a = audio()) a->playSound("Mus_Maze_Background", audioXML::BACKGROUNDMUSIC);
}

void Game1::mazeDoneAfterAudio() {
    caterPillarController* cat = thecaterPillarController_.get();
    if (!cat) return;
    cat->stoptalking();
    if (cat->theambientCaterpillargame1) cat->theambientCaterpillargame1->stopAmbients();
    // This callback takes a segment and so cannot go through guarded; it tests the life token
    // itself before touching the screen.
    cat->playAnimation("reachdestination", [this, alive = life_.token()](caterPillarSegment*) {
        if (alive) continueOn();
    });
}

void Game1::continueOn() {
    caterPillarController* cat = thecaterPillarController_.get();
    if (!cat || destroyed_) return;
    if (!savefordigatend.empty()) {
        // Bounded by both lists, so a body and notes of different length cannot run past either
        // end.
        for (std::size_t i = 0; i < cat->lstSegments.size() && i < savefordigatend.size(); ++i) {
            auto& part = *cat->lstSegments[i];
            if (part.theSegmentMC) part.theSegmentMC->setCurrentFrame(savefordigatend[i].first);
            part.s_AnimationType = savefordigatend[i].second;
            if (part.s_AnimationType == "walk") {
                part.s_AnimationType.clear();
                cat->startWalkAnimation(&part);
            }
        }
    }
    // mazeDone switched the frame listener off, so it has to be on again for the caterpillar to
    // leave the target.
    drive(true);
    cat->continueOnFromDestination();
}

void Game1::flashRed() {
    caterPillarController* cat = thecaterPillarController_.get();
    if (!cat) return;
    if (audioXML* a = audio()) a->playSound("SFX_Error", audioXML::SFX);
    // Comes before the flash so that the animation starts from a clean state.
    cat->resetbeforeRedFlash();
    cat->playAnimation("flashred", [this, alive = life_.token()](caterPillarSegment* part) {
        if (alive) resetCaterpillarAudio(part);
    });
    if (cat->theambientCaterpillargame1) cat->theambientCaterpillargame1->stopAmbients();
}

// The flash can report once per segment; flashHandled_ lets only the first report through, so the
// voice plays once.
void Game1::resetCaterpillarAudio(caterPillarSegment*) {
    caterPillarController* cat = thecaterPillarController_.get();
    if (!cat || flashHandled_ || destroyed_) return;
    flashHandled_ = true;
    cat->reset();
    for (auto& part : cat->lstSegments) {
        part->removeOverLayAnimation();
        part->sfxSound.clear();
    }
    cat->stopWalkAnimation();
    cat->starttalking();
    playAudio("QRB_Maze_Try_Again", [this] {
        caterPillarController* c = thecaterPillarController_.get();
        if (!c) return;
        c->stoptalking();
        resetCaterpillar();
        // Fetched again from the member, because resetCaterpillar can replace the caterpillar.
        if (thecaterPillarController_) thecaterPillarController_->addRemoveClickon(true);
    });
}

// The common end of a run. After a target it loads the next round; after a wrong tile it puts the
// same maze back to its start, removes what was wrong and opens input again.
void Game1::resetCaterpillar(caterPillarSegment*) {
    caterPillarController* cat = thecaterPillarController_.get();
    if (!cat || destroyed_) return;
    if (helpButton_) {
        helpButton_->setEnabled(true);
        helpButton_->addEvents(true);
    }
    drive(false);
    cat->stopCaterpillar();
    cat->addRemoveClickon(true);
    if (b_levelEnded) {
        // Cleared before loading, so that the next maze does not begin as already finished.
        b_levelEnded = false;
        loadLevel();
        return;
    }
    // Noted before the resets below, which may change the caterpillar's tile. With no wrong tile
    // recorded, the tile under the caterpillar is used.
    tile* failed = theincorrectTile ? theincorrectTile : static_cast<tile*>(cat->thetile);
    if (thetilesMazeController_) thetilesMazeController_->reset();
    cat->reset();
    if (thetilesMazeController_) thetilesMazeController_->removeincorrectTiles(failed);
    disableEnableEvents(true);
    // Once enough attempts have failed, the count starts again and the failed tile shows a hint. A
    // bonus maze restarts the count too but shows none.
    if (icurrentAttemptBeforeHint >= iAttemptBeforeHint) {
        icurrentAttemptBeforeHint = 0;
        if (!b_bonusMaze && failed) failed->showHint();
    }
}

// May be called more than once. With b_fromGame2 set, the background tiles and the panel stay up,
// and a later call without it removes them; the flags keep the rest from being torn down twice.
void Game1::destroy(bool b_fromGame2) {
    if (!destroyed_) {
        destroyed_ = true;
        levelDone_ = true;
        // Ended before any part goes, so no voice or animation callback can reach a half-destroyed
        // screen.
        life_.end();
        drive(false);
        addedToStage.removeOwner(this);
        for (auto id : pending_) root_.juggler().removeByID(id);
        pending_.clear();
    }
    if (!partsDestroyed_) {
        partsDestroyed_ = true;
        if (thecontainer) {
            // The grid lets go of the mask before the quad is disposed of.
            if (thetilesMazeController_) thetilesMazeController_->setMask(nullptr);
            thecontainer->removeFromParent(true);
            thecontainer.reset();
        }
        // The cards go first because they drop onto the grid, then the caterpillar, which walks on
        // it, and the grid after both.
        if (thedragDropController_) thedragDropController_->destroy();
        thedragDropController_.reset();
        if (thecaterPillarController_) {
            thecaterPillarController_->destroy();
            thecaterPillarController_->removeFromParent(true);
        }
        thecaterPillarController_.reset();
        retiredCaterpillar_.reset();
        if (thetilesMazeController_) {
            thetilesMazeController_->destroy();
            thetilesMazeController_->removeFromParent(true);
        }
        thetilesMazeController_.reset();
        retiredGrid_.reset();
        if (helpButton_) {
            helpButton_->destroy();
            helpButton_->removeFromParent(true);
        }
        helpButton_.reset();
        if (reader_) reader_->destroy();
        reader_.reset();
        theincorrectTile = nullptr;
    }
    // Kept outside the block above so that it can still run on a later call.
    if (!b_fromGame2 && !lstTilesBackground.empty()) {
        glintResizer::removeBgTiles(lstTilesBackground, *this);
        if (AssetStore* store = root_.store()) {
            store->removeTexture("bgtile");
            store->removeTextureAtlas("bgtile");
        }
    }
    if (!b_fromGame2 && panelBg) {
        panelBg->removeFromParent(true);
        panelBg.reset();
    }
    // The maze pictures are released in either case, after the parts that drew with them are gone.
    if (AssetStore* store = root_.store()) {
        for (const char* name : kReleasedAtlases) store->removeTextureAtlas(name);
        store->removeTexture("HeadlightsBlacktest");
    }
}

} // namespace quorbit
