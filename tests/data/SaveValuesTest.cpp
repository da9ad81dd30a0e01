// Saved values as a hand edit or a damaged file can leave them: every one the game cannot use is
// reported once, naming its key, played as its default (or nearest valid value) and kept as it
// was stored under the key plus ".corrupt".
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveCheck.h"
#include "game/data/SaveStore.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::StoredValue;
using Storage = engine::StoredValue::Storage;
using God = Enums::GodType;

// The type label and the storage kind are set separately, so a row can make them disagree:
// Text("three", "int") is labelled int but holds text. The 64-bit parameter allows numbers that no
// int can hold.
StoredValue Int(int64_t v, std::string type = "int") {
    return {std::move(type), Storage::Integer, v, 0, {}};
}
StoredValue Real(double v, std::string type = "float") {
    return {std::move(type), Storage::Real, 0, v, {}};
}
StoredValue Text(std::string v, std::string type = "string") {
    return {std::move(type), Storage::Text, 0, 0, std::move(v)};
}
// Null has no default label, because the label alone tells which type of value has gone missing.
StoredValue Null(std::string type) {
    return {std::move(type), Storage::Null, 0, 0, {}};
}
// The bytes go in the same field as text; only the storage kind tells a blob from a string with
// equal content.
StoredValue Blob(std::string bytes, std::string type) {
    return {std::move(type), Storage::Blob, 0, 0, std::move(bytes)};
}

// What the game plays for a value, as text, read the way the game reads it.
using Shown = std::function<std::string()>;

// Reads through whichever scope is alive when it is called, so it has to run inside the scope of
// the save under test.
std::string Level() {
    return std::to_string(PlayerData::Levels::SelectedLevelIdx().value());
}
std::string Coins() {
    return std::to_string(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins));
}

// One row of the tables below: what is put in the save, how the game reads it, and the text that
// reading must give.
struct BadValue {
    const char* key;
    StoredValue stored;
    Shown shown;
    std::string played;
};

// Puts one bad value in a fresh save, reads every value as the game would, and checks the
// player's view: the value in play, one warning naming the key, the original kept aside, and
// the key reported as unusable.
void ExpectReportedAndKept(const BadValue& row, const std::string& label) {
    engine::MemoryStore store;
    // Put stores the value exactly as built, mismatched label included, which the typed setters
    // could not produce.
    store.Put(row.key, row.stored);
    SaveStore::Scope scope(store);
    // The capture must exist before the first read, because the warning comes only with that one.
    LogCapture log;
    // The null callback leaves the bottom bar's value out of the read. The list must hold this key
    // alone, so the other keys, absent here, count as fine.
    EXPECT_EQ(ReadEverySavedValue(nullptr), std::vector<std::string>{row.key}) << label;
    // This is a second read of the same value, so the count of one below also proves that reading
    // again stays silent.
    EXPECT_EQ(row.shown(), row.played) << label;
    EXPECT_EQ(log.Count(LogLevel::Warning, "\"" + std::string(row.key) + "\""), 1) << label;
    // The total is checked as well as the count for this key, so a stray warning about another key
    // fails the row.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << label;
    // The whole stored value is compared, so its label and storage kind must survive along with
    // its content.
    EXPECT_EQ(store.Lookup(std::string(row.key) + ".corrupt"), row.stored) << label;
    // Until the game writes the key, the original stays where it was.
    EXPECT_EQ(store.Lookup(row.key), row.stored) << label;
}

// Covers values that cannot be converted at all; these fall back to the default. Values that
// convert but make no sense in the game are in the next test.
TEST(BadSavedValues, EveryUnreadableValueOfEveryTypeWarnsPlaysTheDefaultAndIsKept) {
    // to_string turns the bool into "1" or "0", so the default, sound on, is written "1" in the
    // rows.
    const Shown sound = [] { return std::to_string(PlayerData::Settings::SoundEnabled().value()); };
    const Shown best = [] { return engine::FloatToText(PlayerData::Levels::BestSurvivedTime().value()); };
    const Shown crowns = [] { return std::to_string(GameData::CrownAmount()); };
    const Shown boost = [] { return engine::FloatToText(GameData::EnemyHealthBoostPerWin()); };
    const Shown god = [] { return std::to_string(static_cast<int>(GameData::CurrentSelectedGod())); };
    const Shown cards = [] {
        return std::to_string(PlayerData::TalentCards::unlockedTalentCards().value().size());
    };
    // Some rows fail on size alone: 99999999999 is above the int limit of 2147483647, and 1e300 is
    // beyond what a float can hold. INT_MAX + 1 is computed in 64 bits, since the same sum in int
    // would overflow. Others hold a usable number under the wrong label, such as Int(3, "float").
    const BadValue rows[] = {
        {"PlayerData:selectedLevelIdx", Text("three", "int"), Level, "0"},
        {"PlayerData:selectedLevelIdx", Int(99999999999), Level, "0"},
        {"PlayerData:selectedLevelIdx", Null("int"), Level, "0"},
        {"PlayerData:selectedLevelIdx", Real(2.5, "int"), Level, "0"},
        {"PlayerData:selectedLevelIdx", Blob("\x01\x02", "int"), Level, "0"},
        {"PlayerData:selectedLevelIdx", Int(3, "blob"), Level, "0"},
        {"PlayerData:selectedLevelIdx", Int(3, "float"), Level, "0"},
        {"PlayerData:soundEnabled", Text("1", "int"), sound, "1"},
        {"PlayerData:soundEnabled", Null("int"), sound, "1"},
        {"PlayerData:bestSurvivedTime", Text("x", "float"), best, "0"},
        {"PlayerData:bestSurvivedTime", Real(1e300), best, "0"},
        {"PlayerData:bestSurvivedTime", Null("float"), best, "0"},
        {"PlayerData:currencyContainers", Int(750), Coins, "750"},
        {"PlayerData:currencyContainers", Null("string"), Coins, "750"},
        {"PlayerData:currencyContainers", Blob("{\"list\":[]}", "string"), Coins, "750"},
        {"PlayerData:currencyContainers", Text("{\"list\":[{\"currencyType\":0,\"amount\":99999999999}]}"),
         Coins, "750"},
        {"PlayerData:UnlockedUnlockedTalentCardData", Int(1), cards, "0"},
        {"crown_amount", Text("lots", "int"), crowns, "0"},
        {"crown_amount", Int(int64_t{INT_MAX} + 1), crowns, "0"},
        {"EnemyHealthBoostPerWin", Null("float"), boost, "1"},
        {"CurrentSelectedGod", Real(2.0, "int"), god, "1"},
    };
    // The key repeats across rows, so the label adds the stored value to tell which row failed.
    for (const auto& row : rows)
        ExpectReportedAndKept(row, std::string(row.key) + " = " + engine::ValueText(row.stored));
}

// Covers values of the right type that are out of range. Quantities move to the nearest bound,
// while a god that cannot be selected becomes the default one.
TEST(BadSavedValues, ImpossibleValuesTakeTheNearestValidOneOrTheDefault) {
    const Shown lastPlayed = [] { return std::to_string(PlayerData::Levels::LastPlayedLevelIdx().value()); };
    const Shown tries = [] { return std::to_string(PlayerData::Levels::FailedTriesOnLevel().value()); };
    const Shown best = [] { return engine::FloatToText(PlayerData::Levels::BestSurvivedTime().value()); };
    const Shown crowns = [] { return std::to_string(GameData::CrownAmount()); };
    const Shown pending = [] { return std::to_string(GameData::PendingCrownsToGrant()); };
    const Shown god = [] { return std::to_string(static_cast<int>(GameData::CurrentSelectedGod())); };
    const Shown killed = [] { return std::to_string(static_cast<int>(GameData::CurrentKilledGod())); };
    const Shown mask = [] { return std::to_string(GameData::UnlockedGodsMask()); };
    const Shown island = [] { return std::to_string(GameData::CurrentIslandIndex()); };
    const Shown boost = [] { return engine::FloatToText(GameData::EnemyHealthBoostPerWin()); };
    const Shown card = [] {
        return std::to_string(PlayerData::TalentCards::unlockedTalentCards().GetTalentCardLevel("x"));
    };
    // A level of -5 becomes 0 and INT_MAX becomes 9999. A mask of -1 has every bit set and is cut
    // to 126, which is 2+4+8+16+32+64. A mask of 0 would leave no god unlocked and becomes 2, the
    // fresh mask. God 3 needs the bit 8, which that fresh mask lacks, so it falls back to 1.
    const BadValue rows[] = {
        {"PlayerData:selectedLevelIdx", Int(-5), Level, "0"},
        {"PlayerData:selectedLevelIdx", Int(INT_MAX), Level, "9999"},
        {"PlayerData:lastPlayedLevelIdx", Int(-1), lastPlayed, "0"},
        {"PlayerData:failedTriesOnLevel", Int(-3), tries, "0"},
        {"PlayerData:bestSurvivedTime", Real(-1.5), best, "0"},
        {"PlayerData:currencyContainers", Text(R"({"list":[{"currencyType":0,"amount":-5000}]})"), Coins,
         "0"},
        // A container of a currency the game does not know is left out: the coins are absent.
        {"PlayerData:currencyContainers", Text(R"({"list":[{"currencyType":3,"amount":10}]})"), Coins, "0"},
        {"PlayerData:UnlockedUnlockedTalentCardData", Text(R"({"list":[{"talentCardId":"x","level":-2}]})"),
         card, "0"},
        {"crown_amount", Int(INT_MAX), crowns, "1000000000"},
        {"crown_amount", Int(-7), crowns, "0"},
        {"pending_crowns", Int(INT_MAX), pending, "1000000000"},
        {"CurrentSelectedGod", Int(99), god, "1"},
        {"CurrentSelectedGod", Int(0), god, "1"},
        {"CurrentSelectedGod", Int(-1), god, "1"},
        // The God of Shadows is locked on a fresh save.
        {"CurrentSelectedGod", Int(3), god, "1"},
        {"CurrentKilledGod", Int(42), killed, "1"},
        {"UnlockedGodsMask", Int(-1), mask, "126"},
        {"UnlockedGodsMask", Int(0), mask, "2"},
        {"CurrentIslandIndex", Int(-2), island, "0"},
        {"EnemyHealthBoostPerWin", Real(0.5), boost, "1"},
        {"EnemyHealthBoostPerWin", Real(-1e30), boost, "1"},
    };
    for (const auto& row : rows)
        ExpectReportedAndKept(row, std::string(row.key) + " = " + engine::ValueText(row.stored));
}

// Checked apart from the table because the bound is read from the warning, which names the value
// used instead, and not from an accessor.
TEST(BadSavedValues, TheCountOfDrawsIsBoundedSoItsPriceFitsAnInt) {
    engine::MemoryStore store;
    store.SetInt("PlayerData:talentCardsPulledCount", INT_MAX);
    SaveStore::Scope scope(store);
    LogCapture log;
    EXPECT_EQ(ReadEverySavedValue(nullptr), std::vector<std::string>{"PlayerData:talentCardsPulledCount"});
    EXPECT_EQ(log.Count(LogLevel::Warning, "using 10000000"), 1);
}

// The counterpart of the tables above: values on the limits must pass without a warning, so a
// bound that is one too strict shows up here.
TEST(BadSavedValues, ValuesAtTheEdgesOfTheirRangesAreFine) {
    engine::MemoryStore store;
    store.SetInt("PlayerData:selectedLevelIdx", 9999);
    // Only a stored 1 is true; 2 is a plain false, not a fault.
    store.SetInt("PlayerData:soundEnabled", 2);
    // Coins may fill the whole positive int range, unlike crowns, which stop at 1000000000.
    store.SetString("PlayerData:currencyContainers", R"({"list":[{"currencyType":0,"amount":2147483647}]})");
    // The bit 8 unlocks god 3, which makes the selected god on the next line valid; with the fresh
    // mask of 2 it would be reported.
    store.SetInt("UnlockedGodsMask", 2 | 8);
    store.SetInt("CurrentSelectedGod", 3);
    // 0 is accepted for the killed god, where it means none has been set, although the same 0 is
    // rejected for the selected god.
    store.SetInt("CurrentKilledGod", 0);
    store.SetInt("crown_amount", 1'000'000'000);
    store.SetInt("CurrentIslandIndex", 0);
    SaveStore::Scope scope(store);
    LogCapture log;
    EXPECT_TRUE(ReadEverySavedValue(nullptr).empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(Level(), "9999");
    EXPECT_FALSE(PlayerData::Settings::SoundEnabled().value());
    EXPECT_EQ(Coins(), "2147483647");
    EXPECT_EQ(GameData::CurrentSelectedGod(), God::GodOfShadows);
    EXPECT_EQ(GameData::CurrentKilledGod(), God::Default);
}

TEST(BadSavedValues, AValueReadOftenWarnsOncePerRunAndAgainInTheNextRun) {
    engine::MemoryStore store;
    store.SetInt("crown_amount", -7);
    // Each pass opens a new scope on the same store, which stands for a new run of the game.
    // Reading does not repair the key, so the second pass finds -7 again and warns afresh.
    for (int run = 0; run < 2; ++run) {
        SaveStore::Scope scope(store);
        // A new capture per pass keeps the counts apart, so each run must give its own single
        // warning.
        LogCapture log;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(GameData::CrownAmount(), 0);
        EXPECT_EQ(log.Count(LogLevel::Warning, "\"crown_amount\""), 1) << "run " << run;
    }
    // Once the game writes the key, the kept copy stays and the key is fine.
    SaveStore::Scope scope(store);
    // A write from the game ends the fault: the key now holds 12, while the copy beside it still
    // holds -7.
    GameData::set_CrownAmount(12);
    EXPECT_TRUE(ReadEverySavedValue(nullptr).empty());
    EXPECT_EQ(store.GetInt("crown_amount.corrupt"), -7);
}

TEST(SavedSums, CoinsAndCrownsSaturateInsteadOfWrapping) {
    engine::MemoryStore store;
    SaveStore::Scope scope(store);
    // Leaves room for 10 more coins, so adding 1000 must stop at 2147483647 instead of wrapping to
    // a negative balance.
    PlayerData::Currency::SetCurrencyAmount(CurrencyType::Coins, INT_MAX - 10);
    PlayerData::Currency::ModifyCurrencyAmount(CurrencyType::Coins, 1000);
    EXPECT_EQ(Coins(), std::to_string(INT_MAX));
    // The same at the lower end: 10 above INT_MIN, taking away 1000 stops at INT_MIN. A balance
    // may be negative in play, though a stored one reads as 0.
    PlayerData::Currency::SetCurrencyAmount(CurrencyType::Coins, INT_MIN + 10);
    PlayerData::Currency::ModifyCurrencyAmount(CurrencyType::Coins, -1000);
    EXPECT_EQ(Coins(), std::to_string(INT_MIN));

    GameData::set_PendingCrownsToGrant(GameData::kMaxCrowns - 5);
    // Only 5 crowns fit below the limit, and the sum with INT_MAX would overflow an int, so the
    // result has to be capped rather than added plainly.
    GameData::QueueCrowns(INT_MAX);
    EXPECT_EQ(GameData::PendingCrownsToGrant(), GameData::kMaxCrowns);
    // The cap applies on writing as well, so the store itself holds the limit. Balance and pending
    // crowns are then both full: 2000000000 together, still under 2147483647.
    GameData::set_CrownAmount(INT_MAX);
    EXPECT_EQ(store.GetInt(GameData::CrownAmountKey), GameData::kMaxCrowns);
    // The balance and the pending crowns together still fit an int.
    EXPECT_GT(GameData::CrownAmount() + GameData::PendingCrownsToGrant(), 0);
}

TEST(SavedRanges, AWriteNeverLeavesTheRangeSoTheNextRunReadsItQuietly) {
    engine::MemoryStore store;
    {
        // This scope closes before the next one opens, so the second half reads the values from
        // the store as a new run would.
        SaveStore::Scope scope(store);
        // A victory on the last level there is stays on it.
        PlayerData::Levels::SelectedLevelIdx().set_value(PlayerData::Levels::kLevelIdxRange.max + 1);
        EXPECT_EQ(Level(), "9999");
        PlayerData::Levels::FailedTriesOnLevel().set_value(-1);
        // Card levels are capped at 1000, so 5000 is stored as 1000 and read back below without a
        // warning.
        PlayerData::TalentCards::unlockedTalentCards().SetTalentCardId("x", 5000);
        GameData::set_CurrentIslandIndex(INT_MAX);
    }
    SaveStore::Scope scope(store);
    // Capturing starts only with the second run, so what is counted is the reading and not the
    // out-of-range writes above.
    LogCapture log;
    EXPECT_TRUE(ReadEverySavedValue(nullptr).empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // Read from the store directly, which proves that the value was limited when written and not
    // merely when read.
    EXPECT_EQ(store.GetInt("PlayerData:selectedLevelIdx"), 9999);
    EXPECT_EQ(store.GetInt("PlayerData:failedTriesOnLevel"), 0);
    EXPECT_EQ(PlayerData::TalentCards::unlockedTalentCards().GetTalentCardLevel("x"), 1000);
    EXPECT_EQ(GameData::CurrentIslandIndex(), GameData::kMaxIslandIndex);
}

} // namespace
