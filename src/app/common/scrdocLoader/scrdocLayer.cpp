/*
 * Loads a document through a DocumentLoader and runs it by its frame labels. loadLayer lists the
 * candidate files, hooks the loader's two callbacks and starts the load; onLoaded or onFailed
 * picks up from there and reports to the owner. checkLabel wraps checkLabelOnce, which turns a new
 * root label into commands for the owner and then lets the registry check the children. Those
 * commands can come back in through the flash operation table, so checking_ and recheck_ keep
 * checks from nesting, and a LifeToken is tested after owner calls that are followed by more work.
 */
#include "app/common/scrdocLoader/scrdocLayer.h"

#include <cmath>

#include "app/common/scrdocLoader/loaderScrdocCallback.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Folders.h"
#include "platform/timeline/Clip.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/scrdoc/DocumentLoader.h"

using namespace std::chrono_literals;

namespace quorbit {

using plat::timeline::Clip;

namespace {
constexpr auto kUnloadRepeat = 100ms;
// Label checks one check runs when the commands it fires keep asking for another (two labels that
// move the playhead to each other and force a check).
constexpr int kMaxLabelRounds = 32;
} // namespace

scrdocLayer::scrdocLayer(scrdocServices& services) : services_(services) { registerFlashOperations(); }

scrdocLayer::~scrdocLayer() {
    // The order matters: ended tokens stop calls still on the stack, and the loader's callbacks,
    // which hold this layer as a bare pointer, are dropped before the unload.
    life_.end();
    services_.runtime.loop().cancel(theInterval);
    if (theloader) {
        theloader->onComplete = nullptr;
        theloader->onError = nullptr;
        theloader->unloadAndStop();
    }
}

void scrdocLayer::trace(const std::string& line) const { services_.runtime.trace().write(line); }

std::vector<std::pair<std::string, std::string>> scrdocLayer::documentCandidates(const std::string& file) const {
    std::vector<std::pair<std::string, std::string>> out;
    // Without the settings callbacks, force is true and the version is 1. In each pair the first
    // text is the path to open and the second a display name, with "storage:" marking the storage
    // copy.
    const bool force = services_.forceLoadingFromInsideApp ? services_.forceLoadingFromInsideApp() : true;
    const double version = services_.videosVersion ? services_.videosVersion() : 1;
    if (useStorageCopy(force, services_.folders.existsInStorage(file), version))
        if (auto p = services_.folders.inStorage(file)) out.emplace_back(p->string(), "storage:" + file);
    if (auto p = services_.folders.inApp(file)) out.emplace_back(p->string(), file);
    return out;
}

void scrdocLayer::loadLayer(const std::string& file, loaderScrdocCallback* owner) {
    theFile = file;
    if (thenestedKinolets) {
        thenestedKinolets->destroy();
        thenestedKinolets.reset();
    }
    if (theloader) clearloaderAndDisplay();
    theloaderCallback = owner;
    theloader = std::make_shared<plat::scrdoc::DocumentLoader>(services_.runtime.loop(), services_.display);
    std::vector<plat::scrdoc::LoadCandidate> candidates;
    for (auto& [path, name] : documentCandidates(file)) candidates.push_back({path, name});
    if (candidates.empty()) trace("scrdocLayer: '" + file + "' is not a path inside the application folder");
    theloader->onComplete = [this](plat::scrdoc::DocumentLoader& l) { onLoaded(l); };
    theloader->onError = [this](plat::scrdoc::DocumentLoader&, const plat::scrdoc::ReadError& e) {
        onFailed(e.text());
    };
    theloader->load(std::move(candidates));
}

void scrdocLayer::onLoaded(plat::scrdoc::DocumentLoader& loader) {
    // The commands of the frame-1 label can make the owner delete this layer, so the token is
    // taken before the check and tested after it.
    const plat::LifeToken alive = life_.token();
    thismc = loader.content();
    loadedFrom_ = loader.loadedName();
    isplaying = false;
    loader.onComplete = nullptr;
    loader.onError = nullptr;
    thenestedKinolets = std::make_unique<nestedKinolets>(this, theloaderCallback);
    if (thismc) {
        thismc->gotoAndStop(1);
        const auto children = thismc->children();
        for (const auto& c : children) {
            auto clip = std::dynamic_pointer_cast<Clip>(c);
            if (!clip) continue;
            clip->gotoAndStop(1);
            thenestedKinolets->addMC(clip->name());
        }
    }
    theLabels = filterOutLabels(thismc.get()).value_or(std::vector<frameLabelEntry>{});
    const bool saved = b_isMonitoring;
    b_isMonitoring = true;
    checkLabel();
    if (!alive) return;
    b_isMonitoring = saved;
    if (theloaderCallback) theloaderCallback->contentLoaded(*this);
}

void scrdocLayer::onFailed(const std::string& reason) {
    trace("scrdocLayer: '" + theFile + "' cannot be shown: " + reason);
    if (theloaderCallback) theloaderCallback->contentFailed(*this, reason);
}

void scrdocLayer::checkLabel() {
    if (!b_isMonitoring) return;
    if (checking_) {
        // Asked for by a command of a label being fired: run after that label, by the loop below.
        recheck_ = true;
        return;
    }
    const plat::LifeToken alive = life_.token();
    checking_ = true;
    checkLabelOnce();
    if (!alive) return;
    // The check above is the first of the 32, so rounds 1 to 31 run one each and round 32 writes
    // the trace and stops. Example: label a jumps to b and asks for a check; recheck_ is set, the
    // check of a ends, and round 1 fires b.
    for (int round = 1; recheck_; ++round) {
        recheck_ = false;
        if (round == kMaxLabelRounds) {
            trace("scrdocLayer: '" + theFile + "': label commands asked for " + std::to_string(kMaxLabelRounds) +
                  " label checks in a row; the rest waits for the next check");
            break;
        }
        // A queued check passed the monitoring test when it was asked for, and a forced one has
        // put the switch back since: it runs as a forced check.
        const bool saved = b_isMonitoring;
        b_isMonitoring = true;
        checkLabelOnce();
        if (!alive) return;
        b_isMonitoring = saved;
    }
    checking_ = false;
}

void scrdocLayer::checkLabelOnce() {
    if (!b_isMonitoring) return;
    const plat::LifeToken alive = life_.token();
    if (thismc) {
        const std::string* label = thismc->frameLabel();
        if (label && (!preLabel || *preLabel != *label)) {
            // Set before the owner is called. A command that moves the root to a frame resets it,
            // and the label found there then fires at the next check even if its text is the same.
            preLabel = *label;
            const std::vector<labelCommand> commands = parseLabels(*label);
            if (theloaderCallback) theloaderCallback->labelCallBack(commands);
            if (!alive) return;
        }
    }
    if (thenestedKinolets) thenestedKinolets->checkLabel();
}

void scrdocLayer::monitorLayer(bool on) { b_isMonitoring = on; }

bool scrdocLayer::callFunction(const labelOperations& target, const std::string& name,
                               const std::vector<labelValue>& args) {
    const labelOperations::result r = target.call(name, args);
    if (r == labelOperations::result::Ran) return true;
    {
        std::string list;
        for (const auto& a : args) list += (list.empty() ? "" : ",") + labelvalue::describe(a);
        trace("label command " + name + "(" + list + ") not run: " + labelOperations::describe(r));
    }
    return false;
}

void scrdocLayer::playMC(const std::optional<std::string>& frame, const std::optional<std::string>& child) {
    moveMC(frame, child, true);
}

void scrdocLayer::stopMC(const std::optional<std::string>& frame, const std::optional<std::string>& child) {
    moveMC(frame, child, false);
}

void scrdocLayer::moveMC(const std::optional<std::string>& frame, const std::optional<std::string>& child, bool play) {
    // With a child named, the root's isplaying and preLabel stay as they are. playMC("intro",
    // "door") looks intro up in door's own label table, while playMC("5") moves the root to frame
    // 5.
    if (child) {
        if (thenestedKinolets) {
            if (play) thenestedKinolets->playMC(*child, frame);
            else thenestedKinolets->stopMC(*child, frame);
        }
        return;
    }
    if (frame) {
        preLabel.reset();
        const int f = returnLabelFrame(*frame);
        if (f != -1 && thismc) {
            if (play) thismc->gotoAndPlay(f);
            else thismc->gotoAndStop(f);
        }
    } else if (thismc) {
        if (play) thismc->play();
        else thismc->stop();
    }
    isplaying = play;
}

int scrdocLayer::returnLabelFrame(std::string_view label, const std::vector<frameLabelEntry>* table) {
    // "5" gives 5 and "2.7" gives 2, while "05" is not canonical and is searched as a name. "NaN"
    // and "1e+21" are canonical but fail the range test and are searched too. "-1" gives -1
    // without a trace, which callers read as not found.
    if (labelvalue::isCanonicalNumber(label)) {
        const double v = labelvalue::readNumber(label);
        // Frames far outside any timeline read as "not found" rather than overflowing.
        if (std::isfinite(v) && std::abs(v) < 1e9) return static_cast<int>(std::trunc(v));
    }
    const std::vector<frameLabelEntry>& t = table ? *table : theLabels;
    for (const frameLabelEntry& e : t)
        if (e.name == label) return e.frame;
    trace("label not found: " + std::string(label));
    return -1;
}

// Gives null before a document has loaded. The name is registered even when no such child exists,
// and the child is not put on the watch list.
std::shared_ptr<Clip> scrdocLayer::addNestedKinolet(const std::string& name, bool toFirstFrame) {
    if (!thenestedKinolets) return nullptr;
    thenestedKinolets->addMC(name);
    std::shared_ptr<Clip> clip = thenestedKinolets->getMC(name);
    if (clip && toFirstFrame) clip->gotoAndStop(1);
    return clip;
}

void scrdocLayer::pause(bool on) {
    // isplaying is left alone, so pause(false) knows whether to start the root. Monitoring is not
    // remembered: resuming turns it on even if it was off before the pause.
    if (isplaying && thismc) {
        if (on) thismc->stop();
        else thismc->play();
    }
    if (thenestedKinolets) thenestedKinolets->pause(on);
    b_isMonitoring = !on;
}

void scrdocLayer::stopAll() {
    b_isMonitoring = false;
    if (thismc) thismc->stop();
    if (thenestedKinolets) thenestedKinolets->stopAll();
}

void scrdocLayer::scheduleUnload(const std::shared_ptr<plat::scrdoc::DocumentLoader>& loader, int remaining) {
    // One series of repeats runs at a time, as a new call replaces the pending timer. From
    // clearloaderAndDisplay remaining is 2: the first firing unloads and re-arms with 1, the
    // second unloads and passes 0, which ends the series.
    services_.runtime.loop().cancel(theInterval);
    theInterval = plat::kNoTimer;
    if (remaining <= 0) return;
    // The callback holds its own reference to the loader, which keeps the old one alive for its
    // repeats after loadLayer has replaced theloader.
    theInterval = services_.runtime.loop().setTimeout(kUnloadRepeat, life_.guard([this, loader, remaining] {
        theInterval = plat::kNoTimer;
        loader->unloadAndStop();
        scheduleUnload(loader, remaining - 1);
    }));
}

void scrdocLayer::clearloaderAndDisplay() {
    if (!theloader) return;
    preLabel.reset();
    b_isMonitoring = false;
    recheck_ = false;
    // The callbacks are dropped before cancel and unloadAndStop, so neither call can report back
    // to this layer. theloader stays set, so a second call unloads again and restarts the repeats.
    theloader->onComplete = nullptr;
    theloader->onError = nullptr;
    theloader->cancel();
    theloader->unloadAndStop();
    scheduleUnload(theloader, 2);
}

void scrdocLayer::destroy() {
    // Set here as well, because clearloaderAndDisplay returns at once when there is no loader.
    b_isMonitoring = false;
    recheck_ = false;
    clearloaderAndDisplay();
    if (thenestedKinolets) {
        thenestedKinolets->destroy();
        thenestedKinolets.reset();
    }
    theloaderCallback = nullptr;
    thismc.reset();
    trace("scrdocLayer destroy: " + theFile);
}

// No clip and a clip without listed labels give different results: without a table
// returnLabelFrame falls back to the document's labels, with an empty one it finds no name.
std::optional<std::vector<frameLabelEntry>> scrdocLayer::filterOutLabelsGlobal(const Clip* clip) {
    if (!clip) return std::nullopt;
    std::vector<frameLabelEntry> out;
    for (const auto& l : clip->labels())
        if (labelgrammar::isListedLabel(l.name)) out.push_back({labelgrammar::entryName(l.name), l.frame});
    return out;
}

// The callbacks hold this layer's address, which stays right because the table is a member and the
// layer cannot be copied or moved.
void scrdocLayer::registerFlashOperations() {
    using P = labelParam;
    const labelValue null{};
    flashOps_.add("playMC", {P::text("frame", null), P::text("child", null)},
                  [this](const labelArgs& a) { playMC(a.text(0), a.text(1)); });
    flashOps_.add("stopMC", {P::text("frame", null), P::text("child", null)},
                  [this](const labelArgs& a) { stopMC(a.text(0), a.text(1)); });
    // By the flag conversion the number 0 switches monitoring off, but the text "false" counts as
    // true and switches it on.
    flashOps_.add("monitorLayer", {P::flag("on", true)}, [this](const labelArgs& a) { monitorLayer(a.flag(0)); });
    flashOps_.add("checkLabel", {}, [this](const labelArgs&) { checkLabel(); });
    flashOps_.add("pause", {P::flag("on")}, [this](const labelArgs& a) { pause(a.flag(0)); });
    flashOps_.add("stopAll", {}, [this](const labelArgs&) { stopAll(); });
    flashOps_.add("addNestedKinolet", {P::text("child"), P::flag("toFirstFrame", true)}, [this](const labelArgs& a) {
        if (auto n = a.text(0)) addNestedKinolet(*n, a.flag(1));
    });
    // The frame number is dropped here; what remains of the call is the trace line for an unknown
    // label.
    flashOps_.add("returnLabelFrame", {P::text("label")}, [this](const labelArgs& a) {
        if (auto n = a.text(0)) returnLabelFrame(*n);
    });
    flashOps_.add("clearloaderAndDisplay", {}, [this](const labelArgs&) { clearloaderAndDisplay(); });
}

} // namespace quorbit
