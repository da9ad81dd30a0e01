/*
 * Taps the buttons of the bottom bar, and the compact track in the main menu, and checks where the
 * player ends up: which screen is open, how the buttons look and what the bubble says. A test
 * builds its own MenuWithTrack, opens the menu, taps, and lets engine time pass before it checks
 * the result. The milestones in kShipped are shared by the tests and never changed. The level
 * given to the rig counts from 0, so 4 means that level 5 is reached.
 */
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/data/ContentFolder.h"
#include "progression/ProgressionRig.h"

#include <algorithm>

using engine::LogCapture;
using engine::LogLevel;
using progression_test::MenuWithTrack;
using S = BottomBarButton::ButtonState;

namespace {

// Loaded once during static initialization, before the tests run, and const because the rigs of
// all the tests are built from it.
const GodMilestones kShipped = [] {
    engine::content::ContentReport report;
    return GodMilestones::Load(DefaultContentDir() + "/" + GodMilestones::kFileName, report);
}();

// Left and right edges of a rectangle on the canvas.
std::pair<float, float> Edges(engine::GameObject& go) {
    // The cast is to a reference, so an object without a RectTransform throws std::bad_cast
    // instead of giving wrong edges.
    auto& rt = dynamic_cast<engine::RectTransform&>(go.transform());
    const auto r = rt.rect();
    // The rectangle is in the object's own space. Passing its edges through TransformPoint makes
    // objects under different parents comparable.
    return {rt.TransformPoint({r.x, 0, 0}).x, rt.TransformPoint({r.xMax(), 0, 0}).x};
}

engine::GameObject& Hint(MenuWithTrack& rig) {
    return rig.bar().unlockAtLevelNotification->gameObject();
}

// What the player sees of the bubble: its text while it is shown, else nothing.
std::string Bubble(MenuWithTrack& rig) {
    // Visibility is asked first, so text left in a hidden label does not count. A hidden parent
    // hides the bubble too.
    return Hint(rig).activeInHierarchy() ? rig.bar().unlockAtLevelNotificationText->text() : "";
}

} // namespace

TEST(BottomBar, NavigatesBetweenTheMenus) {
    // Level 5 reached: the trophy road is open; the armory and talent screens exist.
    MenuWithTrack rig(kShipped, 4, {"ArmoryMenu", "TalentCards"});
    rig.OpenMenu();
    auto& bar = rig.bar();

    // A failed tap ends the test here, as the checks below would otherwise judge a screen that was
    // never asked for.
    ASSERT_TRUE(rig.Tap(bar.armoryMenuBtn.get()));
    rig.e.RunSeconds(0.5f);
    EXPECT_TRUE(rig.IsOpen("ArmoryMenu"));
    EXPECT_FALSE(rig.IsOpen("Main"));
    EXPECT_EQ(bar.armoryMenuBtn->btnState, S::Selected);
    EXPECT_EQ(bar.levelBtn->btnState, S::Unselected);

    ASSERT_TRUE(rig.Tap(bar.skillsBtn.get()));
    rig.e.RunSeconds(0.5f);
    EXPECT_TRUE(rig.IsOpen("TalentCards"));
    EXPECT_FALSE(rig.IsOpen("ArmoryMenu"));
    EXPECT_EQ(bar.skillsBtn->btnState, S::Selected);

    ASSERT_TRUE(rig.Tap(bar.trophyRoadBtn.get()));
    rig.e.RunSeconds(0.5f);
    ASSERT_TRUE(rig.IsOpen("TrophyRoad"));
    EXPECT_FALSE(rig.IsOpen("TalentCards"));
    EXPECT_EQ(bar.trophyRoadBtn->btnState, S::Selected);
    // It holds every milestone: the god's name and the crowns it needs.
    auto& road = rig.road();
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(road.steps.size(), kShipped.steps.size());
    for (size_t i = 0; i < road.steps.size(); ++i) {
        auto& row = road.steps[i].markerRoot->gameObject();
        EXPECT_TRUE(row.activeInHierarchy());
        EXPECT_EQ(row.transform().Find("Name")->gameObject().GetComponent<engine::Text>()->text(),
                  kShipped.steps[i].displayNameOverride);
        EXPECT_EQ(road.steps[i].thresholdText->text(), std::to_string(kShipped.steps[i].threshold));
    }

    ASSERT_TRUE(rig.Tap(bar.levelBtn.get()));
    rig.e.RunSeconds(0.5f);
    EXPECT_TRUE(rig.IsOpen("Main"));
    EXPECT_FALSE(rig.IsOpen("TrophyRoad"));
    EXPECT_EQ(bar.levelBtn->btnState, S::Selected);
    EXPECT_EQ(bar.trophyRoadBtn->btnState, S::Unselected);
    EXPECT_EQ(Bubble(rig), "");
}

TEST(BottomBar, AScreenTheGameLacksIsSaidInsteadOfShowingTheEmptySea) {
    for (const char* panel : {"ArmoryMenu", "TalentCards"}) {
        SCOPED_TRACE(panel);
        // A new rig for each panel, so the screen destroyed in one pass is there again in the
        // next.
        MenuWithTrack rig(kShipped);
        // A build of the game without that screen (the screens themselves are built by default).
        if (auto* go = CanvasController::Find(rig.s.controller->panels, panel)) rig.e.DestroyImmediate(*go);
        rig.OpenMenu();
        LogCapture log;
        auto* button =
            std::string(panel) == "ArmoryMenu" ? rig.bar().armoryMenuBtn.get() : rig.bar().skillsBtn.get();
        ASSERT_TRUE(rig.Tap(button));
        rig.e.RunSeconds(0.5f);
        // The bar answers with a warning and keeps the current panel. CanvasController::Open on
        // its own closes every panel when the wanted one has no object.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("No panel with name: ") + panel));
        EXPECT_TRUE(rig.IsOpen("Main")) << "the menu stays";
        EXPECT_EQ(Bubble(rig), "Not available");
        EXPECT_EQ(rig.bar().levelBtn->btnState, S::Selected);
    }
}

TEST(BottomBar, BubblesTellTheTruthStayOnScreenAndGoAway) {
    struct Case {
        int selectedLevel;
        BottomBarUI::Buttons button;
        std::string bubble; // empty: a screen opens instead
    };
    const Case cases[] = {
        {0, BottomBarUI::Buttons::TrophyRoad, "Unlocks lvl 5"},
        {3, BottomBarUI::Buttons::TrophyRoad, "Unlocks lvl 5"},
        {4, BottomBarUI::Buttons::TrophyRoad, ""},
        {0, BottomBarUI::Buttons::Upgrades, "Not available"},
        {3, BottomBarUI::Buttons::Upgrades, "Not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selectedLevel) + " " + BottomBarUI::ButtonName(c.button));
        MenuWithTrack rig(kShipped, c.selectedLevel);
        rig.OpenMenu();
        ASSERT_TRUE(rig.Tap(rig.bar().ButtonFor(c.button)));
        // Short enough to catch the bubble while it shows. The 2 s further down bring the total to
        // 2.2 s, by when it must be gone.
        rig.e.RunSeconds(0.2f);
        EXPECT_EQ(Bubble(rig), c.bubble);
        // Bubble and road exclude each other: level 3 gives "Unlocks lvl 5" and no road, level 4
        // gives the road and an empty bubble.
        EXPECT_EQ(rig.IsOpen("TrophyRoad"), c.bubble.empty());
        if (c.bubble.empty()) continue;
        const auto [left, right] = Edges(Hint(rig));
        const auto [barLeft, barRight] = Edges(rig.bar().gameObject());
        EXPECT_GE(left, barLeft) << "on screen";
        EXPECT_LE(right, barRight) << "on screen";
        rig.e.RunSeconds(2.0f);
        EXPECT_EQ(Bubble(rig), "") << "gone after a moment";
    }
}

TEST(BottomBar, TheTrophyRoadUnlocksAtItsLevelAndIsSaved) {
    MenuWithTrack rig(kShipped, 4);
    rig.OpenMenu();
    // No tap is needed: opening the menu with level 5 reached is enough to unlock the button and
    // to record it.
    EXPECT_EQ(rig.bar().trophyRoadBtn->btnState, S::Unselected);
    const auto& saved = BottomBarUI::unlockedButtons().value();
    // The record holds the buttons as plain numbers, hence the cast before the search.
    EXPECT_NE(std::ranges::find(saved, static_cast<int>(BottomBarUI::Buttons::TrophyRoad)), saved.end());
    EXPECT_EQ(rig.bar().upgradesBtn->btnState, S::Locked);
}

TEST(MainMenu, TappingTheCompactTrackOpensTheTrophyRoad) {
    MenuWithTrack rig(kShipped, 4);
    rig.OpenMenu();
    auto* area = rig.track().GetComponent<engine::Button>();
    // ASSERT leaves the test on null, where EXPECT would go on to the dereference in the next
    // line.
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(engine::EventSystem::Of(rig.e).TapButton(*area));
    rig.e.RunSeconds(0.5f);
    EXPECT_TRUE(rig.IsOpen("TrophyRoad"));
}
