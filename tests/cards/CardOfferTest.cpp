/*
 * Checks the rules by which ComposeOffer picks cards and CardDescriptionText words them. Small
 * hand-made libraries isolate one rule at a time, and each draw is repeated many times because the
 * choice is random. The engine in each drawing test is built first with a fixed seed, though
 * ComposeOffer is not handed it. The arguments are the library, the player's own god, the killed
 * god and the army, so most tests differ only in those four.
 */
#include "game/cards/CardOffer.h"

#include "CardFixtures.h"
#include "engine/core/Engine.h"
#include "game/cards/CardCatalogue.h"
#include "game/data/ContentFolder.h"

#include <gtest/gtest.h>
#include <set>

using namespace cards_test;

namespace {

// One generic spawn card per class, plus a god's tank card that must not take a slot in an intro
// offer.
CardLibrary IntroLibrary() {
    CardLibrary library;
    library.allCards = {
        Record({"Tanks", GodType::Default, CardEffectType::Spawn, "1", UnitClassType::Tank}),
        Record({"Archers", GodType::Default, CardEffectType::Spawn, "1", UnitClassType::Archer}),
        Record({"Healers", GodType::Default, CardEffectType::Spawn, "1", UnitClassType::Healer}),
        Record({"War tanks", GodType::GodOfWar, CardEffectType::Spawn, "3", UnitClassType::Tank})};
    return library;
}

TEST(CardOfferTest, IntroOffersOneSpawnCardPerClassInShuffledOrder) {
    engine::Engine e(nullptr, 3);
    const auto library = IntroLibrary();
    // Collects each order of names once, so its size is the number of different orders seen.
    std::set<std::vector<std::string>> orders;
    for (int i = 0; i < 60; ++i) {
        auto offer = ComposeOffer(CardSelectionPlace::IntroUnits,
                                  {library, GodType::GodOfMagic, GodType::GodOfMagic, {}});
        ASSERT_EQ(offer.cards.size(), 3u);
        std::vector<std::string> order;
        std::set<UnitClassType> classes;
        for (const auto& card : offer.cards) {
            order.push_back(card.CardName);
            classes.insert(*card.UnitBlueprint.soldierClass);
            // The records are generic, so the offer has to stamp the chosen god on the cards it
            // hands out.
            EXPECT_EQ(card.CardGodType, GodType::GodOfMagic);
            int n = std::stoi(card.SpawnAmount);
            // The record says "1", but the offer draws its own amount from 1 to 3. stoi would
            // throw if the amount were still a range without a leading number.
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 3);
        }
        // Three cards with three different classes means exactly one for each class.
        EXPECT_EQ(classes.size(), 3u);
        orders.insert(order);
        EXPECT_GE(offer.recommendedIndex, 0);
        EXPECT_LT(offer.recommendedIndex, 3);
    }
    // Three classes can be ordered in 3 x 2 x 1 = 6 ways. If all were equally likely, 60 offers
    // would miss one about once in 9,000 runs, and the fixed seed makes the result repeatable.
    EXPECT_EQ(orders.size(), 6u) << "every order of the three classes turns up";
    EXPECT_FALSE(CardOffer::ShowsRecommendation(CardSelectionPlace::IntroUnits));
    EXPECT_TRUE(CardOffer::ShowsRecommendation(CardSelectionPlace::IntroMix));
    EXPECT_TRUE(CardOffer::ShowsRecommendation(CardSelectionPlace::Normal));
}

TEST(CardOfferTest, IntroWithAClassMissingLeavesItsSlotOut) {
    engine::Engine e;
    CardLibrary library = IntroLibrary();
    // Index 1 is the archer record, which leaves tanks and healers.
    library.allCards.erase(library.allCards.begin() + 1);
    auto offer =
        ComposeOffer(CardSelectionPlace::IntroMix, {library, GodType::GodOfWar, GodType::GodOfWar, {}});
    ASSERT_EQ(offer.cards.size(), 2u);
    for (const auto& card : offer.cards)
        EXPECT_NE(card.UnitBlueprint.soldierClass, UnitClassType::Archer);
    // The recommendation must point into the shortened offer, so 2 would already be out of range.
    EXPECT_GE(offer.recommendedIndex, 0);
    EXPECT_LT(offer.recommendedIndex, 2);
}

// Two gods with three plain cards and two empowering cards each.
CardLibrary TwoGodLibrary() {
    CardLibrary library;
    for (GodType god : {GodType::GodOfWar, GodType::GodOfBlood}) {
        std::string prefix = god == GodType::GodOfWar ? "war " : "blood ";
        // Only name and god are given, so these are spawn cards for one tank with no special
        // unlock.
        for (int i = 0; i < 3; ++i)
            library.allCards.push_back(Record({prefix + std::to_string(i), god}));
        // The empty soldier matters: the CardSpec default would otherwise give these buffs a tank
        // blueprint. UpgradeGod is what marks a card as empowering.
        for (int i = 0; i < 2; ++i)
            library.allCards.push_back(
                Record({prefix + "empower " + std::to_string(i), god, CardEffectType::Buff, "1", std::nullopt,
                        SpecialUnlocks::UpgradeGod}));
    }
    return library;
}

TEST(CardOfferTest, NormalOfferHoldsAtMostOneEmpoweringCard) {
    engine::Engine e(nullptr, 11);
    const auto library = TwoGodLibrary();
    // Counts the offers that did contain an empowering card, so that the limit is not met merely
    // by never drawing one.
    int offersWithEmpower = 0;
    for (int i = 0; i < 300; ++i) {
        auto offer = ComposeOffer(CardSelectionPlace::Normal,
                                  {library, GodType::GodOfWar, GodType::GodOfBlood, FullArmy()});
        // Four of the ten records are empowering, yet dropping a second one must not shorten the
        // offer.
        ASSERT_EQ(offer.cards.size(), 3u);
        int empower = 0;
        for (const auto& card : offer.cards)
            empower += card.mySpecialUnlock == SpecialUnlocks::UpgradeGod;
        // Fatal, so the first offer that breaks the limit ends the loop instead of repeating the
        // failure up to 300 times.
        ASSERT_LE(empower, 1);
        offersWithEmpower += empower;
    }
    EXPECT_GT(offersWithEmpower, 0);
}

TEST(CardOfferTest, NormalOfferDrawsOneOwnCardThenTheKilledGodsCards) {
    engine::Engine e(nullptr, 5);
    const auto library = TwoGodLibrary();
    for (int i = 0; i < 100; ++i) {
        auto offer = ComposeOffer(CardSelectionPlace::Normal,
                                  {library, GodType::GodOfWar, GodType::GodOfBlood, FullArmy()});
        ASSERT_EQ(offer.cards.size(), 3u);
        // The slots have a fixed order: the player's own god first, then two from the killed god.
        // Unlike the intro cards, these are not shuffled.
        EXPECT_EQ(offer.cards[0].CardGodType, GodType::GodOfWar);
        EXPECT_EQ(offer.cards[1].CardGodType, GodType::GodOfBlood);
        EXPECT_EQ(offer.cards[2].CardGodType, GodType::GodOfBlood);
        // The two cards drawn from the same pool must be different records.
        EXPECT_NE(offer.cards[1].CardName, offer.cards[2].CardName);
        EXPECT_GE(offer.recommendedIndex, 0);
        EXPECT_LT(offer.recommendedIndex, 3);
    }
}

TEST(CardOfferTest, NormalOfferFillsUpFromWhateverPoolStillHoldsCards) {
    engine::Engine e(nullptr, 9);
    CardLibrary library;
    // The killed god has one card where two are wanted, so the third slot has to be filled from
    // the player's own pool.
    library.allCards = {Record({"war 0", GodType::GodOfWar}), Record({"war 1", GodType::GodOfWar}),
                        Record({"war 2", GodType::GodOfWar}), Record({"blood 0", GodType::GodOfBlood})};
    for (int i = 0; i < 50; ++i) {
        auto offer = ComposeOffer(CardSelectionPlace::Normal,
                                  {library, GodType::GodOfWar, GodType::GodOfBlood, FullArmy()});
        ASSERT_EQ(offer.cards.size(), 3u);
        std::set<std::string> names;
        for (const auto& card : offer.cards)
            names.insert(card.CardName);
        EXPECT_EQ(names.size(), 3u);
        // The only blood card must be in every offer: one war card, then "blood 0", then another
        // war card.
        EXPECT_TRUE(names.count("blood 0"));
    }
    // A god without cards and a catalogue this small: fewer than three, never a gap.
    CardLibrary tiny;
    tiny.allCards = {Record({"war 0", GodType::GodOfWar})};
    auto offer =
        ComposeOffer(CardSelectionPlace::Normal, {tiny, GodType::GodOfWar, GodType::GodOfBlood, FullArmy()});
    ASSERT_EQ(offer.cards.size(), 1u);
    // With a single card, 0 is the only valid recommendation.
    EXPECT_EQ(offer.recommendedIndex, 0);
    // The library holds no card for this god, and the war card must not be used to fill the gap.
    // An empty offer is a valid result, so callers have to be ready for it.
    auto none = ComposeOffer(CardSelectionPlace::Normal,
                             {tiny, GodType::GodOfNature, GodType::GodOfNature, FullArmy()});
    EXPECT_TRUE(none.cards.empty());
}

TEST(CardOfferTest, SameGodTwiceCanOfferTheSameRecordFromBothPools) {
    engine::Engine e(nullptr, 2);
    CardLibrary library;
    // With the same god on both sides, the own pool and the killed god's pool are filled from
    // these two records.
    library.allCards = {Record({"war 0", GodType::GodOfWar}), Record({"war 1", GodType::GodOfWar})};
    bool sawTwice = false;
    for (int i = 0; i < 50 && !sawTwice; ++i) {
        auto offer = ComposeOffer(CardSelectionPlace::Normal,
                                  {library, GodType::GodOfWar, GodType::GodOfWar, FullArmy()});
        ASSERT_EQ(offer.cards.size(), 3u);
        std::set<std::string> names;
        for (const auto& card : offer.cards)
            names.insert(card.CardName);
        // Three cards out of two records cannot all differ. An offer of "war 0", "war 1", "war 0"
        // leaves two names in the set, and 2 < 3 ends the loop.
        sawTwice = names.size() < 3;
    }
    EXPECT_TRUE(sawTwice);
}

TEST(CardOfferTest, ShownDescriptionCarriesAPlainCount) {
    struct Case {
        const char* amount;
        const char* one;
        const char* shown;
    };
    // Only a plain positive number is shown as a count. "X2", "0", an empty amount and the range
    // "2-4" leave the description bare. The singular needs both an amount of exactly 1 and a
    // DescriptionOne: "1" with "Tank" gives "+1 Tank", "1" without it falls back to "+1 Tanks",
    // and "X1" stays "Tanks".
    const Case cases[] = {{"3", "", "+3 Tanks"},    {"X2", "", "Tanks"},       {"0", "", "Tanks"},
                          {"", "", "Tanks"},        {"2-4", "", "Tanks"},      {"1", "", "+1 Tanks"},
                          {"1", "Tank", "+1 Tank"}, {"2", "Tank", "+2 Tanks"}, {"X1", "Tank", "Tanks"}};
    for (const auto& c : cases) {
        CardBase card;
        card.Description = "Tanks";
        card.DescriptionOne = c.one;
        card.SpawnAmount = c.amount;
        EXPECT_EQ(CardDescriptionText(card), c.shown) << c.amount << " / " << c.one;
    }
    // A buff or an upgrade keeps the default amount of one: it reads without a count.
    CardBase buff;
    // SpawnAmount is left untouched here, so it is the effect type that has to suppress the count.
    buff.EffectType = CardEffectType::Buff;
    buff.Description = "Strengthens everyone on the island";
    EXPECT_EQ(CardDescriptionText(buff), "Strengthens everyone on the island");
}

// The shipped generic cards read in the singular when one soldier joins.
TEST(CardOfferTest, OneSoldierJoinsInTheSingular) {
    engine::Engine e(nullptr, 2);
    auto library = CardCatalogue::Register(e.resources(), DefaultContentDir());
    ASSERT_TRUE(library);
    for (const auto& record : library->allCards) {
        // God cards are passed over, since only the generic ones are bound to this wording.
        if (!record || record->CardGodType != GodType::Default) continue;
        // The library is const and shared, so the amounts are set on a copy.
        CardBase card = *record;
        card.SpawnAmount = "1";
        const std::string one = CardDescriptionText(card);
        // "s join" would betray a plural noun, as in "Tanks join", while "Tank joins" does not
        // contain it.
        EXPECT_EQ(one.find("s join"), std::string::npos) << one;
        EXPECT_NE(one.find(" joins "), std::string::npos) << one;
        card.SpawnAmount = "2";
        // The space after "join" matters: "Tanks join the army" matches, but a plural noun with
        // "joins" would not.
        EXPECT_NE(CardDescriptionText(card).find("s join "), std::string::npos);
    }
}

} // namespace
