/*
 * Connects the game stage to the shell and gathers what the shell owns in one place. Calls from
 * the stage go through mainStageShell to the one main it refers to, while globalStageSettings is
 * the stage's way to the settings. main::impl holds both, beside the menus, dialogs, stages and
 * timers. Objects that have been replaced but still have work to finish move into its retired
 * lists instead of being deleted on the spot.
 */
#pragma once
// The parts of the shell object that only its own sources see.
#include <memory>
#include <string>
#include <vector>

#include "app/menus/commandsHelp.h"
#include "app/menus/doPondleDialog.h"
#include "app/menus/levelMenu.h"
#include "app/menus/menuServices.h"
#include "app/shell/mainMenuShell.h"
#include "app/menus/settingsMenus.h"
#include "app/stage/Scaffold_Mobile.h"
#include "app/stage/stageHost.h"
#include "app/common/Tallyhub/trackUsageApps.h"
#include "app/shell/cornerButtons.h"
#include "app/shell/displayPreloadImage.h"
#include "app/shell/main.h"
#include "platform/Services.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/FontTextRenderer.h"

namespace quorbit {

// The game stage's view of the shell and of the settings store.
class mainStageShell final : public stageShell {
public:
    explicit mainStageShell(main& shell) : shell_(shell) {}
    void setProgress(double ratio) override { shell_.setProgress(ratio); }
    void addProgress() override { shell_.addProgress(); }
    void endProgress() override { shell_.endProgress(); }
    void gotoLevelMenu(bool bTimeout) override { shell_.gotoLevelMenu(bTimeout); }
    void goBacktoLevels(bool bTimeout, bool fromLostContext) override {
        shell_.goBacktoLevels(bTimeout, fromLostContext);
    }
    void showmessageContext(bool show) override { shell_.showmessageContext(show); }
    void getMazeLevel() override { shell_.getMazeLevel(); }
    void showScreenShot(bool show, plat::Pixmap picture) override;
    // This and saveData() go through the class, not through shell_, so they act on state shared by
    // the whole program and not on one shell object.
    void screenShotResetTimer() override { main::screenShotResetTimer(); }
    void saveData() override { main::saveData(); }
    // A default argument comes from the static type of the call: through a stageShell reference
    // the default declared there applies, and the -1 here counts only for calls on a
    // mainStageShell itself.
    bool customevent(const std::string& name, int level, int value = -1) override;

private:
    // Borrowed, not owned: the adapter must not be used after the shell is gone.
    main& shell_;
};

class globalStageSettings final : public stageSettings {
public:
    int gameLevel() const override;
    int maxLevel() const override;
    bool gameCompleted() const override;
    void setGameLevel(int level) override;
    bool showVersionInfo() const override;
    bool forceLoadingFromInsideApp() const override;
    int videosVersion() const override;
    bool musicOn() const override;
    void setGameCompleted(bool v) override;
    void setPlayRewardCelebration(bool v) override;
};

// Members are destroyed in reverse order of declaration, so the retired screens go first and
// menuShell goes last. Moving a member changes the order of tear-down.
struct main::impl {
    explicit impl(shellContext&) {}
    mainMenuShell menuShell;
    std::unique_ptr<menuServices> menus;
    std::unique_ptr<settingsMenus> mainMenu;
    std::unique_ptr<levelMenu> levels;
    std::unique_ptr<commandsHelp> help;
    std::unique_ptr<doPondleDialog> pondle;
    std::vector<std::unique_ptr<doPondleDialog>> retiredDialogs;
    std::unique_ptr<Scaffold_Mobile> glint;
    // Game stages finishing their own delayed tear-down.
    std::vector<std::unique_ptr<Scaffold_Mobile>> retiredStages;
    std::unique_ptr<mainStageShell> stageShell;
    std::unique_ptr<plat::stage2d::FontTextRenderer> stageText;
    globalStageSettings stageSettings;
    // Shared ownership: resetting this pointer gives up the shell's share only, and a clip that
    // something else still holds lives on.
    std::shared_ptr<plat::timeline::Clip> progressBar;
    std::shared_ptr<plat::timeline::Clip> textInput;
    // In these three ids kNoTimer stands for "nothing scheduled".
    plat::TimerId keepAwakeTimer = plat::kNoTimer;
    plat::TimerId pendingReturn = plat::kNoTimer;
    plat::TimerId audioRetry = plat::kNoTimer;
    bool renderingSettings = false;
    bool listeningForTaps = false;
    std::unique_ptr<trackUsageApps> tracker;
    std::unique_ptr<exitAnimationForAndroid> exitDialog;
    std::unique_ptr<homeButton> home;
    std::unique_ptr<backButton> back;
    std::unique_ptr<displayPreloadImage> cover;
    // Screens torn down from inside one of their own callbacks: destroyed at once, deleted on the
    // next loop turn.
    std::vector<std::unique_ptr<timelinemc>> retired;
};

} // namespace quorbit
