#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/progression/TalentCards.h"
#include "game/scenes/GameScenes.h"

#include <gtest/gtest.h>

// Between levels the built-in player opens the talent cards, draws while the price is not red,
// skips each pull's stats and goes back, all by taps; the level's report holds the cards.
TEST(AutoPlayerTalents, DrawsWhatTheCoinsAllowThroughTheScreenAndReportsTheCards) {
    engine::MemoryStore store;
    SaveStore::Scope scope(store);
    ReturningPlayer returningPlayer;
    TutorialDone tutorialDone;
    engine::LogCapture log;
    engine::Engine engine(nullptr, 1);
    RegisterGameScenes(engine);
    AutoPlayer player(engine);
    engine.LoadSceneNow(kLoaderSceneIndex);
    ASSERT_TRUE(player.Play(2)) << player.DescribeScreens();

    // 750 coins on a fresh save buy the first two pulls (300 and 400) of the fixed order.
    const auto& first = player.levels().front();
    const std::vector<std::pair<std::string, int>> drawn = {{"Common_Health", 0}, {"Common_Damage", 0}};
    EXPECT_EQ(first.talentCards, drawn);
    EXPECT_GE(log.Count(engine::LogLevel::Info, "Autoplay: talent cards draw at frame"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Autoplay: talent cards skip at frame"),
              log.Count(engine::LogLevel::Info, "Autoplay: talent cards draw at frame"));
    EXPECT_GE(log.Count(engine::LogLevel::Info, "Autoplay: talent cards back at frame"), 1);
    // Each draw tap bought one pull, and each pull is in the save as a card or a level.
    const int pulls = TalentCards::cardsPulled().value();
    EXPECT_EQ(pulls, log.Count(engine::LogLevel::Info, "Autoplay: talent cards draw at frame"));
    int levels = 0;
    for (const auto& card : PlayerData::TalentCards::unlockedTalentCards().value())
        levels += card.level + 1;
    EXPECT_EQ(levels, pulls);
}
