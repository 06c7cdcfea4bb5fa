#pragma once
// What every screen controller implements for its controller base (timelinemc).
#include <string>

namespace quorbit {

class timelinemc;

class callBackTimeline {
public:
    virtual ~callBackTimeline() = default;
    // Lets a controller load its document itself; most leave it empty.
    virtual void scrdocLoad(const std::string& file) = 0;
    // The document is loaded and `thismc` is set: put it in the container, fit it, report.
    virtual void scrdocLoaded(timelinemc& controller) = 0;
    virtual void pause(bool on) = 0;
    virtual void destroy() = 0;
    // The document could not be read: the screen cannot show. The reason names file, line and
    // cause. Default: nothing beyond the trace the layer wrote; owners that wait for the screen
    // override it to go on without it.
    virtual void scrdocFailed(timelinemc& controller, const std::string& reason) {
        (void)controller;
        (void)reason;
    }
};

} // namespace quorbit
