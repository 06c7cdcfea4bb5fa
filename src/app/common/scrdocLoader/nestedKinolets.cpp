/*
 * Keeps one shared entry per child name and drives the clips behind those entries. monitorList
 * points at the same entry objects as lstmcs, so a refresh made through lookup shows in both.
 * playMC and stopMC refresh the entry, forget its last fired label when a target is given, and let
 * the layer turn that target into a frame. checkLabel later compares the current label of each
 * watched child with preLabel and passes a new one to the owner.
 */
#include "app/common/scrdocLoader/nestedKinolets.h"

#include <algorithm>

#include "app/common/scrdocLoader/loaderScrdocCallback.h"
#include "app/common/scrdocLoader/scrdocLayer.h"
#include "platform/timeline/Clip.h"

namespace quorbit {

using plat::timeline::Clip;

nestedKinolets::nestedKinolets(scrdocLayer* layer, loaderScrdocCallback* owner)
    : thescrdocLayer(layer), theloaderCallback(owner) {}

// Ending the lifetime turns the token held by a running checkLabel false, so its loop leaves
// without touching this object again.
nestedKinolets::~nestedKinolets() { life_.end(); }

// A new entry has no clip until a lookup fills it, so stopAll passes over it until then.
void nestedKinolets::addMC(const std::string& name) {
    for (const auto& e : lstmcs)
        if (e->id == name) return;
    auto e = std::make_shared<nestedEntry>();
    e->id = name;
    lstmcs.push_back(std::move(e));
    itotMCs = static_cast<int>(lstmcs.size());
}

// Also null when the name belongs to a child that is not a Clip, or after destroy() has cleared
// the layer pointer.
std::shared_ptr<Clip> nestedKinolets::getMC(std::string_view name) const {
    if (!thescrdocLayer || !thescrdocLayer->thismc) return nullptr;
    return std::dynamic_pointer_cast<Clip>(thescrdocLayer->thismc->childByName(name));
}

std::shared_ptr<nestedEntry> nestedKinolets::lookup(const std::string& name) {
    std::shared_ptr<nestedEntry> entry;
    for (const auto& e : lstmcs)
        if (e->id == name) {
            entry = e;
            break;
        }
    if (!entry) {
        addMC(name);
        entry = lstmcs.back();
    }
    entry->mc = getMC(name);
    entry->frameLabels = scrdocLayer::filterOutLabelsGlobal(entry->mc.get());
    return entry;
}

bool nestedKinolets::isWatched(std::string_view name) const {
    return std::any_of(monitorList.begin(), monitorList.end(), [&](const auto& e) { return e->id == name; });
}

std::shared_ptr<nestedEntry> nestedKinolets::addToMonitorList(const std::string& name) {
    std::shared_ptr<nestedEntry> entry = lookup(name);
    // A second occurrence would change nothing a check or pause does: keep one.
    if (std::find(monitorList.begin(), monitorList.end(), entry) == monitorList.end()) monitorList.push_back(entry);
    return entry;
}

void nestedKinolets::removeFromMonitorList(const std::string& name) {
    const auto it = std::find_if(monitorList.begin(), monitorList.end(), [&](const auto& e) { return e->id == name; });
    if (it != monitorList.end()) monitorList.erase(it);
}

namespace {
// The child stands on a label other than the last one fired on it.
bool labelDue(const nestedEntry& entry) {
    if (!entry.mc) return false;
    const std::string* label = entry.mc->frameLabel();
    return label && !(entry.preLabel && *entry.preLabel == *label);
}
} // namespace

void nestedKinolets::checkLabel() {
    // Runs at every frame: most frames fire nothing, and only then is the list copied.
    if (std::none_of(monitorList.begin(), monitorList.end(), [](const auto& e) { return labelDue(*e); })) return;
    const plat::LifeToken alive = life_.token();
    const auto watched = monitorList; // a callback may change the list
    for (const auto& entry : watched) {
        // Tested again for each child, because the callback for an earlier one may have moved this
        // child or reset its preLabel.
        if (!labelDue(*entry)) continue;
        // A callback that looks this name up replaces entry->mc, so the clip is held here through
        // the call.
        const std::shared_ptr<Clip> mc = entry->mc;
        const std::string* label = mc->frameLabel();
        // Recorded before the callback, so a check started from inside it does not fire the same
        // label again.
        entry->preLabel = *label;
        const std::vector<labelCommand> commands = labelgrammar::parseLabels(*label);
        if (theloaderCallback) theloaderCallback->labelCallBacknestedMC(commands, mc);
        if (!alive) return;
    }
}

void nestedKinolets::playMC(const std::string& name, const std::optional<std::string>& label) {
    const std::shared_ptr<nestedEntry> entry = addToMonitorList(name);
    entry->mc = getMC(name);
    if (entry->mc) entry->isPlaying = true;
    if (thescrdocLayer) thescrdocLayer->monitorLayer(true);
    if (!entry->mc) return;
    if (label) {
        // With preLabel at "open", a jump to "open" would count as already fired; after the reset
        // the next check fires it.
        entry->preLabel.reset();
        const int f =
            thescrdocLayer
                ? thescrdocLayer->returnLabelFrame(*label, entry->frameLabels ? &*entry->frameLabels : nullptr)
                : -1;
        if (f != -1) entry->mc->gotoAndPlay(f);
    } else {
        entry->mc->play();
    }
}

void nestedKinolets::stopMC(const std::string& name, const std::optional<std::string>& label) {
    // Taken before addToMonitorList, which puts the name on the list in any case. With A and B
    // watched, stopping A leaves B, A; stopping an unwatched C adds it and takes it off again.
    const bool wasWatched = isWatched(name);
    const std::shared_ptr<nestedEntry> entry = addToMonitorList(name);
    entry->mc = getMC(name);
    if (entry->mc) entry->isPlaying = false;
    if (entry->mc) {
        if (label) {
            entry->preLabel.reset();
            const int f =
                thescrdocLayer
                    ? thescrdocLayer->returnLabelFrame(*label, entry->frameLabels ? &*entry->frameLabels : nullptr)
                    : -1;
            if (f != -1) entry->mc->gotoAndStop(f);
        } else {
            entry->mc->stop();
        }
    }
    // Appending and then removing the first occurrence: a watched child moves to the end of the
    // watch order, an unwatched one stays unwatched.
    removeFromMonitorList(name);
    if (wasWatched) monitorList.push_back(entry);
}

void nestedKinolets::pause(bool on) {
    for (const auto& e : monitorList) {
        // isPlaying stays set during a pause, which is how pause(false) knows which children to
        // start.
        if (!e->isPlaying || !e->mc) continue;
        if (on) e->mc->stop();
        else e->mc->play();
    }
}

void nestedKinolets::stopAll() {
    for (const auto& e : lstmcs)
        if (e->mc) e->mc->stop();
}

void nestedKinolets::destroy() {
    // Has to come before the clearing, since the clips to stop are reached through lstmcs.
    stopAll();
    lstmcs.clear();
    monitorList.clear();
    thescrdocLayer = nullptr;
    itotMCs = 0;
    theloaderCallback = nullptr;
}

} // namespace quorbit
