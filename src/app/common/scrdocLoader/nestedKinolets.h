#pragma once
// The registry of a loaded document's direct child clips, by instance name: plays and stops them
// by frame label or number, watches the labels of the children that have been played, and hands
// their fired labels to the owner (labelCallBacknestedMC).
//
// Every lookup refreshes an entry: `mc` becomes the child standing under that name now (null when
// none) and `frameLabels` its label table. Watching: a child played through the registry stays
// watched until the registry goes; stopping does not end the watching (it moves the child to the
// end of the watch order), and a child that was only stopped is not watched. Each child is on
// the watch list at most once.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/scrdocLoader/labelCommand.h"
#include "platform/runtime/Lifetime.h"

namespace plat::timeline {
class Clip;
}

namespace quorbit {

class scrdocLayer;
class loaderScrdocCallback;

struct nestedEntry {
    std::string id;
    std::shared_ptr<plat::timeline::Clip> mc; // as found at the last lookup
    std::optional<std::string> preLabel; // last label fired on this child
    bool isPlaying = false;
    std::optional<std::vector<frameLabelEntry>> frameLabels;
};

class nestedKinolets {
public:
    nestedKinolets(scrdocLayer* layer, loaderScrdocCallback* owner);
    ~nestedKinolets();
    nestedKinolets(const nestedKinolets&) = delete;
    nestedKinolets& operator=(const nestedKinolets&) = delete;

    std::vector<std::shared_ptr<nestedEntry>> lstmcs;
    std::vector<std::shared_ptr<nestedEntry>> monitorList;
    scrdocLayer* thescrdocLayer;
    int itotMCs = 0;
    loaderScrdocCallback* theloaderCallback;

    void addMC(const std::string& name);
    std::shared_ptr<plat::timeline::Clip> getMC(std::string_view name) const;
    std::shared_ptr<nestedEntry> addToMonitorList(const std::string& name);
    void removeFromMonitorList(const std::string& name);
    void checkLabel();
    void playMC(const std::string& name, const std::optional<std::string>& label = std::nullopt);
    void stopMC(const std::string& name, const std::optional<std::string>& label = std::nullopt);
    void pause(bool on);
    void stopAll();
    void destroy();

    // The entry for a name (looked up and refreshed; registered when missing).
    std::shared_ptr<nestedEntry> lookup(const std::string& name);
    bool isWatched(std::string_view name) const;

private:
    plat::Lifetime life_;
};

} // namespace quorbit
