#pragma once
// The platform services of one running program, built by the program's start-up (src/main.cpp)
// or by a test, and handed to the game as one reference. Pointers are not owned here; a service
// that a program (or test) does not provide is null.
namespace plat {

class Runtime;
class Folders;
class Renderer;
class LayerStack;
class FontLibrary;
class SharedObjectStore;
class FileSystem;
class ExtensionRegistry;
class UrlOpener;
class AudioEngine;
class HttpClient;
class WebViewFactory;
struct AutomationHooks;
namespace stage2d {
class PictureCache;
}

struct Services {
    Runtime* runtime = nullptr;
    Folders* folders = nullptr;
    Renderer* renderer = nullptr; // null while nothing draws (some tests)
    LayerStack* layers = nullptr; // the frame's display layers in overlay order
    FontLibrary* fonts = nullptr;
    SharedObjectStore* sharedObjects = nullptr;
    FileSystem* files = nullptr;
    ExtensionRegistry* extensions = nullptr;
    UrlOpener* urls = nullptr;
    AudioEngine* audio = nullptr;
    HttpClient* http = nullptr;
    WebViewFactory* webViews = nullptr; // null: the program shows no web pages
    // Always present: the game fills the hooks it can answer (main label, settings, alerts);
    // only the automation mode reads them.
    AutomationHooks* automation = nullptr;
    // Decoded pictures kept between the GPU stage's visits (emptied on low memory).
    stage2d::PictureCache* pictures = nullptr;
};

} // namespace plat
