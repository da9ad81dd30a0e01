/*
 * Checks how card data in JSON becomes a CardLibrary: what is accepted, what is replaced by a safe
 * value, and what is reported. Most tests start from one valid card, spoil or remove a field,
 * parse the document under a LogCapture, and look at both the messages and the resulting records.
 * Parse works on a document in memory, Load on a content directory. The last test runs the real
 * catalogue through Load and demands full coverage for each god.
 */
#include "game/cards/CardCatalogue.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/cards/CardEnumNames.h"
#include "game/cards/SpawnAmount.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>

using engine::LogCapture;
using engine::LogLevel;
using nlohmann::json;

namespace {

std::string ContentDir() {
    // The environment variable wins, so the tests can run against another content directory.
    // Otherwise the path fixed at build time is used.
    if (const char* dir = std::getenv("PANTHEON_CONTENT_DIR")) return dir;
    return PANTHEON_SOURCE_CONTENT_DIR;
}

// A card that breaks none of the rules for its own fields. Tests change one thing in it, so a
// warning about the card can be traced to that change.
json GoodCard() {
    return json{{"CardName", "Warband"},   {"CardGodType", "GodOfWar"}, {"EffectType", "Spawn"},
                {"UnitBlueprint", "Tank"}, {"SpawnAmount", "2-4"},      {"mySpecialUnlock", "DoubleTanks"}};
}

TEST(CardCatalogueTest, ReadsNamesOrNumbersForEnumerations) {
    // The null entry is there on purpose. It must stay in the list as an empty pointer, so the
    // cards after it keep their index.
    json doc{{"cards", json::array({GoodCard(), nullptr,
                                    json{{"CardName", "Buff"},
                                         {"CardGodType", 6},
                                         {"EffectType", 1},
                                         {"DamageMultiplier", 1.5},
                                         {"mySpecialUnlock", 4}}})},
             {"godCards", json::array()}};
    // A catalogue this small also draws warnings about missing coverage. They are caught here and
    // not checked.
    LogCapture log;
    // Without resources the soldier's class is still read, but its name is not looked up among the
    // templates.
    auto library = CardCatalogue::Parse(doc, "cards.json", nullptr);
    ASSERT_EQ(library->allCards.size(), 3u);
    const auto& war = *library->allCards[0];
    EXPECT_EQ(war.CardGodType, Enums::GodType::GodOfWar);
    EXPECT_EQ(war.UnitBlueprint.soldierClass, Enums::UnitClassType::Tank);
    EXPECT_EQ(war.SpawnAmount, "2-4");
    EXPECT_EQ(war.mySpecialUnlock, Enums::SpecialUnlocks::DoubleTanks);
    EXPECT_EQ(library->allCards[1], nullptr);
    // The numbers stand for enumeration values: 6 is read as GodOfBlood, 1 as Buff and 4 as
    // UpgradeGod. HpMultiplier is left out of the data and must come out as 1, which changes
    // nothing when multiplied.
    const auto& buff = *library->allCards[2];
    EXPECT_EQ(buff.CardGodType, Enums::GodType::GodOfBlood);
    EXPECT_EQ(buff.EffectType, Enums::CardEffectType::Buff);
    EXPECT_FLOAT_EQ(buff.DamageMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(buff.HpMultiplier, 1.0f);
    EXPECT_EQ(buff.mySpecialUnlock, Enums::SpecialUnlocks::UpgradeGod);
}

TEST(CardCatalogueTest, EachBadFieldIsOneWarningNamingFileAndField) {
    struct Case {
        const char* field;
        json value;
        const char* expected; // part of the warning
    };
    // The values are near misses: "2-" is a range without its upper end, and "x2" has a small x
    // where a multiplier needs a capital one. A field nobody knows is reported too, so a misspelt
    // name doesn't pass unnoticed.
    const Case cases[] = {
        {"SpawnAmount", "2-", "cards.json: cards[0] \"Warband\".SpawnAmount: \"2-\" is not a count"},
        {"SpawnAmount", "x2", "cards.json: cards[0] \"Warband\".SpawnAmount"},
        {"CardGodType", "GodOfThunder",
         "cards.json: cards[0] \"Warband\".CardGodType: \"GodOfThunder\" is not one of"},
        {"UnitBlueprint", "Dragon",
         "cards.json: cards[0] \"Warband\".UnitBlueprint: \"Dragon\" is not one of"},
        {"mySpecialUnlock", 9, "cards.json: cards[0] \"Warband\".mySpecialUnlock: 9 is not one of"},
        {"HpMultiplier", -1, "cards.json: cards[0] \"Warband\".HpMultiplier: -1 is not above 0"},
        {"DamageMultiplier", "big",
         "cards.json: cards[0] \"Warband\".DamageMultiplier: expected a number; using 1"},
        {"Colour", "red", "cards.json: cards[0] \"Warband\".Colour: unknown field"},
    };
    for (const auto& c : cases) {
        json card = GoodCard();
        // Replaces the field if the card has it and adds it if not, which is how the unknown one
        // gets in.
        card[c.field] = c.value;
        json doc{{"cards", json::array({card})}, {"godCards", json::array()}};
        LogCapture log;
        int problems = 0;
        auto library = CardCatalogue::Parse(doc, "cards.json", nullptr, &problems);
        // Counts only messages that name the card. The nearly empty catalogue also gives warnings
        // about coverage, which would spoil the number.
        EXPECT_EQ(log.Count(LogLevel::Warning, "cards[0]"), 1) << c.field;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.expected)) << c.field;
        ASSERT_EQ(library->allCards.size(), 1u);
        // The safe value is in place and still keeps to the rules.
        EXPECT_TRUE(ParseSpawnAmount(library->allCards[0]->SpawnAmount)) << c.field;
        EXPECT_GT(library->allCards[0]->HpMultiplier, 0) << c.field;
    }
}

TEST(CardCatalogueTest, SpawnCardWithoutSoldierAndMissingCoverageAreReported) {
    json noSoldier = GoodCard();
    // A card that spawns has to say whom. Leaving the field out is reported just like a bad value.
    noSoldier.erase("UnitBlueprint");
    json doc{{"cards", json::array({noSoldier})}, {"godCards", json::array()}};
    LogCapture log;
    CardCatalogue::Parse(doc, "cards.json", nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cards.json: cards[0] \"Warband\".UnitBlueprint: missing"));
    // The only card belongs to GodOfWar, so it doesn't count as generic, and with no god cards at
    // all the gods lack theirs as well.
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "cards.json: cards: no generic spawn card (CardGodType Default) for Healer"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cards.json: godCards: no Defensive card for GodOfBlood"));
}

TEST(CardCatalogueTest, SoldierNamesResolveToRegisteredTemplatesOrAreReported) {
    engine::Engine e;
    // Only the tank is registered. The lookup puts "Units/" before the soldier's name, so the
    // archer's card finds nothing.
    e.resources().AddTemplate("Units/Tank",
                              [](engine::Engine& en, engine::Transform* parent) -> engine::GameObject& {
                                  return en.CreateGameObject("Tank", parent);
                              });
    json archer = GoodCard();
    archer["UnitBlueprint"] = "Archer";
    json doc{{"cards", json::array({GoodCard(), archer})}, {"godCards", json::array()}};
    LogCapture log;
    auto library = CardCatalogue::Parse(doc, "cards.json", &e.resources());
    // The card must hold the very template the resources know, so the pointers are compared.
    EXPECT_EQ(library->allCards[0]->UnitBlueprint.blueprint, e.resources().FindTemplate("Units/Tank"));
    // The card itself stays in the library, only without a blueprint.
    EXPECT_EQ(library->allCards[1]->UnitBlueprint.blueprint, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "cards[1] \"Warband\".UnitBlueprint: no soldier template \"Units/Archer\""));
}

TEST(CardCatalogueTest, UnreadableFileGivesAnEmptyCatalogueAndAnError) {
    LogCapture log;
    int problems = 0;
    auto library = CardCatalogue::Load("/nonexistent-content", nullptr, &problems);
    // The caller still gets a usable library with no cards in it, never a null pointer. The
    // failure shows in the count and in an error, where bad fields only give warnings.
    EXPECT_TRUE(library->allCards.empty());
    EXPECT_EQ(problems, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cards.json: cannot read"));
}

// The shipped catalogue: clean, and every god has what the offers and god card popup need.
TEST(CardCatalogueTest, ShippedCatalogueIsCleanAndCoversEveryGod) {
    LogCapture log;
    // Starts at -1, so a zero below proves that Load has written the count.
    int problems = -1;
    auto library = CardCatalogue::Load(ContentDir(), nullptr, &problems);
    // Turns each logged message into a failure of its own without stopping, so one run lists all
    // the problems.
    for (const auto& entry : log.entries())
        ADD_FAILURE() << entry.message;
    EXPECT_EQ(problems, 0);

    using G = Enums::GodType;
    using S = Enums::SpecialUnlocks;
    // Gathered per god in one pass over the cards and compared with the demands afterwards.
    std::map<G, std::set<S>> unlocks;
    std::map<G, std::set<SpawnAmountForm::Kind>> forms;
    std::map<G, int> empowering;
    std::set<Enums::UnitClassType> generic;
    for (const auto& card : library->allCards) {
        ASSERT_TRUE(card);
        // Cards of no particular god are kept apart: they have to spawn soldiers, and they don't
        // help a god to meet its own demands.
        if (card->CardGodType == G::Default) {
            EXPECT_EQ(card->EffectType, Enums::CardEffectType::Spawn) << card->CardName;
            generic.insert(*card->UnitBlueprint.soldierClass);
            continue;
        }
        unlocks[card->CardGodType].insert(card->mySpecialUnlock);
        // The comparison adds 1 or 0, which makes this a count of the god's UpgradeGod cards.
        empowering[card->CardGodType] += card->mySpecialUnlock == S::UpgradeGod;
        // Only spawning cards have an amount that matters. The result is dereferenced unchecked,
        // which relies on the loader leaving a readable amount in place, as the bad-field test
        // demands.
        if (card->EffectType == Enums::CardEffectType::Spawn)
            forms[card->CardGodType].insert(ParseSpawnAmount(card->SpawnAmount)->kind);
    }
    // One generic card at least for each of the tank, the archer and the healer.
    EXPECT_EQ(generic.size(), 3u);
    std::set<Enums::GodAbbilites> abilities;
    // Walks the tables of names instead of a list written here, so a god or unlock added there is
    // demanded of the catalogue too.
    for (const auto& [name, god] : card_names::kGods) {
        if (god == G::Default) continue;
        for (const auto& [unlockName, unlock] : card_names::kUnlocks) {
            if (unlock == S::None) continue;
            // Indexing the map gives a god without cards an empty set, so it fails here by name.
            EXPECT_TRUE(unlocks[god].count(unlock)) << name << " lacks " << unlockName;
        }
        // Three different kinds of amount must occur among the god's spawn cards, such as a plain
        // count, a range and a multiplier.
        EXPECT_EQ(forms[god].size(), 3u) << name;
        EXPECT_GE(empowering[god], 1) << name;
        auto offensive = library->GetGodCards(god, Enums::GodCardAgressionType::Offensive);
        auto defensive = library->GetGodCards(god, Enums::GodCardAgressionType::Defensive);
        // Stops before the abilities are read through these pointers.
        ASSERT_TRUE(offensive && defensive) << name;
        abilities.insert(offensive->myAbbility);
        abilities.insert(defensive->myAbbility);
    }
    // Asked of all gods together: it is enough that one of them brings the ability.
    EXPECT_TRUE(abilities.count(Enums::GodAbbilites::AOE));
    EXPECT_TRUE(abilities.count(Enums::GodAbbilites::HealUnits));
}

} // namespace
