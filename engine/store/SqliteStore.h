#pragma once
#include "engine/store/KeyValueStore.h"

#include <filesystem>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The save store on one SQLite database file: table prefs(key, type, value), WAL journal.
// Each write is a single statement, so it commits whole or not at all: a process killed in the
// middle of a write leaves the previous value. Commits reach the operating system at once;
// Flush also forces them onto the disk.
class SqliteStore final : public KeyValueStore {
  public:
    // Opens the database (creating the file and the table when missing). On failure returns
    // null and puts the reason in `error`.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path, std::string& error);
    // Reads an existing database without writing to it (its file or folder may be read-only) and
    // gives a store in memory holding a copy of it: changes go to the copy only and are lost with
    // it. On failure returns null and puts the reason in `error`.
    static std::unique_ptr<SqliteStore> OpenCopy(const std::filesystem::path& path, std::string& error);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool HasKey(std::string_view key) const override;
    std::optional<StoreType> TypeOf(std::string_view key) const override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool SetInt(std::string_view key, int value) override;
    bool SetFloat(std::string_view key, float value) override;
    bool SetString(std::string_view key, std::string_view value) override;
    std::optional<StoredValue> Lookup(std::string_view key) const override;
    bool CopyKey(std::string_view from, std::string_view to) override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    bool Flush() override;
    std::vector<StoreEntry> Entries() const override;
    bool persistent() const override { return !inMemory_ && !writeFailed_; }

    const std::filesystem::path& path() const { return path_; }
    // The store's own database, for tables of its neighbours (a copy in memory has them too).
    sqlite3* connection() const { return db_; }

  private:
    SqliteStore() = default;
    // Sets up the journal and the table, then the statements.
    bool Setup(std::string& error);
    bool Prepare(std::string& error);
    bool Write(std::string_view key, StoreType type, const std::function<void(sqlite3_stmt*)>& bindValue);
    // Steps a statement that returns no rows; a failure is logged as "could not <what><key>".
    bool Run(sqlite3_stmt* statement, std::string_view what, std::string_view key);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    bool wal_ = false;
    bool inMemory_ = false;
    // Only the first failed write is logged: a save that cannot be written fails every time.
    bool writeFailed_ = false;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* copy_ = nullptr;
    sqlite3_stmt* deleteKey_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* entries_ = nullptr;
};

} // namespace engine
