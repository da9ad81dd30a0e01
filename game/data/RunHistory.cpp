/*
 * Keeps played levels as rows of one SQLite table and works out totals from the rows read back. A
 * history either owns its connection or borrows one from a store, and that decides whether its
 * destructor closes it. Writable histories create the table before they are handed out, while
 * read-only ones may find it absent, so reading and clearing look for it first. Reading checks the
 * stored types of the numeric columns and the form of the result and card list, and passes on just
 * the rows that hold. A per-thread pointer names the installed history, and nested scopes set and
 * restore it.
 */
#include "game/data/RunHistory.h"

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace {

constexpr const char* kCreate = "CREATE TABLE IF NOT EXISTS history("
                                "id INTEGER PRIMARY KEY AUTOINCREMENT, playedAt TEXT NOT NULL, "
                                "seed INTEGER, level INTEGER, god INTEGER, result TEXT, islandsWon INTEGER, "
                                "coins INTEGER, crowns INTEGER, cards TEXT, gameSeconds REAL, "
                                "longestFight REAL)";

// Each thread has its own installed history, so a Scope affects only the thread that made it.
thread_local RunHistory* gInstalled = nullptr;

// A finalised statement on every way out.
struct Statement {
    sqlite3_stmt* s = nullptr;
    // Finalising null does nothing in SQLite, so this also holds when the prepare failed and left
    // `s` unset.
    ~Statement() { sqlite3_finalize(s); }
};

bool IsInt(sqlite3_stmt* s, int col) {
    return sqlite3_column_type(s, col) == SQLITE_INTEGER;
}
// Both storage kinds pass because a duration may be held as a whole number or as a fraction; NULL
// and text do not.
bool IsNumber(sqlite3_stmt* s, int col) {
    const int t = sqlite3_column_type(s, col);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}
// SQLite returns a null pointer for a NULL column, which must not reach std::string; it becomes an
// empty text.
std::string Text(sqlite3_stmt* s, int col) {
    const unsigned char* t = sqlite3_column_text(s, col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

} // namespace

std::string HistoryTimeNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

std::unique_ptr<RunHistory> RunHistory::Open(const std::filesystem::path& path, std::string& error,
                                             bool readOnly) {
    std::unique_ptr<RunHistory> h(new RunHistory());
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // SQLite usually hands back a handle even when opening fails. It carries the error message,
    // and `h` closes it on return; it is null only when no memory was left for it.
    if (sqlite3_open_v2(path.c_str(), &h->db_, flags, nullptr) != SQLITE_OK) {
        error = "Could not open the run history in " + path.string() + ": " +
                (h->db_ ? sqlite3_errmsg(h->db_) : "out of memory");
        return nullptr;
    }
    // Another connection may hold a lock on the same file, so a statement waits up to 2 seconds
    // before it fails as busy. Set before Prepare so that making the table waits too.
    sqlite3_busy_timeout(h->db_, 2000);
    if (!readOnly && !h->Prepare(error)) return nullptr;
    return h;
}

std::unique_ptr<RunHistory> RunHistory::Within(sqlite3* db, bool readOnly, std::string& error) {
    if (!db) return nullptr;
    std::unique_ptr<RunHistory> h(new RunHistory());
    h->db_ = db;
    // Must be set before Prepare: when that fails, `h` is destroyed on return and would otherwise
    // close the store's own connection.
    h->ownsDb_ = false;
    if (!readOnly && !h->Prepare(error)) return nullptr;
    return h;
}

std::unique_ptr<RunHistory> RunHistory::OpenBeside(const engine::KeyValueStore& store) {
    const auto* saved = dynamic_cast<const engine::SqliteStore*>(&store);
    if (!saved) return nullptr;
    std::string error;
    // A save that cannot be written plays from a copy: its history stays in the copy too.
    auto history =
        saved->persistent() ? Open(saved->path(), error) : Within(saved->connection(), false, error);
    if (!history) engine::Log::Error(error);
    return history;
}

std::unique_ptr<RunHistory> RunHistory::InMemory() {
    std::unique_ptr<RunHistory> h(new RunHistory());
    std::string error;
    if (sqlite3_open(":memory:", &h->db_) != SQLITE_OK || !h->Prepare(error)) {
        engine::Log::Error("Could not make a run history in memory: " + error);
        return nullptr;
    }
    return h;
}

RunHistory::~RunHistory() {
    // Keeps Installed() from returning a destroyed history when this one goes while it is still
    // installed on this thread.
    if (gInstalled == this) gInstalled = nullptr;
    if (ownsDb_) sqlite3_close(db_);
}

bool RunHistory::Prepare(std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, kCreate, nullptr, nullptr, &message) != SQLITE_OK) {
        error = std::string("Could not make the run history table: ") + (message ? message : "?");
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool RunHistory::Append(const LevelRecord& r) {
    Statement st;
    if (sqlite3_prepare_v2(
            db_,
            "INSERT INTO history(playedAt, seed, level, god, result, islandsWon, coins, crowns, "
            "cards, gameSeconds, longestFight) VALUES(?,?,?,?,?,?,?,?,?,?,?)",
            -1, &st.s, nullptr) != SQLITE_OK) {
        engine::Log::Error(std::string("Could not write the level to the run history: ") +
                           sqlite3_errmsg(db_));
        return false;
    }
    const std::string cards = nlohmann::json(r.cards).dump();
    sqlite3_bind_text(st.s, 1, r.playedAt.c_str(), -1, SQLITE_TRANSIENT);
    // SQLite integers are signed, so a seed above the signed maximum is stored as a negative
    // number with the same bits: 18446744073709551615 goes in as -1, and the cast back in Levels
    // restores it.
    sqlite3_bind_int64(st.s, 2, static_cast<sqlite3_int64>(r.seed));
    sqlite3_bind_int(st.s, 3, r.level);
    sqlite3_bind_int(st.s, 4, r.god);
    sqlite3_bind_text(st.s, 5, r.result.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st.s, 6, r.islandsWon);
    sqlite3_bind_int(st.s, 7, r.coins);
    sqlite3_bind_int(st.s, 8, r.crowns);
    sqlite3_bind_text(st.s, 9, cards.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(st.s, 10, static_cast<double>(r.gameSeconds));
    sqlite3_bind_double(st.s, 11, static_cast<double>(r.longestFight));
    if (sqlite3_step(st.s) != SQLITE_DONE) {
        engine::Log::Error(std::string("Could not write the level to the run history: ") +
                           sqlite3_errmsg(db_));
        return false;
    }
    return true;
}

// Asks the schema instead of trying the table, so that an absent table can be told from a failing
// query. A failed lookup counts as no table.
bool RunHistory::HasTable() const {
    Statement st;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type='table' AND name='history'", -1,
                           &st.s, nullptr) != SQLITE_OK)
        return false;
    return sqlite3_step(st.s) == SQLITE_ROW;
}

std::vector<LevelRecord> RunHistory::Levels(std::vector<std::string>* problems) const {
    std::vector<LevelRecord> out;
    if (!HasTable()) return out;
    Statement st;
    if (sqlite3_prepare_v2(db_,
                           "SELECT id, playedAt, seed, level, god, result, islandsWon, coins, crowns, cards, "
                           "gameSeconds, longestFight FROM history ORDER BY id",
                           -1, &st.s, nullptr) != SQLITE_OK) {
        if (problems) problems->push_back(std::string("history: ") + sqlite3_errmsg(db_));
        return out;
    }
    while (sqlite3_step(st.s) == SQLITE_ROW) {
        const std::string row = "history row " + std::to_string(sqlite3_column_int64(st.s, 0));
        auto bad = [&](const char* field, const char* why) {
            if (problems) problems->push_back(row + ": " + field + ": " + why);
        };
        static constexpr const char* kInts[] = {"seed", "level", "god"};
        // A failed check clears this flag but does not leave the row, so one pass reports every
        // bad field of it. The column numbers follow the SELECT list, from id at 0 to longestFight
        // at 11; changing that list means changing the checks and the reads below.
        bool ok = true;
        for (int c = 2; c <= 4; ++c)
            if (!IsInt(st.s, c)) {
                bad(kInts[c - 2], "not a whole number");
                ok = false;
            }
        static constexpr const char* kCounts[] = {"islandsWon", "coins", "crowns"};
        for (int c = 6; c <= 8; ++c)
            if (!IsInt(st.s, c)) {
                bad(kCounts[c - 6], "not a whole number");
                ok = false;
            }
        for (int c : {10, 11})
            if (!IsNumber(st.s, c)) {
                bad(c == 10 ? "gameSeconds" : "longestFight", "not a number");
                ok = false;
            }
        LevelRecord r;
        r.result = Text(st.s, 5);
        if (r.result != "victory" && r.result != "defeat") {
            bad("result", "neither victory nor defeat");
            ok = false;
        }
        // With exceptions turned off, unreadable text gives a discarded value, which is not an
        // array and so fails the next test. An empty list `[]` passes, as a level may have no
        // cards.
        auto cards = nlohmann::json::parse(Text(st.s, 9), nullptr, false);
        if (!cards.is_array() ||
            !std::all_of(cards.begin(), cards.end(), [](auto& c) { return c.is_string(); })) {
            bad("cards", "not a list of names");
            ok = false;
        }
        if (!ok) continue;
        r.playedAt = Text(st.s, 1);
        r.seed = static_cast<uint64_t>(sqlite3_column_int64(st.s, 2));
        r.level = sqlite3_column_int(st.s, 3);
        r.god = sqlite3_column_int(st.s, 4);
        r.islandsWon = sqlite3_column_int(st.s, 6);
        r.coins = sqlite3_column_int(st.s, 7);
        r.crowns = sqlite3_column_int(st.s, 8);
        r.cards = cards.get<std::vector<std::string>>();
        r.gameSeconds = static_cast<float>(sqlite3_column_double(st.s, 10));
        r.longestFight = static_cast<float>(sqlite3_column_double(st.s, 11));
        out.push_back(std::move(r));
    }
    return out;
}

bool RunHistory::Clear() {
    if (!HasTable()) return true;
    // AUTOINCREMENT does not reuse ids: after rows 1 to 3 are deleted the next level gets id 4.
    // The row number in a problem text is therefore an id, not a position in the list.
    return sqlite3_exec(db_, "DELETE FROM history", nullptr, nullptr, nullptr) == SQLITE_OK;
}

RunHistory* RunHistory::Installed() {
    return gInstalled;
}

// Null is allowed and leaves nothing installed for the length of the scope. The previous history
// is kept as a bare pointer and put back unchecked, so it must outlive this scope, and nested
// scopes must end in reverse order.
RunHistory::Scope::Scope(RunHistory* history) : previous_(gInstalled) {
    gInstalled = history;
}

RunHistory::Scope::~Scope() {
    gInstalled = previous_;
}

// Expects the levels oldest first, as Levels gives them, because the streak and the longest
// fight's position depend on the order.
RunTotals RunTotals::Of(const std::vector<LevelRecord>& levels) {
    RunTotals t;
    std::map<std::string, int> picks;
    int streak = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelRecord& r = levels[i];
        const bool won = r.result == "victory";
        (won ? t.won : t.lost) += 1;
        auto& god = t.perGod[r.god];
        god.first += won ? 1 : 0;
        god.second += 1;
        // A defeat resets the running count while the best is kept: victory, victory, defeat,
        // victory counts 1, 2, 0, 1 and leaves a best streak of 2.
        streak = won ? streak + 1 : 0;
        t.bestStreak = std::max(t.bestStreak, streak);
        for (const auto& c : r.cards)
            ++picks[c];
        // The strict comparison keeps the earlier of two equal fights, and leaves the position at
        // 0 when no fight lasted longer than 0 seconds.
        if (r.longestFight > t.longestFight) {
            t.longestFight = r.longestFight;
            t.longestFightLevel = static_cast<int>(i) + 1;
        }
    }
    // The map hands the cards over sorted by name, and the stable sort keeps that order among
    // equal counts. With B picked 3 times and A and C twice, the result is B, A, C.
    t.mostPicked.assign(picks.begin(), picks.end());
    std::stable_sort(t.mostPicked.begin(), t.mostPicked.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    if (t.mostPicked.size() > 5) t.mostPicked.resize(5);
    return t;
}
