#pragma once
// What the display objects made from symbols share: the class domain (symbol library), the text
// rasteriser, the trace, the frame-sound hook and the content language. The app makes one and
// keeps it for the program's life; it must outlive every display object made with it (objects
// keep a plain reference).
//
// Creating by class name: create() makes a clip, shape, bitmap or text field from the library's
// symbol of that name. Unknown names give null and a trace line. Symbols that place themselves
// (directly or through others) stop at a nesting depth of kMaxSymbolNesting with a trace line, so
// a malformed library cannot recurse without end.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/timeline/Document.h"
#include "platform/timeline/SymbolLibrary.h"

namespace plat {
class Trace;
class FontLibrary;
} // namespace plat

namespace plat::timeline {

class Clip;
class DisplayObject;

class DisplayEnv {
public:
    explicit DisplayEnv(Trace& trace, FontLibrary* fonts = nullptr) : trace_(trace), fonts_(fonts) {}
    DisplayEnv(const DisplayEnv&) = delete;
    DisplayEnv& operator=(const DisplayEnv&) = delete;

    SymbolLibrary& library() { return library_; }
    const SymbolLibrary& library() const { return library_; }
    Trace& trace() const { return trace_; }
    FontLibrary* fonts() const { return fonts_; }
    void setFonts(FontLibrary* fonts) { fonts_ = fonts; }

    // Frame sounds: called with the sound name and the clip whose frame holds it. Silent while
    // unset (the audio subsystem sets it).
    std::function<void(const std::string& sound, Clip& clip)> frameSound;
    // Stops what the frames of a clip's subtree started through frameSound (a document being
    // unloaded passes its root). Nothing while unset.
    std::function<void(Clip& root)> stopFrameSounds;
    // The content language ("us", "fr", ...) for the go-to-language frame action.
    std::function<std::string()> language;

    std::shared_ptr<DisplayObject> create(std::string_view className);
    std::shared_ptr<Clip> createClip(std::string_view className); // null unless a clip symbol
    // An instance of a symbol; a clip places the symbols it names from `home` first (the library
    // of the document it came with), then from this library.
    std::shared_ptr<DisplayObject> instantiate(const SymbolPtr& symbol, std::shared_ptr<const SymbolLibrary> home = {});
    // The root clip of a document, placing the document's own symbols first (`home`: the library
    // the loader's addAll returned; by default a copy of the document's own). Symbols of other
    // documents it names must be in this library (the loader adds them).
    std::shared_ptr<Clip> createRoot(const Document& doc, std::shared_ptr<const SymbolLibrary> home = {});

private:
    Trace& trace_;
    FontLibrary* fonts_;
    SymbolLibrary library_;
    int nesting_ = 0;
};

} // namespace plat::timeline
