/*
 * Checks the rules behind the talent cards apart from their screen: which card a pull gives and
 * what it costs, how a level becomes a value and a text, how owned cards add up to bonuses, and
 * how a catalogue is read and reported on. A CatalogueRig puts a catalogue in place, and pulls or
 * direct writes to the owned cards then set the state that the static TalentCards functions read.
 * Levels start at 0 throughout, and -1 stands for a card that is not owned.
 */
#include "engine/core/Log.h"
#include "game/progression/TalentCardBonuses.h"
#include "progression/TalentCatalogueFixture.h"

#include <gtest/gtest.h>
#include <set>

using engine::LogCapture;
using engine::LogLevel;
using talenttest::Card;
using talenttest::CatalogueRig;

namespace {

// The fixed order differs from both the catalogue order and the order of rarity, so the first
// three pulls can match it only by following unlockingOrder.
nlohmann::json ThreeOrderedOfFive() {
    return {
        {"unlockingOrder", {"Epic_Health", "Common_Crit", "Rare_Damage"}},
        {"talentCards",
         {Card("Common_Crit", "Common", 5), Card("Common_Health", "Common", 5),
          Card("Rare_Damage", "Rare", 5), Card("Epic_Health", "Epic", 5), Card("Rare_Health", "Rare", 5)}}};
}

// The names are fillers; tests that look at names in a text or a log line set their own.
ValueData Value(float start, float step, IncreaseType type, float mult, float pow, DisplayType display) {
    ValueData v;
    v.valueName = "x";
    v.displayName = "X";
    v.startValue = start;
    v.valueIncreasePrLevel = step;
    v.increaseType = type;
    v.valueMultiplierPrLevel = mult;
    v.valuePowPrLevel = pow;
    v.displayType = display;
    return v;
}

// Has no unlockingOrder, so there are no fixed pulls from such a catalogue.
nlohmann::json Doc(nlohmann::json cards) {
    return {{"talentCards", std::move(cards)}};
}

} // namespace

TEST(TalentPulls, TheFirstPullsFollowTheFixedOrderThenChooseAmongTheAvailable) {
    std::set<std::string> fourth;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        CatalogueRig rig(ThreeOrderedOfFive());
        // Seeded before the first pull, so that the seed decides the fourth one, the first that is
        // free.
        rig.e.random().SetSeed(seed);
        EXPECT_EQ(rig.PullAndRecord(), "Epic_Health");
        EXPECT_EQ(rig.PullAndRecord(), "Common_Crit");
        EXPECT_EQ(rig.PullAndRecord(), "Rare_Damage");
        fourth.insert(rig.PullAndRecord());
        EXPECT_EQ(TalentCards::cardsPulled().value(), 4);
    }
    // Every card can still grow, so each of the five turns up across seeds.
    EXPECT_EQ(fourth.size(), 5u);
}

TEST(TalentPulls, TheSameSeedGivesTheSamePulls) {
    auto run = [](uint64_t seed) {
        CatalogueRig rig(ThreeOrderedOfFive());
        rig.e.random().SetSeed(seed);
        std::string ids;
        // Twelve pulls are three fixed ones and nine free ones. Five cards with five levels each
        // allow 25, so the cards can't run out on the way.
        for (int i = 0; i < 12; ++i)
            ids += rig.PullAndRecord() + ",";
        return ids;
    };
    EXPECT_EQ(run(7), run(7));
    // Both runs share the three fixed pulls, so the difference has to come from the free ones.
    EXPECT_NE(run(7), run(8));
}

TEST(TalentPulls, PricesRiseByAHundredAPull) {
    CatalogueRig rig(ThreeOrderedOfFive());
    // The price is 300 plus 100 for each pull already made: 300 + 4 * 100 = 700.
    EXPECT_EQ(TalentCards::GetCost(0), 300);
    EXPECT_EQ(TalentCards::GetCost(4), 700);
    for (int i = 0; i < 4; ++i)
        rig.PullAndRecord();
    // Four pulls are recorded by now, so this must equal GetCost(4), whichever cards came.
    const Cost cost = TalentCards::GetPullCost();
    ASSERT_TRUE(cost.currencyCost && cost.currencyCost->size() == 1);
    EXPECT_EQ(cost.currencyCost->front().amount, 700);
    EXPECT_EQ(cost.currencyCost->front().currencyType, CurrencyType::Coins);
}

TEST(TalentPulls, MaxLevelBoundsHowOftenACardCanBePulled) {
    // The top level is the number of pulls a card allows: 5 gives levels 0 to 4, 1 gives level 0
    // alone, and -1 gives none. That makes 5 + 1 + 0 = 6 pulls in all.
    CatalogueRig rig(Doc({Card("Common_Health", "Common", 5), Card("Common_Crit", "Common", 1),
                          Card("Common_Damage", "Common", -1)}));
    TalentCards::PullAllCards();
    EXPECT_EQ(rig.Level("Common_Health"), 4);
    EXPECT_EQ(rig.Level("Common_Crit"), 0);
    EXPECT_EQ(rig.Level("Common_Damage"), -1);
    EXPECT_EQ(TalentCards::cardsPulled().value(), 6);
    EXPECT_FALSE(TalentCards::CanPullMoreCards());
    EXPECT_TRUE(TalentCards::GetAvailableSkillsToPull().empty());
}

TEST(TalentPulls, AvailableCardsAreTheOwnedInSavedOrderThenTheRestInCatalogueOrder) {
    CatalogueRig rig(ThreeOrderedOfFive());
    // Last in the catalogue but owned, so it must come first in the list.
    rig.Owned().SetTalentCardId("Rare_Health", 2);
    rig.Owned().SetTalentCardId("Common_Crit", 4); // at the top: not available
    std::vector<std::string> ids;
    std::vector<int> levels;
    for (const auto& c : TalentCards::GetAvailableSkillsToPull()) {
        ids.push_back(c.talentCardId);
        levels.push_back(c.level);
    }
    // Common_Crit is missing because level 4 is the last of its five; the three cards not owned
    // follow in catalogue order with level -1.
    EXPECT_EQ(ids, (std::vector<std::string>{"Rare_Health", "Common_Health", "Rare_Damage", "Epic_Health"}));
    EXPECT_EQ(levels, (std::vector<int>{2, -1, -1, -1}));
}

TEST(TalentValues, LevelFormulasAndTheirTexts) {
    struct Case {
        ValueData value;
        int level;
        float expected;
        const char* text;
    };
    // Multiply fits start plus step times level: 1 + 0.1 * 3 = 1.3. The Power case fits start plus
    // step to the power of the level: 0.15 + 1.1 * 1.1 = 1.36. For the texts, PercentAdded and
    // PercentRemoved show the distance from 1, so 1.3 reads +30% and 0.7 reads -30%, while Percent
    // shows the value itself, so 0.05 reads +5%.
    const Case cases[] = {
        {Value(1, 0.1f, IncreaseType::Multiply, 1, 0, DisplayType::PercentAdded), 3, 1.3f, "+30%"},
        {Value(0.15f, 1.1f, IncreaseType::Power, 0, 1, DisplayType::PercentAdded), 2, 1.36f, "+36%"},
        {Value(0.25f, 1.2f, IncreaseType::MultiplyAndPower, 0.1f, 0.5f, DisplayType::PercentAdded), 2, 1.69f,
         "+69%"},
        {Value(0.9f, -0.1f, IncreaseType::Multiply, 1, 0, DisplayType::PercentRemoved), 2, 0.7f, "-30%"},
        {Value(0.05f, 0.02f, IncreaseType::Multiply, 1, 0, DisplayType::Percent), 0, 0.05f, "+5%"},
        {Value(2, 0.5f, IncreaseType::Multiply, 1, 0, DisplayType::Value), 1, 2.5f, "+2.5"},
        {Value(2, 1, IncreaseType::Multiply, 1, 0, DisplayType::Value), 1, 3, "+3"},
        {Value(1, 0.75f, IncreaseType::Multiply, 1, 0, DisplayType::Amount), 3, 3.25f, "+3"},
        {Value(1.5f, 0.5f, IncreaseType::Multiply, 1, 0, DisplayType::Time), 0, 1.5f, "1.5s"},
        // Halves round to the even neighbour: 12.5 % reads 12, 13.5 % reads 14.
        {Value(1.125f, 0, IncreaseType::Multiply, 1, 0, DisplayType::PercentAdded), 0, 1.125f, "+12%"},
        {Value(0.135f, 0, IncreaseType::Multiply, 1, 0, DisplayType::Percent), 0, 0.135f, "+14%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The values are float sums and need a tolerance; the texts are rounded and must match
        // exactly.
        EXPECT_NEAR(c.value.GetValueForLevel(c.level), c.expected, 1e-4f);
        EXPECT_EQ(c.value.GetValueForLevelAsString(c.level), c.text);
    }
    EXPECT_EQ(Value(1, 0.75f, IncreaseType::Multiply, 1, 0, DisplayType::Amount).GetAmountForLevel(3), 3);
    // -0.5 must become -1. Cutting off the fraction or rounding halves to even would both give 0.
    EXPECT_EQ(Value(-0.5f, 0, IncreaseType::Multiply, 1, 0, DisplayType::Amount).GetAmountForLevel(0), -1);
}

TEST(TalentValues, AnUnknownDisplayTypeIsLoggedAndShownAsAPlainValue) {
    LogCapture log;
    ValueData v = Value(2, 0, IncreaseType::Multiply, 1, 0, DisplayType::None);
    v.displayName = "Shield";
    v.valueName = "shield";
    // The value still gets a text, in the form of a plain Value; the log line carries both names
    // so that the entry can be found.
    EXPECT_EQ(v.GetValueForLevelAsString(0), "+2");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unsupported value displayType! Shield - shield"));
}

TEST(TalentValues, StatsTexts) {
    TalentCardAsset card;
    // A card without values gets a visible notice instead of an empty text.
    EXPECT_EQ(card.GetStatsText(0), "No values setup!!!");
    ValueData hidden = Value(1, 0, IncreaseType::Multiply, 1, 0, DisplayType::None);
    card.values = {hidden};
    // Values of display type None are left out of a card's text, so a card with nothing else shows
    // an empty one.
    EXPECT_EQ(card.GetStatsText(0), "");
    ValueData health = Value(1, 0.1f, IncreaseType::Multiply, 1, 0, DisplayType::PercentAdded);
    health.displayName = "Health";
    ValueData crit = Value(0.05f, 0.02f, IncreaseType::Multiply, 1, 0, DisplayType::Percent);
    crit.displayName = "Critical chance";
    card.values = {health, crit};
    // At level 1 health is 1 + 0.1 = 1.1 and crit is 0.05 + 0.02 = 0.07. The lines follow the
    // order of the values, with no line break after the last.
    EXPECT_EQ(card.GetStatsText(1), "Health: +10%\nCritical chance: +7%");
}

TEST(TalentValues, OwnedValuesCombine) {
    CatalogueRig rig(Doc({Card("Common_Health", "Common", 5, "health", 1.1f, 0.1f),
                          Card("Rare_Health", "Rare", 5, "health", 1.25f, 0.1f),
                          Card("Epic_Health", "Epic", 5, "health", 1.5f, 0.1f),
                          Card("Common_Crit", "Common", 5, "crit", 0.05f, 0.02f, "Percent"),
                          Card("Rare_Crit", "Rare", 5, "crit", 0.1f, 0.02f, "Percent")}));
    const std::vector<TalentCardValueId> health = {
        {"Common_Health", "health"}, {"Rare_Health", "health"}, {"Epic_Health", "health"}};
    const std::vector<TalentCardValueId> crit = {{"Common_Crit", "crit"}, {"Rare_Crit", "crit"}};
    // With no card owned each kind of sum gives its neutral value: 1 for a multiplier, 0 for an
    // added amount.
    EXPECT_FLOAT_EQ(TalentCards::GetAddedMultiplierTalentCardValues(health), 1);
    EXPECT_FLOAT_EQ(TalentCards::GetAddedTalentCardValues(crit), 0);
    EXPECT_EQ(OwnedTalentBonuses(), TalentBonuses{});

    rig.Owned().SetTalentCardId("Common_Health", 0);
    rig.Owned().SetTalentCardId("Rare_Health", 0);
    rig.Owned().SetTalentCardId("Common_Crit", 1);
    rig.Owned().SetTalentCardId("Rare_Crit", 0);
    // The parts above 1 are added, not multiplied: 1 + 0.1 + 0.25 = 1.35, where a product would
    // give 1.375. The epic card is in the list but not owned and adds nothing.
    EXPECT_NEAR(TalentCards::GetAddedMultiplierTalentCardValues(health), 1.35f, 1e-5f);
    // Common_Crit at level 1 gives 0.05 + 0.02 and Rare_Crit at level 0 gives 0.1, together 0.17.
    EXPECT_NEAR(TalentCards::GetAddedTalentCardValues(crit), 0.17f, 1e-5f);
    const TalentBonuses b = OwnedTalentBonuses();
    EXPECT_NEAR(b.healthMultiplier, 1.35f, 1e-5f);
    EXPECT_NEAR(b.critChance, 0.17f, 1e-5f);
    // Bonuses that no owned card feeds stay neutral.
    EXPECT_FLOAT_EQ(b.damageMultiplier, 1);
    EXPECT_FLOAT_EQ(b.regenPerSecond, 0);

    float v = 0;
    EXPECT_TRUE(health[0].HasTalentCardValue(v));
    EXPECT_NEAR(v, 1.1f, 1e-5f);
    // The epic card isn't owned, so the call returns false and writes the given fallback, 7, over
    // the 1.1 left from before.
    EXPECT_FALSE(health[2].HasTalentCardValue(v, 7));
    EXPECT_FLOAT_EQ(v, 7);
    int a = 0;
    const TalentCardValueId epic{"Epic_Health", "health"}, unknown{"No_Such", "health"},
        noValue{"Common_Health", "nothing"};
    EXPECT_FALSE(epic.HasTalentCardAmount(a, 3));
    EXPECT_EQ(a, 3);
    EXPECT_FALSE(unknown.HasTalentCard());
    // The card exists and is owned, but it has no value of that name, so the lookup gives null.
    EXPECT_EQ(noValue.Get(), nullptr);
}

TEST(TalentPulls, CostIncreaseEveryOtherPull) {
    int cost = 100, idx = 3;
    // Cost and index are both changed in place. Index 3 lies within the 10 pulls of this stretch,
    // so the answer is true, the index stays, and two rises of 50 are added to the cost passed in.
    EXPECT_TRUE(TalentCards::CostIncreaseEveryOtherPull(cost, idx, 50, 10));
    EXPECT_EQ(cost, 100 + 50 * 2);
    EXPECT_EQ(idx, 3);
    cost = 0;
    idx = 12;
    // Index 12 is past the stretch: all of its 10 pulls count, giving five rises, and the index is
    // reduced to 12 - 10 = 2, the remainder for a following stretch.
    EXPECT_FALSE(TalentCards::CostIncreaseEveryOtherPull(cost, idx, 50, 10));
    EXPECT_EQ(cost, 50 * 5);
    EXPECT_EQ(idx, 2);
}

TEST(TalentCatalogue, TheShippedCatalogueHoldsEveryCardSortedAndReadsClean) {
    CatalogueRig rig;
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(rig.report.warnings().empty()) << rig.report.warnings().front();
    const auto names = TalentCards::talentCardNamesWithRarity();
    // Asserted, not just expected, because front() and back() below need a list with entries.
    ASSERT_EQ(names.size(), TalentCardIds::allTalentCardIds.size());
    EXPECT_EQ(names.front(), "Common/Common_AttackSpeed");
    // The order follows rarity rather than the text of the names, which would put "Rare/" after
    // "Epic/".
    EXPECT_EQ(names.back(), "Epic/Epic_Regen");
    for (auto id : TalentCardIds::allTalentCardIds) {
        SCOPED_TRACE(std::string(id));
        const TalentCardAsset* card = TalentCards::GetTalentCardAsset(id);
        ASSERT_NE(card, nullptr);
        // A top level above 1 means that each card can be merged at least once.
        EXPECT_GT(card->maxLevel, 1);
        EXPECT_FALSE(card->GetStatsText(0).empty());
        EXPECT_TRUE(card->icon);
    }
    // A first card is worth its coins: a common health card adds a tenth, an epic one more.
    EXPECT_NEAR(TalentCards::GetTalentCardAsset("Common_Health")->values[0].GetValueForLevel(0), 1.1f, 1e-5f);
    EXPECT_GT(TalentCards::GetTalentCardAsset("Epic_Health")->values[0].GetValueForLevel(0), 1.2f);
}

TEST(TalentCatalogue, BadFieldsAreReportedWithTheirPlace) {
    // Entry 0 is sound, 1 repeats its id, 2 has an unknown rarity and a text for a number, 3 has
    // no id, and 4 gets two broken fields below. The positions matter, as the expected warnings
    // name them.
    nlohmann::json bad = {{"unlockingOrder", {"Common_Health", "Nope"}},
                          {"talentCards",
                           {Card("Common_Health", "Common", 5),
                            Card("Common_Health", "Common", 3),
                            {{"talentCardId", "Rare_Crit"}, {"rarity", "Legendary"}, {"maxLevel", "five"}},
                            {{"displayName", "no id"}},
                            Card("Epic_Crit", "Epic", 3)}}};
    bad["talentCards"][4]["values"][0]["displayType"] = "Percentage";
    bad["talentCards"][4]["values"][0]["startValue"] = "high";
    CatalogueRig rig(bad);
    const auto& w = rig.report.warnings();
    // Looks for a part of a line, so the checks fix the place and the problem while the end of a
    // message may vary.
    auto has = [&](const std::string& text) {
        return std::any_of(w.begin(), w.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("talent_cards.json: talentCards[1].talentCardId: a second card \"Common_Health\""));
    EXPECT_TRUE(has("talent_cards.json: talentCards[2].rarity: \"Legendary\" is not one of Common, Rare, "
                    "Epic; using Common"));
    EXPECT_TRUE(has("talent_cards.json: talentCards[2].maxLevel:"));
    EXPECT_TRUE(has("talent_cards.json: talentCards[3].talentCardId: missing"));
    EXPECT_TRUE(has("talent_cards.json: talentCards[4].values[0].displayType: \"Percentage\" is not one of"));
    EXPECT_TRUE(has("talent_cards.json: talentCards[4].values[0].startValue:"));
    EXPECT_TRUE(has("talent_cards.json: unlockingOrder[1]: unknown card \"Nope\""));
    // Known card ids that the catalogue lacks are reported as well, not just faults in the entries
    // it has.
    EXPECT_TRUE(has("talent_cards.json: talentCards: no card \"Rare_Health\""));
    // What is sound is kept: three cards, the first of the two health cards, one card in the order.
    EXPECT_EQ(TalentCards::GetTotalTalentCardCount(), 3);
    // 5 comes from the first Common_Health entry; the repeated one had 3.
    EXPECT_EQ(TalentCards::GetTalentCardAsset("Common_Health")->maxLevel, 5);
    ASSERT_EQ(rig.e.resources().LoadAsset<TalentCards>("TalentCards")->unlockingOrder.size(), 1u);
}
