#include "CommandRun.h"
#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/data/GameData.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameScenes.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace {

// Seed 4 wins its first three levels on a fresh save, at least 10 crowns each, so the first
// milestone (20) is passed on the menu before the third level.
constexpr uint64_t kSeed = 4;
// A fresh save starts in the first level; with this seed the second god comes in the third.
constexpr uint64_t kFreshSaveSeed = 3;

} // namespace

TEST(AutoPlayProgress, TheTrackCountsBetweenLevelsAndTheReportNamesTheUnlockedGods) {
    engine::MemoryStore store;
    SaveStore::Scope scope(store);
    ReturningPlayer returningPlayer;
    TutorialDone tutorialDone;
    engine::Engine engine(nullptr, kSeed);
    RegisterGameScenes(engine);
    AutoPlayer player(engine);
    engine.LoadSceneNow(kLoaderSceneIndex);
    engine::LogCapture log;
    ASSERT_TRUE(player.Play(3)) << player.DescribeScreens();
    const auto& levels = player.levels();
    ASSERT_EQ(levels.size(), 3u);
    for (const auto& l : levels)
        ASSERT_EQ(l.result, "victory") << "the seed no longer wins its first levels; pick another";
    // As saved when each result was claimed: the level's own crowns still wait for the menu.
    EXPECT_EQ(levels[0].unlockedGods, (std::vector<int>{1}));
    EXPECT_EQ(levels[1].unlockedGods, (std::vector<int>{1}));
    EXPECT_EQ(levels[2].unlockedGods, (std::vector<int>{1, 2}));
    // Every crown a level queued was counted once on the menu before the next level.
    for (size_t i = 1; i < levels.size(); ++i)
        EXPECT_EQ(levels[i].crownAmount, levels[i - 1].crownAmount + levels[i - 1].pendingCrowns);
    EXPECT_GE(levels[2].crownAmount, 20);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Autoplay: the track has counted its crowns at frame"), 2);
    // Each start came after the count it waited for.
    size_t counted = 0, started = 0;
    for (const auto& entry : log.entries()) {
        if (entry.message.starts_with("Autoplay: the track has counted")) ++counted;
        if (entry.message.starts_with("Autoplay: start")) {
            EXPECT_EQ(counted, started) << "a start tap did not wait for the count";
            ++started;
        }
    }
    // Back on the menu after the last claim, the track takes the rest and keeps it.
    engine.RunSeconds(2);
    EXPECT_EQ(GameData::CrownAmount(), levels[2].crownAmount + levels[2].pendingCrowns);
    EXPECT_EQ(GameData::PendingCrownsToGrant(), 0);
}

TEST(AutoPlayProgress, TheReportFileCarriesUnlockedGods) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("pantheon_progress_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto report = (dir / "r.json").string();
    const auto run = RunCommand(
        std::string(PANTHEON_BINARY) + " --headless --odds estimate --autoplay --levels 3 --seed " +
        std::to_string(kFreshSaveSeed) + " --save " + (dir / "s.db").string() + " --report " + report);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(report);
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    const auto& levels = doc["levels"];
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[0]["unlockedGods"], nlohmann::json::array({1}));
    EXPECT_EQ(levels[2]["unlockedGods"], nlohmann::json::array({1, 2}));
    std::filesystem::remove_all(dir);
}
