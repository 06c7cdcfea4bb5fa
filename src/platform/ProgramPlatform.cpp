#include "platform/ProgramPlatform.h"

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/audio/AudioEngine.h"
#include "platform/native/AlertOverlay.h"
#include "platform/native/DesktopExtensions.h"
#include "platform/native/ScriptedExtension.h"
#include "platform/native/UrlOpener.h"
#include "platform/net/CurlHttpClient.h"
#include "platform/net/FakeHttpClient.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Renderer.h"
#include "platform/stage2d/PictureCache.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/SharedObjectStore.h"
#include "platform/web/HtmlWebView.h"

namespace plat {

namespace {

// Real milliseconds the automation mode's clock waits for the network at most per step.
constexpr int kPaceMs = 4;

} // namespace

std::filesystem::path ProgramPlatform::sharedObjectFolder(const Folders& folders) {
    return folders.storageDir() / kSharedObjectFolder;
}

ProgramPlatform::ProgramPlatform(const ProgramOptions& o, Clock& clock, std::uint64_t seed, Mode mode)
    : runtime_(clock, o.device, seed), folders_(o.appDir, o.storageDir) {
    prepareStorage(o, seed, mode);
    Trace& trace = runtime_.trace();
    sharedObjects_ = std::make_unique<SharedObjectStore>(sharedObjectFolder(folders_), trace, writer_);
    files_ = std::make_unique<FileSystem>(folders_, runtime_.loop(), trace, writer_);
    fonts_ = std::make_unique<FontLibrary>((folders_.appDir() / "assets" / "fonts").string(), &trace);
    makeSound(mode);
    makeNetwork(o, mode);
    makeExtensions(mode);
    if (mode == Mode::Automation) paceVirtualClock();

    services_.runtime = &runtime_;
    services_.folders = &folders_;
    services_.layers = &layers_;
    services_.fonts = fonts_.get();
    services_.sharedObjects = sharedObjects_.get();
    services_.files = files_.get();
    services_.extensions = &extensions_;
    services_.urls = urls_.get();
    services_.audio = audio_.get();
    services_.http = http_.get();
    services_.automation = &hooks_;

    WebViewEnv web{runtime_};
    web.layers = &layers_;
    web.http = http_.get();
    web.fonts = fonts_.get();
    const DeviceProfile& d = runtime_.device();
    web.pixelRatio = std::max(1.0, std::min(d.screenWidth / 480.0, d.screenHeight / 320.0));
    webViews_ = std::make_unique<HtmlWebViewFactory>(web);
    services_.webViews = webViews_.get();

    pictures_ = std::make_unique<stage2d::PictureCache>();
    services_.pictures = pictures_.get();
    Application& app = runtime_.app();
    app.lowMemory.add(this, [this] {
        runtime_.trace().write("low memory: " + std::to_string(pictures_->size()) + " kept pictures dropped");
        pictures_->clear();
    });
    app.graphicsReset.add(this, [this] { pictures_->dropGpuCopies(); });
}

// Members go in reverse order of declaration: the runtime last.
ProgramPlatform::~ProgramPlatform() {
    runtime_.app().lowMemory.removeOwner(this);
    runtime_.app().graphicsReset.removeOwner(this);
    runtime_.setVirtualPacer(nullptr);
}

void ProgramPlatform::attachRenderer(Renderer& renderer) {
    services_.renderer = &renderer;
    renderer.setTrace(&runtime().trace());
    pictures_->setRenderer(&renderer); // pictures decoded ahead are uploaded ahead too
    webViews_->env().renderer = &renderer;
}

void ProgramPlatform::prepareStorage(const ProgramOptions& o, std::uint64_t seed, Mode mode) {
    Trace& trace = runtime_.trace();
    std::error_code ec;
    std::filesystem::create_directories(folders_.storageDir(), ec);
    if (ec) trace.write("storage: cannot create " + folders_.storageDir().string() + ": " + ec.message());
    const auto file = folders_.storageDir() / "trace.log";
    trace.setFileTimeStamps(true);
    if (!trace.setFile(file.string())) trace.write("trace: cannot write " + file.string() + "; tracing to stderr only");
    const DeviceProfile& d = runtime_.device();
    trace.write("quorbit: start " + std::string(mode == Mode::Automation ? "headless" : "window") + ", device " +
                d.name + " " + std::to_string(d.screenWidth) + "x" + std::to_string(d.screenHeight) + ", language " +
                (d.languages.empty() ? std::string("none") : d.languages.front()) + ", seed " + std::to_string(seed) +
                ", app folder " + o.appDir.string());
}

void ProgramPlatform::makeSound(Mode) {
    // The automation mode runs on the virtual clock, which always gets the virtual backend.
    audio_ = openAudioEngine(runtime_);
}

void ProgramPlatform::makeNetwork(const ProgramOptions& o, Mode mode) {
    if (mode == Mode::Window || !o.contentServer.empty()) {
        auto curl = std::make_unique<CurlHttpClient>(runtime_.loop(), &runtime_.trace());
        if (mode != Mode::Window) curl_ = curl.get();
        http_ = std::move(curl);
        return;
    }
    http_ = std::make_unique<FakeHttpClient>(runtime_.loop());
}

// The automation mode's virtual clock does not run ahead of real work it waits for: before each
// step it lets the file worker finish what is queued (so a file read completes at the first step
// after it was asked for, however loaded the machine is), and while a transfer with the real
// server is under way it waits at most one poll interval of real time for it.
void ProgramPlatform::paceVirtualClock() {
    FileSystem* files = files_.get();
    CurlHttpClient* curl = curl_;
    runtime_.setVirtualPacer([files, curl] {
        files->waitUntilIdle();
        if (curl && curl->active() > 0) curl->waitForActivity(kPaceMs);
    });
}

void ProgramPlatform::makeExtensions(Mode mode) {
    Trace& trace = runtime_.trace();
    // System alerts are drawn in the program's own frame in both modes (a screenshot shows them).
    alerts_ = std::make_unique<AlertOverlay>(runtime_, layers_, fonts_.get());
    addDesktopExtensions(extensions_, runtime_.loop(), trace, *alerts_);
    if (mode == Mode::Window) {
        urls_ = std::make_unique<DesktopUrlOpener>(trace);
        return;
    }
    scriptedPinning_ = std::make_unique<ScriptedExtension>(kPinningExtensionId, runtime_.loop());
    scriptedPinning_->answerCallsWith("isPinned", "CHECK_PINNED", "false");
    scriptedPinning_->install(extensions_);
    hooks_.answerAlert = [this](int button) { return alerts_->press(button); };
    urls_ = std::make_unique<RecordingUrlOpener>();
}

} // namespace plat
