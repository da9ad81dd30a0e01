// The save reader: the input is the rows of a save database, which is then read as `save check`
// reads it, every saved value of every type and list through the game's own persistent values.
//
// One row a line: KEY <tab> TYPE <tab> VALUE. TYPE is written as it stands ("int", "float",
// "string" or anything else); VALUE is stored as text, except "i:N" (an integer), "r:X" (a real
// number), "x:BYTES" (a blob) and "n:" (NULL), so every kind of cell SQLite holds can be tried.
#include "engine/core/Log.h"
#include "fuzz/entries/FuzzEntries.h"
#include "game/data/SaveCheck.h"
#include "game/data/SaveSession.h"
#include "game/data/SaveStore.h"
#include "game/ui/BottomBarUI.h"

#include <charconv>
#include <filesystem>
#include <sqlite3.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Lines past this many are left out: the save has fewer than fifty keys.
constexpr size_t kMaxRows = 256;

std::vector<std::string_view> Split(std::string_view text, char separator, size_t most) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < most) {
        const size_t at = text.find(separator);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + 1);
    }
    parts.push_back(text);
    return parts;
}

void BindValue(sqlite3_stmt* insert, std::string_view value) {
    const std::string_view rest = value.size() >= 2 ? value.substr(2) : std::string_view();
    auto text = [&](std::string_view t) {
        sqlite3_bind_text(insert, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    };
    if (value.starts_with("i:")) {
        long long n = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), n);
        sqlite3_bind_int64(insert, 3, n);
    } else if (value.starts_with("r:")) {
        double x = 0;
        std::from_chars(rest.data(), rest.data() + rest.size(), x);
        sqlite3_bind_double(insert, 3, x);
    } else if (value.starts_with("x:")) {
        sqlite3_bind_blob(insert, 3, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT);
    } else if (value.starts_with("n:")) {
        sqlite3_bind_null(insert, 3);
    } else {
        text(value);
    }
}

// Writes the rows into a new database file in the layout of the save; false when SQLite would not.
bool WriteSave(const fs::path& path, std::string_view rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)", -1, &insert,
                       nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    const auto lines = Split(rows, '\n', kMaxRows);
    for (std::string_view line : lines) {
        const auto cells = Split(line, '\t', 3);
        if (cells.size() < 3) continue;
        sqlite3_bind_text(insert, 1, cells[0].data(), static_cast<int>(cells[0].size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, cells[1].data(), static_cast<int>(cells[1].size()), SQLITE_TRANSIENT);
        BindValue(insert, cells[2]);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return true;
}

void RemoveSave(const fs::path& path) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(path.string() + suffix, ec);
}

} // namespace

std::string FuzzSaveValues(const uint8_t* data, size_t size) {
    static const fs::path path =
        fs::path(FuzzScratchFolder()) / ("pantheon-fuzz-save-" + std::to_string(getpid()) + ".db");
    RemoveSave(path);
    if (!WriteSave(path, std::string_view(reinterpret_cast<const char*>(data), size))) return {};
    {
        engine::LogCapture quiet;
        std::string error;
        auto store = OpenExistingSave(path, false, error);
        if (store) {
            SaveStore::Scope scope(*store);
            ReadEverySavedValue([] { BottomBarUI::unlockedButtons().value(); });
            // Read twice: what the first read kept aside must read back the same way.
            ReadEverySavedValue([] { BottomBarUI::unlockedButtons().value(); });
        }
    }
    RemoveSave(path);
    return {};
}
