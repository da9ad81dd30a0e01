#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/CanvasController.h"
#include "game/ui/TutorialUI.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The built-in player on a fresh save follows every step it meets: each one shown is done, in
// turn, and the session plays on to its end.
TEST(AutoPlayerTutorial, AFreshSaveGoesThroughEveryStepItMeetsAndPlaysOn) {
    engine::MemoryStore store;
    SaveStore::Scope scope(store);
    engine::LogCapture log;
    engine::Engine engine(nullptr, 3);
    RegisterGameScenes(engine);
    AutoPlayer player(engine);
    engine.LoadSceneNow(kLoaderSceneIndex);
    ASSERT_TRUE(player.Play(3)) << player.DescribeScreens();

    std::vector<std::string> lines;
    for (const auto& e : log.entries())
        if (e.message.starts_with("Tutorial: ")) lines.push_back(e.message);
    // The menu opens once in the scene that is going and once in the new one.
    std::erase_if(lines, [&, last = std::string()](const std::string& l) mutable {
        const bool again = l == last;
        last = l;
        return again;
    });
    // Seed 3 wins its first level (the armory's step comes with the first win, the talent cards'
    // with their coins) and unlocks a second god within three levels.
    const std::vector<std::string> expected = {
        "Tutorial: SelectCardIntro shown",  "Tutorial: SelectCardIntro done",
        "Tutorial: SelectFirstEnemy shown", "Tutorial: SelectFirstEnemy done",
        "Tutorial: OpenArmory shown",       "Tutorial: OpenArmory done",
        "Tutorial: OpenTalentCards shown",  "Tutorial: OpenTalentCards done",
        "Tutorial: SelectNewGod shown",     "Tutorial: SelectNewGod done",
    };
    EXPECT_EQ(lines, expected);
    using T = PlayerData::Tutorials;
    for (BoolData* flag : {&T::ShouldSelectIntroCard(), &T::ShouldSelectEnemy(), &T::ShouldArmoryOpen(),
                           &T::ShouldCardsOpen()})
        EXPECT_FALSE(flag->value());
    EXPECT_EQ(store.GetInt("PlayerData:isFirstTimeStarting", 1), 0);
}

// A step whose control cannot be pressed does not hold the player: it skips the tutorial and
// starts the level.
TEST(AutoPlayerTutorial, AStepThatCannotBeDoneIsSkipped) {
    engine::MemoryStore store;
    SaveStore::Scope scope(store);
    PlayerData::Levels::IsFirstTimeStarting().set_value(false);
    PlayerData::Tutorials::IsFirstWin().set_value(true);
    engine::LogCapture log;
    engine::Engine engine(nullptr, 1);
    RegisterGameScenes(engine);
    AutoPlayer player(engine);
    engine.LoadSceneNow(kLoaderSceneIndex);
    engine.RunFrames(2);
    auto& bar = *CanvasController::GetOverlay<BottomBarUI>();
    ASSERT_EQ(TutorialUI::ShownStep(), TutorialUI::TutorialStep::OpenArmory);
    bar.armoryMenuBtn->GetComponent<engine::Button>()->interactable = false;
    for (int frame = 0; frame < 30 * 20 && player.lastTap() != "start"; ++frame) {
        engine.Step();
        player.Tick();
    }
    EXPECT_EQ(player.lastTap(), "start");
    EXPECT_FALSE(player.softlocked());
    auto logged = [&](const std::string& line) {
        return std::any_of(log.entries().begin(), log.entries().end(),
                           [&](const auto& e) { return e.message.starts_with(line); });
    };
    EXPECT_TRUE(logged("Autoplay: tutorial skip"));
    EXPECT_TRUE(logged("Tutorial: skipped"));
    EXPECT_EQ(store.GetInt("PlayerData:shouldArmoryOpen", 1), 0);
}
