/*
 * Keeps the values in a SQLite table through six prepared statements that live as long as the
 * store. Open works on the file itself and OpenCopy on a copy in memory; both end in Setup, which
 * creates the table before Prepare compiles statements that name it. Reads step select_ and turn
 * the row into a StoredValue, which the typed getters then check. Writes bind their parameters and
 * go through Run, which steps, resets and remembers a failure. The statements are shared and the
 * connection is opened without SQLite's mutex, so calls must not overlap across threads.
 */
#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sqlite3.h>

namespace engine {

namespace {

// Runs a statement that returns no rows we need (set-up pragmas, the table).
bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // SQLite allocates the message and leaves it to the caller, so it is copied into error before
    // being freed. Freeing null does nothing.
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
    // 0.22f gives the text 0.22, whose double casts back to the same float, so 0.22 is stored. If
    // the text does not read back exactly, as under a locale with a decimal comma, the plain
    // widened value is stored instead.
    return static_cast<float>(d) == value ? d : static_cast<double>(value);
}

// The text is fetched before its byte count, because fetching may convert the value and change its
// length. The view points into SQLite's memory and dies at the next step or reset, so callers must
// copy or use it before then.
std::string_view ColumnText(sqlite3_stmt* s, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(s, column)))
                : std::string_view{};
}

// Keeps the statement clean for the next use whatever path leaves the scope.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        // A stepped SELECT holds its read transaction open until reset. Reset keeps the bound
        // values, so they are cleared separately.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

// A file: URI of the path, with the characters a URI gives a meaning escaped.
std::string FileUri(const std::filesystem::path& path) {
    std::string out = "file:";
    for (char c : std::filesystem::absolute(path).string()) {
        // The percent sign is escaped too, or a literal %20 in a file name would be decoded as a
        // space. For example, save#1.db becomes save%231.db.
        if (c == '%' || c == '?' || c == '#') {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned char>(c));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

void BindKey(sqlite3_stmt* s, int index, std::string_view key) {
    // The length is passed because a view need not end in a null character, and SQLITE_TRANSIENT
    // makes SQLite copy the key before the call returns.
    sqlite3_bind_text(s, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

} // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path, std::string& error) {
    // Owned from the start, so an early return closes the handle through the destructor. SQLite
    // usually supplies a handle even when opening fails, and the error text is read from it.
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->path_ = path;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &store->db_, flags, nullptr) != SQLITE_OK) {
        error = store->db_ ? sqlite3_errmsg(store->db_) : "out of memory";
        return nullptr;
    }
    if (!store->Setup(error)) return nullptr;
    return store;
}

std::unique_ptr<SqliteStore> SqliteStore::OpenCopy(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "there is no save file at " + path.string();
        return nullptr;
    }
    // With no journal beside it the file holds everything and is read as it lies, which creates
    // nothing beside it. A journal left by a killed run is read through too; a read-only folder
    // that cannot take the journal's shared-memory file falls back to the file alone.
    auto wal = path;
    wal += "-wal";
    // For a missing journal file_size returns the largest possible value and sets ec, so the size
    // test alone would pass; the ec test after it makes the result false.
    const bool journal = std::filesystem::file_size(wal, ec) > 0 && !ec;
    sqlite3* source = nullptr;
    auto open = [&](bool asItLies) {
        // Drops the handle of an earlier attempt, since this may run twice; closing null does
        // nothing.
        sqlite3_close(source);
        source = nullptr;
        const std::string uri = FileUri(path) + (asItLies ? "?immutable=1" : "");
        int rc = sqlite3_open_v2(uri.c_str(), &source,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        // SQLite opens files lazily, so a small query is needed to make it read the database and
        // show whether this way of opening works.
        return rc == SQLITE_OK && sqlite3_exec(source, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                                               nullptr) == SQLITE_OK;
    };
    // Without a journal there is one attempt, on the file as it lies. With one, the normal open
    // comes first and the file alone is tried only if that fails.
    if (!open(!journal) && (!journal || !open(true))) {
        error = source ? sqlite3_errmsg(source) : "out of memory";
        sqlite3_close(source);
        return nullptr;
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->path_ = path;
    // Must be set before Setup, which then skips the journal mode; it also makes persistent()
    // false.
    store->inMemory_ = true;
    if (sqlite3_open_v2(":memory:", &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        error = store->db_ ? sqlite3_errmsg(store->db_) : "out of memory";
        sqlite3_close(source);
        return nullptr;
    }
    // A step of -1 copies all pages in one call and ends in SQLITE_DONE. Backup errors are
    // reported on the destination connection, hence the message from store->db_.
    sqlite3_backup* backup = sqlite3_backup_init(store->db_, "main", source, "main");
    int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(store->db_);
    sqlite3_close(source);
    if (rc != SQLITE_DONE) return nullptr;
    if (!store->Setup(error)) return nullptr;
    return store;
}

bool SqliteStore::Setup(std::string& error) {
    // A lock held by another connection is waited for up to two seconds before a statement fails
    // as busy.
    sqlite3_busy_timeout(db_, 2000);
    if (!inMemory_) {
        // Reading the journal mode back also proves the file is a database we can use.
        sqlite3_stmt* mode = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        // The row names the mode now in force, which need not be the one asked for. It is read
        // before finalize, which frees the text.
        int rc = sqlite3_step(mode);
        if (rc == SQLITE_ROW)
            wal_ = ColumnText(mode, 0) == "wal";
        else
            error = sqlite3_errmsg(db_);
        sqlite3_finalize(mode);
        if (rc != SQLITE_ROW) return false;
        if (!wal_)
            Log::Warning("Save store: the WAL journal is not available here; using the rollback journal");
        // In WAL mode a commit is safe from a killed process once written; Flush adds the disk sync.
        // Without WAL every commit syncs, as the rollback journal needs that to stay whole.
        if (!Exec(db_, wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", error)) return false;
    }
    // The value column has no declared type, so SQLite converts nothing: a text "5" stays a text
    // and Lookup sees the storage that was written.
    if (!Exec(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)",
              error))
        return false;
    return Prepare(error);
}

bool SqliteStore::Prepare(std::string& error) {
    // The copy runs wholly inside SQL, so the value keeps its storage class. Its WHERE also lets
    // the parser take ON CONFLICT as the upsert clause and not as a join condition.
    struct {
        sqlite3_stmt** target;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&upsert_, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&copy_, "INSERT INTO prefs(key, type, value) SELECT ?2, type, value FROM prefs WHERE key = ?1 "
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
    // Statements go first, because sqlite3_close refuses a connection that still has any,
    // including those made by others through connection(). Ones never prepared are null and are
    // skipped by finalize.
    for (auto* s : {select_, upsert_, copy_, deleteKey_, deleteAll_, entries_})
        sqlite3_finalize(s);
    if (db_) sqlite3_close(db_);
}

std::optional<StoredValue> SqliteStore::Lookup(std::string_view key) const {
    ResetOnExit reset{select_};
    BindKey(select_, 1, key);
    if (sqlite3_step(select_) != SQLITE_ROW) return std::nullopt;
    StoredValue v;
    v.type = std::string(ColumnText(select_, 0));
    switch (sqlite3_column_type(select_, 1)) {
    case SQLITE_INTEGER:
        v.storage = StoredValue::Storage::Integer;
        v.integer = sqlite3_column_int64(select_, 1);
        break;
    case SQLITE_FLOAT:
        v.storage = StoredValue::Storage::Real;
        v.real = sqlite3_column_double(select_, 1);
        break;
    case SQLITE_TEXT:
        v.storage = StoredValue::Storage::Text;
        v.text = std::string(ColumnText(select_, 1));
        break;
    case SQLITE_BLOB: {
        v.storage = StoredValue::Storage::Blob;
        // A blob of zero length comes back as a null pointer and leaves the text empty.
        auto* bytes = static_cast<const char*>(sqlite3_column_blob(select_, 1));
        if (bytes) v.text.assign(bytes, static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
        break;
    }
    // NULL lands here and keeps the default Null storage.
    default:
        break;
    }
    return v;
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
    auto v = Lookup(key);
    return v ? IntOf(*v).value_or(defaultValue) : defaultValue;
}

float SqliteStore::GetFloat(std::string_view key, float defaultValue) const {
    auto v = Lookup(key);
    return v ? FloatOf(*v).value_or(defaultValue) : defaultValue;
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto v = Lookup(key);
    if (!v) return std::string(defaultValue);
    return StringOf(*v).value_or(std::string(defaultValue));
}

bool SqliteStore::CopyKey(std::string_view from, std::string_view to) {
    // With no source row the copy would insert nothing and still finish as done, so a missing key
    // has to be caught first.
    if (!HasKey(from)) return false;
    BindKey(copy_, 1, from);
    BindKey(copy_, 2, to);
    return Run(copy_, "write ", to);
}

bool SqliteStore::Run(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    // The reset happens on leaving, after the error text has been read from the connection.
    ResetOnExit reset{statement};
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    if (!writeFailed_)
        Log::Error("Save store: could not " + std::string(what) + std::string(key) + ": " +
                   sqlite3_errmsg(db_) + "; nothing more will be kept after this run");
    // A later successful write does not clear this, so persistent() stays false for the rest of
    // the store's life.
    writeFailed_ = true;
    return false;
}

bool SqliteStore::Write(std::string_view key, StoreType type,
                        const std::function<void(sqlite3_stmt*)>& bindValue) {
    BindKey(upsert_, 1, key);
    // StoreTypeName returns string literals, which outlive the statement, so SQLite need not copy
    // them. The callback then has only parameter 3 to bind.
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
    // Deleting a key that is absent changes no rows but still ends as done, so it returns true.
    BindKey(deleteKey_, 1, key);
    return Run(deleteKey_, "delete ", key);
}

bool SqliteStore::DeleteAll() {
    return Run(deleteAll_, "delete all saved values", {});
}

bool SqliteStore::Flush() {
    // With the rollback journal each commit has already synced, and a copy in memory has no file;
    // wal_ is false for both.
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
    std::vector<std::string> keys;
    {
        // The scope ends the key scan and resets entries_ before the lookups, which run on
        // select_.
        ResetOnExit reset{entries_};
        while (sqlite3_step(entries_) == SQLITE_ROW)
            keys.emplace_back(ColumnText(entries_, 0));
    }
    for (auto& key : keys) {
        auto v = Lookup(key);
        if (!v) continue;
        out.push_back({std::move(key), v->type, ValueText(*v)});
    }
    return out;
}

} // namespace engine
