#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/battle/GameManager.h"
#include "game/cards/CardHandOverlay.h"
#include "game/data/Analytics.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/CanvasController.h"
#include "game/ui/CombatStatusBar.h"
#include "game/ui/IngameUI.h"
#include "game/ui/ResultPopups.h"

#include <gtest/gtest.h>
#include <string>

using Panels = CanvasController::Panels;
using Popups = CanvasController::Popups;

namespace {

// The whole game on a fresh save, played by the built-in player up to a result popup that a
// player could tap, with what the level earned counted from the outside as it happens.
struct ResultRun {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    // A player who started before and knows the tutorial: the level starts from the menu.
    ReturningPlayer returning;
    TutorialDone tutorialDone;
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope{analytics};
    engine::LogCapture log;
    engine::Engine engine;
    AutoPlayer player;
    int coinsAtStart = -1;
    int crownsAtStart = -1;

    explicit ResultRun(uint64_t seed) : engine(nullptr, seed), player(engine) {
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kLoaderSceneIndex);
    }

    static engine::GameObject* Element(const std::vector<engine::Ref<engine::GameObject>>& list,
                                       std::string_view name) {
        auto* c = CanvasController::Instance();
        return c ? CanvasController::Find(list, name) : nullptr;
    }
    static bool IsOpen(Popups popup) {
        auto* c = CanvasController::Instance();
        auto* go = c ? Element(c->popups, CanvasController::NameOf(popup)) : nullptr;
        return go && go->activeInHierarchy();
    }
    static bool IsOpen(Panels panel) {
        auto* c = CanvasController::Instance();
        auto* go = c ? Element(c->panels, CanvasController::NameOf(panel)) : nullptr;
        return go && go->activeInHierarchy();
    }
    engine::Button* ButtonOf(Popups popup, const std::string& name) {
        auto* go = Element(CanvasController::Instance()->popups, CanvasController::NameOf(popup));
        auto* t = go ? go->transform().Find("Frame/" + name) : nullptr;
        return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    }
    std::string TextOf(Popups popup, const std::string& path) {
        auto* go = Element(CanvasController::Instance()->popups, CanvasController::NameOf(popup));
        auto* t = go ? go->transform().Find("Frame/" + path) : nullptr;
        auto* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<no text at " + path + ">";
    }
    // Plays until `popup` is open with `button` popped in and tappable.
    bool PlayUntil(Popups popup, const std::string& button) {
        for (int frame = 0; frame < 30 * 60 * 30; ++frame) {
            engine.Step();
            if (coinsAtStart < 0 && IsOpen(Panels::Ingame)) {
                coinsAtStart = PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins);
                crownsAtStart = GameData::PendingCrownsToGrant();
            }
            if (IsOpen(popup)) {
                auto* b = ButtonOf(popup, button);
                if (b && b->transform().localScale().x >= 0.99f && engine::EventSystem::Of(engine).CanTap(*b))
                    return true;
                continue; // the player waits with the test
            }
            player.Tick();
            if (player.softlocked() || !player.levels().empty()) return false;
        }
        return false;
    }
    // The card offers the player picked from (a tap on a card of the hand is no pick).
    int CardsPicked() const {
        return log.Count(engine::LogLevel::Info, "Autoplay: card ") +
               log.Count(engine::LogLevel::Info, "Autoplay: god card ");
    }
};

} // namespace

TEST(ResultSummary, TheVictoryNamesTheLevelSumsUpWhatItEarnedAndStandsAloneOverTheBattle) {
    ResultRun run(3); // seed 3 wins its first level
    ASSERT_TRUE(run.PlayUntil(Popups::Victory, "ClaimButton")) << run.player.DescribeScreens();
    ASSERT_GE(run.coinsAtStart, 0);
    const int coins = PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins) - run.coinsAtStart;
    const int crowns = GameData::PendingCrownsToGrant() - run.crownsAtStart;
    EXPECT_GT(coins, 0);
    EXPECT_GE(crowns, 10) << "at least the win's ten";
    ASSERT_GT(run.CardsPicked(), 2);

    EXPECT_EQ(run.TextOf(Popups::Victory, "LevelText"), "1. Sunlit Shore");
    EXPECT_EQ(run.TextOf(Popups::Victory, "Summary/Islands/Value"), "6 / 6");
    EXPECT_EQ(run.TextOf(Popups::Victory, "Summary/Coins/Value"), "+" + std::to_string(coins));
    EXPECT_EQ(run.TextOf(Popups::Victory, "Summary/Crowns/Value"), "+" + std::to_string(crowns));
    EXPECT_EQ(run.TextOf(Popups::Victory, "Summary/Cards/Value"), std::to_string(run.CardsPicked()));

    // Nothing of the battle's HUD is drawn over the popup.
    auto* hud = CanvasController::GetPanel<IngameUI>();
    ASSERT_NE(hud, nullptr);
    for (const char* part : {"TopBar", "IslandTrack", "WaveBar"}) {
        auto* t = hud->transform().Find(part);
        ASSERT_NE(t, nullptr) << part;
        EXPECT_FALSE(t->gameObject().activeInHierarchy()) << part;
    }
    ASSERT_NE(CombatStatusBar::Instance(), nullptr);
    EXPECT_FALSE(CombatStatusBar::Instance()->gameObject().activeInHierarchy());
    // Nor the cards still held, which can no longer be played.
    ASSERT_TRUE(CardHandOverlay::HasInstance());
    EXPECT_FALSE(CardHandOverlay::Instance()->gameObject().activeInHierarchy());
}

TEST(ResultSummary, TheDefeatSumsUpTheLevelAndRetryPlaysTheSameLevelAgainAtOnce) {
    ResultRun run(5); // seed 5 loses its first level on an early island
    ASSERT_TRUE(run.PlayUntil(Popups::GameOver, "RetryButton")) << run.player.DescribeScreens();
    const int won = GameManager::Instance()->defeatedIslands;
    EXPECT_LT(won, 6);
    EXPECT_EQ(run.TextOf(Popups::GameOver, "LevelText"), "1. Sunlit Shore");
    EXPECT_EQ(run.TextOf(Popups::GameOver, "Summary/Islands/Value"), std::to_string(won) + " / 6");
    EXPECT_EQ(run.TextOf(Popups::GameOver, "Summary/Cards/Value"), std::to_string(run.CardsPicked()));
    EXPECT_EQ(run.TextOf(Popups::GameOver, "Summary/Crowns/Value"),
              "+" + std::to_string(GameData::PendingCrownsToGrant() - run.crownsAtStart));
    EXPECT_EQ(run.TextOf(Popups::GameOver, "RetryButton/Text"), "RETRY");
    EXPECT_EQ(run.TextOf(Popups::GameOver, "ClaimButton/Text"), "CONTINUE");

    auto* retry = run.ButtonOf(Popups::GameOver, "RetryButton");
    ASSERT_TRUE(engine::EventSystem::Of(run.engine).TapButton(*retry));
    run.engine.RunSeconds(3);
    // A fresh scene, straight into the same level: the HUD is up and the first card offer shows.
    ASSERT_TRUE(GameManager::HasInstance());
    EXPECT_EQ(GameManager::Instance()->defeatedIslands, 0);
    EXPECT_TRUE(ResultRun::IsOpen(Panels::Ingame));
    EXPECT_FALSE(ResultRun::IsOpen(Panels::Main));
    EXPECT_TRUE(ResultRun::IsOpen(Popups::UnitSpawnPopup));
    EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), 0);
    ASSERT_EQ(run.analytics.reports.size(), 3u);
    EXPECT_EQ(run.analytics.reports[1], (RecordingAnalytics::Report{true, false, 0, 0}));
    EXPECT_EQ(run.analytics.reports[2], (RecordingAnalytics::Report{false, false, 0, 0}));
    // The new level counts afresh.
    EXPECT_EQ(CanvasController::GetPanel<IngameUI>()->earnings.cardsPicked, 0);
}
