#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sqlite3.h>

namespace engine {

namespace {

// Runs a statement that returns no rows we need (set-up pragmas, the table).
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// The double stored for a float: the one whose shortest text is the float's own, so the
// database shows 0.22 and not 0.219999998807907, and reads back as the very same float.
double StoredDouble(float value) {
    if (!std::isfinite(value)) return value;
    std::string text = FloatToText(value);
    double d = std::strtod(text.c_str(), nullptr);
    return static_cast<float>(d) == value ? d : static_cast<double>(value);
}

std::string_view ColumnText(sqlite3_stmt* s, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(s, column)))
                : std::string_view{};
}

// Keeps the statement clean for the next use whatever path leaves the scope.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

void BindKey(sqlite3_stmt* s, int index, std::string_view key) {
    sqlite3_bind_text(s, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

} // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path, std::string& error) {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->path_ = path;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &store->db_, flags, nullptr) != SQLITE_OK) {
        error = store->db_ ? sqlite3_errmsg(store->db_) : "out of memory";
        return nullptr;
    }
    sqlite3_busy_timeout(store->db_, 2000);
    // Reading the journal mode back also proves the file is a database we can use.
    sqlite3_stmt* mode = nullptr;
    if (sqlite3_prepare_v2(store->db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(store->db_);
        return nullptr;
    }
    int rc = sqlite3_step(mode);
    if (rc == SQLITE_ROW)
        store->wal_ = ColumnText(mode, 0) == "wal";
    else
        error = sqlite3_errmsg(store->db_);
    sqlite3_finalize(mode);
    if (rc != SQLITE_ROW) return nullptr;
    if (!store->wal_)
        Log::Warning("Save store: the WAL journal is not available here; using the rollback journal");
    // In WAL mode a commit is safe from a killed process once written; Flush adds the disk sync.
    // Without WAL every commit syncs, as the rollback journal needs that to stay whole.
    if (!Exec(store->db_, store->wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", error))
        return nullptr;
    if (!Exec(store->db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)",
              error))
        return nullptr;
    if (!store->Prepare(error)) return nullptr;
    return store;
}

bool SqliteStore::Prepare(std::string& error) {
    struct {
        sqlite3_stmt** target;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&upsert_, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&deleteKey_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&entries_, "SELECT key, type, value FROM prefs ORDER BY key"},
    };
    for (auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

SqliteStore::~SqliteStore() {
    for (auto* s : {select_, upsert_, deleteKey_, deleteAll_, entries_})
        sqlite3_finalize(s);
    if (db_) sqlite3_close(db_);
}

bool SqliteStore::Find(std::string_view key, StoreType type) const {
    BindKey(select_, 1, key);
    if (sqlite3_step(select_) != SQLITE_ROW) return false;
    if (ColumnText(select_, 0) != StoreTypeName(type)) return false;
    // A row edited by hand may hold a value of another storage class than its type says.
    int storage = sqlite3_column_type(select_, 1);
    switch (type) {
    case StoreType::Int:
        return storage == SQLITE_INTEGER;
    case StoreType::Float:
        return storage == SQLITE_FLOAT || storage == SQLITE_INTEGER;
    case StoreType::String:
        return storage == SQLITE_TEXT;
    }
    return false;
}

bool SqliteStore::HasKey(std::string_view key) const {
    return TypeOf(key).has_value();
}

std::optional<StoreType> SqliteStore::TypeOf(std::string_view key) const {
    ResetOnExit reset{select_};
    BindKey(select_, 1, key);
    if (sqlite3_step(select_) != SQLITE_ROW) return std::nullopt;
    // A type name we do not know still marks the key as taken; it reads as a string slot.
    return StoreTypeFromName(ColumnText(select_, 0)).value_or(StoreType::String);
}

int SqliteStore::GetInt(std::string_view key, int defaultValue) const {
    ResetOnExit reset{select_};
    if (!Find(key, StoreType::Int)) return defaultValue;
    sqlite3_int64 v = sqlite3_column_int64(select_, 1);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return defaultValue;
    return static_cast<int>(v);
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
    ResetOnExit reset{select_};
    if (!Find(key, StoreType::Float)) return defaultValue;
    return static_cast<float>(sqlite3_column_double(select_, 1));
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
    ResetOnExit reset{select_};
    if (!Find(key, StoreType::String)) return std::string(defaultValue);
    return std::string(ColumnText(select_, 1));
}

bool SqliteStore::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    ResetOnExit reset{statement};
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    Log::Error("Save store: could not " + std::string(what) + std::string(key) + ": " + sqlite3_errmsg(db_));
    return false;
}

bool SqliteStore::Write(std::string_view key, StoreType type,
                        const std::function<void(sqlite3_stmt*)>& bindValue) {
    BindKey(upsert_, 1, key);
    sqlite3_bind_text(upsert_, 2, StoreTypeName(type), -1, SQLITE_STATIC);
    bindValue(upsert_);
    return Run(upsert_, "write ", key);
}

bool SqliteStore::SetInt(std::string_view key, int value) {
    return Write(key, StoreType::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

bool SqliteStore::SetFloat(std::string_view key, float value) {
    return Write(key, StoreType::Float,
                 [value](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, StoredDouble(value)); });
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
    return Write(key, StoreType::String, [value](sqlite3_stmt* s) {
        sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool SqliteStore::DeleteKey(std::string_view key) {
    BindKey(deleteKey_, 1, key);
    return Run(deleteKey_, "delete ", key);
}

bool SqliteStore::DeleteAll() {
    return Run(deleteAll_, "delete all saved values", {});
}

bool SqliteStore::Flush() {
    if (!wal_) return true;
    std::string error;
    // A full checkpoint syncs the journal, copies it into the database file and syncs that.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    Log::Error(std::string("Save store: could not flush to disk: ") + sqlite3_errmsg(db_));
    return false;
}

std::vector<StoreEntry> SqliteStore::Entries() const {
    std::vector<StoreEntry> out;
    ResetOnExit reset{entries_};
    while (sqlite3_step(entries_) == SQLITE_ROW) {
        StoreEntry e{std::string(ColumnText(entries_, 0)), std::string(ColumnText(entries_, 1)), {}};
        switch (sqlite3_column_type(entries_, 2)) {
        case SQLITE_INTEGER:
            e.value = std::to_string(sqlite3_column_int64(entries_, 2));
            break;
        case SQLITE_FLOAT:
            e.value = FloatToText(static_cast<float>(sqlite3_column_double(entries_, 2)));
            break;
        case SQLITE_NULL:
            e.value = "NULL";
            break;
        default:
            e.value = std::string(ColumnText(entries_, 2));
            break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

} // namespace engine
