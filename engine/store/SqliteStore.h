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
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    bool Flush() override;
    std::vector<StoreEntry> Entries() const override;
    bool persistent() const override { return true; }

    const std::filesystem::path& path() const { return path_; }

  private:
    SqliteStore() = default;
    bool Prepare(std::string& error);
    // Runs the lookup for `key`; true with the statement positioned on the row when found.
    bool Find(std::string_view key, StoreType type) const;
    bool Write(std::string_view key, StoreType type, const std::function<void(sqlite3_stmt*)>& bindValue);
    // Steps a statement that returns no rows; a failure is logged as "could not <what><key>".
    bool Run(sqlite3_stmt* statement, std::string_view what, std::string_view key);

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    bool wal_ = false;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteKey_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* entries_ = nullptr;
};

} // namespace engine
