#pragma once
// The root object of the GPU stage. It holds the game side's shared services: the statics name
// the services of the running stage, and each Root owns its own. A Root frees only what it owns
// and clears a static only while it still names its own service, so the delayed tear-down of an
// old stage never touches a newer stage's store, audio player, level flow or effects.
//
// It watches for a lost GPU context: a new context after a loss leaves the level (code 4), or,
// when the loss came during the first load, frees the load and returns to the level menu.
#include <memory>
#include <optional>
#include <string>

#include "app/stage/GameCombined.h"
#include "app/stage/stageServices.h"
#include "platform/stage2d/Container.h"
#include "platform/stage2d/Juggler.h"

namespace plat::stage2d {
class AssetStore;
class Stage;
} // namespace plat::stage2d

namespace quorbit {

class audioXML;
class Scaffold_Mobile;

class Root : public plat::stage2d::Sprite {
public:
    Root(gameStageServices services, plat::stage2d::Stage& stage);
    ~Root() override;

    // The running stage's services (the store stays, emptied, after its stage ended).
    static plat::stage2d::AssetStore* assets() { return assets_.get(); }
    static audioXML* audioManager() { return audioManager_; }
    static GameCombined* theGameCombined;
    static commandHelpOverlay* thecommandsHelp;

    void start(std::shared_ptr<plat::stage2d::AssetStore> assets, int thegame, stageShell* thenative2DStage = nullptr,
               Scaffold_Mobile* theScaffold = nullptr);
    void initforlostcontextwhileloading(std::shared_ptr<plat::stage2d::AssetStore> assets,
                                        Scaffold_Mobile* theScaffold = nullptr, stageShell* thenative2DStage = nullptr);
    void addContext3dforContextlost(bool b_add = true);
    void resetlostcontext();
    void AssetManagerAfterlostContext();
    void loadMazeLevel(int iLevel = -1, int iMaze = -1);
    void destroy();
    // From the first atlas description in the store whose name begins with prefix and that
    // describes a sub-texture of that name: the attribute's value; empty when there is none.
    static std::optional<std::string> getPropertyFromXmls(const std::string& prefix, const std::string& textureName,
                                                          const std::string& attribute);

    // Own services.
    plat::stage2d::AssetStore* store() const { return store_.get(); }
    const std::shared_ptr<plat::stage2d::AssetStore>& storeHandle() const { return store_; }
    audioXML* audio() const { return audio_.get(); }
    GameCombined* flow() const { return flow_.get(); }
    particleRegistry* particles() const { return particles_.get(); }
    particleRegistry* makeParticles();

    plat::stage2d::Stage& glintStage() const { return stage_; }
    plat::stage2d::Juggler& juggler() const;
    stageShell& shell() const { return services_.shell; }
    stageSettings& settings() const { return services_.settings; }
    const gameStageServices& services() const { return services_; }
    Scaffold_Mobile* theScaffold() const { return theScaffold_; }
    bool b_add() const { return b_add_; }
    const char* typeName() const override { return "Root"; }

private:
    void useStore(std::shared_ptr<plat::stage2d::AssetStore> store);

    static std::shared_ptr<plat::stage2d::AssetStore> assets_;
    static audioXML* audioManager_;

    gameStageServices services_;
    plat::stage2d::Stage& stage_;
    Scaffold_Mobile* theScaffold_ = nullptr;
    bool b_add_ = false;
    bool started_ = false;
    std::shared_ptr<plat::stage2d::AssetStore> store_;
    std::unique_ptr<audioXML> audio_;
    std::unique_ptr<GameCombined> flow_;
    std::unique_ptr<particleRegistry> particles_;
    plat::TimerId returnCall_ = plat::kNoTimer;
    plat::Lifetime life_; // guards the calls handed to the schedulers
};

} // namespace quorbit
