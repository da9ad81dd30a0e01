/*
 * Checks the card rules without a scene: how an amount text is parsed, how a card settles its
 * amount in Init, and how the library filters and draws from its catalogue. The library tests fill
 * the catalogue by hand, at times with null entries, and compare the names that come out. Two
 * rules run through them: drawing hands out copies and leaves the records as they were, while a
 * pool passed to the picker is used up, with a caller's flag carrying over whether an empowering
 * card was already taken. Where a result is random, the draw is repeated and the set of outcomes
 * is compared.
 */
#include "CardFixtures.h"
#include "engine/core/Log.h"
#include "game/cards/SpawnAmount.h"

#include <gtest/gtest.h>
#include <set>

using namespace cards_test;
using engine::LogCapture;
using engine::LogLevel;

namespace {

TEST(SpawnAmountTest, ReadsTheThreeFormsAndRejectsOthers) {
    using K = SpawnAmountForm::Kind;
    struct Case {
        const char* text;
        std::optional<K> kind;
        int first, second;
    };
    // Rejected texts carry no kind, and their two zeros are not compared. A form with a single
    // number leaves the second at 0, as "X2" gives 2 and 0. A missing upper bound, a sign and a
    // trailing space all make the text invalid.
    const Case cases[] = {
        {"3", K::Count, 3, 0},       {"12", K::Count, 12, 0},     {"2-4", K::Range, 2, 4},
        {"X2", K::Multiplier, 2, 0}, {"X3", K::Multiplier, 3, 0}, {"", std::nullopt, 0, 0},
        {"X", std::nullopt, 0, 0},   {"two", std::nullopt, 0, 0}, {"2-", std::nullopt, 0, 0},
        {"-3", std::nullopt, 0, 0},  {"3 ", std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        auto form = ParseSpawnAmount(c.text);
        // This must be an ASSERT: it ends the test on a mismatch, so the dereferences below run
        // only when both the form and the expected kind exist.
        ASSERT_EQ(form.has_value(), c.kind.has_value()) << c.text;
        if (!form) continue;
        EXPECT_EQ(form->kind, *c.kind) << c.text;
        EXPECT_EQ(form->first, c.first) << c.text;
        EXPECT_EQ(form->second, c.second) << c.text;
    }
}

TEST(CardInitTest, RangeDrawsFromLowerToBelowUpperAndLogsTheBounds) {
    engine::Engine e;
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        // A new capture per round means each Init has to log the bounds itself; an earlier round's
        // line cannot satisfy the check.
        LogCapture log;
        CardBase card;
        card.SpawnAmount = "2-4";
        card.Init();
        seen.insert(card.SpawnAmount);
        ASSERT_TRUE(log.Contains(LogLevel::Info, "Random number:2 - 4"));
    }
    // The upper bound is excluded: "2-4" yields 2 or 3 and never 4.
    EXPECT_EQ(seen, (std::set<std::string>{"2", "3"}));
}

TEST(CardInitTest, PlainAndMultiplierAmountsStay) {
    engine::Engine e;
    // An empty amount is left empty as well, so Init does not fill in a default.
    for (const char* amount : {"3", "X2", ""}) {
        CardBase card;
        card.SpawnAmount = amount;
        card.Init();
        EXPECT_EQ(card.SpawnAmount, amount);
    }
}

class CardLibraryTest : public ::testing::Test {
  protected:
    engine::Engine engine_{nullptr, 7};
    CardLibrary library_;
};

TEST_F(CardLibraryTest, SpawnCardByClassIsACopyInTheGodsLookWithOneToThreeSoldiers) {
    // The null entry must be skipped. The Archer spawn card of the god itself and the Archer buff
    // are there as near matches that must not be chosen.
    library_.allCards = {
        Record({"Tanks", GodType::Default, CardEffectType::Spawn, "2-4", UnitClassType::Tank}), nullptr,
        Record({"Archers", GodType::Default, CardEffectType::Spawn, "2-4", UnitClassType::Archer}),
        Record({"War archers", GodType::GodOfWar, CardEffectType::Spawn, "2", UnitClassType::Archer}),
        Record({"Archer buff", GodType::Default, CardEffectType::Buff, "1", UnitClassType::Archer})};
    std::set<std::string> amounts;
    for (int i = 0; i < 100; ++i) {
        auto card = library_.GetSpawnCardByClass(UnitClassType::Archer, GodType::GodOfWar);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->CardName, "Archers");
        EXPECT_EQ(card->CardGodType, GodType::GodOfWar);
        amounts.insert(card->SpawnAmount);
    }
    // The amount is drawn from 1 to 3 whatever the record says; its own "2-4" would have given 2
    // and 3.
    EXPECT_EQ(amounts, (std::set<std::string>{"1", "2", "3"}));
    // Index 2 is the Archers record, because the null entry occupies index 1. Its god and range
    // are unchanged, so the god's look was put on a copy.
    EXPECT_EQ(library_.allCards[2]->CardGodType, GodType::Default);
    EXPECT_EQ(library_.allCards[2]->SpawnAmount, "2-4");
    EXPECT_FALSE(library_.GetSpawnCardByClass(UnitClassType::Healer, GodType::GodOfWar));
}

TEST_F(CardLibraryTest, EligibleCardsFollowTheArmyAndTheEmpowerSwitch) {
    library_.allCards = {
        Record({"plain", GodType::GodOfWar}),
        nullptr,
        Record({"other god", GodType::GodOfMagic}),
        Record({"empower", GodType::GodOfWar, CardEffectType::Buff, "1", std::nullopt,
                SpecialUnlocks::UpgradeGod}),
        Record({"upgrade tanks", GodType::GodOfWar, CardEffectType::Buff, "1", std::nullopt,
                SpecialUnlocks::UpgradeTank}),
        Record({"double tanks", GodType::GodOfWar, CardEffectType::Spawn, "2", UnitClassType::Tank,
                SpecialUnlocks::DoubleTanks}),
        Record({"upgrade archers", GodType::GodOfWar, CardEffectType::Buff, "1", std::nullopt,
                SpecialUnlocks::UpgradeArchers}),
        Record({"double healers", GodType::GodOfWar, CardEffectType::Spawn, "1", UnitClassType::Healer,
                SpecialUnlocks::DoubleHealers}),
        Record({"archers X2", GodType::GodOfWar, CardEffectType::Spawn, "X2", UnitClassType::Archer}),
        Record({"X2 without template", GodType::GodOfWar, CardEffectType::Spawn, "X2", std::nullopt}),
        Record({"buff X2", GodType::GodOfWar, CardEffectType::Buff, "X2", UnitClassType::Healer}),
    };
    // Returns the names in the order the library gives them. The comparisons below therefore also
    // fix that eligible cards keep catalogue order.
    auto names = [&](bool allowEmpower, const PlayerArmy& army) {
        std::vector<std::string> out;
        for (const auto& c : library_.GetEligibleNormalCards(GodType::GodOfWar, allowEmpower, army))
            out.push_back(c->CardName);
        return out;
    };
    using V = std::vector<std::string>;
    // With a full army, only the null entry and the other god's card drop out.
    EXPECT_EQ(names(true, FullArmy()),
              (V{"plain", "empower", "upgrade tanks", "double tanks", "upgrade archers", "double healers",
                 "archers X2", "X2 without template", "buff X2"}));
    // Switching empowering off removes the UpgradeGod card and nothing else.
    EXPECT_EQ(names(false, FullArmy()),
              (V{"plain", "upgrade tanks", "double tanks", "upgrade archers", "double healers", "archers X2",
                 "X2 without template", "buff X2"}));
    // No soldier at all: every class condition fails, the cards without one stay.
    EXPECT_EQ(names(true, Army({})), (V{"plain", "empower", "X2 without template", "buff X2"}));
    // Only archers: the tank and healer cards go, the archer ones stay.
    EXPECT_EQ(names(true, Army({{UnitClassType::Archer, 4}})),
              (V{"plain", "empower", "upgrade archers", "archers X2", "X2 without template", "buff X2"}));
    // A god of class tank counts as having a tank.
    EXPECT_EQ(names(false, Army({}, UnitClassType::Tank)),
              (V{"plain", "upgrade tanks", "double tanks", "X2 without template", "buff X2"}));
    // No record belongs to this god, so the result is empty rather than a fallback to other gods.
    EXPECT_TRUE(library_.GetEligibleNormalCards(GodType::GodOfBlood, true, FullArmy()).empty());
}

TEST_F(CardLibraryTest, PickingRemovesWhatItDrawsAndNeverRepeatsARecord) {
    std::vector<CardRecordPtr> pool;
    for (int i = 0; i < 5; ++i)
        pool.push_back(Record({"card" + std::to_string(i), GodType::GodOfWar}));
    bool empower = false;
    std::set<std::string> drawn;
    for (int i = 0; i < 5; ++i) {
        auto card = CardLibrary::PickAndCreateFromPool(pool, empower);
        ASSERT_TRUE(card);
        // insert reports false for a name already in the set, so a repeated record fails here.
        EXPECT_TRUE(drawn.insert(card->CardName).second) << card->CardName;
        // Each draw takes one record out: 4 remain after the first and 0 after the fifth.
        EXPECT_EQ(pool.size(), static_cast<size_t>(4 - i));
    }
    // An empty pool gives a null card, and the flag stays false because plain cards do not set it.
    EXPECT_FALSE(CardLibrary::PickAndCreateFromPool(pool, empower));
    EXPECT_FALSE(empower);
}

TEST_F(CardLibraryTest, PickedCopyResolvesItsRangeAndLeavesTheRecord) {
    auto record = Record({"range", GodType::GodOfWar, CardEffectType::Spawn, "2-4"});
    // The pool shares the record with the test, so a change made to the record by the pick would
    // show in the last check.
    std::vector<CardRecordPtr> pool{record};
    bool empower = false;
    auto card = CardLibrary::PickAndCreateFromPool(pool, empower);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->SpawnAmount == "2" || card->SpawnAmount == "3") << card->SpawnAmount;
    EXPECT_EQ(record->SpawnAmount, "2-4");
}

TEST_F(CardLibraryTest, EmpowerCardIsTakenOnceThenSkipped) {
    auto empowerCard = [](int i) {
        return Record({"empower" + std::to_string(i), GodType::GodOfWar, CardEffectType::Buff, "1",
                       std::nullopt, SpecialUnlocks::UpgradeGod});
    };
    std::vector<CardRecordPtr> pool{empowerCard(0)};
    bool empower = false;
    auto first = CardLibrary::PickAndCreateFromPool(pool, empower);
    ASSERT_TRUE(first);
    // The picker sets the caller's flag through the reference. The same variable goes into the
    // later calls, which is how they know to skip empowering cards.
    EXPECT_TRUE(empower);

    // With the flag set, a pool of only empowering cards gives nothing and is emptied.
    pool.clear();
    // Twenty cards are as many as one call will draw, so a single call can empty this pool.
    for (int i = 0; i < 20; ++i)
        pool.push_back(empowerCard(i));
    EXPECT_FALSE(CardLibrary::PickAndCreateFromPool(pool, empower));
    EXPECT_TRUE(pool.empty());

    // Mixed: the empowering cards are thrown away on the way to a plain one.
    pool = {empowerCard(1), empowerCard(2), Record({"plain", GodType::GodOfWar})};
    auto plain = CardLibrary::PickAndCreateFromPool(pool, empower);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->CardName, "plain");
}

TEST_F(CardLibraryTest, PickingGivesUpAfterTwentyDraws) {
    std::vector<CardRecordPtr> pool;
    for (int i = 0; i < 25; ++i)
        pool.push_back(Record({"empower", GodType::GodOfWar, CardEffectType::Buff, "1", std::nullopt,
                               SpecialUnlocks::UpgradeGod}));
    bool empower = true;
    EXPECT_FALSE(CardLibrary::PickAndCreateFromPool(pool, empower));
    // Each of the 20 draws discards an empowering card because the flag is already set, so 25 - 20
    // = 5 remain and the call returns null.
    EXPECT_EQ(pool.size(), 5u);
}

TEST_F(CardLibraryTest, GetRandomSkipsShownCardsAndFallsBackToAnyRemaining) {
    library_.allCards = {Record({"a", GodType::GodOfWar}),
                         Record({"b", GodType::GodOfWar, CardEffectType::Buff}),
                         Record({"c", GodType::GodOfMagic})};
    for (int i = 0; i < 30; ++i) {
        // Only "a" fits: "b" is a buff and "c" belongs to another god.
        auto spawn = library_.GetRandom(GodType::GodOfWar, CardEffectType::Spawn);
        ASSERT_TRUE(spawn);
        EXPECT_EQ(spawn->CardName, "a");
        // Default does not restrict the effect here, as the buff "b" is returned. The list holds
        // the cards already shown, which the draw must avoid.
        auto notA = library_.GetRandom(GodType::GodOfWar, CardEffectType::Default, {*library_.allCards[0]});
        ASSERT_TRUE(notA);
        EXPECT_EQ(notA->CardName, "b");
    }
    // Every card of the god shown: the draw falls back to what remains of the catalogue.
    auto other = library_.GetRandom(GodType::GodOfWar, CardEffectType::Default,
                                    {*library_.allCards[0], *library_.allCards[1]});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->CardName, "c");
    // With the whole catalogue listed as shown, even the fallback has nothing left and the result
    // is null.
    EXPECT_FALSE(library_.GetRandom(GodType::GodOfWar, CardEffectType::Default,
                                    {*library_.allCards[0], *library_.allCards[1], *library_.allCards[2]}));
}

TEST_F(CardLibraryTest, GodCardsAreTheFirstMatchCopied) {
    auto card = [](std::string name, GodType god, Enums::GodCardAgressionType type) {
        auto c = std::make_shared<GodCardRecord>();
        c->CardName = std::move(name);
        c->CardGodType = god;
        c->myGodCardAgressionType = type;
        return c;
    };
    using A = Enums::GodCardAgressionType;
    // The first entry has the right type but the wrong god, the second the right god but the wrong
    // type. Of the two full matches, the earlier one must win.
    library_.allGodCards = {card("magic attack", GodType::GodOfMagic, A::Offensive),
                            card("war shield", GodType::GodOfWar, A::Defensive),
                            card("war attack", GodType::GodOfWar, A::Offensive),
                            card("war attack 2", GodType::GodOfWar, A::Offensive)};
    auto attack = library_.GetGodCards(GodType::GodOfWar, A::Offensive);
    ASSERT_TRUE(attack);
    EXPECT_EQ(attack->CardName, "war attack");
    // A different address shows that the caller gets its own copy, not the catalogue's record.
    EXPECT_NE(attack.get(), library_.allGodCards[2].get());
    EXPECT_EQ(library_.GetGodCards(GodType::GodOfWar, A::Defensive)->CardName, "war shield");
    EXPECT_FALSE(library_.GetGodCards(GodType::GodOfBlood, A::Offensive));
}

} // namespace
