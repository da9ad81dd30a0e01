/*
 * Checks how armory documents are read against the battle records: small documents built in memory
 * go through ArmoryContent::Read, and the results are judged by the heroes kept and the lines left
 * in a ContentReport. Health and attack are worked out from the BattleContent passed in, so the
 * tests hand over a two-god fight with known numbers. Bad entries must cost one report line and
 * leave the rest usable. The last test loads the real armory.json together with the real battle
 * content.
 */
#include "game/progression/ArmoryContent.h"

#include "engine/core/Log.h"
#include "game/data/ContentFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

using engine::content::ContentReport;
using nlohmann::json;
using GodType = Enums::GodType;

// Two gods as the fight knows them.
BattleContent TwoGods() {
    // The numbers are picked to show rounding: 100.4 health must come out as 100, 16.5 damage
    // every 1 s as 17, and 13.5 every 0.9 s as 15.
    BattleContent battle;
    GodRecord war;
    war.myType = GodType::GodOfWar;
    war.MaxHealth = 175;
    war.Damage = 16.5f;
    war.AttackCooldown = 1;
    GodRecord magic;
    magic.myType = GodType::GodOfMagic;
    magic.MaxHealth = 100.4f;
    magic.Damage = 13.5f;
    magic.AttackCooldown = 0.9f;
    battle.gods = {war, magic};
    return battle;
}

// A complete entry without hp, atk or def, since those come from the battle record and a
// handwritten hp is reported. The one-letter picture names let a sprite check accept or refuse
// them one by one.
json Hero(const char* god, const char* name) {
    return {{"godType", god}, {"heroName", name}, {"model", "m"}, {"banner", "b"}, {"weaponIcon", "w"}};
}

// The strip is present but empty, so report lines in these tests come from the heroes list.
json Doc(json heroes) {
    return {{"heroes", std::move(heroes)}, {"godStrip", json::array()}};
}

} // namespace

TEST(ArmoryContent, HeroNumbersAreTheGodsBattleNumbers) {
    const BattleContent battle = TwoGods();
    ContentReport report;
    // Magic is listed before War, the reverse of battle.gods, so the order checks below fail if
    // the reader follows the battle records instead of the document.
    const auto armory = ArmoryContent::Read(Doc({Hero("GodOfMagic", "Magic"), Hero("GodOfWar", "War")}),
                                            "armory.json", &battle, report);
    EXPECT_TRUE(report.clean()) << report.warnings().front();
    ASSERT_EQ(armory.heroes.size(), 2u);
    // In file order, which is the armory's button order.
    EXPECT_EQ(armory.heroes[0].godType, GodType::GodOfMagic);
    EXPECT_EQ(armory.heroes[0].hp, 100);
    EXPECT_EQ(armory.heroes[0].atk, 15) << "13.5 a hit every 0.9 s";
    EXPECT_EQ(armory.heroes[0].def, 10) << "one hit in ten on a god misses";
    EXPECT_EQ(armory.heroes[1].hp, 175);
    EXPECT_EQ(armory.heroes[1].atk, 17);
}

TEST(ArmoryContent, BadEntriesAreReportedWithTheirPlaceAndLeftOut) {
    const BattleContent battle = TwoGods();
    struct Case {
        const char* what;
        json doc;
        size_t heroesKept;
        const char* line; // the start of the one report line
    };
    // A valid entry plus one handwritten number. The hero is still kept, so its case expects two
    // heroes along with the report line.
    json withHp = Hero("GodOfMagic", "Magic");
    withHp["hp"] = 999;
    // Apart from the missing-god case and the bare array, each document holds both War and Magic.
    // Otherwise the "no entry for" line would be added and the count of one would fail.
    const Case cases[] = {
        {"an unknown god", Doc({Hero("GodOfWar", "War"), Hero("GodOfThunder", "T"), Hero("GodOfMagic", "M")}),
         2, "armory.json: heroes[1].godType: unknown god \"GodOfThunder\"; using entry left out"},
        {"no god", Doc({Hero("GodOfWar", "War"), json{{"heroName", "x"}}, Hero("GodOfMagic", "M")}), 2,
         "armory.json: heroes[1].godType: missing; using entry left out"},
        {"not an object", Doc({Hero("GodOfWar", "War"), 7, Hero("GodOfMagic", "M")}), 2,
         "armory.json: heroes[1]: not an object; using entry left out"},
        {"a god twice", Doc({Hero("GodOfWar", "War"), Hero("GodOfMagic", "M"), Hero("GodOfWar", "W2")}), 2,
         "armory.json: heroes[2].godType: a second entry for GodOfWar; using the first"},
        {"a number written by hand", Doc({Hero("GodOfWar", "War"), withHp}), 2,
         "armory.json: heroes[1].hp: "},
        {"a god of the fight missing", Doc({Hero("GodOfWar", "War")}), 1,
         "armory.json: heroes: no entry for GodOfMagic; using the god is not in the armory"},
        {"a god without a battle record",
         Doc({Hero("GodOfWar", "War"), Hero("GodOfMagic", "M"), Hero("GodOfBlood", "B")}), 3,
         "armory.json: heroes[2].godType: no battle record for GodOfBlood in units.json; using 0"},
        {"not an object at all", json::array(), 0, "armory.json: not a JSON object; using an empty armory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContentReport report;
        engine::LogCapture log;
        const auto armory = ArmoryContent::Read(c.doc, "armory.json", &battle, report);
        EXPECT_EQ(armory.heroes.size(), c.heroesKept);
        // This must hold before warnings()[0] is read below, and the conditional keeps front()
        // from running on an empty list. As an ASSERT inside the loop, a failure also ends the
        // test before the remaining cases.
        ASSERT_EQ(report.count(), 1) << (report.clean() ? "no line" : report.warnings().front());
        // rfind with position 0 can match only at the start, so this is a prefix test. It lets a
        // case give just the place, as the hp case does, and leave the rest of the wording free.
        EXPECT_EQ(report.warnings()[0].rfind(c.line, 0), 0u) << report.warnings()[0];
    }
}

TEST(ArmoryContent, AMissingFileIsOneErrorAndUnknownPicturesAreNamed) {
    const BattleContent battle = TwoGods();
    {
        ContentReport report;
        engine::LogCapture log;
        const auto armory = ArmoryContent::Load("/nonexistent/armory.json", &battle, report);
        EXPECT_TRUE(armory.heroes.empty());
        EXPECT_EQ(report.count(), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "armory.json"), 1);
    }
    // A left-out entry does not shift the places named after it.
    ContentReport readReport;
    // The 7 at index 1 is dropped, so Magic sits at index 1 of armory.heroes but at index 2 of the
    // document. The sprite report below has to say heroes[2].
    json doc = Doc({Hero("GodOfWar", "War"), 7, Hero("GodOfMagic", "M")});
    doc["godStrip"] = json::array({{{"godType", "GodOfWar"}, {"titleBG", "t"}, {"infoSprite2", "nope"}}});
    const auto armory = ArmoryContent::Read(doc, "armory.json", &battle, readReport);
    ASSERT_EQ(readReport.count(), 1);
    ContentReport report;
    // Two heroes with banner "b" and one strip picture "nope" make three lines. The names "m", "w"
    // and "t" pass, and the strip pictures left out of the entry add nothing.
    armory.CheckSprites([](const std::string& n) { return n != "nope" && n != "b"; }, report);
    ASSERT_EQ(report.count(), 3);
    EXPECT_EQ(report.warnings()[0],
              "armory.json: heroes[0].banner: unknown sprite \"b\"; using it anyway (it draws as nothing)");
    EXPECT_EQ(report.warnings()[1].rfind("armory.json: heroes[2].banner: unknown sprite \"b\"", 0), 0u);
    EXPECT_EQ(report.warnings()[2].rfind("armory.json: godStrip[0].infoSprite2: unknown sprite \"nope\"", 0),
              0u);
}

TEST(ArmoryContent, TheShippedArmoryHasEveryGodOnceAndAStripEntryForEach) {
    ContentReport report;
    const BattleContent battle = LoadBattleContent(DefaultContentDir());
    const auto armory = ArmoryContent::Load(DefaultContentDir() + "/armory.json", &battle, report);
    EXPECT_TRUE(report.clean());
    ASSERT_EQ(armory.heroes.size(), 6u);
    EXPECT_EQ(armory.heroes.front().godType, GodType::GodOfWar) << "the starting god comes first";
    // Starts at 1, so no strip entry is asked for the enum value 0. Counting instead of searching
    // makes a duplicate fail as well as a gap.
    for (int g = 1; g < Enums::kGodTypeCount; ++g) {
        const auto god = static_cast<GodType>(g);
        EXPECT_EQ(std::count_if(armory.godStrip.begin(), armory.godStrip.end(),
                                [&](const GodStripRecord& r) { return r.godType == god; }),
                  1)
            << GodTypeName(god);
    }
}
