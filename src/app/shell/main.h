#pragma once
// The document class of the main timeline: the hub of the program. Long-lived services hang on
// its static members; the game side reaches back through them.
//
// Each static service is defined (and its operations implemented) next to the subsystem that
// builds it; the shell's start-up creates them in order.
//
// The shell object (docs/shell.md): constructed once the main timeline document has loaded, it
// owns that timeline, whose frames are the screen states, and runs start-up: stage set-up,
// partner query, intro logo, content update, the wait for the content loaders, the menu preload
// and the main menu. It answers the back and Home keys, activation, deactivation, exiting and
// invoke events. destroy() removes every listener and timer it installed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/updateHandOff.h"
#include "platform/runtime/Lifetime.h"

namespace pugi {
class xml_document;
}
namespace plat {
struct Services;
class KeyPress;
} // namespace plat
namespace plat::timeline {
class BitmapData;
class Clip;
class Container;
class DisplayEnv;
class DisplayObject;
class Stage;
struct DisplayEvent;
} // namespace plat::timeline

namespace quorbit {

class saveRetrieveDetails;
class trackUsageApps;
class alertManager;
class playtipsloader;
class updatingCrossSells;
class displayPreloadImage;
class audioXML;
class titleTimeout;
class showversionInfoFromScroller;
class playLogo;
class checkUpdate;
class partnerQuery;
class CustomEvent;
class homeButton;
class backButton;
class exitAnimationForAndroid;
class timelinemc;
class settingsMenus;
class levelMenu;
class commandsHelp;
class doPondleDialog;
class Scaffold_Mobile;
struct gameFactories;
struct scrdocServices;
struct onlineServices;
struct partnerEndpoints;

// What the shell is built on: the program's services, the display list of the menus, the
// loaded-screen services, the online services and the start-up choices of this run.
struct shellContext {
    plat::Services& services;
    plat::timeline::DisplayEnv& display;
    plat::timeline::Stage& stage;
    scrdocServices& screens;
    onlineServices& online;
    // Partner endpoints of this run.
    std::function<partnerEndpoints()> partner;
    // Screen pinning: runs exactly one of the two later (or at once where pinning is unknown).
    std::function<void(std::function<void()> pinned, std::function<void()> notPinned)> checkPinning;
    // The makers of the game scenes for the game stage; null: a game stage without scenes.
    const gameFactories* games = nullptr;
};

class main {
public:
    // Settings record keeper; null until the shell's constructor creates it.
    static saveRetrieveDetails* thesaveRetrieveDetails;
    // The live analytics hook; null while the app is deactivated.
    static trackUsageApps* TallyhubTracker;
    static alertManager* myAlert;
    static playtipsloader* theplaytipsloader;
    // The cross-sell ads updater; only made while cross-sells are on (b_disableCrossSells false).
    static updatingCrossSells* theupdatingCrossSells;
    static displayPreloadImage* thedisplayPreloadImage;
    // The timeline child "effects": its frame labels are the menu sound effects.
    static plat::timeline::Clip* sndEffects;
    static titleTimeout* theidleTimeouts;
    static showversionInfoFromScroller* theshowversionInfo;
    static bool b_isIPAD;
    static bool b_lowSpecDevice;
    static bool isLandscape;
    static bool b_languageChanged;

    // Write / read the settings record; do nothing while no record keeper exists.
    static void saveData();
    static void loadData();
    // Restarts the idle timer (see titleTimeout); without force nothing after a time-out.
    static void startTimeoutFromMenus(bool force = false);
    static void keepAway() {}
    static void gotoSleep() {}
    // Plays the menu sound effect of the effects clip's label; nothing for none or "".
    static void playSfx(const std::optional<std::string>& label);
    // Stage quality of the clip's stage (see qualityRule); nothing for a clip off the stage.
    static void setQuality(bool high = true, plat::timeline::DisplayObject* clip = nullptr, bool force = false);
    // The screen cover (displayPreloadImage.cpp): shows it (with a handed-in picture, which the
    // cover then owns) or removes it, and re-arms its removal. Nothing while no cover exists.
    static void showScreenShot(bool b_show = true, std::shared_ptr<plat::timeline::BitmapData> picture = nullptr);
    static void screenShotResetTimer();

    // ---- the shell object ------------------------------------------------------------------
    // `timeline` is the loaded main timeline (not yet on the stage); the constructor adds it.
    main(shellContext& context, std::shared_ptr<plat::timeline::Clip> timeline);
    ~main();
    main(const main&) = delete;
    main& operator=(const main&) = delete;
    void destroy();

    plat::timeline::Clip& timeline() const { return *timeline_; }
    std::string currentLabel() const;

    // Keys, activation and start arguments.
    void checkKeyDown(plat::KeyPress& key);
    void reboot();
    void activateListener();
    void deactivateListener();
    void onExiting();
    void onLaunch(const std::vector<std::string>& arguments);

    // Start-up states and the update hand-off.
    void gotoSkipSettings();
    void fixOrientationForAndroid();
    void getLanguage();
    void loadAudioXML();
    void VideoEnded();
    void calledForDrumlet();
    void update();
    void downloadfinished(const CustomEvent& e);
    void skipCheck();
    void nativeAlertCancel();
    void checkUpdatesLoaded();
    void imagesLoaded();
    void gotoMain();
    void reloadForLanguage();
    void reloadfromsettings();

    // Corner buttons and the exit dialog of the level menu and the game.
    void HomebuttonLoaded();
    void backbuttonLoaded();
    void doubleclickedhome();
    void doubleclickedback();
    void exitAnimationForAndroidloaded();
    void exitAnimationForAndroidCallback();
    // Back to the main menu through the menu preload; back from the game to the level menu
    // 250 ms later without unlocking.
    void resetAndClearToMenu();
    void goBacktoLevels(bool bTimeout = false, bool fromLostContext = false);
    homeButton* theHomeButton() const;
    backButton* theBackButton() const;
    exitAnimationForAndroid* theBabyexitAnimationForAndroid() const;
    // Redraw timestamp of the corner screens (ms since start).
    double itime = 0;

    // ---- menus, levels and games (mainMenus.cpp) ----------------------------------------------
    // Callbacks of the menu screens.
    void gotoGame();
    void gotoLevels();
    void menuSettingsLoaded();
    void toggleBGMusic();
    void doPondle(std::shared_ptr<plat::timeline::Clip> menuClip);
    void endPondle();
    void launchGame(int idGame);
    void babyMenuLoaded();
    // What the game stage calls.
    void addProgress();
    void setProgress(double ratio);
    void endProgress();
    void gotoLevelMenu(bool bTimeout = false);
    void showmessageContext(bool show = true);
    void getMazeLevel();
    void gotoMazeLevel();
    // The returns and tear-downs.
    void gotoLevelMenu2(bool bTimeout);
    void goBacktoLevels2(bool bTimeout, bool fromLostContext);
    void clearMenuSelect(bool noDownload = false);
    void clearBabyMenuSelect();
    void clearExitMenus();
    void destroyGame();
    void loadGlint();
    // Starts decoding the game stage's pictures on the file worker (the level menu is up).
    void warmGamePictures();
    void screentapped();
    // The components of the screen states (null while they do not exist).
    settingsMenus* theSettingsMenus() const;
    levelMenu* theLevelMenu() const;
    commandsHelp* thecommandsHelp() const;
    doPondleDialog* pondleDialog() const;
    Scaffold_Mobile* theglint() const;
    plat::timeline::Clip* mcProgress() const;
    plat::timeline::Clip* mcTextInput() const;
    int thegameID = 0;
    bool b_fromLostContext = false;
    bool b_revalidateStage = false;
    // Redraws asked of the stage since start (the lost-context screen's periodic redraw).
    int redrawRequests = 0;
    bool keepAwakeWaiting() const;
    // The code of the parental gate that waits for its keys (the partner gate first), if any.
    std::optional<std::string> gateWaitingCode() const;

    double deviceScreenWidth = -1;
    double deviceScreenHeight = -1;
    int ilangid = 1;
    bool b_SendLanguage = false;
    bool updateSuccess = false;
    double thedownversion = 1;
    audioXML* audioPlayer() const { return audioPlayer_.get(); }
    bool updateRunning() const { return chkUpdate_ != nullptr; }
    // The storage "assets" folder of a language reset is still being removed.
    bool assetsRemovalPending() const { return removalJob_ != 0; }

private:
    struct impl;
    void registerFrames();
    void runMigrations();
    // The cached texts, their versions and the launch count start over; the US override goes.
    void forgetLanguageContent();
    void resetLanguageContent();
    void frame1();
    void frame2();
    void frame4();
    void frame5();
    void frame10();
    void frame16();
    void frame17();
    void frame22();
    void frame29();
    void frame31();
    void renderSettings(bool on);
    void requestRedraw();
    void stopKeepAwake();
    void startKeepAwake();
    void retire(std::unique_ptr<timelinemc> screen);
    void offerBackKeyToMainMenu();
    void leaveGameForLevels();
    void arriveAtLevels(bool bTimeout);
    void renderCheckHomeButton(bool on);
    void cornerButtonLoaded();
    void clearHomeExitMenus();
    void leaveScreen();
    void newTipsLoader(bool reload);
    void dropTipsLoader();
    void newCrossSells();
    void dropCrossSells();
    // The menu entry after the loaders: waits frame by frame while a fallback of the ads updater
    // is still storing its pictures.
    void enterMainMenuWhenAdsReady();
    contentLoadersWait::conditions loaderConditions() const;
    void startLogo();
    void exitUnlessPinned();
    void copyStageSize();
    void listenForNextFrame(bool on);
    void audioXmlLoaded(const std::string& text);
    // The menu audio player over a list (none: every sound reports its end on the next frame).
    void makeAudioPlayer(std::shared_ptr<const pugi::xml_document> list);
    void startBGAudio();
    void fitMainTimeline();
    std::shared_ptr<plat::timeline::DisplayObject> cancelButton() const;
    void startTrackingTallyhub();
    void stopTrackingTallyhub();
    void dropUpdateCheck();
    void renewAlertManager();
    void syncOnline();
    void trace(const std::string& line) const;

    shellContext& ctx_;
    std::shared_ptr<plat::timeline::Clip> timeline_;
    std::unique_ptr<saveRetrieveDetails> record_;
    std::unique_ptr<alertManager> alerts_;
    std::unique_ptr<titleTimeout> idle_;
    std::unique_ptr<showversionInfoFromScroller> versionInfo_;
    std::unique_ptr<partnerQuery> partner_;
    std::unique_ptr<playLogo> theplayVideo_;
    std::unique_ptr<checkUpdate> chkUpdate_;
    std::unique_ptr<checkUpdate> retiredUpdate_; // dropped from inside its own event, deleted later
    std::unique_ptr<contentLoadersWait> wait_;
    std::unique_ptr<playtipsloader> tips_;
    std::unique_ptr<updatingCrossSells> crossSells_;
    bool waitingForAds_ = false;
    std::unique_ptr<audioXML> audioPlayer_;
    std::unique_ptr<impl> impl_;
    bool frameListening_ = false;
    bool listeningForLogo_ = false;
    bool continuing_ = false; // the continuation after the update step has run
    bool destroyed_ = false;
    bool updateDeferred_ = false;
    bool checkingCornerLabels_ = false;
    std::uint64_t removalJob_ = 0;
    std::uint64_t audioRead_ = 0;
    plat::Lifetime life_;
};

} // namespace quorbit
