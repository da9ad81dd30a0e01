/*
 * Drives the level strip, the bottom bar and the god unlock card of the main menu on the built
 * screen canvas, without the battle around it. MenuRig writes the selected level to a fresh
 * in-memory save before it builds the canvas, and OpenMenu then opens the bar and the main panel.
 * The tests change the save, snap the strip or click buttons, and read the result back from the
 * same widgets and from PlayerData.
 */
#include "data/ReturningPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/EventSystem.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/IngameUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/SnapToIsland.h"
#include "game/ui/UIQueue.h"
#include "game/ui/UI_Panel.h"

#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;
using Panels = CanvasController::Panels;
using Overlays = CanvasController::Overlays;

namespace {

// The game's screen canvas as the scene file builds it, on a fresh save.
struct MenuRig {
    // Members are destroyed in reverse order, so the canvas and engine go before the save scope,
    // and the store outlives them all. Keep the store first.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    ReturningPlayer returningPlayer;
    engine::Engine e;
    ScreenCanvas s;

    explicit MenuRig(int selectedLevel = 0) {
        // The queue is reached through static calls and so is not owned by the rig. Clearing it
        // here and in the destructor keeps entries of one test out of the next.
        UIQueue::ClearQueue();
        e.GetSystem<engine::Screen>().SetSize(1080, 1920);
        PlayerData::Levels::SelectedLevelIdx().set_value(selectedLevel);
        s = screen_builders::BuildScreenCanvas(e);
    }
    ~MenuRig() { UIQueue::ClearQueue(); }
    MainUI& menu() { return *s.mainMenu; }
    SnapToIsland& snap() { return *menu().GetComponent<SnapToIsland>(); }
    void OpenMenu() {
        CanvasController::Open(Overlays::BottomBar);
        CanvasController::Open(Panels::Main);
        // Half a second lets the opening animations finish before a test reads the widgets.
        e.RunSeconds(0.5f);
    }
    std::string Title(size_t i) { return menu().levels[i]->title->text(); }
    // A plain panel standing in for a screen another part of the game builds.
    void AddPanel(const std::string& name) {
        screen_builders::AddElementObject(s, screen_builders::ElementKind::Panel, name)
            .AddComponent<UI_Panel>();
    }
};

bool EndsWithZoneName(const std::string& title) {
    for (auto zone : MainUI::kZoneNames)
        if (title.ends_with(zone)) return true;
    return false;
}

} // namespace

TEST(LevelStrip, GrowsToAnOddCountTenBeyondTheSelectedLevel) {
    struct Case {
        int selected;
        size_t cards;
    };
    // The count is the selected card, the ones before it and ten more, rounded up to an odd
    // number. Index 1 gives 2 + 10 = 12, so 13 cards; index 2 gives 13, which is odd already;
    // index 4 gives 15.
    for (const Case c : {Case{0, 11}, Case{1, 13}, Case{2, 13}, Case{4, 15}}) {
        SCOPED_TRACE(c.selected);
        MenuRig rig(c.selected);
        rig.OpenMenu();
        EXPECT_EQ(rig.menu().levels.size(), c.cards);
        EXPECT_EQ(rig.snap().contentPanel->childCount(), static_cast<int>(c.cards));
    }
}

TEST(LevelStrip, DesignerCardsKeepTheirTitlesAndCopiesGetNumberedZoneNames) {
    MenuRig rig(4);
    // Read before the menu opens, while the strip still holds just the cards it was built with, so
    // the later comparison shows that opening left the title alone.
    const std::string tenth = rig.Title(9);
    rig.OpenMenu();
    EXPECT_EQ(rig.Title(0), "1. Sunlit Shore");
    EXPECT_EQ(rig.Title(9), tenth);
    // Index 10 is the first copy, and its title must start with "11. " because titles count from
    // one.
    for (size_t i = 10; i < rig.menu().levels.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string title = rig.Title(i);
        EXPECT_TRUE(title.starts_with(std::to_string(i + 1) + ". ")) << title;
        EXPECT_TRUE(EndsWithZoneName(title)) << title;
        EXPECT_EQ(title.find("Zone "), std::string::npos);
        auto& card = rig.menu().levels[i]->gameObject();
        EXPECT_FALSE(card.transform().Find("Enemies")->gameObject().activeSelf());
        EXPECT_TRUE(card.transform().Find("EnemiesAll")->gameObject().activeSelf());
    }
}

TEST(LevelStrip, CardsShowCompletedSelectedAndLocked) {
    MenuRig rig(2);
    rig.OpenMenu();
    // Sums up a card as one string: U if the unlocked part is active, L if the locked part is,
    // then a colon and the progress text. A card with both parts on would read "UL:" and fail the
    // comparison.
    auto look = [&](size_t i) {
        auto& c = *rig.menu().levels[i];
        return std::string(c.unlocked->activeSelf() ? "U" : "") + (c.locked->activeSelf() ? "L" : "") + ":" +
               c.progress->text();
    };
    EXPECT_EQ(look(0), "U:Completed!");
    EXPECT_EQ(look(1), "U:Completed!");
    EXPECT_EQ(look(2), "U:");
    EXPECT_EQ(look(3), "L:");
}

TEST(LevelStrip, OnlyTheSelectedCardCanBeStarted) {
    MenuRig rig(2);
    rig.OpenMenu();
    EXPECT_EQ(rig.snap().nearestIndex, 2);
    EXPECT_TRUE(rig.menu().startLevelBtn->interactable);
    // No frame runs between SnapTo and the checks, so the button must be updated within the call
    // itself.
    rig.snap().SnapTo(1);
    EXPECT_FALSE(rig.menu().startLevelBtn->interactable) << "a completed level";
    rig.snap().SnapTo(2);
    EXPECT_TRUE(rig.menu().startLevelBtn->interactable);
    rig.snap().SnapTo(5);
    EXPECT_FALSE(rig.menu().startLevelBtn->interactable) << "a locked level";
    EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), 2) << "scrolling never selects";
}

TEST(LevelStrip, SnapToClampsToTheStrip) {
    MenuRig rig(0);
    rig.OpenMenu();
    auto& snap = rig.snap();
    const float w = snap.ItemWidth();
    snap.SnapTo(-3);
    EXPECT_EQ(snap.nearestIndex, 0);
    // The strip is centred, so with 11 cards index 5 sits at x = 0 and card i at w * (5 - i).
    // Index 0 is therefore at 5w and index 10 at -5w, which are the two ends checked here.
    EXPECT_FLOAT_EQ(snap.contentPanel->localPosition().x, w * 5);
    snap.SnapTo(99);
    EXPECT_EQ(snap.nearestIndex, 10);
    EXPECT_FLOAT_EQ(snap.contentPanel->localPosition().x, -w * 5);
}

TEST(LevelStrip, ALooseStripSettlesOnTheNearestCard) {
    MenuRig rig(0);
    rig.OpenMenu();
    auto& snap = rig.snap();
    const float w = snap.ItemWidth();
    // Dragged a little past the third card and let go.
    auto p = snap.contentPanel->localPosition();
    // Card 2 rests at 3w and card 3 at 2w. The strip is put at 2.7w, which is 0.3w from card 2 and
    // 0.7w from card 3, so it has to return to card 2.
    p.x = w * (5 - 2) - w * 0.3f;
    snap.contentPanel->set_localPosition(p);
    // Setting the position does not by itself count as a drag, so the flag is cleared by hand to
    // let the strip settle again.
    snap.isSnapped = false;
    rig.e.RunSeconds(2);
    EXPECT_TRUE(snap.isSnapped);
    EXPECT_FLOAT_EQ(snap.contentPanel->localPosition().x, w * 3);
    EXPECT_EQ(snap.nearestIndex, 2);
}

TEST(LevelStrip, ThePlayButtonStartsTheLevelThroughATap) {
    MenuRig rig(0);
    rig.OpenMenu();
    auto& events = engine::EventSystem::Of(rig.e);
    ASSERT_TRUE(events.TapButton(*rig.menu().startLevelBtn));
    rig.e.RunFrames(2);
    // The ingame panel is already up after two frames, while the menu and the bar are checked as
    // gone only after the closing time below.
    EXPECT_TRUE(rig.s.ingame->gameObject().activeSelf());
    rig.e.RunSeconds(0.5f); // the bar slides away
    EXPECT_FALSE(rig.s.mainMenu->gameObject().activeSelf());
    EXPECT_FALSE(rig.s.bottomBar->gameObject().activeSelf());
    EXPECT_TRUE(rig.s.ingame->gameObject().activeSelf());
}

TEST(BottomBar, ButtonsStartSelectedUnselectedOrLockedFromTheSave) {
    MenuRig rig;
    rig.OpenMenu();
    auto& bar = *rig.s.bottomBar;
    using S = BottomBarButton::ButtonState;
    EXPECT_EQ(bar.levelBtn->btnState, S::Selected);
    EXPECT_EQ(bar.armoryMenuBtn->btnState, S::Unselected);
    EXPECT_EQ(bar.skillsBtn->btnState, S::Unselected);
    EXPECT_EQ(bar.upgradesBtn->btnState, S::Locked);
    EXPECT_EQ(bar.trophyRoadBtn->btnState, S::Locked);
}

// The step itself, shown and done in the game scene, is in tests/ui/TutorialTest.cpp.
TEST(BottomBar, SkillsLeavesTheCardsTutorialFlagWhenNoStepWasShown) {
    // Both rows expect the flag to survive, since cleared is false in each: the coin amounts 299
    // and 300 must make no difference here.
    for (const auto& [coins, cleared] : {std::pair{299, false}, std::pair{300, false}}) {
        SCOPED_TRACE(coins);
        MenuRig rig;
        rig.AddPanel("TalentCards");
        rig.OpenMenu();
        PlayerData::Tutorials::ShouldCardsOpen().set_value(true);
        PlayerData::Currency::SetCurrencyAmount(CurrencyType::Coins, coins);
        rig.s.bottomBar->ClickedSkills();
        EXPECT_EQ(PlayerData::Tutorials::ShouldCardsOpen().value(), !cleared);
        EXPECT_EQ(rig.s.bottomBar->skillsBtn->btnState, BottomBarButton::ButtonState::Selected);
    }
}

TEST(BottomBar, OnlyTheThreeMainButtonsCanBeUnlocked) {
    MenuRig rig;
    rig.OpenMenu();
    auto& bar = *rig.s.bottomBar;
    LogCapture log;
    // The refused unlock must leave two things alone: the look of the button and the saved list,
    // which still holds its three entries.
    bar.TryUnlockButton(bar.upgradesBtn.get(), BottomBarUI::Buttons::Upgrades);
    EXPECT_EQ(bar.upgradesBtn->btnState, BottomBarButton::ButtonState::Locked);
    EXPECT_EQ(BottomBarUI::unlockedButtons().value().size(), 3u);

    bar.armoryMenuBtn->SetLocked(true);
    // A fresh save already has the three main buttons unlocked, so the armory is locked by hand
    // and the saved list cut down to index 0. That leaves LevelledUp something to unlock, and it
    // adds index 1.
    BottomBarUI::unlockedButtons().set_value({0});
    EXPECT_TRUE(bar.CanLevelUp());
    bar.LevelledUp();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unlocking ArmoryMenu"));
    EXPECT_EQ(bar.armoryMenuBtn->btnState, BottomBarButton::ButtonState::Unselected);
    EXPECT_EQ(BottomBarUI::unlockedButtons().value(), (std::vector<int>{0, 1}));
    // Index 2 is still absent from the list, yet no further unlock is due at this level.
    EXPECT_FALSE(bar.CanLevelUp());
}

TEST(BottomBar, LockedButtonsHintAtTheirUnlockLevel) {
    MenuRig rig;
    rig.OpenMenu();
    auto& bar = *rig.s.bottomBar;
    bar.ClickedTrophyRoad();
    EXPECT_TRUE(bar.unlockAtLevelNotification->gameObject().activeSelf());
    EXPECT_EQ(bar.unlockAtLevelNotificationText->text(), "Unlocks lvl 5");
    // The locked buttons share one notification. A second click replaces its text and moves it
    // over the button just clicked, which the x positions below confirm.
    bar.ClickedUpgrades();
    EXPECT_EQ(bar.unlockAtLevelNotificationText->text(), "Not available") << "no level unlocks it";
    EXPECT_FLOAT_EQ(bar.unlockAtLevelNotification->transform().position().x,
                    bar.upgradesBtn->transform().position().x);
}

TEST(MainUI, TheGodUnlockCardShowsForItsAnimation) {
    MenuRig rig;
    rig.OpenMenu();
    rig.menu().UnlockGod(nullptr, "Storm Caller");
    EXPECT_TRUE(rig.menu().pullCardObj->activeSelf());
    EXPECT_EQ(rig.menu().godUnlockName->text(), "Storm Caller");
    // The card must still be up after 1.4 seconds and gone after 1.8, so the length of its
    // animation has to stay between those two.
    rig.e.RunSeconds(1.4f);
    EXPECT_TRUE(rig.menu().pullCardObj->activeSelf());
    rig.e.RunSeconds(0.4f);
    EXPECT_FALSE(rig.menu().pullCardObj->activeSelf());
}
