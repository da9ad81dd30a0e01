/*
 * Starts the game's own scenes with developer mode on or off and checks which developer controls
 * exist, show and answer keys. Scene does the whole setup in its constructor: the save goes to
 * memory, the hooks made from the options are handed over when the scenes are registered, and the
 * loader scene then runs for ten frames. The tests look for labels on active objects and count
 * crowns and meteorites after key presses.
 */
#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Text.h"
#include "game/battle/FallingMeteorite.h"
#include "game/data/GameData.h"
#include "game/data/SaveStore.h"
#include "game/devtools/DebugMenu.h"
#include "game/devtools/DevHelper.h"
#include "game/devtools/DevTools.h"
#include "game/devtools/ScreenShotTool_Complete.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"

#include <gtest/gtest.h>

namespace {

// The game scene on the main menu of a returning player, with or without developer mode.
struct Scene {
    // The save is redirected before the members below it are built. Destruction runs the other
    // way, so the engine goes first and the store last.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    ReturningPlayer returningPlayer;
    TutorialDone tutorialDone;
    engine::Engine engine{nullptr, 3};

    explicit Scene(bool developerMode) {
        DevToolsOptions options;
        options.developerMode = developerMode;
        // The options have to be settled before this call, because the hooks are made from them
        // here and the scene is loaded only afterwards.
        RegisterGameScenes(engine, GameContent::Load(), dev_tools::Hooks(options));
        engine.LoadSceneNow(kLoaderSceneIndex);
        engine.RunFrames(10);
    }

    // Every label on an active object.
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (auto* t : engine.FindObjectsOfType<engine::Text>())
            if (t->gameObject().activeInHierarchy()) out.push_back(t->text());
        return out;
    }
    bool Shows(const std::string& text) const {
        auto labels = Labels();
        // Compares whole labels: "WinIsland [W]" is found, "WinIsland" alone would not be.
        return std::find(labels.begin(), labels.end(), text) != labels.end();
    }
};

TEST(DeveloperMode, ANormalRunShowsNoDeveloperControlYetKeepsTheMeteoritesOnTheHelper) {
    Scene scene(false);
    // The helper must exist even in a normal run, since it holds the meteorite blueprints. What
    // has to be missing is its buttons, and their keys with them.
    ASSERT_NE(scene.engine.FindObjectOfType<DevHelper>(), nullptr);
    DevHelper& helper = *scene.engine.FindObjectOfType<DevHelper>();
    EXPECT_TRUE(helper._activeButtons.empty());
    EXPECT_GT(std::count_if(helper.meteoriteBlueprint.begin(), helper.meteoriteBlueprint.end(),
                            [](auto* t) { return t != nullptr; }),
              0);
    EXPECT_EQ(scene.engine.FindObjectOfType<DebugMenu>(true), nullptr);
    EXPECT_EQ(scene.engine.FindObjectOfType<ScreenShotTool_Complete>(true), nullptr);
    EXPECT_EQ(scene.engine.Find("ToggleDevButton"), nullptr);
    EXPECT_EQ(scene.engine.Find("AddGoldButton"), nullptr);
    EXPECT_FALSE(scene.Shows("+100"));
    EXPECT_FALSE(scene.Shows("DEV"));
    // The keys do nothing either.
    const int crowns = GameData::CrownAmount();
    for (const char* key : {"J", "K", "D"}) {
        scene.engine.GetSystem<engine::Input>().PressKey(key);
        scene.engine.RunFrames(2);
    }
    // As long as the test below waits for the crowns of J, so crowns that arrive late would be
    // noticed here too.
    scene.engine.RunSeconds(3);
    EXPECT_EQ(GameData::CrownAmount(), crowns);
    EXPECT_EQ(scene.engine.FindObjectOfType<FallingMeteorite>(), nullptr);
}

TEST(DeveloperMode, TheToggleShowsThePanelAndItsKeysWorkWhileItIsHidden) {
    Scene scene(true);
    DevHelper& helper = *scene.engine.FindObjectOfType<DevHelper>();
    ASSERT_EQ(helper._activeButtons.size(), 8u);
    EXPECT_TRUE(scene.Shows("DEV"));
    EXPECT_TRUE(scene.Shows("+100"));
    // The button exists already, but its label does not count because Labels skips text whose
    // object or any parent is inactive.
    EXPECT_FALSE(scene.Shows("WinIsland [W]")) << "the panel starts hidden";
    helper.toggleDevButton->onClick.Invoke();
    EXPECT_TRUE(scene.Shows("WinIsland [W]"));
    EXPECT_TRUE(scene.Shows("AddCrowns [J]"));
    // Closes the panel again, so that J and K below are pressed while it is hidden.
    helper.toggleDevButton->onClick.Invoke();
    EXPECT_FALSE(scene.Shows("WinIsland [W]"));

    const int crowns = GameData::CrownAmount();
    auto& input = scene.engine.GetSystem<engine::Input>();
    input.PressKey("J");
    scene.engine.RunSeconds(3);
    EXPECT_EQ(GameData::CrownAmount(), crowns + DevHelper::kAddedCrowns);
    input.PressKey("K");
    // Three frames rather than seconds, so the meteorite is looked for right after the key that
    // calls it.
    scene.engine.RunFrames(3);
    EXPECT_NE(scene.engine.FindObjectOfType<FallingMeteorite>(), nullptr);
}

} // namespace
