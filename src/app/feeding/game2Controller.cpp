/*
 * Owns the feeding level: it builds the scene, starts play, and takes the level from round to
 * round until it hands over to the flow. buildScene lays out the first round locked, and startGame
 * unlocks it and grows the vine. Each finished round goes through roundDone, which retracts the
 * vine and passes createRound as the callback; that prepares the next round or, after the last,
 * ends the level. The parts reach each other and the juggler, audio and settings through this
 * object. A null thegame marks it as destroyed, and the methods that drive the game check it
 * first.
 */
#include "app/feeding/game2Controller.h"

#include <algorithm>
#include <type_traits>

#include "app/audio/audioXML.h"
#include "app/feeding/ambientCaterpillarMovments.h"
#include "app/feeding/caterpillarFeeder.h"
#include "app/feeding/makeDecisions.h"
#include "app/feeding/quorbit.h"
#include "app/feeding/randomIncidentalAnimations.h"
#include "app/feeding/scoreBoard.h"
#include "app/feeding/treeviewAnimation.h"
#include "app/common/Tallyhub/eventNames.h"
#include "app/stage/GameCombined.h"
#include "app/stage/Root.h"
#include "app/stage/glintResizer.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"

using namespace std::chrono_literals;

namespace quorbit {

using namespace plat::stage2d;

// True from the end of buildScene until startGame really begins play; a startGame that is still
// waiting or that skips the level leaves it set.
bool game2Controller::b_disableClicksOnstartUp = true;

namespace {
// Design rectangles of the corner art and the creatures (480 x 320 units; the art's first frame
// is fitted to them).
const plat::Rect kBackground{-120, 0, 720, 360};
const plat::Rect kPalms{-36, -8, 176, 0};
const plat::Rect kBeetle{198, 276, 130, 0};
const plat::Rect kBush{-14, 236, 94, 0};
const plat::Rect kMushroom{226, 258, 36, 0};

// Without a store the clip gets an empty frame list instead of failing. Scenery is made
// untouchable so that it does not take touches meant for the leaves or the caterpillar.
std::shared_ptr<MovieClip> sceneClip(const AssetStore* store, const char* name, double fps) {
    auto c = make<MovieClip>(store ? store->getTextures(name) : std::vector<TextureRef>{}, fps);
    c->setName(name);
    c->setLoop(false);
    c->setTouchable(false);
    return c;
}
std::shared_ptr<Image> sceneImage(const AssetStore* store, const char* name) {
    auto i = make<Image>(store ? store->getTexture(name) : nullptr);
    i->setName(name);
    i->setTouchable(false);
    return i;
}
// Null for a clip without frames, so the callers can pass the result on without checking for
// missing art.
const Texture* firstFrame(const MovieClip& c) { return c.frames().empty() ? nullptr : c.frames().front().get(); }
} // namespace

game2Controller::game2Controller(Sprite& scene, Root& root, utils::randomSource random)
    : thegame(&scene), root_(root), random_(std::move(random)) {
    // A caller may supply its own random source, for instance to make rounds repeatable; an empty
    // one falls back to the runtime's.
    if (!random_) random_ = utils::from(root.services().runtime.random());
}

game2Controller::~game2Controller() { destroy(); }

const AssetStore* game2Controller::assets() const { return root_.store(); }
Juggler* game2Controller::juggler() const { return &root_.juggler(); }
audioXML* game2Controller::audio() const { return root_.audio(); }
particleRegistry* game2Controller::particles() const {
    return root_.particles() ? root_.particles() : GameCombined::theparticleManager;
}
GameCombined* game2Controller::flow() const { return root_.flow(); }
int game2Controller::gameLevel() const { return root_.settings().gameLevel(); }
plat::Trace& game2Controller::trace() const { return root_.services().runtime.trace(); }

// Accepts an id that holds no timer and always leaves it at kNoTimer, so it can be called whether
// or not a call is pending.
void game2Controller::cancel(plat::TimerId& id) {
    if (id != plat::kNoTimer) root_.juggler().removeByID(id);
    id = plat::kNoTimer;
}

void game2Controller::layOutBackground() {
    const double W = glintResizer::ifullscreenWidth, H = glintResizer::ifullscreenheight;
    glintResizer::expandToScreen(*background, kBackground, background->texture().get());
    // Where the fitted art is narrower than the screen it is enlarged evenly to full width: art
    // 800 wide at scale 2 on a screen of 1000 goes to 2.5. A width of zero is left alone, which
    // avoids a division by zero.
    if (background->width() < W && background->width() > 0) {
        background->setScale(background->scaleX() * W / background->width());
        background->setX(0);
    }
    // Uses the height after any enlargement. Art 800 high on a screen of 600 gets y -150, so three
    // quarters of the surplus is cut off at the top and one quarter at the bottom.
    background->setY((H - background->height()) * 0.75);
}

void game2Controller::layOutCorners() {
    // The palms reach the top-left corner, the bush the bottom-left corner, on every screen.
    const plat::Rect p = palms->getBounds(thegame);
    // Only a gap is closed: palms starting at x 12 move 12 to the left, while palms starting at
    // -20 stay. The foreground picture moves by the same amounts, so the two pieces keep their
    // alignment.
    const double up = std::max(0.0, p.y), left = std::max(0.0, p.x);
    for (DisplayObject* o :
         {static_cast<DisplayObject*>(palms.get()), static_cast<DisplayObject*>(palmsForeground.get())})
        o->setPosition(o->x() - left, o->y() - up);
    const plat::Rect b = bush->getBounds(thegame);
    // The same rule for the bottom edge: on a screen 600 high, a bush ending at 570 moves down by
    // 30, and one that already reaches past the edge stays.
    const double down = std::max(0.0, glintResizer::ifullscreenheight - (b.y + b.h)), bl = std::max(0.0, b.x);
    for (DisplayObject* o :
         {static_cast<DisplayObject*>(bush.get()), static_cast<DisplayObject*>(bushForeground.get())})
        o->setPosition(o->x() - bl, o->y() + down);
}

// Children are drawn in the order they are added, so the order of these blocks is the depth order
// of the scene. Missing art does not stop the build: the first missing name is remembered and
// startGame acts on it.
void game2Controller::buildScene() {
    if (!thegame) return;
    const AssetStore* store = assets();
    // The caterpillar, the tree, the vine and the leaves: without them nothing could be fed.
    for (const char* art : {"L01_QRBBody", "L02_QRBHead", "L01_Tree", "L02_Vines", "Leaf1"})
        if (!store || store->getTextures(art).empty()) {
            missingArt_ = art;
            break;
        }
    // The meadow, fitted to the screen.
    background = sceneImage(store, "Background");
    thegame->addChild(background);
    layOutBackground();
    // The caterpillar, with the incidental layer between its shadow and its body.
    thequorbit = std::make_unique<quorbit>(*this);
    dragFlyLayer = make<Sprite>();
    dragFlyLayer->setName("dragFlyLayer");
    dragFlyLayer->setTouchable(false);
    thegame->addChild(dragFlyLayer);
    thequorbit->addbodyHead();
    // The tree and the vine.
    thetreeviewAnimation = make<treeviewAnimation>(*this);
    thegame->addChild(thetreeviewAnimation);
    // The palms behind and in front.
    palms = sceneClip(store, "Palms", 12);
    palmsForeground = sceneImage(store, "Palmsforegrnd");
    thegame->addChild(palms);
    thegame->addChild(palmsForeground);
    glintResizer::expandToScreen(*palms, kPalms, firstFrame(*palms));
    glintResizer::expandToScreen(*palmsForeground, kPalms, palmsForeground->texture().get());
    // The beetle.
    beetle = sceneClip(store, "BeetleWithShadow", 12);
    thegame->addChild(beetle);
    glintResizer::expandToScreen(*beetle, kBeetle, firstFrame(*beetle));
    // The bush, its foreground part first; then the corner pieces are laid out.
    bushForeground = sceneImage(store, "Bushforegrnd");
    bush = sceneClip(store, "Bush", 12);
    thegame->addChild(bushForeground);
    thegame->addChild(bush);
    glintResizer::expandToScreen(*bushForeground, kBush, bushForeground->texture().get());
    glintResizer::expandToScreen(*bush, kBush, firstFrame(*bush));
    // Has to follow the fitting of both palms and both bush pieces, because it measures their
    // final bounds.
    layOutCorners();
    // The mushroom.
    mushroom = sceneClip(store, "Mushroom2", 12);
    thegame->addChild(mushroom);
    glintResizer::expandToScreen(*mushroom, kMushroom, firstFrame(*mushroom));
    // The score board, the leaf feeder and the layer above everything.
    thescoreBoard = std::make_unique<scoreBoard>(*this);
    // The feeder takes a reference to the caterpillar, so the caterpillar is built first and
    // released later.
    thefoodItems = std::make_unique<caterpillarFeeder>(*this, *thequorbit);
    mcLayerOnTop = make<Sprite>();
    mcLayerOnTop->setName("mcLayerOnTop");
    thegame->addChild(mcLayerOnTop);
    // The incidental animations, in the order they take turns.
    therandomIncidentalAnimations = std::make_unique<randomIncidentalAnimations>(*this);
    auto& inc = *therandomIncidentalAnimations;
    inc.addincidentalAnimation("palms", palms, 3, 33, 0, "", -1, -1, -1, -1, true);
    inc.addincidentalAnimation("Bush", bush, 3, 35, 0, "", -1, -1, -1, -1, true);
    for (const char* fly : {"dragonfly", "bluebutterfly", "bug", "YellowButterfly"})
        inc.addincidentalAnimation(fly, nullptr, 2, 81, 0, fly);
    inc.addincidentalAnimation("beetle", beetle, 6, 111, 0, "", 114, 206, 207, 319);
    inc.addincidentalAnimation("mushroom", mushroom, 3, 25, 0);
    // The level's rounds; the first round laid out hidden and locked, the caterpillar idling
    // silently until the game starts.
    themakeDecisions = std::make_unique<makeDecisions>(thescoreBoard.get(), this);
    // A level without rounds is only noted in the trace; the build carries on.
    if (themakeDecisions->lstFoodItemsToAccept.empty())
        trace().write("feeding game: no rounds for level " + std::to_string(gameLevel()));
    // At round 0 createRound plays no end-of-round sound and sets no timer for the vine. The
    // leaves are only prepared, and startGame does the growing.
    CURRENTROUND = 0;
    createRound();
    disableEnableForAnimations(false);
    thequorbit->stopStartAmbients(true, true);
    thequorbit->addRemoveClickon(false);
    b_disableClicksOnstartUp = true;
}

void game2Controller::startMusic() {
    if (!thegame) return;
    if (audioXML* a = audio()) a->playSound("MUS_Numbers_Background", audioXML::BACKGROUNDMUSIC);
}

void game2Controller::startGame() {
    if (!thegame || !thequorbit) return;
    // A repeated call replaces a retry that is still pending, so two chains of retries cannot run
    // side by side.
    cancel(startRetry_);
    if (!missingArt_.empty()) {
        // The level goes on (from the flow's own turn, not from inside its call).
        trace().write("feeding game: no pictures \"" + missingArt_ +
                      "\" (their atlas could not be loaded); the level goes on");
        startRetry_ = root_.juggler().delayedCall(life_.guard([this] {
            startRetry_ = plat::kNoTimer;
            gotoGame1();
        }),
                                                  0ms);
        return;
    }
    // Play does not cut into an idle movement of the caterpillar: startGame calls itself again
    // every 200 ms until the movement is over.
    if (thequorbit->theambientCaterpillarMovments && thequorbit->theambientCaterpillarMovments->b_playing) {
        startRetry_ = root_.juggler().delayedCall(life_.guard([this] {
            startRetry_ = plat::kNoTimer;
            startGame();
        }),
                                                  200ms);
        return;
    }
    thequorbit->stopStartAmbients();
    therandomIncidentalAnimations->startStopIncidentals(true);
    disableEnableForAnimations(true);
    thequorbit->addRemoveClickon(false);
    b_disableClicksOnstartUp = false;
    if (audioXML* a = audio()) a->playSound("SFX_New_Round", audioXML::SFX);
    // The first round's vine grows from here; later rounds grow through growRound.
    thetreeviewAnimation->playVineAnimation(*thefoodItems);
    if (themakeDecisions->activeRound && !themakeDecisions->activeRound->eventPrompt.empty())
        thequorbit->playLips(themakeDecisions->activeRound->eventPrompt, false);
}

// Prepares round CURRENTROUND, counted from 0, or ends the level once the count reaches MAXROUND.
// With a MAXROUND of 5, values 0 to 4 lay out rounds and 5 plays the ending.
void game2Controller::createRound() {
    if (!thegame) return;
    if (CURRENTROUND < MAXROUND) {
        plat::Duration endOfRound{};
        if (CURRENTROUND > 0)
            if (audioXML* a = audio())
                if (a->playSound("SFX_End_of_Round", audioXML::SFX))
                    endOfRound = plat::Milliseconds(std::max(0.0, a->getTotalTime(audioXML::SFX)));
        // The old items go before the new round is chosen and its leaves are made, so items of two
        // rounds are never in the feeder together.
        clearRound();
        themakeDecisions->startRound();
        themakeDecisions->setScoreBoard();
        themakeDecisions->setLeaves(*thefoodItems);
        // New items add themselves at the end of the scene's children. Taking the top layer out
        // and adding it again puts it back above them, which the depth swap during a drag relies
        // on.
        thegame->removeChild(mcLayerOnTop.get());
        thegame->addChild(mcLayerOnTop);
        thetreeviewAnimation->initLeaves(*thefoodItems);
        if (CURRENTROUND > 0) {
            // The end-of-round sound plays out first: the vine's and the round's sounds share its
            // channel and would cut it at once.
            cancel(growCall_);
            // Waits as long as the sound lasts, but at most 2.5 s: a sound of 1.8 s gives 1.8 s
            // and one of 4 s gives 2.5 s. If no sound played the wait is zero, yet growth still
            // goes through the juggler.
            growCall_ = root_.juggler().delayedCall(life_.guard([this] {
                growCall_ = plat::kNoTimer;
                growRound();
            }),
                                                    std::min<plat::Duration>(endOfRound, 2.5s));
        }
        if (QAScreen* qa = GameCombined::theQAScreen)
            qa->showQAScreen("Level " + std::to_string(gameLevel()) + ", Round " + std::to_string(CURRENTROUND + 1));
        return;
    }
    levelEnded_ = true;
    if (audioXML* a = audio()) a->playSound("SFX_End_of_Level", audioXML::SFX);
    // The next game is requested from the callback of the closing words, not from here, so the
    // congratulation is not cut off by the change.
    thequorbit->playLips("QRB_Level_End_Congrats", true, [this] { gotoGame1(); });
    if (audioXML* a = audio()) a->fadeoutMusic();
}

void game2Controller::growRound() {
    if (!thegame) return;
    thetreeviewAnimation->playVineAnimation(*thefoodItems);
    if (themakeDecisions->activeRound && !themakeDecisions->activeRound->eventPrompt.empty())
        thequorbit->playLips(themakeDecisions->activeRound->eventPrompt, false);
    if (audioXML* a = audio()) a->playSound("SFX_New_Round", audioXML::SFX);
}

void game2Controller::roundDone() {
    if (!thegame) return;
    // Counted up before reporting, so the event carries a round number from 1: finishing the first
    // round sends 1 with that round's wrong drops. The drop count is then zeroed for the next
    // round.
    CURRENTROUND += 1;
    root_.shell().customevent(eventNames::QRB_LEAF_Incorrect, CURRENTROUND, inumIncorrect);
    inumIncorrect = 0;
    themakeDecisions->closeRound();
    themakeDecisions->iRounds = CURRENTROUND;
    if (audioXML* a = audio()) a->playSound("SFX_Vines_retract", audioXML::SFX);
    // The next round is built from the callback, because createRound clears the items that the
    // vine is still pulling back.
    thetreeviewAnimation->playVineAnimationReverse(*thefoodItems, [this] { createRound(); });
}

void game2Controller::gotoGame1() {
    // Both the missing-art path and the end of the level lead here; the flag lets only the first
    // call change the game.
    if (!thegame || gotoCalled_) return;
    gotoCalled_ = true;
    if (GameCombined* f = flow()) f->playGame(3);
}

void game2Controller::clearRound() {
    if (thefoodItems) thefoodItems->clearFoodItems();
}

void game2Controller::playHint() {
    if (themakeDecisions && thefoodItems)
        themakeDecisions->highlightCorrectItem(*thefoodItems, [this] { playHintDone(); });
}

// A leaf being dragged counts as activity just as the caterpillar's own actions do. Parts that do
// not exist count as idle.
bool game2Controller::anythingHappening() const {
    return (thequorbit && thequorbit->anythingHappening()) || (thefoodItems && thefoodItems->b_draggingItem);
}

void game2Controller::increaseScore() {
    if (thescoreBoard) thescoreBoard->increaseScore();
}

void game2Controller::disableEnableForAnimations(bool enabled) {
    if (thefoodItems) thefoodItems->disableEnableForAnimations(enabled);
    if (thequorbit) thequorbit->disableEnableForAnimations(enabled);
}

// Cancels timers first, then takes scenery and parts off the stage, and releases the parts last.
// Clearing thegame makes a second call, such as the one from the destructor, return early.
void game2Controller::destroy() {
    life_.renew();
    if (!thegame) return;
    cancel(startRetry_);
    cancel(growCall_);
    // Takes one object off the stage together with its tweens. Clips are Animatable and must also
    // leave the juggler, which would otherwise go on advancing them; the test is made at compile
    // time, so images and plain sprites skip that step. Null objects are passed over, which covers
    // a scene that was never built.
    const auto drop = [this](auto& object) {
        if (!object) return;
        if constexpr (std::is_base_of_v<Animatable, typename std::decay_t<decltype(*object)>>)
            root_.juggler().remove(object.get());
        root_.juggler().removeTweens(object.get());
        object->removeFromParent(true);
    };
    drop(background);
    drop(palms);
    if (thetreeviewAnimation) thetreeviewAnimation->destroy();
    if (audioXML* a = audio()) a->clearaudio("*");
    drop(dragFlyLayer);
    drop(beetle);
    if (therandomIncidentalAnimations) therandomIncidentalAnimations->destroy();
    drop(bush);
    drop(bushForeground);
    drop(palmsForeground);
    drop(mushroom);
    if (thequorbit) thequorbit->destroy();
    if (thescoreBoard) thescoreBoard->destroy();
    if (thefoodItems) thefoodItems->destroy();
    if (mcLayerOnTop) mcLayerOnTop->removeFromParent(true);
    // Set before the parts are released, so a late call into a method that checks thegame returns
    // at once.
    thegame = nullptr;
    therandomIncidentalAnimations.reset();
    // The feeder goes before the caterpillar, to which it holds a reference.
    thefoodItems.reset();
    thescoreBoard.reset();
    themakeDecisions.reset();
    thequorbit.reset();
    thetreeviewAnimation.reset();
}

} // namespace quorbit
