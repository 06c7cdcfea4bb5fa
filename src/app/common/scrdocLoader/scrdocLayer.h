#pragma once
// Loads one screen document for one controller and drives it: picks the downloaded copy or the
// packaged file, puts the document and its direct child clips on frame 1 (stopped), registers the
// children (nestedKinolets), keeps the label table, fires the root's frame labels as label
// commands while monitoring is on, plays and stops the document or a child by label or frame,
// pauses, and unloads. Its operations are what "flash:" label commands reach (flashOperations()).
//
// Firing rule (checkLabel): nothing while monitoring is off; the label on exactly the current
// frame fires when its text differs from the last label fired on the root (`preLabel`), also when
// it gives no command; then the registry checks the watched children. A play or stop of the root
// with a frame, and unloading, forget `preLabel`. A check asked for by a command of a label being
// fired does not nest: it runs (as a forced check) once the check in hand is done, in a loop of at
// most 32 checks; unloading and destroy() drop a check still asked for.
//
// Loading: the completion is a later event. On completion: `thismc` set, `isplaying` false, a new
// registry, root and direct child clips to frame 1 stopped (children registered), label table
// built, a forced check (monitoring switched on for it and put back), then the owner's
// contentLoaded. A downloaded copy that cannot be read leaves a trace and the packaged file is
// loaded instead; when no file can be read, the owner's contentFailed gets the reason.
//
// Unloading (clearloaderAndDisplay): forget the label, monitoring off, the pending load never
// completes, the content is unloaded and stopped at once and again after 100 ms and 200 ms, those
// repeats acting on that same loader only.
//
// Owner callbacks may destroy this layer's owner; the layer stops its work at once then.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/scrdocLoader/labelCommand.h"
#include "app/common/scrdocLoader/labelOperations.h"
#include "app/common/scrdocLoader/nestedKinolets.h"
#include "app/common/scrdocLoader/scrdocServices.h"
#include "platform/runtime/EventLoop.h"
#include "platform/runtime/Lifetime.h"

namespace plat::scrdoc {
class DocumentLoader;
}
namespace plat::timeline {
class Clip;
}

namespace quorbit {

class loaderScrdocCallback;

class scrdocLayer {
public:
    explicit scrdocLayer(scrdocServices& services);
    ~scrdocLayer();
    scrdocLayer(const scrdocLayer&) = delete;
    scrdocLayer& operator=(const scrdocLayer&) = delete;

    std::shared_ptr<plat::scrdoc::DocumentLoader> theloader;
    loaderScrdocCallback* theloaderCallback = nullptr;
    std::shared_ptr<plat::timeline::Clip> thismc;
    std::unique_ptr<nestedKinolets> thenestedKinolets;
    std::vector<frameLabelEntry> theLabels;
    std::optional<std::string> preLabel;
    bool b_isMonitoring = false;
    bool isplaying = false;
    plat::TimerId theInterval = plat::kNoTimer;
    std::string theFile;

    void loadLayer(const std::string& file, loaderScrdocCallback* owner);
    void checkLabel();
    void monitorLayer(bool on = true);
    static std::vector<labelCommand> parseLabels(std::string_view label) { return labelgrammar::parseLabels(label); }
    // Calls an operation of a table by name; more than 9 arguments call nothing. Refusals leave a
    // trace line. Returns true when the operation ran.
    bool callFunction(const labelOperations& target, const std::string& name, const std::vector<labelValue>& args);
    void playMC(const std::optional<std::string>& frame = std::nullopt,
                const std::optional<std::string>& child = std::nullopt);
    void stopMC(const std::optional<std::string>& frame = std::nullopt,
                const std::optional<std::string>& child = std::nullopt);
    // A canonical number gives that frame (fraction cut); else the first table entry of that
    // name (the document's table when none is given); else -1 and a trace line.
    int returnLabelFrame(std::string_view label, const std::vector<frameLabelEntry>* table = nullptr);
    std::shared_ptr<plat::timeline::Clip> addNestedKinolet(const std::string& name, bool toFirstFrame = true);
    void pause(bool on);
    void stopAll();
    void clearloaderAndDisplay();
    void destroy();

    // Label table of a clip (labels beginning with "custom:" left out); none for no clip.
    static std::optional<std::vector<frameLabelEntry>> filterOutLabelsGlobal(const plat::timeline::Clip* clip);
    std::optional<std::vector<frameLabelEntry>> filterOutLabels(const plat::timeline::Clip* clip) const {
        return filterOutLabelsGlobal(clip);
    }

    // The operations "flash:" commands may call.
    const labelOperations& flashOperations() const { return flashOps_; }
    scrdocServices& services() const { return services_; }
    // Which file the last load took ("" before a completion), for traces and tests.
    const std::string& loadedFrom() const { return loadedFrom_; }

    // The candidate files of a relative path: the storage copy first when the settings allow it
    // and it exists, then the packaged file. Paths are confined to their roots.
    std::vector<std::pair<std::string, std::string>> documentCandidates(const std::string& file) const;

private:
    void moveMC(const std::optional<std::string>& frame, const std::optional<std::string>& child, bool play);
    void checkLabelOnce();
    void onLoaded(plat::scrdoc::DocumentLoader& loader);
    void onFailed(const std::string& reason);
    void scheduleUnload(const std::shared_ptr<plat::scrdoc::DocumentLoader>& loader, int remaining);
    void registerFlashOperations();
    void trace(const std::string& line) const;

    scrdocServices& services_;
    labelOperations flashOps_;
    std::string loadedFrom_;
    bool checking_ = false; // checkLabel is on the stack
    bool recheck_ = false; // a command asked for another check meanwhile
    plat::Lifetime life_;
};

} // namespace quorbit
