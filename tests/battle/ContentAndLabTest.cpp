/*
 * Checks the data a battle starts from and two of its users. Loading turns records into battle
 * content, putting a usable value and a warning in place of each bad field; ArmySpec turns a short
 * text into counts and a god; FightLab takes the content, two armies and a seed and plays the
 * fight to a result. The last part uses the battle fixture to ask the game manager who is alive
 * and which god is the player's.
 */
#include "BattleFixture.h"
#include "engine/core/Log.h"

namespace {

TEST(BattleContent, TheShippedRecordsAreClean) {
    // The capture has to exist before the load, or the lines it should count would already be
    // gone.
    engine::LogCapture log;
    BattleContent c = LoadBattleContent(DefaultContentDir());
    EXPECT_TRUE(c.warnings.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
    for (auto type : {Enums::UnitClassType::Tank, Enums::UnitClassType::Archer, Enums::UnitClassType::Healer})
        EXPECT_TRUE(c.FindSoldier(type));
    // Starts at 1, so the god type with value 0 needs no record.
    for (int g = 1; g < Enums::kGodTypeCount; ++g) {
        const GodRecord* rec = c.FindGod(static_cast<Enums::GodType>(g));
        // An ASSERT, because the record is read right after it.
        ASSERT_TRUE(rec) << g;
        EXPECT_FALSE(rec->meteorite.empty());
        bool looks = false;
        // One upgrade look for this god is enough.
        for (auto& u : c.upgradeLooks)
            looks |= u.god == rec->myType;
        EXPECT_TRUE(looks) << "upgrade looks for " << rec->name;
    }
}

// One line per bad field, naming the file and the field, and a safe value in its place.
TEST(BattleContent, BadFieldsAreReportedAndReplaced) {
    // Each record holds its own fault, and one leads to another: class 9 is out of range and
    // becomes 0, so the third soldier counts as a second tank and there is no healer left, which
    // is reported too.
    auto doc = nlohmann::json::parse(R"({
        "soldiers": [
            {"name": "Tank", "unitClass": 0, "MaxHealth": -5},
            {"name": "Archer", "unitClass": 1, "Damage": "lots", "arrow": "Missing"},
            {"name": "Healer", "unitClass": 9}
        ],
        "gods": [{"name": "W", "myType": 1, "meteorite": "Nope"}],
        "arrows": [], "meteorites": [], "bodies": {"player": [], "enemy": []}
    })");
    engine::LogCapture log;
    BattleContent c = ParseBattleContent(doc, "units.json");
    auto has = [&](const char* text) { return log.Contains(engine::LogLevel::Warning, text); };
    EXPECT_TRUE(has("units.json: soldiers[0].MaxHealth: must lie in [0.01, 1e+06]; using 3"));
    EXPECT_TRUE(has("units.json: soldiers[1].Damage: expected a number; using 1"));
    EXPECT_TRUE(has("units.json: soldiers[1].arrow: unknown arrow \"Missing\"; using none"));
    EXPECT_TRUE(has("units.json: soldiers[2].unitClass: expected a whole number in [0, 2]; using 0"));
    EXPECT_TRUE(has("units.json: gods[0].meteorite: unknown meteorite \"Nope\"; using none"));
    EXPECT_TRUE(has("units.json: soldiers: no record for class Healer; using none"));
    EXPECT_TRUE(has("units.json: gods: no record for GodOfBlood; using none (that god never appears)"));
    // The fallback replaces only the bad field, with the same value the warning names: -5 becomes
    // 3 here.
    EXPECT_FLOAT_EQ(c.soldiers[0].MaxHealth, 3);
    EXPECT_FLOAT_EQ(c.soldiers[1].Damage, 1);
    EXPECT_TRUE(c.soldiers[1].arrow.empty());
    EXPECT_GE(c.warnings.size(), 6u);
}

TEST(BattleContent, AMissingFileIsOneErrorLine) {
    engine::LogCapture log;
    BattleContent c = LoadBattleContent("/nonexistent/folder");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "units.json"), 1);
    // The load hands back empty content and does not throw, so a caller has to look at what it
    // got.
    EXPECT_TRUE(c.soldiers.empty());
}

TEST(ArmySpec, ParsesCountsAndAGod) {
    // The order is tanks, archers, healers and the number of the god, where 2 is GodOfMagic.
    auto a = ArmySpec::Parse("5,4,3,2");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->tanks, 5);
    EXPECT_EQ(a->archers, 4);
    EXPECT_EQ(a->healers, 3);
    EXPECT_EQ(a->god, Enums::GodType::GodOfMagic);
    // In turn: too few parts, a god number out of range, a negative count, words, too many parts
    // and no text. Each is refused as a whole, with no half-filled army.
    for (const char* bad : {"5,4,3", "5,4,3,9", "-1,0,0,0", "a,b,c,d", "1,2,3,4,5", ""})
        EXPECT_FALSE(ArmySpec::Parse(bad)) << bad;
}

// A fight replays exactly from its seed, and ends with one side gone.
TEST(FightLab, TheSameSeedGivesTheSameFight) {
    BattleContent content = LoadBattleContent(DefaultContentDir());
    ArmySpec army{3, 3, 2, Enums::GodType::GodOfWar};
    // Both labs get the same content object and seed, so a difference would mean that a fight
    // draws on something else or leaves a trace in the content.
    FightResult a = FightLab(content, army, army, 11).Run();
    FightResult b = FightLab(content, army, army, 11).Run();
    EXPECT_EQ(a.winner, b.winner);
    EXPECT_EQ(a.playerSurvivors, b.playerSurvivors);
    EXPECT_EQ(a.enemySurvivors, b.enemySurvivors);
    EXPECT_FLOAT_EQ(a.gameSeconds, b.gameSeconds);
    EXPECT_NE(a.winner, FightResult::Winner::Timeout);
    EXPECT_TRUE(a.playerSurvivors == 0 || a.enemySurvivors == 0);
    // Equal armies have equal chances, so the estimate is exactly one half.
    EXPECT_FLOAT_EQ(a.estimate, 0.5f);
}

// Many soldiers against a god alone: the side with more on the field wins.
TEST(FightLab, ALoneSoldierCannotBeatAFullArmy) {
    BattleContent content = LoadBattleContent(DefaultContentDir());
    // Five tanks, five archers, three healers and a god against one tank without a god of its own.
    // The estimate must agree with the clear result of the fight.
    FightResult r =
        FightLab(content, {5, 5, 3, Enums::GodType::GodOfWar}, {1, 0, 0, Enums::GodType::Default}, 3).Run();
    EXPECT_EQ(r.winner, FightResult::Winner::Player);
    EXPECT_GT(r.estimate, 0.99f);
}

} // namespace

namespace {

class Controller : public BattleTest {};

TEST_F(Controller, AliveChecksDropVanishedEntriesAndNeedAnIsland) {
    Unit& enemy = Soldier(Enums::UnitClassType::Tank, UnitBase::Team::Enemy, {0, 1});
    Soldier(Enums::UnitClassType::Tank, UnitBase::Team::Player, {0, -1});
    EXPECT_TRUE(gm().AnyAliveOnCurrentIsland(UnitBase::Team::Enemy));
    // Destroyed, not killed: no death takes it out of the roster, so the next alive check has to
    // find the dead entry and drop it.
    E().DestroyImmediate(enemy.gameObject());
    EXPECT_FALSE(gm().AnyAliveOnCurrentIsland(UnitBase::Team::Enemy));
    // Two soldiers were placed, so only the player's tank remains. The count is read after the
    // query because the query does the clearing.
    EXPECT_EQ(island().UnitsOnIsland.size(), 1u) << "the vanished entry left the roster";
    EXPECT_TRUE(gm().AnyAliveOnCurrentIsland(UnitBase::Team::Player));
    // Without a current island the answer is no, although the player's tank still stands.
    gm()._currentIsland.reset();
    EXPECT_FALSE(gm().AnyAliveOnCurrentIsland(UnitBase::Team::Player));
}

TEST_F(Controller, ThePlayersGodIsFoundOnTheCurrentIsland) {
    // The enemy's god is spawned first, so simply taking the first god found would give the wrong
    // one.
    MakeGod(Enums::GodType::GodOfBlood, UnitBase::Team::Enemy, {0, 3});
    God& mine = MakeGod(Enums::GodType::GodOfWar, UnitBase::Team::Player, {0, -3});
    gm().AssignPlayerGod();
    EXPECT_EQ(gm().playerGod.get(), &mine);
}

} // namespace
