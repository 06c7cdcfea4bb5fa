#pragma once
// The level menu: the controller of "assets/LevelUp.scrdoc", whose caterpillar carries the 13
// levels as body segments. Open levels are 1 to `maxLevel`; a press and release on an open
// segment with at most 20 units of sideways travel picks it, and the caterpillar can be dragged
// sideways to reach segments off screen. Around the pick it plays one of four entries (the
// celebration after the last level, the first entry, the unlock of a new level, a plain rest),
// lip-synced voice prompts of the head, head idles and ambient animations of the meadow.
//
// A step never waits for a sound that cannot come: a missing sound reports its end on the next
// frame (the audio player's rule), and the unlock sound cut short by the resting pose goes on to
// its continuation at once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/lipsMouth.h"
#include "app/menus/frameHook.h"
#include "app/common/scrdocLoader/callBackTimeline.h"
#include "app/common/scrdocLoader/timelinemc.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"

namespace plat::timeline {
class Clip;
class Container;
struct DisplayEvent;
} // namespace plat::timeline

namespace quorbit {

struct menuServices;
class audioXML;
class lipsManager;

class levelMenu final : public timelinemc, public callBackTimeline {
public:
    static constexpr const char* kDocument = "assets/LevelUp.scrdoc";
    static constexpr unsigned totalLevels = 13;
    static constexpr double kPickTravel = 20;
    // The greeting has been started in this run of the app.
    static bool introAudioPlayed;

    // The drag bounds of the caterpillar's x for a number of open levels and its resting x.
    struct dragBounds {
        double min, max;
    };
    static dragBounds boundsFor(int maxLevel, double restX) { return {-40.0 - 40.0 * maxLevel, restX}; }
    // The segment a hotspot name stands for (0 for any other name).
    static int segmentOf(const std::string& hotspotName);
    // The head idle picked by a random number in [0, 1): 1..4.
    static int idleFor(double random);

    enum class entry { none, celebration, firstEntry, unlock, rest };

    levelMenu(menuServices& services, std::shared_ptr<plat::timeline::Container> mainClip,
              std::function<void(int)> launch = {}, std::function<void()> loaded = {});
    ~levelMenu() override;

    void scrdocLoad(const std::string&) override {}
    void scrdocLoaded(timelinemc& controller) override;
    void setAudioPlayer(audioXML* player);
    bool goLevel() const { return bGotoLevel; }
    void setUpButtons() {}
    void setVisible(bool shown = true);
    void pause(bool paused) override { timelinemc::pause(paused); }
    bool goBackForAndroid();
    void destroy() override;

    // The menu's state: the caterpillar's drag, the voices played, the level picked and the
    // timers (read by tests and the shell).
    double caterpillarx = 0;
    double startposx = 0, startx = 0;
    bool bDragged = false;
    std::string hotspotname;
    bool levelAudioPlayed = false, unlockedAudioPlayed = false, unlockedLevel = false, b_playFinalAudio = false;
    unsigned iLevelSelected = 0;
    bool bGotoLevel = false;
    plat::TimerId idleInterval = plat::kNoTimer, idleAmbient = plat::kNoTimer, promptTimeinterval = plat::kNoTimer,
                  itimeout = plat::kNoTimer;

    entry entered() const { return entered_; }
    bool inputArmed() const { return armed_; }
    bool watching() const { return watcher_.isOn(); }
    lipsManager* lipsyncer() const { return lips_.get(); }
    // The player handed over by the shell while it lasts; null before and once it has gone (the
    // menu then goes quiet: lines end at once, a pick launches without its sound).
    audioXML* audioPlayer() const { return sound(); }
    int openLevels() const;

private:
    std::shared_ptr<plat::timeline::Clip> child(const std::string& name) const;
    std::shared_ptr<plat::timeline::Clip> caterpillar() const;
    std::shared_ptr<plat::timeline::Clip> head() const;
    void initCaterpillar();
    void startCaterpillar();
    void checkAnim();
    void endHighLight();
    void introAudio(bool withContinuation);
    void unlockedAudio();
    void levelAudio();
    void doIdlePrompt();
    void scheduleIdles();
    void doIdles();
    void idleHead();
    void doAmbient();
    void addEvents(bool arm);
    void onStartdrag(plat::timeline::DisplayEvent& e);
    void onDrag(plat::timeline::DisplayEvent& e);
    void onEndDrag(plat::timeline::DisplayEvent& e);
    void selectLevel();
    void playLevelSfx();
    void endMenu();
    void stopTimers();
    void eachSparkle(const std::function<void(plat::timeline::Clip&, int)>& fn) const;
    double pointerX(const plat::timeline::DisplayEvent& e) const;
    void playLine(const std::string& event, std::function<void()> then);
    audioXML* sound() const { return audioLife_ ? audio_ : nullptr; }

    menuServices& services_;
    std::weak_ptr<plat::timeline::Container> themainMC_;
    std::function<void(int)> thefunctCallback_;
    std::function<void()> callBackFuncWhenLoaded_;
    audioXML* audio_ = nullptr;
    plat::LifeToken audioLife_;
    std::unique_ptr<clipMouth> mouth_;
    std::unique_ptr<lipsManager> lips_;
    entry entered_ = entry::none;
    bool armed_ = false, dragging_ = false, unlockSounding_ = false, loaded_ = false;
    // Per-frame handlers, in the order they were first turned on.
    frameHook watcher_, headCheck_, ambientCheck_, voiceStep_, idleStep_, pickStep_;
    plat::Lifetime life_;
};

} // namespace quorbit
