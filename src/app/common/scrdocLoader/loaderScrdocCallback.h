#pragma once
// What a document layer and its child registry report to their owner (the controller base).
#include <memory>
#include <string>
#include <vector>

#include "app/common/scrdocLoader/labelCommand.h"

namespace plat::timeline {
class Clip;
}

namespace quorbit {

class scrdocLayer;

class loaderScrdocCallback {
public:
    virtual ~loaderScrdocCallback() = default;
    // The layer's document has loaded (root and children on frame 1, frame-1 label checked).
    virtual void contentLoaded(scrdocLayer& layer) = 0;
    virtual void unloadContent() = 0;
    // A label of the document's root timeline fired (the list may be empty).
    virtual void labelCallBack(const std::vector<labelCommand>& commands) = 0;
    // A label of a watched child clip fired.
    virtual void labelCallBacknestedMC(const std::vector<labelCommand>& commands,
                                       const std::shared_ptr<plat::timeline::Clip>& child) = 0;
    virtual void pause(bool on) = 0;
    virtual void destroy() = 0;
    // The document could not be read (neither the downloaded copy nor the packaged file); the
    // reason names the file, the line and what is wrong. Default: nothing more than the trace.
    virtual void contentFailed(scrdocLayer& layer, const std::string& reason) {
        (void)layer;
        (void)reason;
    }
};

} // namespace quorbit
