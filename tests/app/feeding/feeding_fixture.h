#pragma once
// The feeding game on a GPU stage of its own, on the virtual clock: a Root with a recording
// shell, settings, the packaged audio list and sounds (real lengths, virtual backend), a
// recording particle registry, and in-memory pictures under every texture name the game uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../stage/fixture.h"
#include "app/audio/audioXML.h"
#include "app/audio/game2/lipsManager.h"
#include "app/feeding/Game2.h"
#include "app/feeding/ambientCaterpillarMovments.h"
#include "app/feeding/caterpillarFeeder.h"
#include "app/feeding/foodItem.h"
#include "app/feeding/game2Controller.h"
#include "app/feeding/makeDecisions.h"
#include "app/feeding/quorbit.h"
#include "app/feeding/randomIncidentalAnimations.h"
#include "app/feeding/scoreBoard.h"
#include "app/feeding/treeviewAnimation.h"
#include "app/stage/glintResizer.h"
#include "app/stage/kinoletButton.h"
#include "platform/stage2d/Texture.h"

namespace fdt {

using namespace quorbit;
using namespace plat::stage2d;

// Effects as the registry reports them: refused while one of that name is still attached.
struct Effects : particleRegistry {
    struct started {
        std::string name;
        double x, y, seconds, scale;
        std::shared_ptr<Sprite> effect;
        std::function<void()> done;
        Container* parent;
    };
    std::vector<started> log;
    int refused = 0;
    bool refuseAll = false;

    std::shared_ptr<DisplayObject> createParticles(const std::string& sid, Container& parent, double x, double y,
                                                   double seconds, std::function<void()> cb, double scale) override {
        if (refuseAll || running(sid)) {
            ++refused;
            return nullptr;
        }
        auto e = std::make_shared<Sprite>();
        e->setName(sid);
        parent.addChild(e);
        log.push_back({sid, x, y, seconds, scale, e, std::move(cb), &parent});
        return e;
    }
    bool running(const std::string& sid) const {
        for (auto& s : log)
            if (s.name == sid && s.effect && s.effect->parent()) return true;
        return false;
    }
    // The last particle of the newest effect of that name is gone.
    bool finish(const std::string& sid) {
        for (auto it = log.rbegin(); it != log.rend(); ++it)
            if (it->name == sid && it->effect && it->effect->parent()) {
                it->effect->removeFromParent();
                if (auto f = std::move(it->done)) f();
                return true;
            }
        return false;
    }
    int count(const std::string& sid) const {
        return int(std::count_if(log.begin(), log.end(), [&](const started& s) { return s.name == sid; }));
    }
    void pauseResumeAnimation(DisplayObject&, bool) override {}
    void stopAnim(const std::string&) override {}
    void clearReset(const std::string& sid) override {
        for (auto& s : log)
            if ((sid == "*" || s.name == sid) && s.effect && s.effect->parent()) {
                s.effect->removeFromParent();
                s.done = nullptr;
            }
    }
    void destroy() override { clearReset("*"); }
};

// A picture of w x h points (texture scale 1) shared by n frames named prefix0000...
inline void addSequence(AssetStore& store, const std::string& prefix, int n, int w, int h) {
    auto source = std::make_shared<TextureSource>(plat::Pixmap(w, h), prefix);
    char name[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(name, sizeof name, "%s%04d", prefix.c_str(), i);
        store.addTexture(name, std::make_shared<Texture>(source, 1.0));
    }
}
inline void addPicture(AssetStore& store, const std::string& name, int w, int h) {
    store.addTexture(name, std::make_shared<Texture>(std::make_shared<TextureSource>(plat::Pixmap(w, h), name), 1.0));
}

// Every texture name of the feeding game with the frame counts its clips play; `damaged` gives
// sequences fewer frames (an atlas whose frame map lost some), 0 leaving one out.
inline void addFeedingTextures(AssetStore& store, const std::map<std::string, int>& damaged = {}) {
    const auto addSequence = [&](AssetStore& s, const std::string& prefix, int n, int w, int h) {
        const auto d = damaged.find(prefix);
        fdt::addSequence(s, prefix, d == damaged.end() ? n : d->second, w, h);
    };
    addPicture(store, "Background", 720, 360);
    addSequence(store, "Palms", 2, 176, 120);
    addPicture(store, "Palmsforegrnd", 176, 120);
    addSequence(store, "BeetleWithShadow", 320, 130, 40);
    addSequence(store, "Bush", 2, 94, 84);
    addPicture(store, "Bushforegrnd", 94, 84);
    addSequence(store, "Mushroom2", 26, 36, 40);
    addSequence(store, "L01_QRBBody", 415, 130, 112);
    addSequence(store, "L02_QRBHead", 412, 78, 109);
    addSequence(store, "L01_Tree", 1, 230, 436);
    addSequence(store, "L02_Vines", 14, 90, 300);
    addSequence(store, "Leaf1", 7, 79, 72);
    for (int i = 1; i <= 10; ++i) {
        char n[32];
        std::snprintf(n, sizeof n, "numbers%04d", i);
        addPicture(store, n, 30, 40);
        std::snprintf(n, sizeof n, "numberstext%04d", i);
        addPicture(store, n, 90, 30);
    }
    addSequence(store, "Game2HUD", 2, 75, 53);
}

struct FeedingFixture {
    testsupport::ScratchFolder dir;
    plat::VirtualClock clock;
    plat::Runtime rt;
    plat::Folders folders{QUORBIT_TEST_APP_DIR, [this] {
                              std::filesystem::create_directories(dir / "storage");
                              return dir / "storage";
                          }()};
    plat::VirtualAudioEngine audio{rt};
    stt::CallLog log;
    stt::FakeShell shell{log};
    stt::FakeSettings settings;
    Effects* effects = nullptr;
    std::unique_ptr<plat::Renderer> renderer;
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Root> root;
    std::shared_ptr<AssetStore> store;
    std::shared_ptr<Game2> game;
    // Scripted random numbers first (in order), then the runtime's seeded source.
    std::deque<double> script;

    // art: the packaged atlases of the screen's folder instead of plain pictures.
    explicit FeedingFixture(int w = 480, int h = 320, int level = 1, bool art = false)
        : rt(clock, testsupport::screenProfile(w, h)) {
        rt.trace().setEchoToStderr(false);
        rt.frames().setFrameRate(60);
        settings.level = level;
        glintResizer::ifullscreenWidth = unsigned(w);
        glintResizer::ifullscreenheight = unsigned(h);
        glintResizer::WIDTH = 480;
        glintResizer::HEIGHT = 320;
        glintResizer::updateScaleValue();
        glintResizer::b_iphonex = w == 2436 && h == 1125;
        glintResizer::assetScale = 4;
        const double s = glintResizer::scaleFactor;
        Scaffold_Mobile::xOffset = (w - 480 * s) / (2 * s);
        Scaffold_Mobile::yOffset = (h - 320 * s) / (2 * s);
        foodItem::b_oneDragged = false;
        kinoletButton::thebugFixOnlyOneClickable = nullptr;
        gameStageServices services{rt, folders, shell, settings, &audio, nullptr, nullptr, nullptr, {}};
        services.games.particles = [this](Root&) {
            auto r = std::make_unique<Effects>();
            effects = r.get();
            return r;
        };
        if (art) renderer = plat::Renderer::createHeadless(w, h);
        stage = Stage::create(rt, w, h, renderer.get());
        stage->install(nullptr);
        stage->start();
        root = std::make_shared<Root>(services, *stage);
        stage->addChild(root);
        store = std::make_shared<AssetStore>(rt, 4.0, stage->context());
        if (art) {
            const int folder = Scaffold_Mobile::folderFor(480 * s, 320 * s).first;
            store->enqueue(folders, FolderRoot::App, "assets/glint/textures/game2/" + std::to_string(folder) + "x");
            bool done = false;
            store->loadQueue([&](double r) { done = done || r >= 1; });
            for (int i = 0; i < 1000 && !done; ++i) rt.advance(5);
        } else {
            addFeedingTextures(*store);
        }
        useAudioList(std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint/audio/game2/audio.xml");
    }
    // The root starts (audio player, level flow at its maze phase, effects) with the first build,
    // so a test may change the audio list before.
    void startRoot() {
        if (started) return;
        started = true;
        root->start(store, 1); // no maze scene is made
    }
    bool started = false;
    ~FeedingFixture() {
        if (game) game->destroy();
        game.reset();
        root->destroy();
        stage->dispose();
        store.reset();
    }
    // The stage as it shows now.
    plat::Pixmap picture() { return renderer ? stage->drawToImage(*renderer) : plat::Pixmap(); }

    // The game player's event list (the packaged one unless a test gives its own text).
    void useAudioList(const std::filesystem::path& file) {
        auto doc = std::make_unique<pugi::xml_document>();
        doc->load_file(file.c_str());
        store->addXml("audio", std::move(doc));
    }
    void useAudioText(const std::string& text) {
        auto doc = std::make_unique<pugi::xml_document>();
        doc->load_string(text.c_str());
        store->addXml("audio", std::move(doc));
    }
    // The packaged list without the events for which `drop` is true.
    void useAudioListWithout(std::function<bool(const std::string&)> drop) {
        auto doc = std::make_unique<pugi::xml_document>();
        doc->load_file((std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint/audio/game2/audio.xml").c_str());
        std::vector<pugi::xml_node> gone;
        for (pugi::xml_node e : doc->document_element().children("event"))
            if (drop(e.attribute("eventname").value())) gone.push_back(e);
        for (auto& e : gone) doc->document_element().remove_child(e);
        store->addXml("audio", std::move(doc));
    }

    utils::randomSource random() {
        return [this] {
            if (!script.empty()) {
                const double r = script.front();
                script.pop_front();
                return r;
            }
            return rt.random().next();
        };
    }
    // The scene as the level flow adds it (its build runs then).
    Game2& build() {
        startRoot();
        game = std::make_shared<Game2>(*root, random());
        root->addChild(game);
        return *game;
    }
    Game2& play() {
        build();
        game->startMusic();
        game->startGame();
        return *game;
    }
    void run(double ms) { rt.advance(ms); }
    // Runs until the condition holds (checked each 1/60 s); false after `ms`.
    template <class F>
    bool runUntil(F done, double ms = 60000) {
        for (double t = 0; t < ms; t += 1000.0 / 60) {
            if (done()) return true;
            rt.advance(1000.0 / 60);
        }
        return done();
    }

    game2Controller& ctl() { return *game->controller(); }
    caterpillarFeeder& feeder() { return *ctl().thefoodItems; }
    makeDecisions& referee() { return *ctl().themakeDecisions; }
    ::quorbit::quorbit& cat() { return *ctl().thequorbit; }
    scoreBoard& board() { return *ctl().thescoreBoard; }
    treeviewAnimation& tree() { return *ctl().thetreeviewAnimation; }
    // The voice or effect playing on a kind now ("" when none): the recording's file name.
    std::string playing(const std::string& kind) {
        audioXML* a = root->audio();
        const plat::ChannelId ch = a ? a->channelOf(kind) : plat::kNoChannel;
        if (ch == plat::kNoChannel) return {};
        for (auto it = audio.plays().rbegin(); it != audio.plays().rend(); ++it)
            if (it->channel == ch) return it->file.stem().string();
        return {};
    }
    // Everything played so far, as file names without folder and extension.
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (auto& p : audio.plays()) out.push_back(p.file.stem().string());
        return out;
    }
    // How many plays so far had a file name beginning with `prefix`.
    int playedCount(const std::string& prefix) const {
        int n = 0;
        for (auto& f : played()) n += f.rfind(prefix, 0) == 0;
        return n;
    }

    // Stage pixels of an item's centre.
    plat::Point centreOf(const foodItem& item) {
        const plat::Rect b = item.containerWithNumber->getBounds(nullptr);
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    plat::Point headCentre() {
        const plat::Rect b = cat().getMc()->getBounds(nullptr);
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    // A drag of an item by a touch from its centre to a point, moving in `steps` frames.
    void drag(const foodItem& item, plat::Point to, int steps = 6, int id = 0) {
        const plat::Point from = centreOf(item);
        stage->injectTouch(id, TouchPhase::Began, from.x, from.y);
        run(1000.0 / 60);
        for (int i = 1; i <= steps; ++i) {
            const double f = double(i) / steps;
            stage->injectTouch(id, TouchPhase::Moved, from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
            run(1000.0 / 60);
        }
        stage->injectTouch(id, TouchPhase::Ended, to.x, to.y);
        run(1000.0 / 60);
    }
    void feedToHead(const foodItem& item) { drag(item, headCentre()); }

    // The round's items the referee would accept now, in list order.
    std::vector<foodItem*> acceptable() {
        std::vector<foodItem*> out;
        for (auto& it : feeder().lstFoodItems) {
            const bool hint = referee().b_OfferHint;
            if (referee().acceptFoodItem(*it, false)) out.push_back(it.get());
            referee().b_OfferHint = hint;
        }
        return out;
    }
    std::vector<foodItem*> wrong() {
        std::vector<foodItem*> out;
        for (auto& it : feeder().lstFoodItems) {
            const bool hint = referee().b_OfferHint;
            if (!referee().acceptFoodItem(*it, false)) out.push_back(it.get());
            referee().b_OfferHint = hint;
        }
        return out;
    }
    // The caterpillar's frame ranges as they start (by their end frames), sampled every display
    // frame while `ms` pass or until `until` holds.
    std::vector<int> watchRanges(double ms, std::function<bool()> until = {}) {
        std::vector<int> ends;
        int lastEnd = -1;
        bool lastPlaying = false;
        for (double t = 0; t < ms; t += 1000.0 / 60) {
            rt.advance(1000.0 / 60);
            if (!game || !game->controller() || !ctl().thequorbit) break;
            const auto& q = cat();
            if (q.b_playingAnimation && (!lastPlaying || q.iframeEndAnimation != lastEnd))
                ends.push_back(q.iframeEndAnimation);
            lastPlaying = q.b_playingAnimation;
            lastEnd = q.iframeEndAnimation;
            if (until && until()) break;
        }
        return ends;
    }

    // Every leaf of the round is shown and touchable (the vine has grown, no line locks them).
    bool leavesReady() {
        auto& items = feeder().lstFoodItems;
        if (items.empty()) return false;
        for (auto& it : items)
            if (!it->eventsOn() || !it->containerWithNumber->visible() || it->containerWithNumber->scaleX() < 1)
                return false;
        return !cat().anythingHappening();
    }
};

// The share of a leaf picture's blade, past its base (where the leaves of a clump meet), that
// lies under the other leaf pictures given. The leaf is modelled as the art draws it
// (tools/atlas/FeedingLeaves.cpp): a blade from the stem point (96.16 %, 79.18 % of the picture)
// to the tip (7 %, 10 %) after a stalk of 8 % of that length, its half-width
// 0.25 sin(pi u^0.85)^0.9 of the blade's length at u along it.
inline double coveredShare(const plat::stage2d::DisplayObject& leaf,
                           const std::vector<plat::stage2d::DisplayObject*>& above) {
    struct shape {
        plat::Point stem, axis;
        double len;
        explicit shape(const plat::Rect& r)
            : stem{r.x + 0.9616 * r.w, r.y + 0.7918 * r.h}, axis{r.x + 0.07 * r.w - stem.x, r.y + 0.1 * r.h - stem.y},
              len(std::hypot(axis.x, axis.y)) {}
        static double halfWidth(double u) {
            return 0.25 * std::pow(std::sin(std::numbers::pi * std::pow(u, 0.85)), 0.9);
        }
        plat::Point at(double u, double side) const {
            const double along = 0.08 * len + u * 0.92 * len, across = side * halfWidth(u) * 0.92 * len;
            const double ux = axis.x / len, uy = axis.y / len;
            return {stem.x + along * ux - across * uy, stem.y + along * uy + across * ux};
        }
        bool covers(plat::Point p) const {
            const double ux = axis.x / len, uy = axis.y / len;
            const double along = (p.x - stem.x) * ux + (p.y - stem.y) * uy;
            const double across = std::abs((p.x - stem.x) * uy - (p.y - stem.y) * ux);
            const double u = (along - 0.08 * len) / (0.92 * len);
            return u > 0 && u < 1 && across <= halfWidth(u) * 0.92 * len;
        }
    };
    const shape mine(leaf.localBounds());
    const plat::Affine toStage = leaf.getTransformationMatrix(nullptr);
    int points = 0, covered = 0;
    for (double u = 0.2; u < 0.96; u += 0.05)
        for (double side = -0.9; side < 0.91; side += 0.3) {
            const plat::Point p = toStage.apply(mine.at(u, side));
            ++points;
            for (const auto* o : above)
                if (shape(o->localBounds()).covers(o->getTransformationMatrix(nullptr).inverted().apply(p))) {
                    ++covered;
                    break;
                }
        }
    return points ? double(covered) / points : 0;
}

} // namespace fdt
