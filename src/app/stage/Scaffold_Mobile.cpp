/*
 * Fits a level's stage to the device screen, loads its assets through a shared store and starts
 * the level flow, then takes everything down in two stages. Construction computes the scales and
 * posts the first load to the event loop; loadAssets passes the finished store to startGame, which
 * starts the root only if that store is still the root's current one. Loop, timer and load
 * callbacks test a life token before touching members, since they can outlive the object. Once
 * destroying_ is set it is never cleared, and it blocks starting, level jumps and reactivation.
 */
#include "app/stage/Scaffold_Mobile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "app/stage/Root.h"
#include "app/stage/glintResizer.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/PictureCache.h"
#include "platform/stage2d/Stage.h"
#include "platform/storage/Folders.h"

using namespace std::chrono_literals;

namespace quorbit {

using plat::stage2d::AssetStore;
using plat::stage2d::FolderRoot;

// These statics describe the stage built last: the constructor rewrites all of them except
// b_loadGame2Content. A different timeoutforDestroy must therefore be set after construction and
// before destroy() reads it.
int Scaffold_Mobile::scaleFactor = 1;
double Scaffold_Mobile::scaleupdownfix = 1;
double Scaffold_Mobile::xOffset = 0;
double Scaffold_Mobile::yOffset = 0;
plat::Duration Scaffold_Mobile::timeoutforDestroy = std::chrono::milliseconds(500);
bool Scaffold_Mobile::b_loadGame2Content = false;
int Scaffold_Mobile::StageWidth = 320;
int Scaffold_Mobile::StageHeight = 480;

namespace {
// A downloaded maze levels file is taken only when it passes the content check; otherwise the
// packaged file serves (a broken download must not break every level).
bool acceptDownloadedMazes(const plat::Folders& folders, std::string_view relative, plat::Trace& trace,
                           const std::function<std::string(const std::string&)>& fault) {
    if (!fault) return true;
    const auto p = folders.inStorage(relative);
    std::ifstream in(*p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened has its fail bit set without end-of-file, so it is refused
    // here instead of being checked as empty text.
    if (!in.good() && !in.eof()) {
        trace.write("maze levels file: the downloaded copy cannot be read; the packaged one is used");
        return false;
    }
    const std::string why = fault(text.str());
    if (why.empty()) return true;
    trace.write("maze levels file: the downloaded copy is refused (" + why + "); the packaged one is used");
    return false;
}

std::string folderOf(int game, int scale) {
    return "assets/glint/textures/game" + std::to_string(game) + "/" + std::to_string(scale) + "x";
}
} // namespace

std::pair<int, int> Scaffold_Mobile::screenOf(const plat::DeviceProfile& device) {
    if (device.desktopRuntime) return {704, 320};
    return {device.screenWidth, device.screenHeight};
}

std::pair<double, double> Scaffold_Mobile::viewportOf(int screenWidth, int screenHeight) {
    // The smaller ratio keeps the whole design space visible. A 2436 x 1125 screen gives
    // min(5.075, 3.516), so the viewport is 1687.5 x 1125 and the spare width becomes side
    // margins.
    const double k = std::min(double(screenWidth) / 480.0, double(screenHeight) / 320.0);
    return {480.0 * k, 320.0 * k};
}

std::vector<std::string> Scaffold_Mobile::textureFolders(int folderScale, bool b_game2) {
    if (b_game2) return {folderOf(2, folderScale)};
    // With b_loadGame2Content set, the first load leaves out the game2 folder, and a later load
    // with b_game2 fetches it. Otherwise both folders load at once.
    if (b_loadGame2Content) return {folderOf(1, folderScale)};
    return {folderOf(1, folderScale), folderOf(2, folderScale)};
}

void Scaffold_Mobile::warmPictures(plat::stage2d::PictureCache& cache, plat::FileSystem& worker,
                                   const plat::Folders& folders, const plat::DeviceProfile& device) {
    // The folder is derived through the same steps as in the constructor and loadAssets. If they
    // drift apart, the cache warms pictures that the stage never requests.
    const auto [w, h] = screenOf(device);
    const auto [vw, vh] = viewportOf(w, h);
    std::vector<std::filesystem::path> files, pictures;
    for (const std::string& folder : textureFolders(folderFor(vw, vh).first, false))
        if (auto p = folders.inApp(folder)) AssetStore::filesOf(*p, files);
    for (auto& f : files)
        if (AssetStore::isPicture(f)) pictures.push_back(std::move(f));
    cache.warm(pictures, worker);
}

std::pair<int, double> Scaffold_Mobile::folderFor(double vw, double vh) {
    // Viewports from viewportOf are always 3:2, so the height decides: up to 768 takes folder 1,
    // up to 1500 folder 2, above that folder 3. The 1687.5 x 1125 viewport gets folder 2.
    if (vw < 500 || vh <= 768) return {1, 2.0};
    if (vw <= 1960 || vh <= 1500) return {2, 1.0 / 0.66666};
    return {3, 1.0};
}

Scaffold_Mobile::Scaffold_Mobile(gameStageServices services, int stageWidth, int stageHeight, bool, bool, int gameNum,
                                 commandHelpOverlay* thecommandshelp)
    : GameNum(gameNum), services_(std::move(services)), commandsHelp_(thecommandshelp) {
    plat::Runtime& rt = services_.runtime;
    timeoutforDestroy = 500ms;
    StageWidth = stageWidth;
    StageHeight = stageHeight;
    const plat::DeviceProfile& device = rt.device();
    std::tie(W, H) = screenOf(device);
    glintResizer::b_iphonex = W == 2436 && H == 1125;
    glintResizer::ifullscreenWidth = unsigned(W);
    glintResizer::ifullscreenheight = unsigned(H);
    glintResizer::WIDTH = unsigned(stageWidth);
    glintResizer::HEIGHT = unsigned(stageHeight);
    // Reads the four sizes assigned just above, so it must follow them and precede the margin
    // computation below.
    glintResizer::updateScaleValue();
    const auto [vw, vh] = viewportOf(W, H);
    std::tie(scaleFactor, scaleupdownfix) = folderFor(vw, vh);
    glintResizer::assetScale = 4;

    glint_ = plat::stage2d::Stage::create(rt, W, H, services_.renderer);
    glint_->setMultitouchEnabled(true);
    glint_->setTextRenderer(services_.text);
    glint_->install(services_.layers);
    // This is the resizer's pixels-per-design-unit factor, not the texture folder number of the
    // same name in this class. On a 704 x 320 desktop screen it is 1 at the default stage size,
    // giving xOffset = (704 - 480) / 2 = 112.
    const double s = glintResizer::scaleFactor;
    xOffset = (W - vw) / (2 * s);
    yOffset = (H - vh) / (2 * s);
    if (services_.settings.showVersionInfo()) glint_->setShowStats(true);

    root_ = std::make_shared<Root>(services_, *glint_);
    glint_->addChild(root_);
    // The root exists: the first load begins on the next loop turn, once the caller holds us.
    const plat::LifeToken alive = life_.token();
    rt.loop().post([this, alive] {
        // The token is tested first because destroying_ may only be read while the object exists.
        if (!alive || destroying_) return;
        loadAssets(scaleFactor, [this](AssetStore& store) { startGame(store); });
    });
    glint_->start();
    if (!device.desktopRuntime) followActivation(true);
}

Scaffold_Mobile::~Scaffold_Mobile() {
    // Ending the life first turns callbacks still queued into no-ops. The root and stage pointers
    // survive destroyall(), so their teardown calls below can run a second time.
    life_.end();
    plat::EventLoop& loop = services_.runtime.loop();
    loop.cancel(startTimer_);
    loop.cancel(destroyTimer_);
    followActivation(false);
    if (root_) root_->destroy();
    if (glint_) glint_->dispose();
}

void Scaffold_Mobile::followActivation(bool on) {
    plat::Application& app = services_.runtime.app();
    // Removing the old handlers first keeps repeated calls from subscribing twice, and is all that
    // switching off needs.
    app.activated.removeOwner(this);
    app.deactivated.removeOwner(this);
    if (!on) return;
    app.activated.add(this, [this] {
        if (glint_ && !destroying_) glint_->start(); // a stage being torn down stays stopped
    });
    app.deactivated.add(this, [this] {
        if (glint_) glint_->stop();
    });
}

void Scaffold_Mobile::loadAssets(int folderScale, std::function<void(AssetStore&)> onComplete, bool b_game2) {
    plat::Runtime& rt = services_.runtime;
    // A b_game2 load adds to the store the root already holds; a first load gets a new one.
    std::shared_ptr<AssetStore> store = b_game2 && root_ ? root_->storeHandle() : nullptr;
    if (!store) {
        store = std::make_shared<AssetStore>(rt, 4.0, glint_->context());
        store->setPictureCache(services_.pictures);
    }
    // The root must receive the store before loading starts, because startGame compares the
    // finished store with the root's.
    if (root_) root_->initforlostcontextwhileloading(store, this, &services_.shell);
    const plat::Folders& folders = services_.folders;
    for (const std::string& folder : textureFolders(folderScale, b_game2))
        store->enqueue(folders, FolderRoot::App, folder);
    if (!b_game2) {
        const char* mazes = "assets/glint/textures/game1/mazes.xml";
        // The conditions run left to right, so the file is read and checked only once the settings
        // allow it and it exists.
        const bool storageMazes = !services_.settings.forceLoadingFromInsideApp() &&
                                  services_.settings.videosVersion() != 1 && folders.existsInStorage(mazes) &&
                                  acceptDownloadedMazes(folders, mazes, rt.trace(), services_.games.mazeLevelsFault);
        store->enqueue(folders, storageMazes ? FolderRoot::Storage : FolderRoot::App, mazes);
        if (folders.existsInStorage("assets/audio.xml"))
            store->enqueue(folders, FolderRoot::Storage, "assets/audio.xml");
        else store->enqueue(folders, FolderRoot::App, "assets/glint/audio/game2/audio.xml");
    }
    const bool first = !b_game2;
    const plat::LifeToken alive = life_.token();
    // Held weakly so that the progress callback does not itself keep the store alive.
    std::weak_ptr<AssetStore> weakStore = store;
    store->loadQueue([this, alive, weakStore, first, onComplete = std::move(onComplete)](double ratio) {
        if (!alive) return;
        services_.shell.setProgress(ratio);
        if (ratio >= 1.0) {
            if (auto s = weakStore.lock(); s && onComplete) onComplete(*s);
        } else if (first) {
            services_.shell.screenShotResetTimer();
        }
    });
}

void Scaffold_Mobile::startGame(AssetStore& store) {
    if (destroying_ || !root_) return;
    std::shared_ptr<AssetStore> handle = root_->storeHandle();
    if (handle.get() != &store) return; // a load that was replaced
    // Any GameNum other than 1 starts as game 2.
    root_->start(handle, GameNum == 1 ? 1 : 2, &services_.shell, this);
    const plat::LifeToken alive = life_.token();
    // The cover and loading bar stay up for another 150 ms after the root starts.
    startTimer_ = services_.runtime.loop().setTimeout(150ms, [this, alive] {
        if (!alive) return;
        startTimer_ = plat::kNoTimer;
        services_.shell.showScreenShot(false, plat::Pixmap());
        services_.shell.endProgress();
    });
}

void Scaffold_Mobile::loadMazeLevel(int iLevel, int iMaze) {
    if (root_ && !destroying_) root_->loadMazeLevel(iLevel, iMaze);
}

plat::Pixmap Scaffold_Mobile::snapshot() {
    if (glint_ && services_.renderer) {
        plat::Pixmap img = glint_->drawToImage(*services_.renderer);
        if (img.valid()) return img;
    }
    // The fallback is at least 1 x 1, even if the screen size is zero.
    return plat::Pixmap(std::max(W, 1), std::max(H, 1));
}

void Scaffold_Mobile::destroy() {
    if (destroying_) return;
    destroying_ = true;
    // The picture is taken while the stage still runs; it is stopped only at the end.
    services_.shell.showScreenShot(true, snapshot());
    const plat::LifeToken alive = life_.token();
    // If destroy() comes within 150 ms of the start, this pending timer would otherwise remove the
    // cover just put up.
    services_.runtime.loop().cancel(startTimer_);
    startTimer_ = plat::kNoTimer;
    destroyTimer_ = services_.runtime.loop().setTimeout(timeoutforDestroy, [this, alive] {
        if (!alive) return;
        destroyTimer_ = plat::kNoTimer;
        destroyall();
    });
    if (glint_) glint_->stop();
}

void Scaffold_Mobile::destroyall() {
    // Runs once, whether reached from the timer or called directly; a direct call also cancels the
    // pending timer.
    if (destroyed_) return;
    destroyed_ = true;
    destroying_ = true;
    services_.runtime.loop().cancel(destroyTimer_);
    destroyTimer_ = plat::kNoTimer;
    services_.shell.showScreenShot(false, plat::Pixmap());
    services_.shell.endProgress();
    commandsHelp_ = nullptr;
    if (root_) root_->destroy();
    if (glint_) glint_->dispose();
    followActivation(false);
}

} // namespace quorbit
