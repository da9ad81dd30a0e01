/*
 * Tests the level history kept in the SQLite save and the statistics made from it. Records go in
 * through Append and come back through Levels, which leaves out damaged rows and describes them in
 * an optional list of problems. RunTotals::Of, StatsJson and LevelLines then work on plain vectors
 * of records, so their tests need no database. The file tests share one path per process and
 * remove it after each test.
 */
#include "game/data/RunHistory.h"

#include "game/data/RunStats.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Derives most fields from the level number and the outcome, so a record can be recognised by its
// numbers: level 2 has 200 coins, and a win has 6 islands and 14 crowns.
LevelRecord Level(int level, int god, bool won, std::vector<std::string> cards = {}, float fight = 10) {
    LevelRecord r;
    r.playedAt = "2026-12-25T05:00:00Z";
    r.seed = 7;
    r.level = level;
    r.god = god;
    r.result = won ? "victory" : "defeat";
    r.islandsWon = won ? 6 : 2;
    r.coins = 100 * level;
    r.crowns = won ? 14 : 2;
    r.cards = std::move(cards);
    r.gameSeconds = 90;
    r.longestFight = fight;
    return r;
}

// The process id in the file name keeps test programs that run at the same time apart. Within one
// process the path is the same for each test, so TearDown has to remove the file.
class RunHistoryFile : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove(path_); }
    // Uses a connection of its own, next to any open history, to put the file into states that the
    // tests cannot reach through Append.
    void Exec(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    std::filesystem::path path_ =
        std::filesystem::temp_directory_path() / ("pantheon_history_" + std::to_string(::getpid()) + ".db");
};

TEST_F(RunHistoryFile, LevelsComeBackInTheOrderPlayedAndSurviveReopening) {
    std::string error;
    {
        auto h = RunHistory::Open(path_, error);
        ASSERT_TRUE(h) << error;
        ASSERT_TRUE(h->Append(Level(1, 1, true, {"Tank Squad", "Rage"})));
        ASSERT_TRUE(h->Append(Level(2, 2, false)));
    }
    // Opens read-only. The writing history ended with its block, so these rows are read back from
    // the file.
    auto h = RunHistory::Open(path_, error, true);
    ASSERT_TRUE(h) << error;
    std::vector<std::string> problems;
    auto levels = h->Levels(&problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].level, 1);
    EXPECT_EQ(levels[0].cards, (std::vector<std::string>{"Tank Squad", "Rage"}));
    EXPECT_EQ(levels[0].seed, 7u);
    EXPECT_EQ(levels[1].result, "defeat");
    EXPECT_EQ(levels[1].coins, 200);
    EXPECT_FLOAT_EQ(levels[1].longestFight, 10);
}

TEST_F(RunHistoryFile, ADamagedRowIsNamedAndLeftOutTheOthersStay) {
    std::string error;
    auto h = RunHistory::Open(path_, error);
    ASSERT_TRUE(h);
    for (int i = 1; i <= 4; ++i)
        h->Append(Level(i, 1, true));
    // Row ids follow the order of appending, starting at 1. Rows 2 to 4 each get a different kind
    // of damage and row 1 stays whole.
    Exec("UPDATE history SET cards = 'oops' WHERE id = 2; UPDATE history SET result = 'draw' WHERE id = 3;"
         "UPDATE history SET level = 'high' WHERE id = 4;");
    std::vector<std::string> problems;
    auto levels = h->Levels(&problems);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].level, 1);
    // Each damaged row gives one message with its id, the column and the reason, in row order.
    EXPECT_EQ(problems, (std::vector<std::string>{"history row 2: cards: not a list of names",
                                                  "history row 3: result: neither victory nor defeat",
                                                  "history row 4: level: not a whole number"}));
}

TEST_F(RunHistoryFile, ReadOnlyOpeningOfASaveWithoutHistoryFindsNoneAndAddsNothing) {
    // A save that has the settings table but no history table yet.
    Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
    std::string error;
    auto h = RunHistory::Open(path_, error, true);
    ASSERT_TRUE(h) << error;
    std::vector<std::string> problems;
    EXPECT_TRUE(h->Levels(&problems).empty());
    EXPECT_TRUE(problems.empty());
    // With no table there is nothing to remove, so clearing succeeds even on a read-only history.
    EXPECT_TRUE(h->Clear());
    // Closes the read-only connection before the same file is opened for writing.
    h.reset();
    // Writing opens it for good; the table is then there.
    auto w = RunHistory::Open(path_, error);
    ASSERT_TRUE(w);
    w->Append(Level(1, 1, true));
    EXPECT_TRUE(w->Clear());
    EXPECT_TRUE(w->Levels().empty());
}

TEST(RunHistory, OnlyTheInstalledHistoryIsWrittenTo) {
    EXPECT_EQ(RunHistory::Installed(), nullptr);
    auto h = RunHistory::InMemory();
    ASSERT_TRUE(h);
    {
        // The scope takes a raw pointer and h stays the owner, so h has to outlive the scope. When
        // the scope ends, nothing is installed again.
        RunHistory::Scope scope(h.get());
        EXPECT_EQ(RunHistory::Installed(), h.get());
    }
    EXPECT_EQ(RunHistory::Installed(), nullptr);
}

TEST(RunTotals, CountsStreaksGodsCardsAndTheLongestFight) {
    std::vector<LevelRecord> levels{
        Level(1, 1, true, {"Rage", "Tank Squad"}, 12),
        Level(2, 1, true, {"Rage"}, 30),
        Level(3, 2, false, {"Archers"}, 8),
        Level(4, 2, true, {"Rage"}, 9),
        Level(5, 2, true, {"Archers"}, 11),
        Level(6, 2, true, {}, 7),
    };
    const RunTotals t = RunTotals::Of(levels);
    EXPECT_EQ(t.won, 5);
    EXPECT_EQ(t.lost, 1);
    EXPECT_EQ(t.bestStreak, 3); // levels 4 to 6; the first two make only 2
    // The pair is levels won, then levels played: god 1 won both of its levels, god 2 won three of
    // four.
    EXPECT_EQ(t.perGod.at(1), std::make_pair(2, 2));
    EXPECT_EQ(t.perGod.at(2), std::make_pair(3, 4));
    ASSERT_EQ(t.mostPicked.size(), 3u);
    // Rage was picked in levels 1, 2 and 4. Cards from lost levels count too, which is how Archers
    // reaches two.
    EXPECT_EQ(t.mostPicked[0], std::make_pair(std::string("Rage"), 3));
    EXPECT_EQ(t.mostPicked[1], std::make_pair(std::string("Archers"), 2));
    EXPECT_FLOAT_EQ(t.longestFight, 30);
    EXPECT_EQ(t.longestFightLevel, 2);
    const auto lines = TotalsLines(t);
    // 5 of 6 is 83.3 percent, shown as a whole number.
    EXPECT_EQ(lines.front(), "Levels won 5, lost 1 (83%)");
    EXPECT_EQ(lines[2], "God of Magic: 75% of 4");

    const RunTotals none = RunTotals::Of({});
    EXPECT_EQ(none.won + none.lost, 0);
    // With no levels there is no percentage to work out, so a dash stands in its place and nothing
    // is divided by zero.
    EXPECT_EQ(TotalsLines(none).front(), "Levels won 0, lost 0 (-)");
}

TEST(RunTotals, AtMostFiveCardsAreTheMostPicked) {
    // Only f is picked twice and so comes first. The other five are tied with one pick each for
    // four remaining places, so by name e drops out.
    std::vector<std::string> cards{"a", "b", "c", "d", "e", "f", "f"};
    const RunTotals t = RunTotals::Of({Level(1, 1, true, cards)});
    ASSERT_EQ(t.mostPicked.size(), 5u);
    EXPECT_EQ(t.mostPicked[0].first, "f");
    EXPECT_EQ(t.mostPicked[4].first, "d"); // ties in name order
}

TEST(RunStats, TheJsonListsTheLatestFiftyAndTotalsEveryLevel) {
    std::vector<LevelRecord> levels;
    // Each third level is lost: 20 defeats in 60 levels, and no winning streak longer than 2.
    for (int i = 1; i <= 60; ++i)
        levels.push_back(Level(i, 1, i % 3 != 0));
    const auto j = StatsJson(levels);
    ASSERT_EQ(j["levels"].size(), 50u);
    // The 50 latest levels are 11 to 60, oldest first. The totals still cover all 60, so they
    // cannot be recomputed from the listed levels.
    EXPECT_EQ(j["levels"][0]["level"], 11);
    EXPECT_EQ(j["levels"][49]["level"], 60);
    EXPECT_EQ(j["totals"]["levels"], 60);
    EXPECT_EQ(j["totals"]["lost"], 20);
    EXPECT_EQ(j["totals"]["bestWinningStreak"], 2);
    EXPECT_EQ(j["totals"]["perGod"][0]["played"], 60);
    const auto lines = LevelLines(levels);
    ASSERT_EQ(lines.size(), 50u);
    // The text lines run newest first, opposite to the JSON. Level 60 is a defeat because 60
    // divides by 3. Searching backwards from position 0 can match only at the start, so the rest
    // of the line is left open.
    EXPECT_EQ(lines.front().rfind("#60 level 60 God of War defeat", 0), 0u) << lines.front();
}

} // namespace
