// The scene and its round flow, played on the virtual clock.
#include "feeding_fixture.h"

namespace {

using namespace fdt;

TEST(FeedingScene, BuiltSceneHasRoundOneHiddenAndLockedAndNoHeadTap) {
    FeedingFixture f(480, 320, 1);
    f.build();
    ASSERT_NE(f.game->controller(), nullptr);
    auto& items = f.feeder().lstFoodItems;
    ASSERT_FALSE(items.empty());
    // Round one is laid out by build already, but its leaves stay invisible and deaf to touches
    // until play begins.
    for (auto& it : items) {
        EXPECT_FALSE(it->containerWithNumber->visible());
        EXPECT_FALSE(it->eventsOn());
    }
    EXPECT_FALSE(f.cat().gButtonTube);
    // This flag is static, shared by every controller in the process and not tied to this scene.
    EXPECT_TRUE(game2Controller::b_disableClicksOnstartUp);
    EXPECT_EQ(f.ctl().CURRENTROUND, 0);
    ASSERT_TRUE(f.referee().activeRound);
    EXPECT_EQ(f.referee().activeRound->game, roundKind::clumps);
}

TEST(FeedingScene, ZOrderPutsTheIncidentalLayerBetweenShadowAndBodyAndTheTopLayerOverTheLeaves) {
    FeedingFixture f(480, 320, 1);
    f.build();
    Sprite& g = *f.game;
    // A higher child index is drawn later and so on top. The indexes are comparable because these
    // objects are all looked up as children of the game itself.
    auto at = [&](DisplayObject* o) { return g.getChildIndex(o); };
    auto& c = f.ctl();
    EXPECT_LT(at(c.background.get()), at(f.cat().theMCShadow.get()));
    EXPECT_LT(at(f.cat().theMCShadow.get()), at(c.dragFlyLayer.get()));
    EXPECT_LT(at(c.dragFlyLayer.get()), at(f.cat().theMCBody.get()));
    EXPECT_LT(at(f.cat().theMCBody.get()), at(f.cat().theMCHead.get()));
    EXPECT_LT(at(f.cat().theMCHead.get()), at(c.thetreeviewAnimation.get()));
    EXPECT_LT(at(c.thetreeviewAnimation.get()), at(c.palms.get()));
    EXPECT_LT(at(c.mushroom.get()), at(f.board().theContainer.get()));
    // Each leaf is its own child of the game, so each must be checked between the board and the
    // top layer.
    for (auto& it : f.feeder().lstFoodItems) {
        EXPECT_LT(at(f.board().theContainer.get()), at(it->containerWithNumber.get()));
        EXPECT_LT(at(it->containerWithNumber.get()), at(c.mcLayerOnTop.get()));
    }
}

TEST(FeedingScene, PlayingALevelThroughWithRightAnswersEndsItOnce) {
    FeedingFixture f(480, 320, 1);
    f.play();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(f.runUntil([&] { return f.leavesReady(); })) << "round " << round + 1;
        auto right = f.acceptable();
        // Level 1 plays clump rounds, which have exactly one right leaf, so a single feeding must
        // finish the round.
        ASSERT_EQ(right.size(), 1u);
        f.feedToHead(*right.front());
        // CURRENTROUND counts from 0 and moves on when a round is over, so it reads 3 after the
        // last one.
        ASSERT_TRUE(f.runUntil([&] { return f.ctl().CURRENTROUND == round + 1; }, 30000)) << "round " << round + 1;
    }
    ASSERT_TRUE(f.runUntil([&] { return f.ctl().levelEnded(); }));
    ASSERT_TRUE(f.runUntil([&] { return f.root->flow()->currentPhase() == GameCombined::phase::ending; }, 20000));
    EXPECT_EQ(f.log.count("end_Level 1"), 1);
    // The entry gives the round, counted from 1, and then its wrong drops, here none.
    EXPECT_TRUE(f.log.has("QRB_LEAF_Incorrect 1 0"));
    EXPECT_TRUE(f.log.has("QRB_LEAF_Incorrect 3 0"));
}

// Without the caterpillar, tree, vine or leaf pictures (an atlas that could not be loaded) the
// feeding game could never become ready: the level goes on to its end, traced.
TEST(FeedingScene, WithoutItsPicturesTheLevelGoesOn) {
    FeedingFixture f(480, 320, 1);
    // Swaps in a store without textures. This has to happen before play, which builds the scene
    // from the store.
    f.store = std::make_shared<AssetStore>(f.rt, 4.0, f.stage->context());
    f.play();
    // No leaf is fed here: the flow must reach its ending by itself.
    ASSERT_TRUE(f.runUntil([&] { return f.root->flow()->currentPhase() == GameCombined::phase::ending; }, 5000));
    EXPECT_TRUE(f.rt.trace().contains("feeding game: no pictures \"L01_QRBBody\""));
}

// Damaged art (clips whose frame maps lost frames) makes the caterpillar's, the vine's and the
// incidental animations shorter, never endless: the level is played through to its end.
TEST(FeedingScene, WithClipsShortOfFramesTheLevelIsPlayedThrough) {
    struct Case {
        // Maps a texture name to the number of frames it is left with, down to 0. Names not listed
        // keep their usual frames.
        std::map<std::string, int> damaged;
        const char* traced; // "" when nothing is
    } cases[] = {
        {{{"L02_QRBHead", 1}}, "feeding game: the caterpillar has 1 frames, too few for frame"},
        {{{"L02_QRBHead", 30}, {"L01_QRBBody", 30}}, "feeding game: the caterpillar has 30 frames, too few for frame"},
        {{{"L02_Vines", 1}}, "feeding game: the vine has 1 frames, fewer than its growth takes"},
        {{{"L02_Vines", 5}}, "feeding game: the vine has 5 frames, fewer than its growth takes"},
        {{{"BeetleWithShadow", 0}, {"Palms", 0}, {"Bush", 0}, {"Mushroom2", 0}}, ""},
    };
    for (const auto& [damaged, traced] : cases) {
        SCOPED_TRACE(damaged.begin()->first + " " + std::to_string(damaged.begin()->second));
        FeedingFixture f(480, 320, 1);
        // Each case gets a fresh store, filled before play with the shortened clips.
        f.store = std::make_shared<AssetStore>(f.rt, 4.0, f.stage->context());
        addFeedingTextures(*f.store, damaged);
        f.useAudioList(std::filesystem::path(QUORBIT_TEST_APP_DIR) / "assets/glint/audio/game2/audio.xml");
        f.play();
        for (int round = 0; round < 3; ++round) {
            // The next round's leaves, once its question is open.
            ASSERT_TRUE(f.runUntil([&] { return f.leavesReady() && !f.acceptable().empty(); }, 30000))
                << "round " << round + 1;
            // The wait above also requires an acceptable leaf, so front() is valid here.
            auto right = f.acceptable();
            f.feedToHead(*right.front());
            ASSERT_TRUE(f.runUntil([&] { return f.ctl().CURRENTROUND == round + 1; }, 30000)) << "round " << round + 1;
        }
        ASSERT_TRUE(f.runUntil([&] { return f.root->flow()->currentPhase() == GameCombined::phase::ending; }, 30000));
        // An empty string skips the check: the incidental clips may lose their frames without a
        // trace message being expected.
        if (*traced) {
            EXPECT_TRUE(f.rt.trace().contains(traced));
        }
    }
}

} // namespace

namespace {

using namespace fdt;

// Plays the round in play: wrong leaves first when asked, then every acceptable one.
void playRound(FeedingFixture& f, int wrongDrops = 0) {
    const int round = f.ctl().CURRENTROUND;
    for (int i = 0; i < wrongDrops; ++i) {
        // A refused leaf has to be back in place before the next can be fed, so each wrong drop
        // waits for the leaves to be ready again.
        ASSERT_TRUE(f.runUntil([&] { return f.leavesReady(); }));
        auto w = f.wrong();
        ASSERT_FALSE(w.empty());
        f.feedToHead(*w.front());
    }
    // Number rounds take several right leaves, so this loops until CURRENTROUND moves. A round
    // asking for 3 leaves feeds three times, looking up the acceptable ones anew each time.
    while (f.ctl().CURRENTROUND == round) {
        ASSERT_TRUE(f.runUntil([&] { return f.leavesReady() || f.ctl().CURRENTROUND != round; }, 30000));
        // The wait can also end because the round has just moved on. Feeding then would answer the
        // next round.
        if (f.ctl().CURRENTROUND != round) break;
        auto right = f.acceptable();
        ASSERT_FALSE(right.empty());
        f.feedToHead(*right.front());
        // The result is not asserted, because the loop and the check below look at the state
        // again.
        f.runUntil([&] { return f.ctl().CURRENTROUND != round || f.referee().isRoundDone() || f.leavesReady(); },
                   30000);
        // A finished round still shows itself as current until the flow moves on. Without this
        // wait the loop could look for a right leaf in a round that needs no more.
        if (f.referee().isRoundDone()) {
            ASSERT_TRUE(f.runUntil([&] { return f.ctl().CURRENTROUND != round; }, 30000));
        }
    }
}

TEST(RoundFlow, PromptsComeWithPlayAndWithEachNewVineAndTheTopLayerStaysOverTheLeaves) {
    FeedingFixture f(480, 320, 5);
    f.build();
    f.run(3000);
    EXPECT_EQ(f.playedCount("qrb_level_5to8_prompt_"), 0) << "not while the scene waits for play";
    // Music and game are started by hand instead of through play(), so that the silence before the
    // start can be checked first.
    f.game->startMusic();
    f.game->startGame();
    ASSERT_TRUE(f.runUntil([&] { return f.playedCount("qrb_level_5to8_prompt_") == 1; }, 2000));
    const std::string first = f.referee().activeRound->eventPrompt;
    const std::string said = f.played().back();
    // The played names are in lower case while the record keeps the event's own spelling, so the
    // prompt is lowered before comparing.
    EXPECT_EQ(said, [&] {
        std::string s = first;
        std::transform(s.begin(), s.end(), s.begin(), ::tolower);
        return s;
    }()) << "the event's first recording";
    playRound(f);
    ASSERT_TRUE(f.runUntil([&] { return f.playedCount("qrb_level_5to8_prompt_") == 2; }, 10000));
    EXPECT_TRUE(f.tree().vine1 != nullptr);
    // The second round's leaves were added to the game after the top layer, yet must still end up
    // below it.
    Sprite& g = *f.game;
    for (auto& it : f.feeder().lstFoodItems)
        EXPECT_LT(g.getChildIndex(it->containerWithNumber.get()), g.getChildIndex(f.ctl().mcLayerOnTop.get()));
}

TEST(RoundFlow, TheEndOfRoundSoundPlaysOutBeforeTheNextRoundsSounds) {
    FeedingFixture f(480, 320, 1);
    f.play();
    playRound(f);
    ASSERT_TRUE(f.runUntil([&] { return f.playedCount("sfx_end_of_round") == 1; }, 10000));
    const double started = f.clock.nowMs();
    std::optional<double> length;
    for (const auto& p : f.audio.plays())
        if (p.file.stem() == "sfx_end_of_round") length = plat::VirtualAudioEngine::decodeMp3File(p.file);
    ASSERT_TRUE(length);
    EXPECT_GE(*length, 400) << "a jingle to hear";
    ASSERT_TRUE(f.runUntil([&] { return f.playedCount("sfx_new_round") >= 3; }, 10000));
    // The 20 ms of slack allow for the start time being read slightly after the sound began. For a
    // jingle of 1000 ms, at least 980 must have passed.
    EXPECT_GE(f.clock.nowMs() - started, *length - 20) << "not cut by the new round's sound";
}

TEST(RoundFlow, WrongAnswersSpitAndSayTryAgainButTheLevelStillEndsAndReportsTheWrongDrops) {
    FeedingFixture f(480, 320, 9);
    f.play();
    // Gives 1, 2 and 1 wrong drops, four in total, which is where the expected number of try-again
    // lines comes from.
    for (int round = 0; round < 3; ++round) playRound(f, round == 1 ? 2 : 1);
    ASSERT_TRUE(f.runUntil([&] { return f.root->flow()->currentPhase() == GameCombined::phase::ending; }, 30000));
    EXPECT_TRUE(f.log.has("QRB_LEAF_Incorrect 1 1"));
    EXPECT_TRUE(f.log.has("QRB_LEAF_Incorrect 2 2"));
    EXPECT_TRUE(f.log.has("QRB_LEAF_Incorrect 3 1"));
    EXPECT_GE(f.playedCount("qrb_numbers_try_again"), 4);
    EXPECT_EQ(f.playedCount("qrb_level_end_congrats"), 1);
    EXPECT_EQ(f.playedCount("sfx_end_of_level"), 1);
    // Runs on past the ending, so that a second return to the menu would show up in the count.
    f.run(1000);
    EXPECT_EQ(f.log.count("gotoLevelMenu done"), 1);
}

TEST(RoundFlow, TheTesterJumpPlaysTheNewLevelFromRoundOneWithItsMusic) {
    FeedingFixture f(480, 320, 1);
    f.play();
    playRound(f);
    // The music has already played for level 1, so the check is on one further start and not on a
    // total.
    const int music = f.playedCount("mus_numbers_background");
    f.game->loadlevel(7);
    // The clock does not advance between loadlevel and these checks: level, round, record and
    // music must have changed by the time it returns.
    EXPECT_EQ(f.settings.level, 7);
    EXPECT_EQ(f.ctl().CURRENTROUND, 0);
    EXPECT_EQ(f.referee().activeRound->game, roundKind::dragleaveswithnumber);
    EXPECT_EQ(f.playedCount("mus_numbers_background"), music + 1);
    EXPECT_FALSE(f.playing(audioXML::BACKGROUNDMUSIC).empty());
    ASSERT_TRUE(f.runUntil([&] { return f.leavesReady(); }));
}

TEST(RoundFlow, DestroyLeavesNothingBehindAndASecondCallDoesNothing) {
    FeedingFixture f(480, 320, 1);
    f.play();
    ASSERT_TRUE(f.runUntil([&] { return f.leavesReady(); }));
    f.feedToHead(*f.acceptable().front());
    // Stops partway through the feeding, so destroy has to clear up animations and sounds in
    // progress.
    f.run(500);
    // Taken before destroy and compared after the long run: destroy empties the game but must not
    // change what the root holds, and nothing left over may add to it later.
    const std::size_t children = f.root->numChildren();
    f.game->destroy();
    EXPECT_EQ(f.game->numChildren(), 0);
    EXPECT_EQ(f.root->juggler().size(), 0u) << "nothing scheduled";
    f.game->destroy();
    // Gives a leftover delayed call plenty of time to fire on the destroyed game.
    f.run(30000);
    EXPECT_EQ(f.root->numChildren(), children);
    EXPECT_TRUE(f.playing(audioXML::voiceOver).empty());
}

TEST(RoundFlow, MeadowFillsEveryProfileAndTheCornerArtReachesItsCorners) {
    // The sizes range from 4:3 to wider than 2:1, so both a tall and a wide screen test the fit.
    for (auto [w, h] : {std::pair{480, 320}, {1280, 800}, {2436, 1125}, {2048, 1536}, {704, 320}}) {
        FeedingFixture f(w, h, 1);
        f.build();
        const plat::Rect bg = f.ctl().background->getBounds(nullptr);
        // The meadow has to reach both sides exactly, while top and bottom are allowed half a
        // unit.
        EXPECT_LE(bg.x, 0) << w;
        EXPECT_GE(bg.x + bg.w, w) << w;
        EXPECT_LE(bg.y, 0.5) << w;
        EXPECT_GE(bg.y + bg.h, h - 0.5) << w;
        // The palms must touch the top left corner and the bush the bottom left one; the tiny
        // tolerance only absorbs floating-point rounding.
        const plat::Rect palms = f.ctl().palms->getBounds(nullptr);
        EXPECT_LE(palms.x, 1e-6) << w;
        EXPECT_LE(palms.y, 1e-6) << w;
        const plat::Rect bush = f.ctl().bush->getBounds(nullptr);
        EXPECT_LE(bush.x, 1e-6) << w;
        EXPECT_GE(bush.y + bush.h, h - 1e-6) << w;
    }
}

} // namespace
