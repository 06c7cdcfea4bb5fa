/*
 * Reads candidate documents in order on a later loop turn and keeps the first one that yields a
 * root clip. Results are stored before the completion callback runs, so the callback can already
 * use the content. Unloading first detaches the content from the loader, then stops its timelines
 * and sounds, and destroys it last.
 */
#include "platform/timeline/scrdoc/DocumentLoader.h"

#include "platform/runtime/Trace.h"
#include "platform/timeline/DisplayEnv.h"

namespace plat::scrdoc {

using namespace plat::timeline;

void stopAllTimelines(DisplayObject& root) {
    if (root.kind() == DisplayObject::Kind::Clip) static_cast<Clip&>(root).stop();
    if (!root.isContainer()) return;
    // Copy: stopping never changes children, but be safe against a listener that does.
    const std::vector<DisplayPtr> children = static_cast<Container&>(root).children();
    for (const DisplayPtr& c : children)
        if (c) stopAllTimelines(*c);
}

DocumentLoader::DocumentLoader(EventLoop& loop, DisplayEnv& env) : loop_(loop), env_(env) {}

DocumentLoader::~DocumentLoader() = default;

void DocumentLoader::load(std::vector<LoadCandidate> candidates) {
    // The lambda owns the candidates and is mutable so that it can move them on into run().
    job_.start(loop_, Duration::zero(), [this, c = std::move(candidates)]() mutable { run(std::move(c)); });
}

void DocumentLoader::cancel() { job_.cancel(); }

void DocumentLoader::run(std::vector<LoadCandidate> candidates) {
    // Reported unchanged when the list is empty, since the loop then never replaces it.
    ReadError last{"", 0, "no file to load"};
    ReadOptions options;
    options.known = &env_.library();
    for (const LoadCandidate& c : candidates) {
        ReadResult r = readDocumentFile(c.file, c.name, options);
        if (r.ok()) {
            // The symbols are registered before the root is made, and the resulting library is
            // handed to createRoot().
            std::shared_ptr<const timeline::SymbolLibrary> home = env_.library().addAll(r.document->library);
            std::shared_ptr<Clip> root = env_.createRoot(*r.document, std::move(home));
            if (root) {
                document_ = r.document;
                content_ = std::move(root);
                loadedName_ = c.name;
                // A copy: the callback may replace or clear onComplete, or destroy this loader.
                if (auto cb = onComplete) cb(*this);
                return;
            }
            last = ReadError{c.name, 0, "the root clip cannot be made"};
        } else {
            last = *r.error;
        }
        env_.trace().write("scrdoc: " + last.text());
    }
    // The loop traces each failed candidate; an empty list has none, so its line is written here.
    if (candidates.empty()) env_.trace().write("scrdoc: no file to load");
    if (auto cb = onError) cb(*this, last);
}

void DocumentLoader::unloadAndStop() {
    cancel();
    // The local reference keeps the clip alive through the hooks below, while a repeated or nested
    // unload finds no content and returns early.
    std::shared_ptr<Clip> content = std::move(content_);
    content_.reset();
    document_.reset();
    if (!content) return;
    // Stopping or a hook may destroy this loader; the token shows that before `stopSounds` is
    // read.
    const LifeToken alive = life_.token();
    stopAllTimelines(*content);
    if (env_.stopFrameSounds) env_.stopFrameSounds(*content);
    if (stopSounds && alive) stopSounds(*content);
    if (!alive) return;
    content->destroy();
}

} // namespace plat::scrdoc
