/*
 * Plays two levels without a window on a temporary save, then asks the program's own commands what
 * they know about them and compares that with the report the run wrote. The steps of the long test
 * form a chain: play, stats, dump, check, the text form of stats and at last reset, each working
 * on the save the earlier ones left, so their order matters. The fixture supplies the folder, the
 * save path and the parsed statistics.
 */
#include "CommandRun.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace {

std::string Pantheon() {
    return PANTHEON_BINARY;
}

class StatsCommand : public ::testing::Test {
  protected:
    void SetUp() override { std::filesystem::create_directories(dir_); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Save() const { return (dir_ / "s.db").string(); }
    nlohmann::json Stats() {
        const auto run = RunCommand(Pantheon() + " stats --json --save " + Save());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        // Parsing with exceptions turned off: output that is not JSON becomes a discarded value
        // and does not throw, so the caller has to check the type before it trusts the fields.
        return nlohmann::json::parse(run.output, nullptr, false);
    }
    // The process number keeps test programs that run side by side apart. Tests within one process
    // share this path, which is why TearDown removes the folder.
    std::filesystem::path dir_ =
        std::filesystem::temp_directory_path() / ("pantheon_stats_" + std::to_string(::getpid()));
};

TEST_F(StatsCommand, EveryLevelPlayedIsListedDumpedCheckedAndReset) {
    const auto report = (dir_ / "r.json").string();
    const auto play =
        RunCommand(Pantheon() + " --headless --odds estimate --autoplay --levels 2 --seed 3 --save " +
                   Save() + " --report " + report);
    ASSERT_EQ(play.exitCode, 0) << play.output;
    std::ifstream in(report);
    const auto played = nlohmann::json::parse(in, nullptr, false);
    // An ASSERT, since the loop below reads both entries by index.
    ASSERT_EQ(played["levels"].size(), 2u);

    const auto stats = Stats();
    ASSERT_TRUE(stats.is_object());
    ASSERT_EQ(stats["levels"].size(), 2u);
    int won = 0;
    for (size_t i = 0; i < 2; ++i) {
        const auto& level = stats["levels"][i];
        const auto& seen = played["levels"][i];
        EXPECT_EQ(level["level"], seen["level"]);
        EXPECT_EQ(level["result"], seen["result"]);
        EXPECT_EQ(level["islandsWon"], seen["islandsWon"]);
        EXPECT_EQ(level["god"], seen["selectedGod"]);
        EXPECT_EQ(level["seed"], 3);
        EXPECT_FALSE(level["cards"].empty()); // every level opens with card picks
        EXPECT_GT(level["longestFight"].get<double>(), 0.0);
        // The fights are a part of the level's time, so the level cannot be shorter than its
        // longest fight.
        EXPECT_GE(level["gameSeconds"].get<double>(), level["longestFight"].get<double>());
        // The comparison counts as 1 or 0. Every result other than "victory" is taken as lost, so
        // the totals must add up to the 2 levels played.
        won += level["result"] == "victory";
    }
    EXPECT_EQ(stats["totals"]["won"], won);
    EXPECT_EQ(stats["totals"]["lost"], 2 - won);

    const auto dump = RunCommand(Pantheon() + " save dump --save " + Save());
    ASSERT_EQ(dump.exitCode, 0);
    // The values first, then one line per level.
    std::istringstream lines(dump.output);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    // One value and two history lines at the least, which also makes the index size() - 2 valid.
    ASSERT_GE(all.size(), 3u);
    // rfind with position 0 looks only at the start of the line, so a result of 0 means "starts
    // with".
    EXPECT_EQ(all[all.size() - 2].rfind("history\t1\t{", 0), 0u) << all[all.size() - 2];
    EXPECT_EQ(all.back().rfind("history\t2\t{", 0), 0u) << all.back();
    EXPECT_EQ(all.front().rfind("history", 0), std::string::npos);

    const auto check = RunCommand(Pantheon() + " save check --save " + Save());
    EXPECT_NE(check.output.find("Every level of the run history is readable (2 levels)"), std::string::npos)
        << check.output;

    const auto text = RunCommand(Pantheon() + " stats --save " + Save());
    EXPECT_NE(text.output.find("Last 2 levels, newest first:"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("Best winning streak: "), std::string::npos);

    ASSERT_EQ(RunCommand(Pantheon() + " save reset --save " + Save()).exitCode, 0);
    // Stats() also expects exit code 0, so a save that was just reset must still be readable.
    EXPECT_TRUE(Stats()["levels"].empty());
}

TEST_F(StatsCommand, NoSaveYetHasNoLevels) {
    const auto stats = Stats();
    EXPECT_TRUE(stats["levels"].empty());
    EXPECT_EQ(stats["totals"]["levels"], 0);
}

} // namespace
