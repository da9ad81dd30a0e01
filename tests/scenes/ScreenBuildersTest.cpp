/*
 * Checks that the built screens work as a player meets them: buttons have listeners, lookups find
 * the right objects, and taps lead from the menu into a level, through pause or victory, and home
 * again. The tests open a panel or popup through CanvasController, run the engine so that
 * transitions can finish, then tap buttons by name and look at what is active. The build count
 * shows whether the game scene was built again, and the recorded analytics show which level
 * results were reported.
 */
#include "game/scenes/ScreenBuilders.h"

#include "engine/input/Screen.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/data/Analytics.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/CombatStatusBar.h"
#include "game/ui/FlowPopups.h"
#include "game/ui/IngameUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/ResultPopups.h"
#include "game/ui/UIQueue.h"
#include "scenes/BuiltScreens.h"

#include <gtest/gtest.h>

using Panels = CanvasController::Panels;
using Popups = CanvasController::Popups;
using Overlays = CanvasController::Overlays;

namespace {

// The loader scene and a game scene holding the built screen canvas, on a fresh save.
struct GameScreens {
    engine::MemoryStore store;
    // Members are set up in declaration order, so the fresh save and the recording analytics are
    // in place before screens builds anything. Destruction runs the other way, so both scopes
    // outlast screens.
    SaveStore::Scope saveScope{store};
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope{analytics};
    BuiltScreens screens;
    engine::Engine& e = screens.e;
    ScreenCanvas& s = screens.s;
    int& builds = screens.builds;

    bool Tap(const std::string& name) { return screens.Tap(name); }
};

} // namespace

TEST(ScreenBuilders, EveryButtonIsWiredAndTheCoinCounterIsWhereTheRewardsLook) {
    GameScreens g;
    ASSERT_EQ(g.builds, 1);
    int buttons = 0;
    for (auto* b : g.e.FindObjectsOfType<engine::Button>(true)) {
        SCOPED_TRACE(b->gameObject().name());
        EXPECT_GT(b->onClick.listenerCount(), 0u);
        ++buttons;
    }
    // Without this count the loop would also pass if it found no buttons at all.
    EXPECT_GT(buttons, 0);
    EXPECT_NE(g.s.ingame->transform().Find("TopBar/Currency/Coins/Text"), nullptr);
    EXPECT_EQ(CanvasController::GetPanel<MainUI>(), g.s.mainMenu);
    EXPECT_EQ(CanvasController::GetOverlay<BottomBarUI>(), g.s.bottomBar);
    EXPECT_EQ(CombatStatusBar::Instance(), g.s.combatStatusBar);
    for (auto& popup : g.s.controller->popups)
        EXPECT_FALSE(popup->activeSelf()) << popup->name();
}

TEST(ScreenBuilders, APlayerTapsFromTheMenuIntoALevelAndHomeAgainFromTheVictory) {
    GameScreens g;
    CanvasController::Open(Overlays::BottomBar);
    CanvasController::Open(Panels::Main);
    g.e.RunSeconds(0.5f);
    ASSERT_TRUE(g.Tap("StartLevelButton"));
    g.e.RunSeconds(0.5f);
    EXPECT_TRUE(g.s.ingame->gameObject().activeSelf());

    CanvasController::Open(Popups::Victory);
    EXPECT_FALSE(g.Tap("ClaimButton")) << "blocked while the popup slides in";
    g.e.RunSeconds(1.5f);
    ASSERT_TRUE(g.Tap("ClaimButton"));
    // Claiming goes home by building the game scene a second time, and two frames must be enough
    // for that.
    g.e.RunFrames(2);
    EXPECT_EQ(g.builds, 2);
    EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), 1);
    // The whole list is compared, so a second report of the same win would fail too.
    EXPECT_EQ(g.analytics.reports, (std::vector<RecordingAnalytics::Report>{{true, true, 0, 0}}));
    EXPECT_FLOAT_EQ(g.e.time().timeScale(), 1);
}

TEST(ScreenBuilders, PauseHomeAndSettingsAreReachableByTaps) {
    GameScreens g;
    CanvasController::Open(Panels::Ingame);
    g.e.RunSeconds(0.5f);
    ASSERT_TRUE(g.Tap("PauseButton"));
    g.e.RunSeconds(0.5f);
    EXPECT_TRUE(g.s.pause->gameObject().activeSelf());
    ASSERT_TRUE(g.Tap("ResumeButton"));
    g.e.RunSeconds(0.5f);
    EXPECT_FALSE(g.s.pause->gameObject().activeSelf());

    ASSERT_TRUE(g.Tap("PauseButton"));
    g.e.RunSeconds(0.5f);
    ASSERT_TRUE(g.Tap("HomeButton"));
    // No frames run between these two taps, so LeaveButton has to accept a tap as soon as
    // HomeButton has been handled.
    ASSERT_TRUE(g.Tap("LeaveButton"));
    g.e.RunSeconds(0.5f);
    EXPECT_EQ(g.builds, 2);
    // Leaving from the pause popup is not a level result, unlike the claimed victory, so nothing
    // may be reported.
    EXPECT_TRUE(g.analytics.reports.empty());

    CanvasController::Open(Panels::Main);
    g.e.RunSeconds(0.5f);
    ASSERT_TRUE(g.Tap("SettingsButton"));
    g.e.RunSeconds(0.5f);
    EXPECT_TRUE(g.s.settings->gameObject().activeSelf());
    ASSERT_TRUE(g.Tap("CloseButton"));
    g.e.RunSeconds(0.5f);
    EXPECT_FALSE(g.s.settings->gameObject().activeSelf());
}
