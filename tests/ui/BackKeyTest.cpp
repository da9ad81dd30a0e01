/*
 * Plays the whole game without a window and checks what the Escape key does in a level, in the
 * menus and on the level panel itself. The fixture loads the game from an in-memory save and waits
 * until the main menu is up; the tests then tap buttons, press Escape and ask which panels and
 * popups are showing. After each input some game time has to pass before the screens are examined,
 * and the helpers see to that.
 */
#include "game/ui/BackKey.h"

#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/GameManager.h"
#include "game/data/Analytics.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/CanvasController.h"
#include "game/ui/FlowPopups.h"

#include <gtest/gtest.h>
#include <string>

using Panels = CanvasController::Panels;
using Popups = CanvasController::Popups;

namespace {

// The whole game on a save past its first run, waiting on the main menu.
struct Game {
    // The order of these members matters. The store and the analytics recorder come before the
    // scopes that refer to them, and the engine comes last, so it is destroyed first, while the
    // save and the analytics are still in place.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    // Through the tutorial already: no step dims the screens the keys go through.
    TutorialDone tutorialDone;
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope{analytics};
    engine::Engine e{nullptr, 1};

    Game() {
        // Must be set before the scenes load, so that the game starts as it does for a returning
        // player.
        PlayerData::Levels::IsFirstTimeStarting().set_value(false);
        RegisterGameScenes(e);
        // Starts from the loader scene, and the two seconds give it time to move on to the main
        // menu.
        e.LoadSceneNow(kLoaderSceneIndex);
        e.RunSeconds(2);
    }

    static bool IsOpen(Panels panel) {
        auto* go =
            CanvasController::Find(CanvasController::Instance()->panels, CanvasController::NameOf(panel));
        // A panel counts as open only if its parents are active as well; one that cannot be found
        // counts as closed.
        return go && go->activeInHierarchy();
    }
    static bool IsOpen(Popups popup) {
        auto* go =
            CanvasController::Find(CanvasController::Instance()->popups, CanvasController::NameOf(popup));
        return go && go->activeInHierarchy();
    }
    // Presses Escape as the keyboard would and lets the screens settle.
    void Escape() {
        // Goes through the input system and not straight to the back handling, so the path from
        // the key press is tested too.
        e.GetSystem<engine::Input>().PressKey(BackKey::kKey);
        e.RunSeconds(1);
    }
    // Tries the buttons of this name in turn until one accepts the tap, since several screens may
    // hold a button of the same name. False means that none could be tapped.
    bool Tap(const std::string& name) {
        for (auto* b : e.FindObjectsOfType<engine::Button>())
            if (b->gameObject().name() == name && engine::EventSystem::Of(e).TapButton(*b)) {
                e.RunSeconds(1);
                return true;
            }
        return false;
    }
};

} // namespace

TEST(BackKey, EscapeOpensAndClosesThePauseInALevelAndAnswersTheLeaveQuestionWithStay) {
    Game g;
    ASSERT_TRUE(Game::IsOpen(Panels::Main));
    ASSERT_TRUE(g.Tap("StartLevelButton"));
    ASSERT_TRUE(Game::IsOpen(Panels::Ingame));
    // The intro card offer waits for a pick: Escape leaves it alone.
    ASSERT_TRUE(Game::IsOpen(Popups::UnitSpawnPopup));
    g.Escape();
    EXPECT_TRUE(Game::IsOpen(Popups::UnitSpawnPopup));
    EXPECT_FALSE(Game::IsOpen(Popups::Pause));
    // Pick both intro cards so the level is between fights.
    for (int i = 0; i < 2 && Game::IsOpen(Popups::UnitSpawnPopup); ++i) {
        auto* popup = CanvasController::Find(CanvasController::Instance()->popups, "UnitSpawnPopup");
        // The first button found in the popup is taken as the pick; which card it is does not
        // matter here.
        auto buttons = popup->GetComponentsInChildren<engine::Button>();
        ASSERT_FALSE(buttons.empty());
        ASSERT_TRUE(engine::EventSystem::Of(g.e).TapButton(*buttons.front()));
        g.e.RunSeconds(2);
    }
    // The loop gives up after two picks, so this catches an offer that is still open.
    ASSERT_FALSE(Game::IsOpen(Popups::UnitSpawnPopup));

    g.Escape();
    EXPECT_TRUE(Game::IsOpen(Popups::Pause));
    // Pausing works by stopping the game's time scale, and closing the pause has to bring it back
    // to 1.
    EXPECT_EQ(g.e.time().timeScale(), 0);
    g.Escape();
    EXPECT_FALSE(Game::IsOpen(Popups::Pause));
    EXPECT_EQ(g.e.time().timeScale(), 1);

    // Opens the pause a third time, now to reach the question about leaving.
    g.Escape();
    ASSERT_TRUE(g.Tap("HomeButton"));
    // The home button does not leave at once: the same popup stays open and asks first.
    ASSERT_TRUE(CanvasController::GetPopup<PausePopup>()->IsAskingToLeave());
    g.Escape();
    EXPECT_TRUE(Game::IsOpen(Popups::Pause)) << "Escape means stay, never leave";
    EXPECT_FALSE(CanvasController::GetPopup<PausePopup>()->IsAskingToLeave());
    EXPECT_TRUE(Game::IsOpen(Panels::Ingame));
    // Leaving the level would have added a second report.
    EXPECT_EQ(g.analytics.reports.size(), 1u) << "the level goes on: only its start was reported";
}

TEST(BackKey, EscapeGoesBackFromEveryMenuScreenAndPopupToTheLevelPanel) {
    // A screen to test: what names it in failure messages, open brings it up from the main menu,
    // and isOpen tells whether it is showing.
    struct Case {
        const char* what;
        std::function<void(Game&)> open;
        std::function<bool()> isOpen;
    };
    const Case cases[] = {
        {"settings", [](Game& g) { EXPECT_TRUE(g.Tap("SettingsButton")); },
         [] { return Game::IsOpen(Popups::Settings); }},
        {"talent cards",
         [](Game& g) {
             // Calls the bar's click handler directly instead of tapping, so time has to be run
             // here as well.
             CanvasController::GetOverlay<BottomBarUI>()->ClickedSkills();
             g.e.RunSeconds(1);
         },
         [] { return Game::IsOpen(Panels::TalentCards); }},
        {"armory",
         [](Game& g) {
             CanvasController::GetOverlay<BottomBarUI>()->ClickedArmoryMenu();
             g.e.RunSeconds(1);
         },
         [] { return Game::IsOpen(Panels::ArmoryMenu); }},
        {"trophy road",
         [](Game& g) {
             CanvasController::Open(Panels::TrophyRoad);
             g.e.RunSeconds(1);
         },
         [] { return Game::IsOpen(Panels::TrophyRoad); }},
    };
    // One game serves all the cases in turn, so each Escape must bring back the level panel from
    // which the next case starts.
    Game g;
    ASSERT_TRUE(Game::IsOpen(Panels::Main));
    for (const Case& c : cases) {
        // Adds the name of the screen to any failure in this round.
        SCOPED_TRACE(c.what);
        c.open(g);
        // Without this check a screen that never opened would pass as one that Escape had closed.
        ASSERT_TRUE(c.isOpen());
        g.Escape();
        EXPECT_FALSE(c.isOpen());
        EXPECT_TRUE(Game::IsOpen(Panels::Main));
        auto* bar = CanvasController::GetOverlay<BottomBarUI>();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->gameObject().activeInHierarchy());
        // The bar has to follow the panel: going back must also mark the level button as selected,
        // not just swap the screens.
        EXPECT_EQ(bar->levelBtn->btnState, BottomBarButton::ButtonState::Selected);
    }
    // On the level panel itself Escape has nowhere to go back to.
    g.Escape();
    EXPECT_TRUE(Game::IsOpen(Panels::Main));
    // The pause belongs to a running level, so Escape on the menu must not bring it up.
    EXPECT_FALSE(Game::IsOpen(Popups::Pause));
}
