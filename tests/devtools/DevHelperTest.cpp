/*
 * Checks the developer helper's buttons, its panel and what its keys do to soldiers on a battle
 * island. The fixture adds a helper with a minimal button template, and the buttons appear during
 * the first frame, so a test runs one frame before it looks at them. Keys go through the engine's
 * input and need frames to act, while clicks invoke onClick directly.
 */
#include "game/devtools/DevHelper.h"

#include "battle/BattleFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// The battle's island with a developer helper whose buttons are plain labelled buttons.
class DevHelperTest : public BattleTest {
  protected:
    // The panel is an object apart from the helper, so hiding it leaves the helper itself active
    // and its keys working. The build scope covers the assignments that follow AddComponent.
    DevHelperTest() {
        engine::Engine::BuildScope scope(E());
        auto& panel = E().CreateGameObject("Panel");
        auto& go = E().CreateGameObject("DevHelper");
        helper = &go.AddComponent<DevHelper>();
        helper->devButtonParent = panel;
        helper->devButtonBlueprint = {
            "Button", [](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
                auto& b = e.CreateGameObject("DevButton", parent);
                b.AddComponent<engine::Button>();
                e.CreateGameObject("Label", &b.transform()).AddComponent<engine::Text>();
                return b;
            }};
    }

    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        // The labels are looked up with `true` because the panel, and the buttons with it, are
        // hidden when most tests ask for them.
        for (auto& b : helper->_activeButtons)
            out.push_back(b.buttonObject->GetComponentInChildren<engine::Text>(true)->text());
        return out;
    }

    void Press(const char* key) {
        E().GetSystem<engine::Input>().PressKey(key);
        E().RunFrames(2);
    }

    DevHelper* helper = nullptr;
};

TEST_F(DevHelperTest, EveryButtonOfThePanelShowsItsKeyAndThePanelStartsHidden) {
    E().RunFrames(1);
    // The order is part of the check: with these eight at indices 0 to 7, a button added later
    // lands at 8.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"Hide UI [O]", "Show UI [P]", "Unit Spawn [U]",
                                                  "God Selection [G]", "WinIsland [W]", "Upgrade Units [M]",
                                                  "SpawnMeteorite [K]", "AddCrowns [J]"}));
    EXPECT_FALSE(helper->devButtonParent->activeSelf());
    helper->TogglePanel();
    EXPECT_TRUE(helper->devButtonParent->activeSelf());
    helper->TogglePanel();
    EXPECT_FALSE(helper->devButtonParent->activeSelf());
}

TEST_F(DevHelperTest, WWithThePanelHiddenKillsTheEnemiesOnTheIslandAndSparesThePlayer) {
    E().RunFrames(1);
    ASSERT_FALSE(helper->devButtonParent->activeSelf());
    std::vector<Unit*> enemies;
    for (int i = 0; i < 3; ++i) {
        Unit& u = Soldier(Class::Tank, Team::Enemy, {static_cast<float>(i), 1});
        // Both values are set so that each enemy stands at full health, and dodging is turned off
        // so that chance cannot leave one alive.
        u.MaxHealth = u._currentHealth = 40;
        NeverDodges(u);
        enemies.push_back(&u);
    }
    Unit& mine = Soldier(Class::Tank, Team::Player, {0, -2});
    // The player's soldier cannot dodge either, so unchanged health means that it was not struck,
    // not that it was lucky.
    NeverDodges(mine);
    const float health = mine._currentHealth;
    Press("W");
    for (Unit* u : enemies)
        EXPECT_TRUE(u->IsDead());
    EXPECT_FALSE(mine.IsDead());
    EXPECT_EQ(mine._currentHealth, health);
}

TEST_F(DevHelperTest, AButtonWithoutAKeyHasNoBracketsAndAnswersOnlyClicks) {
    E().RunFrames(1);
    int calls = 0, keyed = 0;
    helper->AddButton("Plain", [&] { ++calls; });
    helper->AddButton(
        "Keyed", [&] { ++keyed; }, "Z");
    EXPECT_EQ(Labels()[8], "Plain");
    EXPECT_EQ(Labels()[9], "Keyed [Z]");
    // Z must reach the keyed button alone. The plain one still counts 0 here and goes to 1 only
    // through the click below.
    Press("Z");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(keyed, 1);
    helper->_activeButtons[8].buttonObject->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST_F(DevHelperTest, MUpgradesThePlayersSoldiersOnly) {
    E().RunFrames(1);
    Unit& mine = Soldier(Class::Archer, Team::Player, {0, -2});
    Unit& theirs = Soldier(Class::Archer, Team::Enemy, {0, 2});
    // Levels are compared with their values from before the key, so the test does not depend on
    // the level a soldier starts with.
    const int before = mine.myLevel, theirsBefore = theirs.myLevel;
    Press("M");
    EXPECT_EQ(mine.myLevel, before + 1);
    EXPECT_EQ(theirs.myLevel, theirsBefore);
}

TEST_F(DevHelperTest, WithoutAButtonTemplateThereAreNoButtonsAndNoKeys) {
    // Cleared before the first frame, which is when the buttons would be made. Keys come with
    // their buttons, so W then does nothing and the enemy lives.
    helper->devButtonBlueprint = {};
    E().RunFrames(1);
    EXPECT_TRUE(helper->_activeButtons.empty());
    Unit& enemy = Soldier(Class::Tank, Team::Enemy, {0, 1});
    Press("W");
    EXPECT_FALSE(enemy.IsDead());
}

} // namespace
