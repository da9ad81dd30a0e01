/*
 * Tests what is special to the store kept in an SQLite file: its table layout, odd rows put in by
 * hand, failed writes and opens, and a writer killed in the middle of its work. Each test works on
 * a file in its own temporary folder. Many checks go through a second, plain SQLite connection, so
 * they see what is really in the file and not just what the store reports about itself.
 */
#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"
#include "store/TempDir.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;

namespace {

// Reads the database with a connection of its own, as the sqlite3 tool would.
std::vector<std::vector<std::string>> Query(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    std::vector<std::vector<std::string>> rows;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and that handle has to be
        // closed too.
        sqlite3_close(h);
        // Errors end in an empty or shortened result instead of a message, so a caller that
        // expects rows fails on the comparison.
        return rows;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(h, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                // SQLite converts the value to text and owns the buffer, which lasts only until
                // the next step, so it is copied into the row at once. A null pointer stands for
                // SQL NULL here and becomes the word NULL.
                auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                row.push_back(t ? t : "NULL");
            }
            rows.push_back(row);
        }
    }
    // Finalizing a null statement does nothing, so this also serves the case where preparing
    // failed.
    sqlite3_finalize(s);
    sqlite3_close(h);
    return rows;
}

TEST(SqliteStore, CreatesTheTableInWalModeAndKeepsValuesAcrossReopening) {
    TempDir dir;
    auto path = dir / "save.db";
    std::string error;
    {
        // The inner block ends the life of this store, so the later open really starts from the
        // closed file.
        auto store = SqliteStore::Open(path, error);
        ASSERT_TRUE(store) << error;
        store->SetInt("PlayerData:soundEnabled", 0);
        // As a double, 1.22f is about 1.22000003. The check on the stored row further down makes
        // sure that the digits of the widened number do not reach the file.
        store->SetFloat("EnemyHealthBoostPerWin", 1.22f);
        store->SetString("PlayerData:x", "{\"list\":[3,1,4]}");
        // Another connection sees each write at once, before any flush or close.
        EXPECT_EQ(Query(path, "SELECT value FROM prefs WHERE key='PlayerData:x'"),
                  (std::vector<std::vector<std::string>>{{"{\"list\":[3,1,4]}"}}));
        // WAL mode is recorded in the database file, which is why a separate connection can see
        // it.
        EXPECT_EQ(Query(path, "PRAGMA journal_mode"), (std::vector<std::vector<std::string>>{{"wal"}}));
    }
    // The word notnull is quoted because it is also an SQL keyword. The value column must have no
    // declared type, so that SQLite keeps integers, reals, texts and blobs as they are given.
    auto columns =
        Query(path, "SELECT name, type, pk, \"notnull\" FROM pragma_table_info('prefs') ORDER BY cid");
    EXPECT_EQ(columns, (std::vector<std::vector<std::string>>{
                           {"key", "TEXT", "1", "0"}, {"type", "TEXT", "0", "1"}, {"value", "", "0", "0"}}));
    // The float is stored so that the tools show the short text.
    EXPECT_EQ(Query(path, "SELECT type, value FROM prefs WHERE key='EnemyHealthBoostPerWin'"),
              (std::vector<std::vector<std::string>>{{"float", "1.22"}}));
    auto store = SqliteStore::Open(path, error);
    ASSERT_TRUE(store) << error;
    // The default of 1 differs from the stored 0, so a lost value would be noticed.
    EXPECT_EQ(store->GetInt("PlayerData:soundEnabled", 1), 0);
    EXPECT_EQ(store->GetFloat("EnemyHealthBoostPerWin"), 1.22f);
    EXPECT_EQ(store->GetString("PlayerData:x"), "{\"list\":[3,1,4]}");
}

TEST(SqliteStore, RowsEditedByHandWithTheWrongStorageReadAsTheDefault) {
    TempDir dir;
    auto path = dir / "save.db";
    std::string error;
    auto store = SqliteStore::Open(path, error);
    ASSERT_TRUE(store) << error;
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
    // Each row breaks a different rule: text under int, a number beyond the int range (9999999999
    // against 2147483647), an unknown type name, and an integer under string.
    sqlite3_exec(h,
                 "INSERT INTO prefs VALUES('a','int','abc'),('b','int',9999999999),('c','weird',1),"
                 "('d','string',5)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
    EXPECT_EQ(store->GetInt("a", 4), 4);
    EXPECT_EQ(store->GetInt("b", 4), 4);
    EXPECT_EQ(store->GetInt("c", 4), 4);
    // An unreadable row still counts as present: it has a key and is listed among the entries,
    // though reading it gives the default.
    EXPECT_TRUE(store->HasKey("c"));
    EXPECT_EQ(store->GetString("d", "x"), "x");
    EXPECT_EQ(store->Entries().size(), 4u);
}

TEST(SqliteStore, HandEditedRowsLookUpAsStoredAndCopyUnchangedWithTheirType) {
    TempDir dir;
    auto path = dir / "save.db";
    std::string error;
    auto store = SqliteStore::Open(path, error);
    ASSERT_TRUE(store) << error;
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
    // The type column and the real storage disagree on purpose. The columns are inserted as key,
    // type, value.
    sqlite3_exec(h,
                 "INSERT INTO prefs VALUES('t','int','three'),('n','int',NULL),('r','int',2.5),"
                 "('b','blob',x'0102'),('big','int',99999999999)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(h);
    using S = StoredValue::Storage;
    // The members are the type name, the storage, the integer, the real and the text. Just the one
    // that fits the storage is filled, and a blob keeps its bytes in the text member.
    const StoredValue expected[] = {{"int", S::Text, 0, 0, "three"},
                                    {"int", S::Null, 0, 0, {}},
                                    {"int", S::Real, 0, 2.5, {}},
                                    {"blob", S::Blob, 0, 0, "\x01\x02"},
                                    {"int", S::Integer, 99999999999, 0, {}}};
    const char* keys[] = {"t", "n", "r", "b", "big"};
    for (size_t i = 0; i < std::size(keys); ++i) {
        EXPECT_EQ(store->Lookup(keys[i]), expected[i]) << keys[i];
        // Copying must not go through the typed getters, which would turn these rows into
        // defaults. The query below uses quote() because it shows the storage: 'three' in quotes
        // is text, 2.5 is a number and X'0102' a blob.
        EXPECT_TRUE(store->CopyKey(keys[i], std::string(keys[i]) + ".corrupt"));
    }
    // The copies hold the very same type and value, as another reader of the file sees them.
    EXPECT_EQ(Query(path, "SELECT type, quote(value) FROM prefs WHERE key LIKE '%.corrupt' ORDER BY key"),
              (std::vector<std::vector<std::string>>{{"blob", "X'0102'"},
                                                     {"int", "99999999999"},
                                                     {"int", "NULL"},
                                                     {"int", "2.5"},
                                                     {"int", "'three'"}}));
    // Copying a missing key fails and must not create a row under the new name.
    EXPECT_FALSE(store->CopyKey("absent", "absent.corrupt"));
    EXPECT_FALSE(store->HasKey("absent.corrupt"));
}

TEST(SqliteStore, AWriteThatCannotBeMadeIsLoggedAndReportedAsFailed) {
    TempDir dir;
    auto path = dir / "save.db";
    std::string error;
    auto store = SqliteStore::Open(path, error);
    ASSERT_TRUE(store) << error;
    // Gives the key a known value, so that the failed write and the failed delete can both be
    // shown to have left it alone.
    store->SetInt("PlayerData:n", 1);
    // Another process holds the write lock for longer than the store waits.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes the one write lock a database has. In WAL mode readers are not shut out by it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The capture starts after the successful write, so the count below covers just the failures.
    LogCapture log;
    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->SetInt("PlayerData:n", 2));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Save store: could not write PlayerData:n"));
    // A save that cannot be written fails every write: one line says so, and the run is not kept.
    EXPECT_FALSE(store->DeleteKey("PlayerData:n"));
    // Two operations have failed by now, the write and the delete, yet there is one error line.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(store->persistent());
    // Gives the lock back, so the store can write again.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(store->GetInt("PlayerData:n"), 1);
    // The store goes on trying after a failure: losing persistent() does not turn later writes
    // into refusals.
    EXPECT_TRUE(store->SetInt("PlayerData:n", 3));
}

TEST(SqliteStore, UnusablePlacesFailToOpenWithAReason) {
    TempDir dir;
    std::filesystem::create_directories(dir / "adir");
    {
        std::ofstream notDb(dir / "notes.db");
        notDb << "these are not the saved values you are looking for, just some text in a file";
    }
    // A folder in place of the file, a file that is no database, and a file whose parent folder
    // does not exist.
    for (const auto& path : {dir / "adir", dir / "notes.db", dir / "missing" / "save.db"}) {
        std::string error;
        // SQLite itself looks at a file's contents on first use and not when opening it, so the
        // store has to use the database before it can report success for notes.db.
        EXPECT_EQ(SqliteStore::Open(path, error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    // The text file must not have been touched.
    std::ifstream in(dir / "notes.db");
    std::string first;
    in >> first;
    // The first word is enough to notice a database header written over the text.
    EXPECT_EQ(first, "these");
}

TEST(SqliteStore, AFolderWithoutWritePermissionFailsToOpen) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TempDir dir;
    std::filesystem::create_directories(dir / "locked");
    // Reading and entering the folder stay allowed, but no file can be created in it.
    std::filesystem::permissions(dir / "locked",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string error;
    EXPECT_EQ(SqliteStore::Open(dir / "locked" / "save.db", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(SqliteStore, AKilledWriterNeverLeavesATornValue) {
    TempDir dir;
    auto path = dir / "save.db";
    std::string error;
    // Creates the table before the fork. The temporary store is closed again at the end of this
    // statement, which matters because an SQLite connection must not be carried into a child
    // process.
    ASSERT_TRUE(SqliteStore::Open(path, error)) << error;
    // Two long texts of different lengths: a torn write would show a mix or a cut.
    const std::string a = "{\"list\":[" + std::string(20000, '1') + "]}";
    // The whole texts are 20011 and 35011 characters long, so the length printed on failure tells
    // which one was cut or mixed.
    const std::string b = "{\"list\":[" + std::string(35000, '2') + "]}";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SqliteStore::Open(path, error);
        // Leaves without running the parent's cleanup or the rest of the tests in the copied
        // process.
        if (!store) _exit(3);
        // The child never leaves this loop by itself. Even rounds write a and odd rounds b, and
        // the counter is written after the text, so a counter of 50 means that both texts have
        // been stored many times.
        for (long i = 0;; ++i) {
            store->SetString("PlayerData:list", (i % 2) ? b : a);
            store->SetInt("PlayerData:count", static_cast<int>(i));
        }
    }
    // The parent opens its own connection to watch the counter. The wait below sleeps one
    // millisecond up to 10000 times, so a child that never gets going cannot hang the test.
    auto reader = SqliteStore::Open(path, error);
    ASSERT_TRUE(reader) << error;
    // Let the writer get well into its loop, then kill it wherever it is.
    for (int tries = 0; tries < 10000 && reader->GetInt("PlayerData:count", 0) < 50; ++tries)
        usleep(1000);
    // This signal cannot be caught, so the writer has no chance to finish a write or close the
    // file.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Shows that the kill ended the child: had it failed to open the store, it would have exited
    // with 3 by itself.
    EXPECT_TRUE(WIFSIGNALED(status));
    // Closes the connection that was open during the kill, so the checks below start from a newly
    // opened store.
    reader.reset();
    auto after = SqliteStore::Open(path, error);
    ASSERT_TRUE(after) << error;
    std::string value = after->GetString("PlayerData:list");
    EXPECT_TRUE(value == a || value == b) << "length " << value.size();
    // The counter had reached 50 before the kill, and a value once seen by another connection must
    // not be lost.
    EXPECT_GE(after->GetInt("PlayerData:count", 0), 50);
    EXPECT_EQ(Query(path, "PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
}

} // namespace
