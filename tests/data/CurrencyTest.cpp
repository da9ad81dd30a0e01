/*
 * Tests prices from the balance check to the printed text. The fixture gives each test a store and
 * an engine whose resources hold one icon entry, coins at sprite index 3. Cost works on lists of
 * CurrencyCost, which change the stored balance, while CurrencyIcons turns a currency into the tag
 * shown in text.
 */
#include "data/SaveStoreFixture.h"
#include "engine/core/Engine.h"
#include "game/data/Cost.h"
#include "game/data/CurrencyIcons.h"
#include "game/data/PlayerData.h"

#include <gtest/gtest.h>

namespace {

class CurrencyTest : public SaveStoreTest {
  protected:
    void SetUp() override {
        // The icon list is reached through a static instance that outlives a test, so it is
        // cleared both before and after.
        CurrencyIcons::ClearInstance();
        auto icons = std::make_shared<CurrencyIcons>();
        icons->currencyIcons.push_back({CurrencyType::Coins, 3, std::make_shared<engine::Sprite>()});
        engine.resources().AddAsset<CurrencyIcons>("CurrencyIcons", icons);
    }
    void TearDown() override { CurrencyIcons::ClearInstance(); }
    int Coins() { return PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins); }
    static CurrencyCost Price(int amount) { return CurrencyCost{CurrencyType::Coins, amount}; }

    engine::Engine engine;
};

TEST_F(CurrencyTest, NoListIsFreeAndAffordable) {
    Cost none;
    EXPECT_TRUE(none.CanAfford());
    EXPECT_TRUE(none.IsFree());
    EXPECT_TRUE(none.Purchase());
    EXPECT_EQ(none.ToStringWithIconNewLine(), "");
    Cost empty{std::vector<CurrencyCost>{}};
    EXPECT_TRUE(empty.IsFree());
    EXPECT_TRUE(Cost{std::vector{Price(0)}}.IsFree());
    // A cost is free only when all its entries are zero; one coin among them is enough to make it
    // a real price.
    EXPECT_FALSE((Cost{std::vector{Price(0), Price(1)}}.IsFree()));
    // The balance reads 750 while the store is still empty, so neither the free purchase nor
    // reading the default writes anything.
    EXPECT_EQ(Coins(), 750);
    EXPECT_TRUE(store.Entries().empty());
}

TEST_F(CurrencyTest, EntriesAreCheckedEachAgainstTheWholeBalance) {
    PlayerData::Currency::SetCurrencyAmount(CurrencyType::Coins, 700);
    Cost two{std::vector{Price(500), Price(500)}};
    // Each 500 is within 700 by itself, so the cost passes. Buying takes both, 700 - 1000 = -300,
    // and the refund adds the 1000 back.
    EXPECT_TRUE(two.CanAfford());
    EXPECT_TRUE(two.Purchase());
    EXPECT_EQ(Coins(), -300);
    two.Refund();
    EXPECT_EQ(Coins(), 700);

    // The 701 is one above the balance, so the whole purchase is refused and the affordable 100 is
    // not taken either.
    Cost tooDear{std::vector{Price(100), Price(701)}};
    EXPECT_FALSE(tooDear.CanAfford());
    EXPECT_FALSE(tooDear.Purchase());
    EXPECT_EQ(Coins(), 700);
    EXPECT_TRUE(Price(700).CanAfford());
    EXPECT_FALSE(Price(701).CanAfford());
}

TEST_F(CurrencyTest, PricesPrintWithTheCurrencyIcon) {
    EXPECT_EQ(Price(300).GetString(), "300");
    EXPECT_EQ(Price(300).GetStringWithIcon(), "<sprite=3> 300");
    Cost two{std::vector{Price(1), Price(20)}};
    EXPECT_EQ(two.ToStringWithIconNewLine(), "<sprite=3> 1\n<sprite=3> 20");
    EXPECT_EQ(two.ToStringWithIconList(), (std::vector<std::string>{"<sprite=3> 1", "<sprite=3> 20"}));
}

TEST_F(CurrencyTest, ACurrencyWithoutASpriteUsesIndexZeroAndSaysSo) {
    CurrencyIcons::Instance()->currencyIcons[0].sprite = nullptr;
    engine::LogCapture log;
    EXPECT_EQ(CurrencyIcons::CurrencyTypeToIconString(CurrencyType::Coins), "<sprite=0>");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "No sprite setup for currency: Coins"));
    EXPECT_EQ(CurrencyIcons::CurrencyTypeToIcon(CurrencyType::Coins), nullptr);
    // First the entry had no sprite, now there is no entry at all. Both give index 0 and one error
    // each, hence the count of 2.
    CurrencyIcons::Instance()->currencyIcons.clear();
    EXPECT_EQ(CurrencyIcons::CurrencyTypeToIconString(CurrencyType::Coins), "<sprite=0>");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "No sprite setup for currency: Coins"), 2);
}

TEST(ColourCodes, AreUppercaseHexOfTheClampedChannels) {
    EXPECT_EQ(CurrencyIcons::ColorToColorCode(engine::Color(0, 1, 0, 1)), "#00FF00");
    // Each channel is scaled by 255: 0.92156863 gives 235, which is EB, and 0.015686275 gives 4,
    // padded to 04.
    EXPECT_EQ(CurrencyIcons::ColorToColorCode(engine::Color(1, 0.92156863f, 0.015686275f, 1)), "#FFEB04");
    // 2 is clamped to FF and -1 to 00, while 0.5 gives 127.5 and is rounded up to 80 in hex. Alpha
    // does not appear in the code.
    EXPECT_EQ(CurrencyIcons::ColorToColorCode(engine::Color(2, -1, 0.5f, 0)), "#FF0080");
    EXPECT_EQ(CurrencyIcons::AddColor("#FF0000", "5"), "<color=#FF0000>5</color>");
    EXPECT_EQ(CurrencyIcons::AddColor(engine::Color(0, 0, 1), "x"), "<color=#0000FF>x</color>");
}

} // namespace
