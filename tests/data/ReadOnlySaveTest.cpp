// A save the player cannot write (its file or its folder marked read-only): one error line, the
// progress read, play going on in memory, and the file left as it was.
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveSession.h"
#include "store/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace {

using engine::LogCapture;
using engine::LogLevel;
namespace fs = std::filesystem;

// Raw bytes allow the file to be compared before and after a session. Even a rewrite that leaves
// the values the same but moves bytes would be noticed.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A save of a player on level 4 with 900 coins, closed cleanly.
void WriteSave(const fs::path& db) {
    std::string error;
    auto store = engine::SqliteStore::Open(db, error);
    // Returns from this helper only; the calling test goes on and fails at its own checks.
    ASSERT_TRUE(store) << error;
    store->SetInt("PlayerData:selectedLevelIdx", 3);
    store->SetString("PlayerData:currencyContainers", R"({"list":[{"currencyType":0,"amount":900}]})");
}

// The second path is the one that loses its write permission, either the save itself or the folder
// around it. The bytes are taken before that and compared after the session has closed, so a write
// during shutdown would show as well.
void ExpectPlaysOnFromTheSavedProgress(const fs::path& db, const fs::path& readOnly) {
    const std::string before = Bytes(db);
    fs::permissions(readOnly, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        // The capture must exist before the session, as the error is logged while the save is
        // being opened.
        LogCapture log;
        SaveSession session(db.string(), "");
        EXPECT_FALSE(session.persistent());
        // Stops here if nothing was logged, since the next lines read the first entry.
        ASSERT_EQ(log.entries().size(), 1u);
        EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
        EXPECT_NE(log.entries()[0].message.find("is read-only"), std::string::npos)
            << log.entries()[0].message;
        EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), 3);
        EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins), 900);
        // Play goes on: a change holds for the run, quietly.
        PlayerData::Currency::ModifyCurrencyAmount(CurrencyType::Coins, 100);
        PlayerData::Levels::SelectedLevelIdx().set_value(4);
        // The saved 900 plus 100, held in memory for this run.
        EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins), 1000);
        // Still the one line from opening: the two writes above must not log a failure each.
        EXPECT_EQ(log.entries().size(), 1u);
    }
    // Gives the owner write access back once the session has ended, so that the temporary folder
    // can be removed.
    fs::permissions(readOnly, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Bytes(db), before);
}

TEST(ReadOnlySave, AReadOnlyFileIsReadAndLeftAsItWas) {
    TempDir dir;
    WriteSave(dir / "save.db");
    ExpectPlaysOnFromTheSavedProgress(dir / "save.db", dir / "save.db");
}

TEST(ReadOnlySave, AReadOnlyFolderIsReadAndTakesNoAnalyticsLog) {
    TempDir dir;
    fs::create_directories(dir / "saves");
    WriteSave(dir / "saves" / "save.db");
    ExpectPlaysOnFromTheSavedProgress(dir / "saves" / "save.db", dir / "saves");
    // With a writable folder this log would belong next to the save. Here nothing may be created
    // there.
    EXPECT_FALSE(fs::exists(dir / "saves" / "analytics.jsonl"));
}

TEST(ReadOnlySave, AReadOnlyFolderWithoutASaveIsOneErrorAndAFreshStart) {
    TempDir dir;
    fs::create_directories(dir / "saves");
    fs::permissions(dir / "saves", fs::perms::owner_write, fs::perm_options::remove);
    LogCapture log;
    {
        SaveSession session((dir / "saves" / "save.db").string(), "");
        EXPECT_FALSE(session.persistent());
        EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), 0);
    }
    // Counted after the session has closed, so an extra error from shutdown would be caught too.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    fs::permissions(dir / "saves", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(fs::is_empty(dir / "saves"));
}

TEST(ReadOnlySave, TheCopyHoldsWritesStillInTheJournalOfAnOpenSave) {
    TempDir dir;
    std::string error;
    // The writer stays open, as a game killed mid-run leaves its journal unmerged.
    auto writer = engine::SqliteStore::Open(dir / "save.db", error);
    ASSERT_TRUE(writer) << error;
    writer->SetInt("PlayerData:selectedLevelIdx", 7);
    // Opened while the writer still holds its changes in the journal. Copying the main database
    // file alone could miss the 7 expected below.
    auto copy = engine::SqliteStore::OpenCopy(dir / "save.db", error);
    ASSERT_TRUE(copy) << error;
    EXPECT_FALSE(copy->persistent());
    EXPECT_EQ(copy->GetInt("PlayerData:selectedLevelIdx"), 7);
    copy->SetInt("PlayerData:selectedLevelIdx", 8);
    // The copy accepted the 8 but keeps it to itself, so the original still answers 7.
    EXPECT_EQ(writer->GetInt("PlayerData:selectedLevelIdx"), 7);
    // Opening a copy of a missing file returns null and must not create the file as a side effect.
    EXPECT_EQ(engine::SqliteStore::OpenCopy(dir / "none.db", error), nullptr);
    EXPECT_FALSE(fs::exists(dir / "none.db"));
}

} // namespace
