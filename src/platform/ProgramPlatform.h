#pragma once
// Everything the platform provides for one run of the program, built in dependency order and
// torn down in reverse: the runtime, the two folders and the trace file, the writer, the shared
// object store, the file system, the fonts, the layer stack, the automation hooks; then what the
// mode chooses (renderer, sound backend, HTTP transport, extension contexts, URL opener).
// `services()` hands them to the game as one reference.
//
// Both modes show web pages in the same HTML web view (its pages come through the mode's HTTP
// transport); one CSS pixel is the stage's design scale, min(width / 480, height / 320), at least 1.
//
//   both modes:      system alerts drawn in the frame, above every other layer (AlertOverlay)
//   window mode:     SDL_mixer sound (the virtual backend when no device opens), libcurl, the
//                    desktop pinning stand-in, xdg-open
//   automation mode: virtual sound, pinning answers "not pinned", alerts wait for answer-alert
//                    (it presses their buttons), a recording URL opener, and no network unless
//                    --content-server is given (then libcurl); without it every request fails
//                    with HTTP 404, as if the content server had nothing
#include <memory>

#include "platform/ProgramOptions.h"
#include "platform/Services.h"
#include "platform/automation/AutomationHooks.h"
#include "platform/native/ExtensionRegistry.h"
#include "platform/render/DisplayLayer.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/FileWriter.h"
#include "platform/storage/Folders.h"

namespace plat {

class AlertOverlay;
class AudioEngine;
class CurlHttpClient;
class FileSystem;
class FontLibrary;
class HttpClient;
class HtmlWebViewFactory;
class Renderer;
class ScriptedExtension;
class SharedObjectStore;
class UrlOpener;
namespace stage2d {
class PictureCache;
}

class ProgramPlatform {
public:
    enum class Mode { Window, Automation };

    ProgramPlatform(const ProgramOptions& options, Clock& clock, std::uint64_t seed, Mode mode);
    ~ProgramPlatform();
    ProgramPlatform(const ProgramPlatform&) = delete;
    ProgramPlatform& operator=(const ProgramPlatform&) = delete;

    // The renderer comes from the mode's window or headless surface and must outlive this.
    void attachRenderer(Renderer& renderer);

    Runtime& runtime() { return runtime_; }
    LayerStack& layers() { return layers_; }
    AutomationHooks& hooks() { return hooks_; }
    Services& services() { return services_; }
    // The system alerts drawn in the frame (the window hands them Enter and Escape).
    AlertOverlay& alerts() { return *alerts_; }

    // Where the shared objects live: <storage>/sharedobjects (docs/formats/settings-store.md).
    static std::filesystem::path sharedObjectFolder(const Folders& folders);

private:
    void prepareStorage(const ProgramOptions& options, std::uint64_t seed, Mode mode);
    void makeSound(Mode mode);
    void makeNetwork(const ProgramOptions& options, Mode mode);
    void makeExtensions(Mode mode);
    void paceVirtualClock();

    Runtime runtime_;
    Folders folders_;
    FileWriter writer_;
    LayerStack layers_;
    AutomationHooks hooks_;
    ExtensionRegistry extensions_;
    std::unique_ptr<SharedObjectStore> sharedObjects_;
    std::unique_ptr<FileSystem> files_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<AudioEngine> audio_;
    std::unique_ptr<HttpClient> http_;
    CurlHttpClient* curl_ = nullptr; // http_, when the automation mode talks to a real server
    std::unique_ptr<AlertOverlay> alerts_;
    std::unique_ptr<ScriptedExtension> scriptedPinning_;
    std::unique_ptr<UrlOpener> urls_;
    std::unique_ptr<HtmlWebViewFactory> webViews_;
    std::unique_ptr<stage2d::PictureCache> pictures_;
    Services services_;
};

} // namespace plat
