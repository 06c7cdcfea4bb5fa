/*
 * Builds the stage, the online services and the shared context, then loads two documents one after
 * the other and constructs `main` on the second. The constructor wires the callbacks before it
 * starts loading, because the completion handler hands context_ to `main`. One pair of load
 * handlers serves both documents, and progressLoaded_ tells them which one has just ended. Many
 * callbacks capture the session itself, so destroy() first clears those held by outside objects
 * and then takes the parts down.
 */
#include "app/shell/shellSession.h"

#include <optional>
#include <stdexcept>

#include "app/audio/frameSoundHooks.h"
#include "app/audio/soundFiles.h"
#include "app/menus/levelMenu.h"
#include "app/menus/menuAutomation.h"
#include "app/online/onlineServices.h"
#include "app/online/timelineProgress.h"
#include "app/common/Tallyhub/trackUsageApps.h"
#include "app/common/globalSettings.h"
#include "app/shell/kelvane/AirAlert.h"
#include "app/shell/kelvane/Pinning.h"
#include "app/shell/main.h"
#include "app/shell/onlineBridge.h"
#include "app/shell/partnerQuery.h"
#include "app/common/resizeForAndroid.h"
#include "app/common/scrdocLoader/scrdocServices.h"
#include "app/shell/gameScenes.h"
#include "platform/audio/FrameSounds.h"
#include "platform/automation/AutomationHooks.h"
#include "platform/render/DisplayLayer.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Folders.h"
#include "platform/timeline/DisplayEnv.h"
#include "platform/timeline/Stage.h"
#include "platform/timeline/scrdoc/DocumentLoader.h"

namespace quorbit {

namespace {
constexpr const char* kMainTimeline = "assets/mainTimeline.scrdoc";

class shellSessionImpl final : public shellSession {
public:
    shellSessionImpl(plat::Services& s, const plat::ProgramOptions& o, std::shared_ptr<menuProbe> probe)
        : probe_(std::move(probe)), services_(s), runtime_(*s.runtime), env_(runtime_.trace(), s.fonts),
          stage_(runtime_, env_), screens_{runtime_,
                                           env_,
                                           *s.folders,
                                           [] { return globalSettings::b_forceLoadingFromInsideApp; },
                                           [] { return globalSettings::videosVersion; },
                                           shellHooks{[](bool force) { main::startTimeoutFromMenus(force); },
                                                      [](const std::optional<std::string>& l) { main::playSfx(l); },
                                                      [this] { runtime_.app().requestExit(); }}},
          online_(onlineServicesFrom(s)),
          games_(gameScenes()), context_{s, env_, stage_, screens_, online_, {}, {}, &games_},
          documents_(runtime_.loop(), env_) {
        if (s.layers) s.layers->add(&stage_, plat::layer_z::kTimeline);
        if (s.audio) {
            frameSounds_ = std::make_unique<plat::FrameSounds>(
                *s.audio, runtime_.trace(), frameSoundLocator(*s.folders, runtime_.trace(), &runtime_.clock()));
            attachFrameSounds(env_, *frameSounds_);
        }
        resizeForAndroid::resetStatics();
        resizeForAndroid::trace = &runtime_.trace();
        // Defaults come before the program options, so that an option such as crossSells is not
        // overwritten by them.
        globalSettings::restoreDefaults();
        if (o.crossSells) globalSettings::b_disableCrossSells = false;
        if (!o.contentServer.empty()) {
            if (applyContentServer(onlineValues_, o.contentServer)) {
                // Trailing slashes are trimmed so that the joined path has just one: a base ending
                // in "//" still ends in "/graphql". Both partner endpoints get the same address.
                std::string base = o.contentServer;
                while (!base.empty() && base.back() == '/') base.pop_back();
                partner_.production = partner_.staging = base + "/graphql";
            } else {
                runtime_.trace().write("shell: --content-server " + o.contentServer + " is not an http(s) address");
            }
        }
        wireOnline();
        extensions_ = extensionHost{s.extensions, runtime_.device().manufacturer, &runtime_.trace()};
        context_.partner = [this] { return partner_; };
        context_.checkPinning = [this](std::function<void()> pinned, std::function<void()> notPinned) {
            Pinning::getInstance(extensions_).checkPinning(std::move(pinned), std::move(notPinned));
        };
        if (plat::AutomationHooks* h = s.automation) {
            // The label is looked up at each call, and there is none until the completion handler
            // has made the shell.
            h->mainLabel = [this]() -> std::optional<std::string> {
                if (!shell_) return std::nullopt;
                return shell_->currentLabel();
            };
            h->settingText = [](const std::string& name) { return globalSettings::valueText(name); };
        }
        if (probe_) {
            probe_->gateCode = [this]() -> std::optional<std::string> {
                return shell_ ? shell_->gateWaitingCode() : std::nullopt;
            };
            // Tests the shell, then its level menu, then the menu's input, so a question asked
            // before either object exists is answered with false.
            probe_->levelMenuReady = [this] {
                return shell_ && shell_->theLevelMenu() && shell_->theLevelMenu()->inputArmed();
            };
        }
        // Must stay last: the handlers set in there use the context, the online callbacks and the
        // extension host prepared above.
        loadDocuments();
    }
    ~shellSessionImpl() override { destroy(); }

    main* shell() const override { return shell_.get(); }

    void destroy() override {
        // The destructor calls this too, so an explicit destroy() beforehand turns the second run
        // into a no-op.
        if (destroyed_) return;
        destroyed_ = true;
        // These hooks belong to the services and capture this session; left in place, they would
        // be called on a destroyed object.
        if (plat::AutomationHooks* h = services_.automation) {
            h->mainLabel = nullptr;
            h->settingText = nullptr;
        }
        // The probe is shared with the caller and can outlive the session, so its callbacks are
        // cleared as well.
        if (probe_) {
            probe_->gateCode = nullptr;
            probe_->levelMenuReady = nullptr;
        }
        // A document completing now would construct a new `main`, so loading is cancelled before
        // the shell is taken down.
        documents_.cancel();
        // The shell's own destroy() runs while shell_ still points to it; from the reset on,
        // shell() returns null.
        if (shell_) shell_->destroy();
        shell_.reset();
        // The display environment was given the frame sounds at construction, so it lets go of
        // them before they are destroyed.
        detachFrameSounds(env_);
        if (frameSounds_) frameSounds_->destroy();
        Pinning::destroyInstance();
        AirAlert::destroyInstance();
        stage_.destroy();
        if (services_.layers) services_.layers->remove(&stage_);
        documents_.unloadAndStop();
    }

private:
    void wireOnline() {
        online_.settings = &onlineValues_;
        online_.saveData = [this] {
            // The online values go through the bridge before the save; in the other order the save
            // would run without them.
            onlineBridge::fromOnline(onlineValues_);
            main::saveData();
        };
        online_.showAlert = [this](systemAlert a) {
            runtime_.trace().write("shell: system alert [" + a.title + "] " + a.message);
            if (AirAlert* alerts = systemAlerts())
                alerts->showAlert(a.title, a.message, a.first, std::move(a.onFirst), a.second, std::move(a.onSecond));
            else if (a.onFirst)
                a.onFirst(); // as where alerts are not supported: nobody waits for a press that cannot come
        };
        online_.hideAlert = [this] {
            if (AirAlert* alerts = systemAlerts()) alerts->hideAlert();
        };
        online_.makeProgress = [this](plat::timeline::Container& parent) {
            runtime_.trace().write("shell: download dialog shown");
            return timelineProgress::create(env_, parent);
        };
        online_.track = [this](const std::string& eventName) {
            runtime_.trace().write("shell: analytics event " + eventName);
            // The tracker may be null; the event is then only traced.
            if (main::TallyhubTracker) main::TallyhubTracker->customevent(eventName);
        };
        // The stage size is read once, here; the online services are not told of a later change by
        // this class.
        online_.stageWidth = stage_.stageWidth();
        online_.stageHeight = stage_.stageHeight();
    }

    // The alert wrapper; null (with a trace) when the platform has no alert extension.
    AirAlert* systemAlerts() {
        // Only std::runtime_error counts as "no alerts"; any other exception passes to the caller.
        // The outcome is not remembered, so each showAlert or hideAlert asks again and traces
        // again on failure.
        try {
            return &AirAlert::getInstance(extensions_);
        } catch (const std::runtime_error& e) {
            runtime_.trace().write(std::string("shell: no system alerts (") + e.what() +
                                   "); the alert is answered at once");
            return nullptr;
        }
    }

    // The download dialog's document first (its class is made by name), then the main timeline.
    void loadDocuments() {
        // A failed download dialog is not fatal: the flag is set as if it had loaded and the main
        // timeline follows. A failure with the flag already set concerns the main timeline and
        // ends the app.
        documents_.onError = [this](plat::scrdoc::DocumentLoader&, const plat::scrdoc::ReadError& e) {
            if (!progressLoaded_) {
                runtime_.trace().write("shell: the download dialog cannot be loaded (" + e.text() + ")");
                progressLoaded_ = true;
                loadMainTimeline();
                return;
            }
            runtime_.trace().write("shell: the main timeline cannot be loaded (" + e.text() + "); the app ends");
            runtime_.app().requestExit();
        };
        documents_.onComplete = [this](plat::scrdoc::DocumentLoader& loader) {
            if (!progressLoaded_) {
                // Set before the next load starts, since these same handlers would otherwise take
                // the main timeline's result for the dialog's and load it again.
                progressLoaded_ = true;
                progressDocument_ = loader.content(); // its symbols stay in the class domain
                loadMainTimeline();
                return;
            }
            shell_ = std::make_unique<main>(context_, loader.content());
        };
        load(timelineProgress::kDocument);
    }

    void loadMainTimeline() { load(kMainTimeline); }

    void load(const char* relative) {
        std::vector<plat::scrdoc::LoadCandidate> candidates;
        // When the folders give no path for the document, the loader receives an empty candidate
        // list.
        if (auto p = services_.folders->inApp(relative)) candidates.push_back({*p, relative});
        documents_.load(std::move(candidates));
    }

    // Members are built in this order, whatever the initializer list says, and destroyed in
    // reverse. The context refers to the environment, stage, screens, online services and game
    // factories, so it has to stay below them; env_ likewise needs runtime_, and stage_ needs
    // env_.
    std::shared_ptr<menuProbe> probe_;
    plat::Services& services_;
    plat::Runtime& runtime_;
    plat::timeline::DisplayEnv env_;
    plat::timeline::Stage stage_;
    scrdocServices screens_;
    // online_.settings points to this object, so the two must live equally long.
    onlineSettings onlineValues_;
    onlineServices online_;
    partnerEndpoints partner_;
    gameFactories games_;
    extensionHost extensions_;
    shellContext context_;
    plat::scrdoc::DocumentLoader documents_;
    std::shared_ptr<plat::timeline::Clip> progressDocument_;
    std::unique_ptr<plat::FrameSounds> frameSounds_;
    std::unique_ptr<main> shell_;
    // True once the dialog's document has either loaded or failed; from then on a load result
    // belongs to the main timeline.
    bool progressLoaded_ = false;
    bool destroyed_ = false;
};

} // namespace

std::unique_ptr<shellSession> startShell(plat::Services& services, const plat::ProgramOptions& options,
                                         std::shared_ptr<menuProbe> menus) {
    // The session keeps a reference to the services, which must therefore outlive it; the options
    // are read only during construction.
    return std::make_unique<shellSessionImpl>(services, options, std::move(menus));
}

} // namespace quorbit
