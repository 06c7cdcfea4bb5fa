#pragma once
// The command help overlay of the game: "assets/commandsHelp.scrdoc" over a dimmed backdrop. The
// maze game asks it to show the help movie of a newly introduced command (showHelp); the overlay
// flies in, plays the movie at half size in its holder "childMC" once both the fly-in and the
// movie's load are done, lets the movie's labels start its voice line
// ("custom:playAudioEvent(event)") and declare it finished ("custom:helpCompleted()"), and flies
// out when the help is over (voice and movie both done) or the exit button is pressed. The
// completion handed to showHelp runs once, after the fly-out.
//
// The frame rate is 24 while the overlay shows and 60 (the game's) once it hides.
//
// Never stuck: a voice line that cannot play, or that something else cuts off, counts as ended;
// a new fly stops the one still running; a help asked for before the overlay's document has
// loaded shows once it has, and one asked for when the document cannot load completes at once.
#include <functional>
#include <memory>
#include <string>

#include "app/common/gbutton.h"
#include "app/common/scrdocLoader/callBackTimeline.h"
#include "app/common/scrdocLoader/timelinemc.h"
#include "app/stage/stageHost.h"
#include "platform/audio/AudioEngine.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"
#include "platform/timeline/Tween.h"

namespace plat::timeline {
class Clip;
class Container;
class DisplayObject;
class Shape;
} // namespace plat::timeline

namespace quorbit {

struct menuServices;
class audioXML;
class commandsHelp;

// The fly-in (1 s, bounce ease-out, from scale 0.1 at x = 0.9 x stage height, y = 0.98 x stage
// width) and the fly-out (0.5 s, quintic ease-in, back to that point) of the overlay root.
class tweenhelpdialog {
public:
    static constexpr plat::Duration kInLength{1.0}, kOutLength{0.5};
    static constexpr double kSmall = 0.1;

    tweenhelpdialog(plat::timeline::Tweener& tweens, std::shared_ptr<plat::timeline::DisplayObject> clip);
    ~tweenhelpdialog();
    void tweenDialog(std::function<void()> done, bool ontoScreen = true);
    void tweenFinish();
    void destroy();
    bool flying() const { return tween_ != 0; }

    double homeScaleX = 1, homeScaleY = 1, homeX = 0, homeY = 0;

private:
    plat::timeline::Tweener& tweens_;
    std::weak_ptr<plat::timeline::DisplayObject> clip_;
    std::function<void()> done_;
    plat::timeline::TweenId tween_ = 0;
};

// One help movie inside the overlay.
class commandhelpContent final : public timelinemc, public callBackTimeline {
public:
    commandhelpContent(menuServices& services, std::shared_ptr<plat::timeline::Container> holder,
                       std::shared_ptr<plat::timeline::DisplayObject> area, commandsHelp* overlay,
                       std::function<void()> loaded = {});
    // The player of the voice lines: the game's (`Root::audioManager()`) unless a test says.
    std::function<audioXML*()> voices;
    ~commandhelpContent() override;

    void scrdocLoad(const std::string&) override {}
    void scrdocLoaded(timelinemc& controller) override;
    void scrdocFailed(timelinemc& controller, const std::string& reason) override;
    void playAudioEvent(const std::string& event);
    void completedAudioEvent();
    void playAnimation();
    void helpCompleted(bool clear = false);
    void checkLabel(bool force = false) override;
    void pause(bool) override {}
    void destroy() override;

    bool b_playAudio = false;
    bool b_playAnimation = false;
    bool loaded() const { return loaded_; }
    // The voice event the movie asked for ("" before it has) and where its playhead is ("12/120").
    const std::string& voiceEvent() const { return voiceEvent_; }
    std::string playhead() const;

private:
    menuServices& services_;
    std::weak_ptr<plat::timeline::Container> holder_;
    std::shared_ptr<plat::timeline::DisplayObject> area_;
    commandsHelp* thehelpController_;
    std::function<void()> loadedCb_;
    plat::TimerId completeTimer_ = plat::kNoTimer;
    plat::ChannelId voiceChannel_ = plat::kNoChannel;
    std::string voiceEvent_;
    bool loaded_ = false;
    plat::Lifetime life_;
};

class commandsHelp final : public timelinemc,
                           public callBackTimeline,
                           public gbuttonController,
                           public commandHelpOverlay {
public:
    static constexpr const char* kDocument = "assets/commandsHelp.scrdoc";

    commandsHelp(menuServices& services, std::shared_ptr<plat::timeline::Container> mainClip,
                 std::function<void()> loaded = {});
    ~commandsHelp() override;

    void scrdocLoad(const std::string&) override {}
    void scrdocLoaded(timelinemc& controller) override;
    void scrdocFailed(timelinemc& controller, const std::string& reason) override;
    void resizeComponent();
    void showHelp(const std::string& path, bool show = true, std::function<void()> onDone = {},
                  bool doNotClose = false) override;
    void exitClicked(gbutton& button, plat::timeline::DisplayEvent& e);
    void buttonCallBack(gbutton& button, plat::timeline::DisplayEvent& e) override { exitClicked(button, e); }
    bool callButtonMethod(const std::string& method, gbutton& button, plat::timeline::DisplayEvent& e) override;
    void tweenCompleted();
    void childContentLoaded();
    void helpCompleted();
    void clearhelpCompleted();
    void checkLabel(bool force = false) override;
    void pause(bool paused) override { timelinemc::pause(paused); }
    bool goBackForAndroid() { return true; }
    void destroy() override;

    bool b_visible = false;
    bool b_tweenCompleted = false;
    bool b_isChildLoaded = false;
    bool b_doNotClose = false;

    commandhelpContent* childloader() const { return child_.get(); }
    gbutton* theexitbutton() const { return exit_.get(); }
    tweenhelpdialog* thetweenhelpdialog() const { return tweens_.get(); }
    const std::shared_ptr<plat::timeline::Shape>& backdrop() const { return backdrop_; }
    bool hasCompletion() const { return static_cast<bool>(callbackfuncwhencompleted_); }
    menuServices& services() const { return services_; }
    // The voice player handed to every help movie (default: the game's).
    std::function<audioXML*()> voices;

private:
    void dropChild();
    struct request {
        std::string path;
        std::function<void()> onDone;
        bool doNotClose = false;
    };
    void startMovie();
    std::unique_ptr<request> pending_;
    bool failed_ = false;
    double movieStartMs_ = -1; // on the runtime's clock, while a movie plays

    menuServices& services_;
    std::weak_ptr<plat::timeline::Container> themainMC_;
    std::function<void()> callBackFuncWhenLoaded_;
    std::function<void()> callbackfuncwhencompleted_;
    std::shared_ptr<plat::timeline::Shape> backdrop_;
    std::shared_ptr<plat::timeline::Container> thechildMC_;
    std::shared_ptr<plat::timeline::DisplayObject> area_;
    std::unique_ptr<tweenhelpdialog> tweens_;
    std::unique_ptr<commandhelpContent> child_;
    std::unique_ptr<gbutton> exit_;
    std::vector<std::unique_ptr<commandhelpContent>> retiredChildren_;
    std::vector<std::unique_ptr<gbutton>> retiredButtons_;
    plat::Lifetime life_;
};

} // namespace quorbit
