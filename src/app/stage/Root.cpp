/*
 * Owns the store, audio player, effects and level flow of one stage and ties them to its GPU
 * context events. start() builds them in order of dependence, the store first and the flow last,
 * and then hands the first step code to the flow. A lost context goes through the flow if there is
 * one, otherwise straight back to the level menu. destroy() takes everything down again and clears
 * only those statics that still point to this Root's services.
 */
#include "app/stage/Root.h"

#include "app/audio/audioXML.h"
#include "app/stage/Scaffold_Mobile.h"
#include "platform/runtime/Runtime.h"
#include "platform/stage2d/AssetStore.h"
#include "platform/stage2d/Stage.h"

using namespace std::chrono_literals;

namespace quorbit {

using plat::stage2d::AssetStore;

std::shared_ptr<AssetStore> Root::assets_;
audioXML* Root::audioManager_ = nullptr;
GameCombined* Root::theGameCombined = nullptr;
commandHelpOverlay* Root::thecommandsHelp = nullptr;

Root::Root(gameStageServices services, plat::stage2d::Stage& stage) : services_(std::move(services)), stage_(stage) {
    setName("Root");
}

// destroy() may have run before; its steps check or reset what they free, so the second pass finds
// nothing to do twice. The stage must still exist here, as the scheduler and context event are
// reached through it.
Root::~Root() { destroy(); }

plat::stage2d::Juggler& Root::juggler() const { return stage_.juggler(); }

void Root::useStore(std::shared_ptr<AssetStore> store) {
    // The listener captures this, so it must leave the old store when another takes its place.
    // Setting the same store again keeps the listener.
    if (store_ && store_ != store) store_->texturesRestored.removeOwner(this);
    store_ = std::move(store);
    assets_ = store_;
}

void Root::initforlostcontextwhileloading(std::shared_ptr<AssetStore> assets, Scaffold_Mobile* theScaffold,
                                          stageShell* /*thenative2DStage: the shell comes with the services*/) {
    if (theScaffold) theScaffold_ = theScaffold;
    if (assets) useStore(std::move(assets));
    // A watch that is already on is left as it is.
    if (!b_add_) addContext3dforContextlost(true);
}

void Root::start(std::shared_ptr<AssetStore> assets, int thegame, stageShell* /*thenative2DStage*/,
                 Scaffold_Mobile* theScaffold) {
    if (theScaffold) {
        theScaffold_ = theScaffold;
        thecommandsHelp = theScaffold->thecommandshelp();
    }
    addContext3dforContextlost(true);
    useStore(std::move(assets));
    if (services_.audio) {
        // The audio player's list lookup holds the store weakly: it does not keep the store alive,
        // and once the store is gone the lookup yields null.
        std::weak_ptr<AssetStore> weakStore = store_;
        stageSettings& settings = services_.settings;
        audioServices as{services_.runtime,
                         *services_.audio,
                         services_.folders,
                         juggler(),
                         [&settings] { return settings.musicOn(); },
                         [weakStore](const std::string& name) -> audioList {
                             auto s = weakStore.lock();
                             return s ? s->getXmlShared(name) : nullptr;
                         }};
        audio_ = std::make_unique<audioXML>(audioVariant::game, std::move(as), "audio");
        audioManager_ = audio_.get();
    }
    flow_ = std::make_unique<GameCombined>(*this);
    // Published before playGame(), so scenes created during the first step can already reach the
    // flow through the static.
    theGameCombined = flow_.get();
    started_ = true;
    flow_->playGame(thegame);
    if (store_) store_->texturesRestored.add(this, [this] { AssetManagerAfterlostContext(); });
}

// Creates the registry on the first call and returns the same one later. Without a factory the
// result is null, so callers have to check it.
particleRegistry* Root::makeParticles() {
    if (!particles_ && services_.games.particles) particles_ = services_.games.particles(*this);
    if (particles_) GameCombined::theparticleManager = particles_.get();
    return particles_.get();
}

void Root::addContext3dforContextlost(bool b_add) {
    b_add_ = b_add;
    // Removing first keeps a single registration however often this is called with true; two would
    // handle one loss twice.
    stage_.contextCreated().removeOwner(this);
    if (b_add) stage_.contextCreated().add(this, [this] { resetlostcontext(); });
}

void Root::resetlostcontext() {
    // An unfinished load is dropped before anything else, since the level it was for is being
    // left.
    if (store_ && store_->isLoading()) store_->purge();
    shell().showmessageContext(true);
    if (flow_) {
        // The flow cancels its own pending steps and makes the delayed return itself, so the rest
        // of this method is only for a loss before start() has made a flow.
        flow_->playGame(4, false, true);
        return;
    }
    Scaffold_Mobile::timeoutforDestroy = 3s;
    shell().endProgress();
    // One return at a time: a second loss within the 500 ms finds the id set and queues nothing
    // more.
    if (returnCall_ == plat::kNoTimer)
        returnCall_ = juggler().delayedCall(life_.guard([this] {
            returnCall_ = plat::kNoTimer; // a later loss returns again
            shell().goBacktoLevels(false, true);
        }),
                                            500ms);
}

void Root::AssetManagerAfterlostContext() {
    // Before start() has completed there is no running level to uncover, so the message stays.
    if (started_) shell().showmessageContext(false);
}

void Root::loadMazeLevel(int iLevel, int iMaze) {
    if (flow_) flow_->loadMazeLevel(iLevel, iMaze);
}

std::optional<std::string> Root::getPropertyFromXmls(const std::string& prefix, const std::string& textureName,
                                                     const std::string& attribute) {
    AssetStore* store = assets();
    if (!store) return std::nullopt;
    for (const std::string& name : store->getXmlNames(prefix)) {
        const pugi::xml_document* doc = store->getXml(name);
        // Other XML files in the store can share the prefix; only texture atlas descriptions are
        // searched.
        if (!doc || std::string_view(doc->document_element().name()) != "TextureAtlas") continue;
        const pugi::xml_node sub =
            doc->document_element().find_child_by_attribute("SubTexture", "name", textureName.c_str());
        if (!sub) continue;
        if (const pugi::xml_attribute a = sub.attribute(attribute.c_str())) return std::string(a.value());
        // The first atlas that has the sub-texture decides. If the attribute is missing there,
        // later atlases are not tried.
        return std::nullopt;
    }
    return std::nullopt;
}

void Root::destroy() {
    // Invalidates the guarded return call first, so it cannot act on a Root that is being taken
    // down.
    life_.renew();
    addContext3dforContextlost(false);
    if (returnCall_ != plat::kNoTimer) juggler().removeByID(returnCall_);
    returnCall_ = plat::kNoTimer;
    // Effects go before the flow, because the transition effect's completion captures the flow and
    // must not outlive it.
    if (particles_) {
        particles_->destroy();
        if (GameCombined::theparticleManager == particles_.get()) GameCombined::theparticleManager = nullptr;
        particles_.reset();
    }
    if (flow_) {
        // This removes the games only; the flow's pending calls are cancelled by its destructor at
        // the reset, while the scheduler can still be reached through this Root.
        flow_->destroy();
        if (theGameCombined == flow_.get()) theGameCombined = nullptr;
        flow_.reset();
    }
    if (audio_) {
        audio_->destroy();
        if (audioManager_ == audio_.get()) audioManager_ = nullptr;
        audio_.reset();
    }
    // The store comes last, after the games and effects that draw with its textures. The pointer
    // is kept, so store() and assets() still return the emptied store.
    if (store_) {
        store_->texturesRestored.removeOwner(this);
        store_->purge();
        store_->setContext(nullptr);
    }
    started_ = false;
}

} // namespace quorbit
