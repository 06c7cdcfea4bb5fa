/*
 * Links one document layer to the controller above it and turns the document's frame-label
 * commands into calls on that layer. Commands arrive through labelCallBack or, for child clips,
 * labelCallBacknestedMC; both pass them to runCommand, which picks an operation table by the
 * command's type. The entries of customOps_ lead back to this class's own methods, which mostly
 * forward to the layer. destroyed_ shuts the object down while it still exists, and life_ lets a
 * running method notice that a command has deleted it.
 */
#include "app/common/scrdocLoader/timelinemc.h"

#include "platform/runtime/Runtime.h"
#include "platform/timeline/Clip.h"

namespace quorbit {

timelinemc::timelinemc(scrdocServices& services, callBackTimeline* controller)
    : thescrdocLayer(std::make_unique<scrdocLayer>(services)), thecallBackTimeline(controller) {
    using P = labelParam;
    const labelValue null{};
    // The lambdas call virtual methods, so a label reaches a controller's override of playMC and
    // the others. The table keeps `this`, which is why the class cannot be copied.
    customOps_.add("playMC", {P::text("frame", null), P::text("child", null)},
                   [this](const labelArgs& a) { playMC(a.text(0), a.text(1)); });
    customOps_.add("stopMC", {P::text("frame", null), P::text("child", null)},
                   [this](const labelArgs& a) { stopMC(a.text(0), a.text(1)); });
    customOps_.add("checkLabel", {P::flag("force", false)}, [this](const labelArgs& a) { checkLabel(a.flag(0)); });
    customOps_.add("monitorLayer", {P::flag("on", true)}, [this](const labelArgs& a) { monitorLayer(a.flag(0)); });
    customOps_.add("pause", {P::flag("on")}, [this](const labelArgs& a) { pause(a.flag(0)); });
    customOps_.add("stopAll", {}, [this](const labelArgs&) { stopAll(); });
    customOps_.add("addNestedKinolet", {P::text("child")}, [this](const labelArgs& a) {
        if (auto n = a.text(0)) addNestedKinolet(*n);
    });
    customOps_.add("unloadContent", {}, [this](const labelArgs&) { unloadContent(); });
}

timelinemc::~timelinemc() { life_.end(); }

void timelinemc::loadScrdoc(const std::string& file) {
    if (destroyed_) return;
    thescrdocLayer->loadLayer(file, this);
}

void timelinemc::contentLoaded(scrdocLayer& layer) {
    if (destroyed_) return;
    // Set before the report, so that scrdocLoaded already finds the new clip in `thismc`.
    thismc = layer.thismc;
    if (thecallBackTimeline) thecallBackTimeline->scrdocLoaded(*this);
}

void timelinemc::contentFailed(scrdocLayer&, const std::string& reason) {
    if (destroyed_) return;
    if (thecallBackTimeline) thecallBackTimeline->scrdocFailed(*this, reason);
}

void timelinemc::unloadContent() { thescrdocLayer->clearloaderAndDisplay(); }

// A type other than "flash" or "custom" is dropped without effect, as is "flash" when allowFlash
// is false.
void timelinemc::runCommand(const labelCommand& command, bool allowFlash) {
    if (command.typeStr == "flash") {
        if (allowFlash)
            thescrdocLayer->callFunction(thescrdocLayer->flashOperations(), command.functionStr, command.parametersStr);
    } else if (command.typeStr == "custom") {
        thescrdocLayer->callFunction(customOps_, command.functionStr, command.parametersStr);
    }
}

void timelinemc::labelCallBack(const std::vector<labelCommand>& commands) {
    // Held on the stack because a command may delete this object: the token must be tested before
    // the next turn of the loop reads destroyed_.
    const plat::LifeToken alive = life_.token();
    for (const labelCommand& c : commands) {
        if (destroyed_) return;
        runCommand(c, true);
        if (!alive) return;
    }
}

void timelinemc::labelCallBacknestedMC(const std::vector<labelCommand>& commands,
                                       const std::shared_ptr<plat::timeline::Clip>& child) {
    const plat::LifeToken alive = life_.token();
    for (const labelCommand& original : commands) {
        if (destroyed_) return;
        if (original.typeStr != "custom") continue;
        if (child && original.parametersStr.size() == 1 &&
            (original.functionStr == "playMC" || original.functionStr == "stopMC")) {
            // Works on a copy, as the commands are const. With a child named "leaf", playMC with
            // the one parameter "5" runs as playMC("5", "leaf"); with no parameter or with two it
            // runs unchanged.
            labelCommand c = original;
            c.parametersStr.emplace_back(child->name());
            runCommand(c, false);
        } else {
            runCommand(original, false);
        }
        if (!alive) return;
    }
}

std::shared_ptr<plat::timeline::Clip> timelinemc::addNestedKinolet(const std::string& name) {
    return thescrdocLayer->addNestedKinolet(name, true);
}

void timelinemc::playMC(const std::optional<std::string>& frame, const std::optional<std::string>& child) {
    thescrdocLayer->playMC(frame, child);
}

void timelinemc::stopMC(const std::optional<std::string>& frame, const std::optional<std::string>& child) {
    thescrdocLayer->stopMC(frame, child);
}

void timelinemc::checkLabel(bool force) {
    if (destroyed_) return;
    if (!force) {
        thescrdocLayer->checkLabel();
        return;
    }
    const plat::LifeToken alive = life_.token();
    scrdocLayer* layer = thescrdocLayer.get();
    const bool saved = layer->b_isMonitoring;
    layer->monitorLayer(true);
    layer->checkLabel();
    // The check can run label commands that delete this controller, and the layer goes with it, so
    // the earlier setting is put back only while the token holds.
    if (!alive) return;
    layer->monitorLayer(saved);
}

void timelinemc::monitorLayer(bool on) { thescrdocLayer->monitorLayer(on); }

void timelinemc::pause(bool on) { thescrdocLayer->pause(on); }

void timelinemc::stopAll() { thescrdocLayer->stopAll(); }

void timelinemc::destroy() {
    if (destroyed_) return;
    // Set before unloading, so that a report or a second destroy() arriving during the teardown
    // returns at once.
    destroyed_ = true;
    unloadContent();
    thescrdocLayer->destroy();
}

} // namespace quorbit
