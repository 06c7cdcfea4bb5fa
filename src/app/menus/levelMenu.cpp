/*
 * Runs the level choice screen, a caterpillar that is dragged sideways and whose segments are
 * pressed to pick a level. scrdocLoaded() puts the clip in a resting pose, and the arrival of the
 * audio player starts one of four entries, which checkAnim() follows frame by frame. The voice
 * goes from the greeting through unlockedAudio() to levelAudio() and its repeated prompt, while
 * timers play the idle animations. selectLevel() sets bGotoLevel, which makes the waiting voice
 * and idle steps return, and the pick then passes through its sound and voice line to endMenu().
 * Delayed callbacks test a life token before they touch the screen.
 */
#include "app/menus/levelMenu.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/audio/audioXML.h"
#include "app/audio/lipsManager.h"
#include "app/menus/menuServices.h"
#include "app/online/alertManager.h"
#include "app/common/globalSettings.h"
#include "app/common/resizeForAndroid.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEvent.h"
#include "platform/timeline/Stage.h"

using namespace std::chrono_literals;

namespace quorbit {

using plat::timeline::Clip;
using plat::timeline::PointerType;

// Shared by all instances, so the greeting is played once per run of the program and not each time
// the menu opens.
bool levelMenu::introAudioPlayed = false;

namespace {
const char* const kAmbientChecks[] = {"mcDragonfly", "mcBug1", "mcButterfly", "mcBush1", "mcBush2"};
// The same five names in another order. doAmbient() indexes this list with its random number, so
// the order decides which clip a number picks; the list above is only walked through.
const char* const kAmbientDraw[] = {"mcDragonfly", "mcBug1", "mcBush1", "mcBush2", "mcButterfly"};
bool isCreature(const std::string& n) { return n == "mcDragonfly" || n == "mcBug1" || n == "mcButterfly"; }
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
// The whole rest of the name must be a number, otherwise the result is 0: "segment12" read from 7
// gives 12, while "segment" and "segment4a" give 0. `at` must not lie beyond the end of the
// string.
int numberAfter(const std::string& s, std::size_t at) {
    int v = 0;
    const char* b = s.data() + at;
    const char* e = s.data() + s.size();
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e || b == e) return 0;
    return v;
}
} // namespace

int levelMenu::segmentOf(const std::string& name) {
    if (!startsWith(name, "segment")) return 0;
    return numberAfter(name, 7);
}

// Maps the random number to 1 to 4: 0.3 gives ceil(1.2) = 2. The clamp turns the 0 that a random
// value of exactly 0 would give into 1.
int levelMenu::idleFor(double random) { return std::clamp(int(std::ceil(random * 4)), 1, 4); }

// Each frameHook holds one handler, so arming a hook again replaces what it was waiting for. With
// separate hooks the voice, idle and pick steps can wait side by side.
levelMenu::levelMenu(menuServices& services, std::shared_ptr<plat::timeline::Container> mainClip,
                     std::function<void(int)> launch, std::function<void()> loaded)
    : timelinemc(services.screens, this), services_(services), themainMC_(mainClip),
      thefunctCallback_(std::move(launch)), callBackFuncWhenLoaded_(std::move(loaded)), watcher_(services.frames()),
      headCheck_(services.frames()), ambientCheck_(services.frames()), voiceStep_(services.frames()),
      idleStep_(services.frames()), pickStep_(services.frames()) {
    operations().add("setVisible", {labelParam::flag("shown", true)},
                     [this](const labelArgs& a) { setVisible(a.flag(0)); });
}

levelMenu::~levelMenu() {
    destroy();
    life_.end();
}

// Keeps the stored value between 1 and totalLevels, because frame labels are built from the
// result; a stored 0 counts as one open level.
int levelMenu::openLevels() const { return std::clamp(int(globalSettings::maxLevel), 1, int(totalLevels)); }

std::shared_ptr<Clip> levelMenu::child(const std::string& name) const {
    return thismc ? thismc->childByNameAs<Clip>(name) : nullptr;
}
std::shared_ptr<Clip> levelMenu::caterpillar() const { return child("mcCaterpillar"); }
std::shared_ptr<Clip> levelMenu::head() const {
    auto cat = caterpillar();
    return cat ? cat->childByNameAs<Clip>("mcHead") : nullptr;
}

void levelMenu::scrdocLoaded(timelinemc&) {
    if (destroyed() || !thismc) return;
    if (auto mainClip = themainMC_.lock()) mainClip->addChild(thismc);
    thismc->gotoAndStop(1);
    auto cat = caterpillar();
    const int max = openLevels();
    if (globalSettings::playRewardCelebration && cat) {
        cat->gotoAndStop("reward");
        cat->setX(-200);
    } else if (cat && max > 1) {
        // Until the audio player arrives (its entry chooses the real start), the caterpillar rests
        // as it was left: with the levels open before this visit.
        const int shown = globalSettings::newLevel ? max - 1 : max;
        // With 5 levels open the pose is "level4stop" while newLevel is set and "level5stop"
        // otherwise.
        cat->gotoAndStop(shown == int(totalLevels) ? std::string("level13stop2")
                                                   : "level" + std::to_string(shown) + "stop");
    }
    const double w = services_.stage.stageWidth(), h = services_.stage.stageHeight();
    // The longer side is taken as the width whatever way round the stage reports itself: 768 x
    // 1024 is stored as width 1024 and height 768. expandToScreen() comes after these are set.
    resizeForAndroid::stageWidth = std::max(w, h);
    resizeForAndroid::stageHeight = std::min(w, h);
    resizeForAndroid::expandToScreen(thismc.get());
    // Read after the pose and the screen fit have been applied; onDrag() passes it to boundsFor()
    // as the base of the drag range.
    if (cat) caterpillarx = cat->x();
    if (globalSettings::b_showVersionInfo) {
        globalSettings::maxLevel = int(totalLevels);
        services_.shell().saveData();
    }
    loaded_ = true;
    // The callback is moved out and the member emptied, so it runs once. It may also tear this
    // screen down, hence the token taken before the call and tested after it, before any member is
    // used again.
    if (auto cb = std::move(callBackFuncWhenLoaded_)) {
        callBackFuncWhenLoaded_ = nullptr;
        const plat::LifeToken alive = life_.token();
        cb(); // the shell may hand over its audio player here
        if (!alive || destroyed()) return;
    }
    for (const char* n : {"mcDragonfly", "mcBug1", "mcButterfly"})
        if (auto c = child(n)) {
            c->gotoAndStop(1);
            c->setVisible(false);
        }
    if (services_.shell().myAlert()) services_.shell().myAlert()->showProgress(false);
    for (const char* n : {"mcRiver", "mcBush1", "mcBush2"})
        if (auto c = child(n)) c->gotoAndStop(1);
    bGotoLevel = false;
}

void levelMenu::setAudioPlayer(audioXML* player) {
    // A further player is ignored while one is held, so the entry is not started a second time.
    if (audio_ || !player || destroyed()) return;
    audio_ = player;
    audioLife_ = player->lifeToken();
    initCaterpillar();
}

void levelMenu::playLine(const std::string& event, std::function<void()> then) {
    // Without a lipsManager the line is skipped and `then` is never called, so a caller that
    // depends on the continuation has to check lips_ itself, as playLevelSfx() does.
    if (!lips_) return;
    lips_->playLipsAnimation(event, std::move(then), false, true);
}

void levelMenu::initCaterpillar() {
    auto cat = caterpillar();
    const int max = openLevels();
    services_.trace("level menu: the entry starts with " + std::to_string(max) + " open levels");
    // The order of the branches matters: a celebration wins over everything else, and with a
    // single open level the first entry is played even if newLevel is set.
    if (globalSettings::playRewardCelebration) {
        entered_ = entry::celebration;
        globalSettings::playRewardCelebration = false;
        if (cat) {
            cat->gotoAndPlay("reward");
            cat->setX(-200);
        }
        thismc->gotoAndPlay(2);
        startCaterpillar();
        sound()->playSound("MUS_Celebr_Music", audioXML::BACKGROUNDMUSIC, {}, true);
        const plat::LifeToken alive = life_.token();
        itimeout = services_.loop().setTimeout(1s, [this, alive] {
            if (!alive) return;
            itimeout = plat::kNoTimer;
            // A level may have been picked during the second of waiting; the line would then talk
            // over the pick.
            if (sound() && !bGotoLevel) sound()->playSound("qrb_finished_all_levels", audioXML::voiceOver, {}, true);
        });
    } else if (max == 1) {
        entered_ = entry::firstEntry;
        if (cat) cat->gotoAndStop(1);
        startCaterpillar();
        sound()->playSound("SFX_QRB_Entry", audioXML::SFX, {}, true, 0, false, 3);
    } else if (globalSettings::newLevel) {
        entered_ = entry::unlock;
        if (cat) cat->gotoAndStop("sparkle1");
        if (auto hd = head()) hd->gotoAndStop(1);
        unlockedLevel = true;
        // Only the greeting may play now. The congratulation follows when endHighLight() calls
        // introAudio(true), after the unlock sound or at the stop label.
        introAudio(false);
        startCaterpillar();
    } else {
        entered_ = entry::rest;
        if (cat)
            cat->gotoAndStop(max == int(totalLevels) ? std::string("level13stop2")
                                                     : "level" + std::to_string(max) + "stop");
        if (auto hd = head()) hd->gotoAndStop(1);
        introAudio(true);
        scheduleIdles();
    }
}

void levelMenu::startCaterpillar() {
    if (auto cat = caterpillar()) cat->play();
    watcher_.on([this] { checkAnim(); });
}

// Runs on each frame while watcher_ is on. L is the label of this very frame, empty if it has
// none, and C is the label in force. An unlock with 5 open levels plays from "sparkle1" up to
// "sparkle5", jumps to "level5" and ends at "level5stop", where the watcher is turned off.
void levelMenu::checkAnim() {
    auto cat = caterpillar();
    if (!cat || destroyed()) {
        watcher_.off();
        return;
    }
    const int max = openLevels();
    const std::string* own = cat->frameLabel();
    const std::string L = own ? *own : std::string();
    const std::string& C = cat->currentLabel();
    const std::string maxText = std::to_string(max);
    if (L == "endreward") {
        // Makes unlockedAudio(), reached through introAudio(true) below, choose the line about the
        // new mazes.
        b_playFinalAudio = true;
        watcher_.off();
        cat->gotoAndStop("level13stop2");
        if (auto hd = head()) hd->gotoAndStop(1);
        thismc->gotoAndStop(1);
        scheduleIdles();
        if (sound()) sound()->playSound("MUS_App_Background", audioXML::BACKGROUNDMUSIC);
        introAudio(true);
    } else if (L == "fireworks") {
        if (sound()) sound()->playSound("SFX_Fireworks", audioXML::SFX);
    } else if (L == "celebr_end") {
        if (sound()) sound()->playSound("SFX_Celebr_end", audioXML::SFX);
    } else if (C == "sparkle" + maxText) {
        cat->gotoAndPlay("level" + maxText);
        if (sound()) sound()->clearaudio(audioXML::SFX);
        if (auto river = child("mcRiver")) river->play();
        if (auto hd = head()) hd->gotoAndStop(1);
        // Set before the sound starts, because endHighLight() does nothing without it, even if the
        // callback comes at once. If there is no player the flag stays set, and the stop label
        // leads on instead.
        unlockSounding_ = true;
        const plat::LifeToken alive = life_.token();
        if (sound())
            sound()->playSound(
                "sfx_new_segment_unlock", audioXML::SFX,
                [this, alive](const soundNotice&) {
                    if (alive) endHighLight();
                },
                true);
    } else if (C == "level" + maxText + "stop") {
        watcher_.off();
        cat->stop();
        if (sound()) sound()->clearaudio(audioXML::SFX);
        // An unlock sound cut short here still leads on: the screen never waits for it.
        if (unlockSounding_) endHighLight();
        if (!bGotoLevel) scheduleIdles();
    } else {
        // From "sparkle8" on the caterpillar slides 6 units to the left per frame: ten frames in
        // such a stretch move it by 60.
        if (startsWith(C, "sparkle") && numberAfter(C, 7) > 7) cat->setX(cat->x() - 6);
        if (startsWith(L, "sparkle") && sound()) {
            sound()->clearaudio(audioXML::SFX);
            sound()->playSound("sfx_segment_highlight", audioXML::SFX, {}, true);
        }
    }
}

void levelMenu::endHighLight() {
    // Both the end of the unlock sound and the stop label lead here; whichever comes first clears
    // the flag, so the voice is continued once.
    if (!unlockSounding_) return;
    unlockSounding_ = false;
    if (bGotoLevel || destroyed()) return;
    introAudio(true);
}

void levelMenu::introAudio(bool withContinuation) {
    if (destroyed() || bGotoLevel) return;
    // Created on the first call, since the lipsManager needs the audio player, which arrives after
    // the constructor has run.
    if (!lips_) {
        mouth_ = std::make_unique<clipMouth>(head());
        lips_ = std::make_unique<lipsManager>(sound(), mouth_.get());
    }
    // This is where the caterpillar starts to take presses. During an unlock that is before the
    // animation has ended, so selectLevel() has to cope with a running one.
    addEvents(true);
    if (!introAudioPlayed) {
        introAudioPlayed = true;
        const plat::LifeToken alive = life_.token();
        playLine("QRB_Greeting", withContinuation ? std::function<void()>([this, alive] {
                     if (alive) unlockedAudio();
                 })
                                                  : std::function<void()>());
    } else if (withContinuation) {
        unlockedAudio();
    }
}

void levelMenu::unlockedAudio() {
    // A pick can fall between arming and the next frame, so bGotoLevel is tested inside the step.
    // The final line goes before the congratulation, and a flag keeps each from repeating.
    voiceStep_.nextFrame([this] {
        if (bGotoLevel || destroyed()) return;
        const plat::LifeToken alive = life_.token();
        auto next = [this, alive] {
            if (alive) levelAudio();
        };
        if (b_playFinalAudio) {
            b_playFinalAudio = false;
            playLine("qrb_new_mazes", next);
        } else if (unlockedLevel && !unlockedAudioPlayed) {
            unlockedAudioPlayed = true;
            playLine("QRB_Unlock_Congrats", next);
        } else {
            // levelAudio() arms the same voiceStep_ that is running this step. That works because
            // nextFrame() turns the hook off before it calls the function, so the new step is not
            // removed afterwards.
            levelAudio();
        }
    });
}

void levelMenu::levelAudio() {
    voiceStep_.nextFrame([this] {
        if (bGotoLevel || destroyed() || levelAudioPlayed) return;
        levelAudioPlayed = true;
        playLine("QRB_Choose_Level", {});
        const plat::LifeToken alive = life_.token();
        // The old interval is cancelled first, so that two prompts never run side by side.
        services_.loop().cancel(promptTimeinterval);
        promptTimeinterval = services_.loop().setInterval(15s, [this, alive] {
            if (alive) doIdlePrompt();
        });
    });
}

void levelMenu::doIdlePrompt() {
    if (bGotoLevel || destroyed()) return;
    playLine("QRB_Choose_Level", {});
}

void levelMenu::scheduleIdles() {
    idleStep_.nextFrame([this] { doIdles(); });
}

void levelMenu::doIdles() {
    if (bGotoLevel || destroyed()) return;
    if (auto river = child("mcRiver")) river->play();
    const plat::LifeToken alive = life_.token();
    plat::EventLoop& loop = services_.loop();
    if (auto hd = head()) {
        hd->gotoAndStop(1);
        loop.cancel(idleInterval);
        idleInterval = loop.setInterval(4s, [this, alive] {
            if (alive) idleHead();
        });
    }
    loop.cancel(idleAmbient);
    idleAmbient = loop.setInterval(7s, [this, alive] {
        if (alive) doAmbient();
    });
}

void levelMenu::idleHead() {
    auto hd = head();
    if (!hd || bGotoLevel) return;
    // A head that is talking keeps its mouth for the voice.
    if (lips_ && lips_->b_playing) return;
    hd->gotoAndPlay("idle" + std::to_string(idleFor(services_.random())));
    // Stops the head at the first label that begins with "end"; without this the playhead would
    // run on past the chosen idle.
    headCheck_.on([this] {
        auto h = head();
        if (!h) {
            headCheck_.off();
            return;
        }
        if (startsWith(h->currentLabel(), "end")) {
            h->stop();
            headCheck_.off();
        }
    });
}

void levelMenu::doAmbient() {
    if (bGotoLevel || destroyed()) return;
    // A clip beyond frame 1 is still playing, so this round is skipped and two ambient animations
    // do not overlap.
    for (const char* n : kAmbientChecks)
        if (auto c = child(n); c && c->currentFrame() > 1) return;
    // 0.5 gives floor(2.5) = 2, which is "mcBush1". The limit of 4 keeps a random value of exactly
    // 1 inside the list.
    const int r = std::min(4, int(std::floor(services_.random() * 5)));
    const std::string name = kAmbientDraw[r];
    if (auto c = child(name)) {
        if (isCreature(name)) c->setVisible(true);
        c->gotoAndPlay(2);
    }
    ambientCheck_.on([this] {
        for (const char* n : kAmbientChecks) {
            auto c = child(n);
            if (!c || c->currentFrame() != c->totalFrames()) continue;
            // Back to frame 1, or the test at the top of doAmbient() would block every later
            // round. The creatures are hidden as well, while the bushes stay in view.
            c->gotoAndStop(1);
            if (isCreature(n)) c->setVisible(false);
            ambientCheck_.off();
            return;
        }
    });
}

void levelMenu::eachSparkle(const std::function<void(Clip&, int)>& fn) const {
    auto cat = caterpillar();
    if (!cat) return;
    for (unsigned n = 1; n <= totalLevels; ++n)
        if (auto s = cat->childByNameAs<Clip>("sparkle" + std::to_string(n))) fn(*s, int(n));
}

double levelMenu::pointerX(const plat::timeline::DisplayEvent& e) const {
    // Measured in the clip's own coordinates, so the travel matches the caterpillar's x although
    // the clip has been fitted to the screen.
    return thismc ? thismc->globalToLocal(e.stagePoint).x : e.stagePoint.x;
}

void levelMenu::addEvents(bool arm) {
    auto cat = caterpillar();
    // The old listeners go first, so repeated arming does not stack them; a drag in progress ends
    // here too.
    if (cat) cat->removeListenersOf(this);
    services_.stage.removeListenersOf(this);
    dragging_ = false;
    armed_ = arm && cat;
    if (!armed_) return;
    cat->addListener(PointerType::Press, this, [this](plat::timeline::DisplayEvent& e) { onStartdrag(e); });
}

void levelMenu::onStartdrag(plat::timeline::DisplayEvent& e) {
    auto cat = caterpillar();
    if (!cat || !armed_) return;
    startposx = cat->x();
    startx = pointerX(e);
    bDragged = false;
    hotspotname = e.target ? e.target->name() : std::string();
    dragging_ = true;
    plat::timeline::Stage& stage = services_.stage;
    // Move and release are heard on the stage, so the drag goes on when the pointer leaves the
    // caterpillar.
    stage.addListener(PointerType::Move, this, [this](plat::timeline::DisplayEvent& m) { onDrag(m); });
    stage.addListener(PointerType::Release, this, [this](plat::timeline::DisplayEvent& r) { onEndDrag(r); });
}

void levelMenu::onDrag(plat::timeline::DisplayEvent& e) {
    auto cat = caterpillar();
    if (!cat || !dragging_) return;
    const double travel = pointerX(e) - startx;
    // Stays set for the rest of the gesture: a pointer that comes back to its start still does not
    // pick a level. It is also set with one open level, when the caterpillar itself does not move.
    if (std::abs(travel) > kPickTravel) bDragged = true;
    const int max = openLevels();
    const dragBounds b = boundsFor(max, caterpillarx);
    // Reckoned from the position at the press, not from the last move, so overshoot beyond a limit
    // does not add up. std::clamp needs b.min to be no greater than b.max, which boundsFor() has
    // to keep.
    const double x = std::clamp(startposx + travel, b.min, b.max);
    if (max > 1) cat->setX(x);
    eachSparkle([](Clip& s, int) { s.stop(); });
}

void levelMenu::onEndDrag(plat::timeline::DisplayEvent& e) {
    if (!dragging_) return;
    dragging_ = false;
    services_.stage.removeListenersOf(this);
    // onDrag() stops the sparkles even on a tiny move, so they are started again before the test
    // for a drag.
    eachSparkle([](Clip& s, int) { s.play(); });
    if (bDragged) return;
    const plat::timeline::DisplayObject* under = services_.stage.hitTarget(e.stagePoint);
    // A pick needs the release to be over an object with the same name as the one pressed.
    if (under && under->name() == hotspotname) selectLevel();
}

void levelMenu::selectLevel() {
    const int n = segmentOf(hotspotname);
    const int max = openLevels();
    // Names that are not segments give 0 and are ignored, and so are closed levels: "segment6"
    // does nothing with 5 levels open.
    if (n < 1 || n > max) return;
    bGotoLevel = true;
    // Cuts a running unlock short at its stop pose; the final resting pose is left as it is.
    if (auto cat = caterpillar(); cat && cat->currentLabel() != "level13stop2")
        cat->gotoAndStop("level" + std::to_string(max) + "stop");
    iLevelSelected = unsigned(n);
    eachSparkle([n](Clip& s, int k) {
        if (k != n) s.setVisible(false);
    });
    if (sound()) {
        sound()->clearaudio(audioXML::voiceOver);
        sound()->clearaudio(audioXML::voiceOver2);
    }
    stopTimers();
    addEvents(false);
    playLevelSfx();
}

void levelMenu::playLevelSfx() {
    if (lips_) lips_->interrupt();
    // The sound waits for the next frame because a checkAnim() still running clears the SFX
    // channel at the stop label. Its hook was turned on earlier and runs first, so a sound started
    // right here would be cut off.
    pickStep_.nextFrame([this] {
        if (destroyed()) return;
        if (!sound()) {
            endMenu(); // the player has gone: the pick goes on without its sound and voice
            return;
        }
        const plat::LifeToken alive = life_.token();
        sound()->playSound(
            "SFX_Level_Select", audioXML::SFX,
            [this, alive](const soundNotice&) {
                if (!alive || destroyed()) return;
                const unsigned n = iLevelSelected;
                if (!lips_) {
                    endMenu();
                    return;
                }
                playLine("QRB_Level_Select_" + std::to_string(n), [this, alive] {
                    if (alive) endMenu();
                });
            },
            true);
    });
}

void levelMenu::endMenu() {
    if (destroyed()) return;
    // Calls a copy, because the callback may destroy this screen and with it the member that holds
    // the function. goBackForAndroid() does the same and passes 0, which no pick can give.
    if (auto cb = thefunctCallback_) cb(int(iLevelSelected));
}

void levelMenu::stopTimers() {
    plat::EventLoop& loop = services_.loop();
    for (plat::TimerId* t : {&idleInterval, &promptTimeinterval, &idleAmbient}) {
        loop.cancel(*t);
        *t = plat::kNoTimer;
    }
}

void levelMenu::setVisible(bool shown) {
    if (thismc) thismc->setVisible(shown);
}

bool levelMenu::goBackForAndroid() {
    if (auto cb = thefunctCallback_) cb(0);
    return true;
}

void levelMenu::destroy() {
    if (destroyed()) return;
    addEvents(false);
    services_.loop().cancel(itimeout);
    itimeout = plat::kNoTimer;
    watcher_.off();
    headCheck_.off();
    ambientCheck_.off();
    voiceStep_.off();
    idleStep_.off();
    pickStep_.off();
    if (lips_) lips_->destroy();
    if (sound()) sound()->clearaudio(audioXML::SFX);
    stopTimers();
    if (auto mainClip = themainMC_.lock()) {
        services_.stage.setFocus(nullptr);
        // Removed only if it is still a child of the main clip, since it may have been moved or
        // taken out already.
        if (thismc && thismc->parent() == mainClip.get()) mainClip->removeChild(thismc.get());
    }
    themainMC_.reset();
    // The base comes last, as the steps above still work on the clip.
    timelinemc::destroy();
}

} // namespace quorbit
