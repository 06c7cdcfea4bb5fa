#pragma once
// The GPU stage of one level: opens the stage over the whole screen with a Root, fits the
// 480 x 320 design space, picks the texture folder, loads the maze game's textures, the maze
// levels file and the audio event list with progress on the shell's loading bar, then starts
// the level flow. destroy() stops it behind a still picture; destroyall() (a runtime timer of
// timeoutforDestroy ms later) frees it. A stage is never reused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/stage/stageServices.h"
#include "platform/render/Pixmap.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Stage.h"

namespace plat {
class FileSystem;
struct DeviceProfile;
namespace stage2d {
class PictureCache;
}
} // namespace plat

namespace quorbit {

class Root;

class Scaffold_Mobile {
public:
    static int scaleFactor; // texture folder 1, 2 or 3
    static double scaleupdownfix; // 2, 1 / 0.66666 or 1
    static double xOffset, yOffset; // letterbox margins in design units
    static plat::Duration timeoutforDestroy; // between destroy and destroyall
    static bool b_loadGame2Content;
    static int StageWidth, StageHeight;

    Scaffold_Mobile(gameStageServices services, int stageWidth = 480, int stageHeight = 320, bool b_Portrait = false,
                    bool b_showStats = false, int GameNum = 1, commandHelpOverlay* thecommandshelp = nullptr);
    ~Scaffold_Mobile();
    Scaffold_Mobile(const Scaffold_Mobile&) = delete;
    Scaffold_Mobile& operator=(const Scaffold_Mobile&) = delete;

    // The folder rule for a viewport of the given size: (folder scale, scaleupdownfix).
    static std::pair<int, double> folderFor(double viewportWidth, double viewportHeight);
    // The screen a stage opens over on the device, and the design space fitted into it.
    static std::pair<int, int> screenOf(const plat::DeviceProfile& device);
    static std::pair<double, double> viewportOf(int screenWidth, int screenHeight);
    // The texture folders a load reads: a stage's first load, or the feeding game's (b_game2).
    static std::vector<std::string> textureFolders(int folderScale, bool b_game2);
    // Has the cache decode ahead, on the worker, the pictures a stage's first load will ask for
    // on this device (while the level menu shows, before a game is picked).
    static void warmPictures(plat::stage2d::PictureCache& cache, plat::FileSystem& worker, const plat::Folders& folders,
                             const plat::DeviceProfile& device);

    void loadAssets(int folderScale, std::function<void(plat::stage2d::AssetStore&)> onComplete, bool b_game2 = false);
    void loadMazeLevel(int iLevel = -1, int iMaze = -1);
    void destroy();
    void destroyall();
    void pause(bool = true) {}

    // The stage as it shows now (blank without a renderer).
    plat::Pixmap snapshot();

    plat::stage2d::Stage* mGlint() const { return glint_.get(); }
    Root* root() const { return root_.get(); }
    stageShell& thestage() const { return services_.shell; }
    commandHelpOverlay* thecommandshelp() const { return commandsHelp_; }
    int GameNum = 1;
    int W = 0, H = 0;

private:
    void startGame(plat::stage2d::AssetStore& store);
    void followActivation(bool on);

    gameStageServices services_;
    commandHelpOverlay* commandsHelp_;
    std::shared_ptr<plat::stage2d::Stage> glint_;
    std::shared_ptr<Root> root_;
    bool destroying_ = false, destroyed_ = false;
    plat::TimerId startTimer_ = plat::kNoTimer, destroyTimer_ = plat::kNoTimer;
    plat::Lifetime life_;
};

} // namespace quorbit
