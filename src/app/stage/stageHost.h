#pragma once
// What the game stage needs of the shell and of the settings store, as two narrow interfaces:
// the shell (`main`) implements stageShell, the settings store stageSettings. Tests use fakes.
#include <functional>
#include <string>

#include "platform/render/Pixmap.h"

namespace quorbit {

// The command help overlay as the games see it (the menus' commandsHelp): shows the help movie of
// `path` (show false: flies it out); onDone runs once, after the fly-out.
class commandHelpOverlay {
public:
    virtual ~commandHelpOverlay() = default;
    virtual void showHelp(const std::string& path, bool show, std::function<void()> onDone, bool doNotClose) = 0;
};

class stageShell {
public:
    virtual ~stageShell() = default;
    // The loading bar.
    virtual void setProgress(double ratio) = 0;
    virtual void addProgress() = 0;
    virtual void endProgress() = 0;
    // Back to the level menu after a level (unlocks the next level unless bTimeout).
    virtual void gotoLevelMenu(bool bTimeout) = 0;
    // Back to the level menu without unlocking.
    virtual void goBacktoLevels(bool bTimeout, bool fromLostContext) = 0;
    // The lost-context screen (true) or the restored screen (false).
    virtual void showmessageContext(bool show) = 0;
    // Opens the tester's level-jump dialog.
    virtual void getMazeLevel() = 0;
    // The screen cover: takes the picture (an empty picture with show false).
    virtual void showScreenShot(bool show, plat::Pixmap picture) = 0;
    virtual void screenShotResetTimer() = 0;
    virtual void saveData() = 0;
    // The analytics hook; false when it does not exist (the report is then skipped).
    virtual bool customevent(const std::string& name, int level, int value = -1) = 0;
};

class stageSettings {
public:
    virtual ~stageSettings() = default;
    virtual int gameLevel() const = 0;
    virtual int maxLevel() const = 0;
    virtual bool gameCompleted() const = 0;
    // The tester's jump plays another level (not saved).
    virtual void setGameLevel(int level) = 0;
    virtual bool showVersionInfo() const = 0;
    virtual bool forceLoadingFromInsideApp() const = 0;
    virtual int videosVersion() const = 0;
    virtual bool musicOn() const = 0;
    virtual void setGameCompleted(bool v) = 0;
    virtual void setPlayRewardCelebration(bool v) = 0;
};

} // namespace quorbit
