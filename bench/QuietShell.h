#pragma once
// A shell that answers every call of a game stage and does nothing: the game benchmarks run a
// stage without the menus around it.
#include <string>

#include "app/stage/stageHost.h"
#include "platform/render/Pixmap.h"

struct QuietShell : quorbit::stageShell {
    void setProgress(double) override {}
    void addProgress() override {}
    void endProgress() override {}
    void gotoLevelMenu(bool) override {}
    void goBacktoLevels(bool, bool) override {}
    void showmessageContext(bool) override {}
    void getMazeLevel() override {}
    void showScreenShot(bool, plat::Pixmap) override {}
    void screenShotResetTimer() override {}
    void saveData() override {}
    bool customevent(const std::string&, int, int) override { return false; }
};
