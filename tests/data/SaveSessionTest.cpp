/*
 * Checks how saved data is opened, written, recovered and deleted, mostly against real SQLite
 * files in temporary folders. Each test puts a store or a whole session in place, lets the game's
 * static accessors work on it, then looks at the store, the log or the files. The accessors take
 * no store argument: they use the one the live scope or session provides, so that object has to
 * exist before the first access. Where a test reads the database back with a separate connection,
 * the writing block is closed first.
 */
#include "game/data/SaveSession.h"

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveCheck.h"
#include "game/data/SavedValuesHelper.h"
#include "game/ui/BottomBarUI.h"
#include "store/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using engine::LogCapture;
using engine::LogLevel;

// Sets an environment variable for the length of a test.
class EnvVar {
  public:
    EnvVar(const char* name, const std::string& value) : name_(name) {
        // The old text is copied before setenv runs, because setenv may overwrite or free what
        // getenv points to.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        // A variable that was unset is removed again; setting it to empty text would leave a
        // different environment for later tests.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object. The tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Reads one row through its own SQLite connection, bypassing the game's store, and returns type
// and value joined by a space, such as "int 2". A missing key leaves "<absent>" in place, so a
// failed comparison shows what was wrong.
std::string Cell(const std::filesystem::path& db, const std::string& key) {
    sqlite3* h = nullptr;
    std::string out = "<absent>";
    // Opening read-only also means a missing file is not created by looking at it.
    sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT type || ' ' || value FROM prefs WHERE key = ?", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // The text belongs to the statement, so it is copied into the string before sqlite3_finalize
    // releases it.
    if (sqlite3_step(s) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(h);
    return out;
}

TEST(SaveSession, TheDefaultSaveLivesInTheDataFolderWithAnalyticsBesideIt) {
    TempDir dir;
    // Must be set before the path is computed, and stays set while the session runs, so the test
    // never touches the real data folder.
    EnvVar xdg("XDG_DATA_HOME", dir.path().string());
    EXPECT_EQ(DefaultSavePath(), dir / "pantheon-isles" / "save.db");
    {
        SaveSession session("", "");
        EXPECT_TRUE(session.persistent());
        EXPECT_EQ(SaveStore::persistentDataPath(), dir / "pantheon-isles");
        PlayerData::Levels::SelectedLevelIdx().set_value(2);
        Analytics::ReportGameStarted(2);
    }
    // The session has ended by now, so this is what the next run would find on disk.
    EXPECT_EQ(Cell(dir / "pantheon-isles" / "save.db", "PlayerData:selectedLevelIdx"), "int 2");
    // Analytics holds one JSON object per line, so the first line is the first event.
    std::ifstream log(dir / "pantheon-isles" / "analytics.jsonl");
    std::string line;
    std::getline(log, line);
    EXPECT_EQ(line, "{\"event\":\"game_started\",\"level\":2}");
}

TEST(SaveSession, ARelativeXdgFolderIsIgnored) {
    EnvVar xdg("XDG_DATA_HOME", "relative/place");
    // HOME is set too, because the fallback path is built from it; otherwise the result would
    // depend on the machine.
    EnvVar home("HOME", "/home/someone");
    EXPECT_EQ(DefaultSavePath(), std::filesystem::path("/home/someone/.local/share/pantheon-isles/save.db"));
}

TEST(SaveSession, AnUnopenableSaveIsOneErrorAndTheRunKeepsNothing) {
    TempDir dir;
    // A folder standing where the file should be makes SQLite fail to open it.
    std::filesystem::create_directories(dir / "save.db");
    // The capture starts before the session, since the error is logged while the session is being
    // opened.
    LogCapture log;
    SaveSession session((dir / "save.db").string(), (dir / "a.jsonl").string());
    EXPECT_FALSE(session.persistent());
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
    EXPECT_NE(log.entries()[0].message.find("nothing will be kept"), std::string::npos);
    // The game still plays on its in-memory store.
    PlayerData::Currency::ModifyCurrencyAmount(CurrencyType::Coins, 5);
    // A fresh save starts with 750 coins, so adding 5 gives 755.
    EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins), 755);
    EXPECT_EQ(SaveStore::persistentDataPath(), std::nullopt);
}

TEST(SaveSession, TheToolsNeverCreateASave) {
    TempDir dir;
    std::string error;
    EXPECT_EQ(OpenExistingSave(dir / "none.db", false, error), nullptr);
    EXPECT_NE(error.find("no save"), std::string::npos);
    // The failed open must leave no empty database behind, which a later run would take for a
    // save.
    EXPECT_FALSE(std::filesystem::exists(dir / "none.db"));
}

TEST(SaveFile, AGameSaveShowsTheKeysAndTextsOfTheSavedStateFormat) {
    TempDir dir;
    auto db = dir / "save.db";
    {
        std::string error;
        auto store = engine::SqliteStore::Open(db, error);
        ASSERT_TRUE(store) << error;
        // Declared after the store, so it is destroyed first and never refers to a closed store.
        SaveStore::Scope scope(*store);
        // Adding 0 leaves the 750 starting coins alone but still writes the list, which is why its
        // key appears in the file.
        PlayerData::Currency::ModifyCurrencyAmount(CurrencyType::Coins, 0);
        PlayerData::Settings::SoundEnabled().set_value(false);
        // 0.22 has no exact float form; the file must show the short text, not the digits of the
        // widened double, 0.2199999988.
        PlayerData::Levels::BestSurvivedTime().set_value(0.22f);
        PlayerData::TalentCards::unlockedTalentCards().SetTalentCardId("x", 2);
        // A fresh mask is 2; unlocking this god adds the bit 4, which gives the 6 expected below.
        GameData::UnlockGod(Enums::GodType::GodOfMagic);
        GameData::set_EnemyHealthBoostPerWin(1.22f);
        GameData::QueueCrowns(10);
    }
    struct Row {
        const char* key;
        const char* shown;
    } rows[] = {
        {"PlayerData:currencyContainers", R"(string {"list":[{"currencyType":0,"amount":750}]})"},
        {"PlayerData:soundEnabled", "int 0"},
        {"PlayerData:bestSurvivedTime", "float 0.22"},
        {"PlayerData:UnlockedUnlockedTalentCardData", R"(string {"list":[{"talentCardId":"x","level":2}]})"},
        {"UnlockedGodsMask", "int 6"},
        {"EnemyHealthBoostPerWin", "float 1.22"},
        {"pending_crowns", "int 10"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(Cell(db, r.key), r.shown) << r.key;
}

TEST(SaveCheck, GarbageUnderListKeysIsReportedKeptAndReplacedByDefaults) {
    TempDir dir;
    std::string error;
    auto store = engine::SqliteStore::Open(dir / "save.db", error);
    ASSERT_TRUE(store) << error;
    // Three kinds of damage: valid JSON lacking the amount, bytes that are no JSON, and JSON cut
    // off before its last brace. The level index is sound and must not be reported.
    store->SetString("PlayerData:currencyContainers", "{\"list\":[{\"currencyType\":0}]}");
    store->SetString("PlayerData:UnlockedUnlockedTalentCardData", "\x01\x02 not json");
    store->SetString("PlayerData:BottomBar:UnlockedButtons", "{\"list\":[0,2,1]");
    store->SetInt("PlayerData:selectedLevelIdx", 3);
    SaveStore::Scope scope(*store);
    LogCapture log;
    // The bottom bar's value belongs to the UI, so the caller hands in the code that reads it.
    auto readBottomBar = [] { BottomBarUI::unlockedButtons().value(); };
    auto unreadable = ReadEverySavedValue(readBottomBar);
    // The expected order is byte order: B, then U, then the lower-case c after both capitals.
    EXPECT_EQ(unreadable, (std::vector<std::string>{"PlayerData:BottomBar:UnlockedButtons",
                                                    "PlayerData:UnlockedUnlockedTalentCardData",
                                                    "PlayerData:currencyContainers"}));
    // With the quotes in the search text, only the whole key matches, not a longer key that
    // contains it.
    for (const auto& key : unreadable)
        EXPECT_EQ(log.Count(LogLevel::Warning, "\"" + key + "\""), 1) << key;
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    EXPECT_EQ(store->GetString("PlayerData:UnlockedUnlockedTalentCardData.corrupt"), "\x01\x02 not json");
    EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins), 750);
    EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), 3);
    // Until the game writes them, the keys stay unreadable; values already read warn no more.
    EXPECT_EQ(ReadEverySavedValue(readBottomBar), unreadable);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
    // This write replaces the damaged currency list, so two of the three keys remain unreadable,
    // while the copy kept aside survives.
    PlayerData::Currency::ModifyCurrencyAmount(CurrencyType::Coins, 1);
    EXPECT_EQ(ReadEverySavedValue(readBottomBar).size(), 2u);
    EXPECT_EQ(store->GetString("PlayerData:currencyContainers.corrupt"), "{\"list\":[{\"currencyType\":0}]}");
}

TEST(SaveReset, DeletesEveryKeyAndTheWorldsFolderOfTheDataFolderOnly) {
    TempDir dir;
    std::filesystem::create_directories(dir / "data" / "Worlds" / "w1");
    // The temporary stream closes at the end of the statement. The file makes the folder
    // non-empty, so deleting it has to be recursive.
    std::ofstream(dir / "data" / "Worlds" / "w1" / "f") << "x";
    std::filesystem::create_directories(dir / "data" / "Other");
    engine::MemoryStore store;
    // A key without the game's prefix shows that the reset clears the whole store and not just
    // known keys.
    store.SetInt("a", 1);
    store.SetString("PlayerData:b", "x");
    SaveStore::Scope scope(store, dir / "data");
    LogCapture log;
    SavedValuesHelper::DeleteSavedValues();
    EXPECT_TRUE(store.Entries().empty());
    // The deletion is flushed explicitly, and once for the whole reset rather than once per key.
    EXPECT_EQ(store.flushCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "Worlds"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "Other"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "All saved data was deleted"), 1);
    // Without a data folder there is no folder to delete, and nothing fails.
    engine::MemoryStore bare;
    SaveStore::Scope inner(bare);
    SavedValuesHelper::DeleteSavedValues();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

} // namespace
