/*
 * Runs the real game scenes without a window and lets the built-in player tap through them.
 * GameRun holds the save, analytics, engine and player; each turn steps the engine and then ticks
 * the player, which reacts to the screens of that frame. On this loop the tests check the scene's
 * layout, a full level, the player's choices, repeatability by seed, and agreement between save,
 * analytics and results. The last test builds bare screens with nothing to tap and checks that the
 * player gives up. Game state is reached through statics, so the scopes must be open before the
 * scenes load.
 */
#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/CameraManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/cards/CardHandOverlay.h"
#include "game/cards/GodCardsPopup.h"
#include "game/cards/GodInfoBar.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/data/Analytics.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/feedback/FloatingTextLabel.h"
#include "game/feedback/TextOverlayManager.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/ui/CanvasController.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// A fresh in-memory save and analytics sink, and the game's scenes from the start-up loader.
struct GameRun {
    // The order of the members matters: each scope needs the object above it, and the player is
    // built on the engine. Destruction runs the other way, so the engine goes before the analytics
    // and the save.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    ReturningPlayer returningPlayer;
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope{analytics};
    engine::Engine engine;
    AutoPlayer player;

    explicit GameRun(uint64_t seed) : engine(nullptr, seed), player(engine) {
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kLoaderSceneIndex);
    }

    // Plays until `levels` results are claimed; false when the player got stuck.
    bool Play(int levels) {
        // A generous bound in frames so a broken flow fails instead of hanging.
        for (int frame = 0; frame < 30 * 60 * 30 && static_cast<int>(player.levels().size()) < levels;
             ++frame) {
            // The step comes first so that the player decides on the current frame's screens.
            engine.Step();
            player.Tick();
            // A stuck player ends the run at once instead of using up the remaining frames of the
            // bound, 54000 in all.
            if (player.softlocked()) return false;
        }
        // The last claim starts a scene reload; these frames let it finish, so callers find the
        // new scene.
        engine.RunFrames(3);
        return static_cast<int>(player.levels().size()) == levels;
    }
};

// Counts a panel as open when it and all its parents are active. No controller or an unknown panel
// reads as closed.
bool IsOpen(CanvasController::Panels panel) {
    auto* c = CanvasController::Instance();
    auto* go = c ? CanvasController::Find(c->panels, CanvasController::NameOf(panel)) : nullptr;
    return go && go->activeInHierarchy();
}

TEST(GameScene, TheSceneHoldsTheLevelItsCameraAndCardPopupsAndTheIslandsKeepApart) {
    GameRun run(1);
    run.engine.RunFrames(5);
    ASSERT_TRUE(GameManager::HasInstance());
    GameManager& gm = *GameManager::Instance();
    EXPECT_TRUE(IsOpen(CanvasController::Panels::Main));
    ASSERT_NE(gm.camera(), nullptr);
    EXPECT_EQ(gm.camera()->gameObject().name(), "Main Camera");
    EXPECT_TRUE(gm.camera()->gameObject().CompareTag("MainCamera"));
    EXPECT_NE(CanvasController::GetPopup<UnitSpawnPopup>(), nullptr);
    EXPECT_NE(CanvasController::GetPopup<GodCardsPopup>(), nullptr);
    // Floating texts sit with the battle's other passing objects, not at the scene root.
    TextOverlayManager::ShowOverlayText(&gm.AllIslands.front()->gameObject(), "MISS", engine::Color::white(),
                                        1);
    auto labels = run.engine.FindObjectsOfType<FloatingTextLabel>();
    ASSERT_EQ(labels.size(), 1u);
    ASSERT_TRUE(gm.Container);
    EXPECT_EQ(labels.front()->transform().parent(), gm.Container.get());

    // The start island and six generated rows of 2..7 islands.
    ASSERT_EQ(gm.AllIslands.size(), 1u + 2 + 3 + 4 + 5 + 6 + 7);
    std::vector<engine::Vector3> centres;
    for (auto& ref : gm.AllIslands) {
        ASSERT_TRUE(ref);
        centres.push_back(ref->transform().position());
        EXPECT_EQ(ref->UI.size(), 2u) << "every island offers the two go buttons";
    }
    // Two islands of radius (7, 5.5) touch when each centre lies inside the other's doubled ellipse.
    for (size_t i = 0; i < centres.size(); ++i)
        for (size_t j = i + 1; j < centres.size(); ++j) {
            // The divisors are twice the radii, 14 and 11. Centres 7 apart in x and 8.25 in y give
            // 0.25 + 0.5625 = 0.8125, below 1, and overlap; 14 apart in x alone gives exactly 1
            // and passes.
            const float dx = (centres[i].x - centres[j].x) / 14, dy = (centres[i].y - centres[j].y) / 11;
            EXPECT_GE(dx * dx + dy * dy, 1.0f) << "islands " << i << " and " << j << " overlap";
        }
}

TEST(GameScene, TheBuiltInPlayerPlaysALevelToItsResultAndBackToTheMenu) {
    GameRun run(1);
    ASSERT_TRUE(run.Play(1)) << run.player.DescribeScreens();
    const AutoPlayLevel& level = run.player.levels().front();
    EXPECT_EQ(level.level, 1);
    ASSERT_TRUE(level.result == "victory" || level.result == "defeat") << level.result;
    const bool won = level.result == "victory";
    // A victory takes one island from each of the six generated rows, so a defeat must show fewer
    // than 6.
    if (won)
        EXPECT_EQ(level.islandsWon, 6);
    else
        EXPECT_LT(level.islandsWon, 6);

    // One report when the level starts and one when it ends.
    ASSERT_EQ(run.analytics.reports.size(), 2u);
    EXPECT_EQ(run.analytics.reports[0], (RecordingAnalytics::Report{false, false, 0, 0}));
    EXPECT_TRUE(run.analytics.reports[1].finished);
    EXPECT_EQ(run.analytics.reports[1].complete, won);
    // Analytics counts levels from 0 while the player's record counts from 1, so the same level is
    // 0 here and 1 above.
    EXPECT_EQ(run.analytics.reports[1].level, 0);

    // The claim reloads the game scene: a fresh level waits on the main menu.
    ASSERT_TRUE(GameManager::HasInstance());
    EXPECT_EQ(GameManager::Instance()->defeatedIslands, 0);
    EXPECT_TRUE(IsOpen(CanvasController::Panels::Main));
    EXPECT_FALSE(IsOpen(CanvasController::Panels::Ingame));
}

// Before each tap, what a player should choose; after it, what the built-in player chose.
TEST(GameScene, ThePlayerTakesTheRecommendedCardElseTheFirstAndTheLikelierIsland) {
    GameRun run(1);
    int offers = 0, recommendedOffers = 0, goTaps = 0;
    for (int frame = 0; frame < 30 * 60 * 30 && run.player.levels().empty(); ++frame) {
        run.engine.Step();
        auto* popup = CanvasController::GetPopup<UnitSpawnPopup>();
        // Read before the tick, because the player's tap may close the popup. A hidden popup gives
        // -1, which stands for no recommendation.
        const int recommended =
            popup && popup->gameObject().activeInHierarchy() ? popup->recommendedIndex() : -1;
        std::string betterIsland = "go left";
        if (GameManager::HasInstance() && GameManager::Instance()->currentIsland()) {
            auto& next = GameManager::Instance()->currentIsland()->ConnectedIslands;
            auto* left = next.size() > 1 && next[0] ? GodInfoBar::Of(*next[0]) : nullptr;
            auto* right = next.size() > 1 && next[1] ? GodInfoBar::Of(*next[1]) : nullptr;
            // The comparison is strict, so equal chances keep "go left", as does an island without
            // two connections or info bars.
            if (left && right && right->currentWinChance > left->currentWinChance) betterIsland = "go right";
        }
        const int tapsBefore = run.player.tapCount();
        run.player.Tick();
        ASSERT_FALSE(run.player.softlocked()) << run.player.DescribeScreens();
        // Most of the checks below concern a tap, so a tick that made none is skipped.
        if (run.player.tapCount() == tapsBefore) continue;
        const std::string& tap = run.player.lastTap();
        // Matches a prefix: the tap reads "card " and then the index of the card chosen.
        if (tap.rfind("card ", 0) == 0) {
            ++offers;
            if (recommended >= 0) {
                ++recommendedOffers;
                EXPECT_EQ(tap, "card " + std::to_string(recommended));
            } else {
                EXPECT_EQ(tap, "card 0");
            }
        }
        if (tap.rfind("go ", 0) == 0) {
            ++goTaps;
            EXPECT_EQ(tap, betterIsland) << "the higher win chance, the left island on a tie";
            auto* hand = CardHandOverlay::Find();
            EXPECT_TRUE(hand && hand->myCards.empty()) << "the kept cards are played before leaving";
        }
        EXPECT_NE(tap, "god card defensive");
    }
    ASSERT_EQ(run.player.levels().size(), 1u);
    EXPECT_GE(offers, 2) << "the two intro picks at least";
    EXPECT_GE(goTaps, 1);
    // A recommendation is expected once an island has been won; a level lost before that may offer
    // none.
    if (run.player.levels().front().islandsWon > 0) {
        EXPECT_GE(recommendedOffers, 1);
    }
}

TEST(GameScene, TheSameSeedPlaysTheSameLevel) {
    // Declared outside the blocks so the results outlive their runs. The first run is torn down
    // completely before the second starts, as both use the same static save and analytics.
    AutoPlayLevel first, second;
    {
        GameRun run(7);
        ASSERT_TRUE(run.Play(1));
        first = run.player.levels().front();
    }
    {
        GameRun run(7);
        ASSERT_TRUE(run.Play(1));
        second = run.player.levels().front();
    }
    EXPECT_EQ(first.result, second.result);
    EXPECT_EQ(first.islandsWon, second.islandsWon);
    EXPECT_EQ(first.coins, second.coins);
    EXPECT_EQ(first.stateHash, second.stateHash);
    EXPECT_FLOAT_EQ(first.gameSeconds, second.gameSeconds);
}

// What the save and the analytics say after a few levels matches what the player saw.
TEST(GameScene, SaveAnalyticsAndLevelResultsAgreeOverSeveralLevels) {
    constexpr int kLevels = 3;
    GameRun run(1);
    // The island track of every level starts again at its first island.
    int levelsStarted = 0;
    for (int frame = 0;
         frame < 30 * 60 * 30 * kLevels && static_cast<int>(run.player.levels().size()) < kLevels; ++frame) {
        run.engine.Step();
        const int tapsBefore = run.player.tapCount();
        run.player.Tick();
        ASSERT_FALSE(run.player.softlocked()) << run.player.DescribeScreens();
        // Goes on just for a tap on "start", the moment at which the island track must be back at
        // 0.
        if (run.player.tapCount() == tapsBefore || run.player.lastTap() != "start") continue;
        ++levelsStarted;
        EXPECT_EQ(GameData::CurrentIslandIndex(), 0) << "level " << levelsStarted;
    }
    run.engine.RunFrames(3);
    const auto& levels = run.player.levels();
    ASSERT_EQ(static_cast<int>(levels.size()), kLevels);
    EXPECT_EQ(levelsStarted, kLevels);
    EXPECT_EQ(GameData::CurrentIslandIndex(), 0) << "back on the menu of a fresh scene";

    ASSERT_EQ(run.analytics.reports.size(), 2u * kLevels);
    int victories = 0;
    // Reports come in pairs, so level i has its start at 2i and its end at 2i + 1. For defeat,
    // victory, victory the reported levels are 0, 0, 1, the player's own numbers 1, 1, 2, and the
    // count ends at 2.
    for (int i = 0; i < kLevels; ++i) {
        const auto& started = run.analytics.reports[2 * static_cast<size_t>(i)];
        const auto& finished = run.analytics.reports[2 * static_cast<size_t>(i) + 1];
        const bool won = levels[static_cast<size_t>(i)].result == "victory";
        EXPECT_FALSE(started.finished) << "level " << i;
        EXPECT_EQ(started.level, victories) << "a lost level is played again under its number";
        EXPECT_TRUE(finished.finished);
        EXPECT_EQ(finished.complete, won);
        EXPECT_EQ(finished.level, victories);
        EXPECT_EQ(levels[static_cast<size_t>(i)].level, victories + 1);
        // Raised after the checks, since both reports of a won level still carry the number it was
        // played under.
        if (won) ++victories;
    }
    EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), victories);
    // The coins in a level's record are the balance held, not that level's earnings, so the last
    // record must equal the save.
    EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins), levels.back().coins);
    // Crowns may still be waiting to be granted, so both amounts are added; each victory accounts
    // for at least 10.
    EXPECT_GE(GameData::CrownAmount() + GameData::PendingCrownsToGrant(), 10 * victories);
}

TEST(GameScene, ThePlayerGivesUpWhenNothingCanBeTappedFor120Seconds) {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    ReturningPlayer returningPlayer;
    engine::Engine engine(nullptr, 1);
    // Screens with every panel and popup closed: nothing to tap.
    screen_builders::BuildScreenCanvas(engine);
    AutoPlayer player(engine);
    engine::LogCapture log;
    // Advances by unscaled time, so a change of game speed does not alter the wait, and stops
    // early once the player gives up.
    auto runFor = [&](float seconds) {
        const float until = engine.time().unscaledTime() + seconds;
        while (engine.time().unscaledTime() < until && !player.softlocked()) {
            engine.Step();
            player.Tick();
        }
    };
    // Checks both sides of the limit: at 120 seconds, the player must still be waiting after about
    // 115 and have given up before 125.
    runFor(AutoPlayer::kSoftlockSeconds - 5);
    EXPECT_FALSE(player.softlocked());
    runFor(10);
    EXPECT_TRUE(player.softlocked());
    // The error must appear once and describe the screens, so a log alone shows where the player
    // was stuck.
    ASSERT_EQ(log.Count(engine::LogLevel::Error, "nothing to tap"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "panel: none, popup: none, overlays: none"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "level status: no level"));
}

} // namespace
