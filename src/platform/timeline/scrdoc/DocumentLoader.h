#pragma once
// Loads one screen document at a time into the display list, asynchronously, and unloads it.
//
// load() reads and checks the document on a later turn of the loop and then reports, again never
// inside the load() call: onComplete when the root clip is made (its symbols are added to the
// program's class domain first), or onError with the file, line and reason (also written to the
// trace as "scrdoc: file:line: reason"). Several candidate files may be given (a downloaded copy,
// then the packaged file): each one that fails leaves a trace line and the next is tried; the
// error event reports the last failure.
//
// cancel() drops the completion of a load in progress: it never completes (nor fails).
// unloadAndStop() cancels a pending load, stops every timeline and sound in the content and drops
// every listener inside it (the content's display objects are destroyed); repeating it is
// harmless. Taking the content out of its container is the owner's job; the loader keeps no
// reference to the content after unloading.
//
// Callbacks may destroy the loader or start another load from inside themselves.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/Document.h"
#include "platform/timeline/scrdoc/DocumentReader.h"

namespace plat {
class Trace;
}
namespace plat::timeline {
class DisplayEnv;
}

namespace plat::scrdoc {

struct LoadCandidate {
    std::filesystem::path file;
    std::string name; // for traces and errors (the relative path as asked for)
};

class DocumentLoader {
public:
    DocumentLoader(EventLoop& loop, timeline::DisplayEnv& env);
    ~DocumentLoader();
    DocumentLoader(const DocumentLoader&) = delete;
    DocumentLoader& operator=(const DocumentLoader&) = delete;

    // Starts loading (cancelling a load in progress; an already loaded content stays until
    // unloadAndStop). An empty list fails on a later turn with "no file to load".
    void load(std::vector<LoadCandidate> candidates);
    void cancel();
    void unloadAndStop();

    bool loading() const { return job_.pending(); }
    const std::shared_ptr<timeline::Clip>& content() const { return content_; }
    const std::shared_ptr<const timeline::Document>& document() const { return document_; }
    // The candidate that was loaded (its name), "" before.
    const std::string& loadedName() const { return loadedName_; }

    std::function<void(DocumentLoader&)> onComplete;
    std::function<void(DocumentLoader&, const ReadError&)> onError;
    // Called for the content root when it is unloaded, before it is destroyed, after the display
    // environment's stopFrameSounds, so an owner can stop what it started for the content.
    std::function<void(timeline::Clip& root)> stopSounds;

private:
    void run(std::vector<LoadCandidate> candidates);

    EventLoop& loop_;
    timeline::DisplayEnv& env_;
    Timer job_;
    std::shared_ptr<timeline::Clip> content_;
    std::shared_ptr<const timeline::Document> document_;
    std::string loadedName_;
    Lifetime life_;
};

// Stops the playhead of a clip and of every clip below it.
void stopAllTimelines(timeline::DisplayObject& root);

} // namespace plat::scrdoc
