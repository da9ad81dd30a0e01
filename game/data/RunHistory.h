#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
namespace engine {
class KeyValueStore;
}

// One level played, as the history keeps it.
struct LevelRecord {
    std::string playedAt; // UTC, "2026-12-25T05:04:37Z"
    uint64_t seed = 0;
    int level = 0;      // 1-based
    int god = 0;        // GodType number
    std::string result; // "victory" or "defeat"
    int islandsWon = 0;
    int coins = 0, crowns = 0;
    std::vector<std::string> cards; // in the order picked
    float gameSeconds = 0;
    float longestFight = 0; // game seconds of the level's longest island fight
};

// The totals a player looks for, worked out from the history.
struct RunTotals {
    int won = 0, lost = 0;
    // GodType number: levels won and played.
    std::map<int, std::pair<int, int>> perGod;
    int bestStreak = 0;
    // The most picked cards, most first (ties by name), at most five.
    std::vector<std::pair<std::string, int>> mostPicked;
    float longestFight = 0;
    int longestFightLevel = 0; // 1-based index into the history, 0 for none

    static RunTotals Of(const std::vector<LevelRecord>& levels);
};

// Every level played, in a table of its own in the save database beside the saved values.
class RunHistory {
  public:
    // Opens (and creates the table in) the database at `path`; none with `error` set. Read only,
    // nothing is created and a database without the table holds an empty history.
    static std::unique_ptr<RunHistory> Open(const std::filesystem::path& path, std::string& error,
                                            bool readOnly = false);
    // The history in the same database as a saved store; none (quietly) for a store in memory,
    // none with an error line when the database cannot take the table.
    static std::unique_ptr<RunHistory> OpenBeside(const engine::KeyValueStore& store);
    // The history inside a store's own database, borrowed (left open when the history goes): a
    // save read as a copy in memory keeps its history there, and nothing is written beside it.
    static std::unique_ptr<RunHistory> Within(sqlite3* db, bool readOnly, std::string& error);
    // A history that lasts as long as the object (tests, a run that keeps no files).
    static std::unique_ptr<RunHistory> InMemory();
    ~RunHistory();
    RunHistory(const RunHistory&) = delete;
    RunHistory& operator=(const RunHistory&) = delete;

    // Adds a level at the end; false (logged) when it cannot be written.
    bool Append(const LevelRecord& record);
    // Every level, oldest first. A row that cannot be read is left out and described in
    // `problems` ("history row 3: cards: not a list of names").
    std::vector<LevelRecord> Levels(std::vector<std::string>* problems = nullptr) const;
    // Deletes every level.
    bool Clear();

    // The history this run writes to, or none.
    static RunHistory* Installed();
    // Installs a history until the scope ends, then puts back the previous one.
    class Scope {
      public:
        explicit Scope(RunHistory* history);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        RunHistory* previous_;
    };
    // The run's seed, written with every level.
    uint64_t seed = 0;

  private:
    RunHistory() = default;
    bool Prepare(std::string& error);
    bool HasTable() const;
    sqlite3* db_ = nullptr;
    bool ownsDb_ = true;
};

// The current time as the history writes it.
std::string HistoryTimeNow();
