/*
 * Exercises the catalogue of saved player values: currency, levels, settings, tutorial flags and
 * talent cards. The accessors are static and hand out shared objects, so tests stay apart because
 * the fixture installs a store of its own and the cached values follow the installed store.
 * Changes are made through the catalogue and then checked as raw keys and JSON text. One test
 * separates the values that raise the shared change event from those that stay silent.
 */
#include "game/data/PlayerData.h"

#include "data/SaveStoreFixture.h"

#include <gtest/gtest.h>

namespace {

using Catalogue = SaveStoreTest;
using Coins = PlayerData::Currency;

TEST_F(Catalogue, AFreshInstallStartsWithTheDefaults) {
    EXPECT_EQ(Coins::GetCurrencyAmount(CurrencyType::Coins), 750);
    EXPECT_EQ(PlayerData::Levels::SelectedLevelIdx().value(), 0);
    EXPECT_TRUE(PlayerData::Settings::SoundEnabled().value());
    EXPECT_TRUE(PlayerData::Settings::MusicEnabled().value());
    EXPECT_TRUE(PlayerData::Settings::VibrateEnabled().value());
    EXPECT_TRUE(PlayerData::Levels::IsFirstTimeStarting().value());
    EXPECT_FALSE(PlayerData::Levels::HasLootedTreasure().value());
    for (BoolData* flag :
         {&PlayerData::Tutorials::ShouldSelectIntroCard(), &PlayerData::Tutorials::ShouldSelectEnemy(),
          &PlayerData::Tutorials::ShouldArmoryOpen(), &PlayerData::Tutorials::ShouldSelectNewGod(),
          &PlayerData::Tutorials::ShouldCardsOpen()})
        EXPECT_TRUE(flag->value()) << flag->dataId();
    EXPECT_FALSE(PlayerData::Tutorials::IsFirstWin().value());
    EXPECT_TRUE(PlayerData::TalentCards::unlockedTalentCards().value().empty());
    // Reading writes nothing: the currency key appears with the first currency write.
    EXPECT_TRUE(store.Entries().empty());
    // A change of zero is still a write. It saves the whole default container, so the starting 750
    // is in the save from then on.
    Coins::ModifyCurrencyAmount(CurrencyType::Coins, 0);
    EXPECT_EQ(store.GetString("PlayerData:currencyContainers"),
              R"({"list":[{"currencyType":0,"amount":750}]})");
}

TEST_F(Catalogue, ValuesLiveUnderTheirIdentifiers) {
    // A saved value is found again only under its exact key, so altering one of the identifiers
    // below would make existing saves fall back to the default.
    PlayerData::Settings::SoundEnabled().set_value(false);
    PlayerData::Levels::SelectedLevelIdx().set_value(4);
    PlayerData::Levels::BestSurvivedTime().set_value(12.5f);
    PlayerData::Tutorials::IsFirstWin().set_value(true);
    PlayerData::TalentCards::unlockedTalentCards().SetTalentCardId("x", 2);
    EXPECT_EQ(store.GetInt("PlayerData:soundEnabled", 9), 0);
    EXPECT_EQ(store.GetInt("PlayerData:selectedLevelIdx"), 4);
    EXPECT_EQ(store.GetFloat("PlayerData:bestSurvivedTime"), 12.5f);
    EXPECT_EQ(store.GetInt("PlayerData:isFirstWin"), 1);
    EXPECT_EQ(store.GetString("PlayerData:UnlockedUnlockedTalentCardData"),
              R"({"list":[{"talentCardId":"x","level":2}]})");
}

TEST_F(Catalogue, CurrencyIsNotClampedAndMissingContainersAreAppended) {
    Coins::ModifyCurrencyAmount(CurrencyType::Coins, -1000);
    // 750 - 1000 gives -250, and the debt is kept. A caller that must not overspend has to check
    // the amount first.
    EXPECT_EQ(Coins::GetCurrencyAmount(CurrencyType::Coins), -250);
    Coins::SetCurrencyAmount(CurrencyType::Coins, 40);
    EXPECT_EQ(store.GetString("PlayerData:currencyContainers"),
              R"({"list":[{"currencyType":0,"amount":40}]})");

    // A saved list without a coin container gains one on the first change.
    engine::MemoryStore other;
    SaveStore::Scope s(other);
    other.SetString("PlayerData:currencyContainers", R"({"list":[]})");
    // The key exists, so the default list with its 750 coins does not apply. A currency without a
    // container simply counts as zero.
    EXPECT_EQ(Coins::GetCurrencyAmount(CurrencyType::Coins), 0);
    Coins::ModifyCurrencyAmount(CurrencyType::Coins, 5);
    EXPECT_EQ(other.GetString("PlayerData:currencyContainers"),
              R"({"list":[{"currencyType":0,"amount":5}]})");
    // The first change appended a container, and reading the list again does not add a second one.
    EXPECT_EQ(Coins::CurrencyContainers().value().size(), 1u);
}

TEST_F(Catalogue, TalentCardLevelsNeverGoDown) {
    auto& cards = PlayerData::TalentCards::unlockedTalentCards();
    // -1 means that the card is not unlocked. Level 0 is already an unlocked card, as the check on
    // "X" shows, so a test for a level above zero would miss it.
    EXPECT_EQ(cards.GetTalentCardLevel("x"), -1);
    EXPECT_FALSE(cards.IsTalentCardUnlocked("x"));
    cards.SetTalentCardId("x", 3);
    // A lower level than the stored one is ignored, so granting an old reward again cannot weaken
    // a card.
    cards.SetTalentCardId("x", 1);
    EXPECT_EQ(cards.GetTalentCardLevel("x"), 3);
    // Card ids are case sensitive: "X" becomes a second entry and leaves "x" at level 3.
    cards.SetTalentCardId("X", 0);
    EXPECT_EQ(cards.GetTalentCardLevel("X"), 0);
    EXPECT_TRUE(cards.IsTalentCardUnlocked("X"));
    EXPECT_EQ(cards.GetTalentCardLevel("x"), 3);
    EXPECT_EQ(store.GetString("PlayerData:UnlockedUnlockedTalentCardData"),
              R"({"list":[{"talentCardId":"x","level":3},{"talentCardId":"X","level":0}]})");
}

TEST_F(Catalogue, OnlyTheMarkedValuesRaiseTheChangeEvent) {
    int raised = 0;
    auto id = PlayerData::OnValueChanged().Add([&] { ++raised; });
    // The index is already 0. The event reports writes, not differences, hence two raises for two
    // identical writes.
    PlayerData::Levels::SelectedLevelIdx().set_value(0);
    PlayerData::Levels::SelectedLevelIdx().set_value(0);
    EXPECT_EQ(raised, 2);
    Coins::ModifyCurrencyAmount(CurrencyType::Coins, 1);
    PlayerData::Settings::MusicEnabled().set_value(false);
    // One raise each for the currency and the music setting, on top of the earlier two.
    EXPECT_EQ(raised, 4);
    PlayerData::Tutorials::IsFirstWin().set_value(true);
    PlayerData::Tutorials::ShouldCardsOpen().set_value(false);
    PlayerData::Levels::IsFirstTimeStarting().set_value(false);
    PlayerData::TalentCards::unlockedTalentCards().SetTalentCardId("a", 1);
    // Tutorial flags, the first-start flag and talent cards do not raise the event, so a listener
    // cannot rely on it to notice them.
    EXPECT_EQ(raised, 4);
    // The handler refers to the local counter and the event is static, so it must not outlast this
    // test.
    PlayerData::OnValueChanged().Remove(id);
    PlayerData::Levels::SelectedLevelIdx().set_value(1);
    EXPECT_EQ(raised, 4);
}

TEST_F(Catalogue, AListEditedInPlaceIsWrittenWholeWhenAssignedBack) {
    // This is a reference into the cache. The default list already holds the coin container, which
    // is why index 0 can be used at once.
    auto& list = Coins::CurrencyContainers().value();
    list[0].amount = 1;
    // Not saved until assigned back, yet shared with the next reader.
    EXPECT_FALSE(store.HasKey("PlayerData:currencyContainers"));
    EXPECT_EQ(Coins::GetCurrencyAmount(CurrencyType::Coins), 1);
    Coins::CurrencyContainers().set_value(list);
    EXPECT_EQ(store.GetString("PlayerData:currencyContainers"),
              R"({"list":[{"currencyType":0,"amount":1}]})");
}

} // namespace
