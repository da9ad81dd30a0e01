/*
 * Checks what the player's talent bonuses change in a battle and what they must leave alone, such
 * as the enemy side, heals and the dead. Most tests build an arena that starts the level with
 * given bonuses before any soldier spawns, place soldiers by hand, let them strike or let time
 * run, and read the result from health, position or the texts shown. Many compare it with a second
 * arena of the same seed, so that a difference comes from the bonuses and not from chance. The
 * last tests fight whole battles, first in the fight lab and then through the command line.
 */
#include "BattleFixture.h"
#include "CommandRun.h"
#include "engine/core/Log.h"
#include "game/battle/Arrow.h"
#include "game/battle/CombatText.h"
#include "game/cards/CardBase.h"
#include "game/feedback/TextOverlayManager.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

using engine::Vector2;

namespace {

using Team = UnitBase::Team;
using Class = Enums::UnitClassType;

// One island with the battle's managers, a level started with `talents` for the player.
// Two arenas of one seed draw the same random numbers as long as the rules do.
struct Arena {
    // Declared first, so it is built before the content and the world and destroyed after them.
    std::unique_ptr<engine::Engine> engine;
    BattleContent content;
    BattleWorld world;
    God* steadyGod = nullptr;
    int asked = 0;

    explicit Arena(const TalentBonuses& talents, uint64_t seed = 11)
        : engine(std::make_unique<engine::Engine>(nullptr, seed)) {
        // Comes before the content and the world are made, so code that looks up the current
        // engine while they are built finds this arena's.
        engine->MakeCurrent();
        content = LoadBattleContent(DefaultContentDir());
        world = BuildBattleWorld(*engine, content);
        // The talents are captured by copy, because the reference given to the constructor may be
        // to a temporary. The captured `this` means an arena must stay where it was built.
        world.gameManager->playerTalents = [this, talents] {
            ++asked;
            return talents;
        };
        // Starts the talents while the island is still empty; soldiers placed later take them as
        // they spawn.
        world.gameManager->StartTalents();
    }

    engine::Engine& E() { return *engine; }
    GameManager& gm() { return *world.gameManager; }

    // A soldier standing still at `at`, past its spawn step.
    Unit& Soldier(Class type, Team team, Vector2 at) {
        world.unitManager->SpawnUnits(1, UnitTemplates::Soldier(E(), type), nullptr, world.island, team, {},
                                      1, Enums::GodType::Default, false);
        // One soldier was asked for, and the newest unit is the last in the list.
        Unit* u = world.unitManager->ActiveUnits.back()->AsUnit();
        // The routines stop before the fields below are written, so none left from the spawn can
        // overwrite them later.
        u->StopAllRoutines();
        u->PauseTime = 0;
        u->_state = Enums::UnitState::Wait;
        // Far above the 20 seconds of the longest run in these tests, so the soldier does not set
        // off on its own.
        u->_waitTime = 99;
        u->transform().set_position({at.x, at.y, 0});
        u->_target = at;
        return *u;
    }

    God& MakeGod(Team team, Vector2 at) {
        world.unitManager->SpawnGod(UnitTemplates::God(E(), Enums::GodType::GodOfWar), nullptr, world.island,
                                    team);
        // Unlike a soldier placed above, the god keeps its routines and the target it spawned
        // with; only its place and its waiting are set.
        God* g = world.unitManager->ActiveUnits.back()->AsGod();
        g->transform().set_position({at.x, at.y, 0});
        g->_state = Enums::UnitState::Wait;
        g->_waitTime = 99;
        return *g;
    }

    // An enemy soldier that stands still, never dodges and does not fall.
    Unit& Dummy(Vector2 at) {
        Unit& u = Soldier(Class::Tank, Team::Enemy, at);
        if (!steadyGod) {
            // Made once per arena, on the first dummy, and shared by the later ones. It is
            // instantiated directly and disabled, since it is there to carry a card with no dodge
            // chance, not to fight.
            auto& go = E().Instantiate(*UnitTemplates::God(E(), Enums::GodType::GodOfWar), nullptr);
            steadyGod = go.GetComponent<God>();
            auto card = std::make_shared<GodCardData>();
            card->BoostDodgeChance = 0;
            steadyGod->myCardData = card;
            steadyGod->set_enabled(false);
        }
        // Replaces the god the soldier got at its spawn, so the dodge chance comes from the card
        // above.
        u.myGod = steadyGod;
        u.PauseTime = 1e6f;
        // Floats near 1e6 lie 0.0625 apart, so losses of whole points are subtracted exactly and
        // tests can compare them with ==.
        u.MaxHealth = u._currentHealth = 1e6f;
        return u;
    }

    std::vector<const TextOverlayManager::Request*> TextsOn(const UnitBase& u) {
        // The pointers lead into the manager's own list. Use them at once and ask again after the
        // next strike, which may add to the list.
        std::vector<const TextOverlayManager::Request*> out;
        for (auto& r : TextOverlayManager::Instance()->requests().items())
            if (r.target.get() == &u.gameObject()) out.push_back(&r);
        return out;
    }
};

TalentBonuses Talents(std::function<void(TalentBonuses&)> set) {
    // Starts from the neutral defaults, so a test names only the bonuses it changes.
    TalentBonuses t;
    set(t);
    return t;
}

// Health lost per strike of a player tank on a dummy, over `strikes` strikes.
float MeanLossPerStrike(Arena& a, int strikes) {
    Unit& tank = a.Soldier(Class::Tank, Team::Player, {0, 0});
    Unit& dummy = a.Dummy({0.4f, 0});
    // Strikes are called directly and no time passes between them, so neither cooldown nor walking
    // plays a part. The tank's plain damage is passed in; the talent's share has to be added
    // inside the attack.
    for (int i = 0; i < strikes; ++i)
        tank.Attack(&dummy, tank.Damage);
    return (1e6f - dummy._currentHealth) / static_cast<float>(strikes);
}

// Each bonus measured as the player sees it, with the bonus against the same seed without it.
TEST(Talents, EachBonusShowsOnItsOwn) {
    struct Case {
        const char* what;
        TalentBonuses talents;
        // The ratio is the value with the bonus over the value without it. For damage it is a
        // little under the bonus of 1.2, because the struck side's critical adds one point in both
        // runs: if it fell on a quarter of the strikes, the means would be 6.25 and 5.25, a ratio
        // of 1.19.
        float ratio, tolerance;
        std::function<float(Arena&)> measure;
    };
    const Case cases[] = {
        {"maximum health", Talents([](auto& t) { t.healthMultiplier = 1.3f; }), 1.3f, 1e-4f,
         [](Arena& a) {
             return a.Soldier(Class::Archer, Team::Player, {0, 0}).MaxHealth;
         }},
        {"health at spawn", Talents([](auto& t) { t.healthMultiplier = 1.3f; }), 1.3f, 1e-4f,
         [](Arena& a) {
             return a.Soldier(Class::Tank, Team::Player, {0, 0})._currentHealth;
         }},
        {"the god's health", Talents([](auto& t) { t.healthMultiplier = 1.5f; }), 1.5f, 1e-4f,
         [](Arena& a) {
             return a.MakeGod(Team::Player, {0, 2})._currentHealth;
         }},
        // A 5-point strike lands 5 or, on the struck side's own critical, 6; with +20 % 6 or 7.
        {"damage per strike", Talents([](auto& t) { t.damageMultiplier = 1.2f; }), 1.19f, 0.01f,
         [](Arena& a) { return MeanLossPerStrike(a, 200); }},
        {"strikes in twenty seconds", Talents([](auto& t) { t.attackSpeedMultiplier = 2; }), 2, 0.12f,
         [](Arena& a) {
             Unit& tank = a.Soldier(Class::Tank, Team::Player, {0, 0});
             Unit& dummy = a.Dummy({0.4f, 0});
             tank._attackTarget = &dummy;
             tank._state = Enums::UnitState::Attacking;
             // The texts over the dummy stand for the strikes. Counts are whole numbers, so the
             // ratio is seldom exactly 2: 41 strikes against 21 would give 1.95, still within the
             // 0.12 allowed.
             a.E().RunSeconds(20);
             return static_cast<float>(a.TextsOn(dummy).size());
         }},
        {"distance walked in a second", Talents([](auto& t) { t.moveSpeedMultiplier = 1.5f; }), 1.5f, 0.01f,
         [](Arena& a) {
             Unit& tank = a.Soldier(Class::Tank, Team::Player, {-5, 0});
             tank._state = Enums::UnitState::Wander;
             // Ten units from the start, so that the tank is still walking when the second is
             // over. Adding 5 to its final x gives the distance covered.
             tank._target = {5, 0};
             a.E().RunSeconds(1);
             return tank.position2().x + 5;
         }},
        // From half health, a tenth of the maximum a second: 0.6 against 0.5 after a second.
        {"health a second after a wound", Talents([](auto& t) { t.regenPerSecond = 0.1f; }), 1.2f, 0.01f,
         [](Arena& a) {
             Unit& tank = a.Soldier(Class::Tank, Team::Player, {0, 0});
             tank._currentHealth = tank.MaxHealth / 2;
             a.E().RunSeconds(1);
             return tank.GetHealthRatio();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float without = 0, with = 0;
        {
            // Each arena has its own block, so the first is gone before the second makes its
            // engine the current one.
            Arena a({});
            without = c.measure(a);
        }
        {
            Arena a(c.talents);
            with = c.measure(a);
        }
        // Guards the division below: a measure that found nothing must fail here and not pass on
        // as a ratio.
        ASSERT_GT(without, 0);
        EXPECT_NEAR(with / without, c.ratio, c.tolerance) << without << " against " << with;
    }
}

// With chance 1 every strike is a critical of twice the damage, shown as one.
TEST(Talents, CriticalStrikesDoubleTheDamageWithChanceOne) {
    Arena a(Talents([](auto& t) { t.critChance = 1; }));
    Unit& tank = a.Soldier(Class::Tank, Team::Player, {0, 0});
    Unit& dummy = a.Dummy({0.4f, 0});
    for (int i = 0; i < 100; ++i) {
        float before = dummy._currentHealth;
        tank.Attack(&dummy, tank.Damage);
        float lost = before - dummy._currentHealth;
        // 5 doubled, or 13 when the struck side's own critical adds its 30 % as well.
        EXPECT_TRUE(lost == 10 || lost == 13) << lost;
        // Fetched anew after each strike; the last request on the dummy belongs to the strike just
        // made.
        const auto* text = a.TextsOn(dummy).back();
        EXPECT_TRUE(text->isCrit);
        // The text is built from the health really lost, so the number shown must agree with the
        // damage dealt, the struck side's own critical included.
        EXPECT_EQ(text->message, combat_text::FormatAmount(lost) + "!");
    }

    // The arrows of archers and gods carry the critical to where they land.
    Unit& dummy2 = a.Dummy({2, 1});
    Unit& archer = a.Soldier(Class::Archer, Team::Player, {0, 1});
    archer.Attack(&dummy2, archer.Damage);
    // An arrow does its damage on landing, so time has to pass before the loss is read.
    a.E().RunSeconds(1.5f);
    float lost = 1e6f - dummy2._currentHealth;
    // 8 doubled is 16; with the struck side's 30 % it is 20.8, cut to 20.
    EXPECT_TRUE(lost == 16 || lost == 20) << "an archer's 8, doubled: " << lost;
    ASSERT_FALSE(a.TextsOn(dummy2).empty());
    EXPECT_TRUE(a.TextsOn(dummy2).back()->isCrit);

    God& god = a.MakeGod(Team::Player, {-2, 2});
    // Disabling stops the god's own updates; the direct call below still shoots, and the arrow
    // flies by itself.
    god.set_enabled(false); // shoots only the arrow below
    Unit& dummy3 = a.Dummy({-2, 0});
    god.ShootArrow(&dummy3);
    a.E().RunSeconds(1.5f);
    lost = 1e6f - dummy3._currentHealth;
    const float doubled = god.Damage * 2;
    EXPECT_TRUE(lost == doubled || lost == std::trunc(doubled * 1.3f)) << lost;
}

// Chance 0: the same strikes as a game without talents, to the last random draw.
TEST(Talents, NoCriticalChanceDrawsNothing) {
    float next[2];
    for (int run = 0; run < 2; ++run) {
        Arena b(run == 0 ? TalentBonuses{} : Talents([](auto& t) { t.healthMultiplier = 1.3f; }));
        Unit& t = b.Soldier(Class::Tank, Team::Player, {0, 0});
        Unit& d = b.Dummy({0.4f, 0});
        for (int i = 0; i < 100; ++i) {
            float before = d._currentHealth;
            t.Attack(&d, t.Damage);
            float l = before - d._currentHealth;
            EXPECT_TRUE(l == 5 || l == 6) << l;
        }
        // The next number is the same only if both runs drew equally often. A single extra draw in
        // the run with a talent would shift it.
        next[run] = b.E().random().value();
    }
    EXPECT_EQ(next[0], next[1]);
}

TEST(Talents, HealsAreNeverCritical) {
    float healed[2];
    for (int run = 0; run < 2; ++run) {
        Arena a(run == 0 ? TalentBonuses{} : Talents([](auto& t) { t.critChance = 1; }));
        Unit& healer = a.Soldier(Class::Healer, Team::Player, {0, 0});
        Unit& ally = a.Soldier(Class::Tank, Team::Player, {0.5f, 0});
        // Leaves nearly all of the health free, so a doubled heal could not hide behind the
        // maximum.
        ally._currentHealth = 1;
        healer.Attack(&ally, healer.Damage);
        a.E().RunSeconds(0.6f);
        healed[run] = ally._currentHealth - 1;
    }
    // Without this, two heals that never arrived would count as equal.
    EXPECT_GT(healed[0], 0);
    EXPECT_EQ(healed[0], healed[1]);
}

TEST(Talents, RegenerationStopsAtTheMaximumAndNeverRaisesTheDead) {
    Arena a(Talents([](auto& t) { t.regenPerSecond = 0.1f; }));
    Unit& nearlyWhole = a.Soldier(Class::Tank, Team::Player, {-2, 0});
    // 39.2 of 40 points: a full second of healing would add 4, so it has to be cut at the maximum.
    nearlyWhole._currentHealth = nearlyWhole.MaxHealth * 0.98f;
    Unit& wounded = a.Soldier(Class::Tank, Team::Player, {2, 0});
    wounded._currentHealth = wounded.MaxHealth / 2;
    Unit& fallen = a.Soldier(Class::Tank, Team::Player, {0, 2});
    // Health is zero before the fall, so a single step of regeneration would show as a value above
    // 0.
    fallen._currentHealth = 0;
    fallen.Die({0, 1});
    God& god = a.MakeGod(Team::Player, {0, 3});
    // A god card may lift a god above its maximum; regeneration takes nothing away.
    god._currentHealth = god.MaxHealth * 2;
    a.E().RunSeconds(1);
    EXPECT_FLOAT_EQ(nearlyWhole._currentHealth, nearlyWhole.MaxHealth);
    EXPECT_FLOAT_EQ(fallen._currentHealth, 0);
    EXPECT_FLOAT_EQ(god._currentHealth, god.MaxHealth * 2);
    // The whole points healed show over the soldier, as heals do: 4 of 40 in a second.
    int shown = 0;
    for (const auto* t : a.TextsOn(wounded)) {
        EXPECT_EQ(t->color, combat_text::kHealColor);
        EXPECT_EQ(t->message, "+1");
        ++shown;
    }
    EXPECT_GE(shown, 3);
    EXPECT_LE(shown, 4);
    for (const auto* t : a.TextsOn(fallen))
        EXPECT_NE(t->color, combat_text::kHealColor);
}

// Enemies fight as they always did, whatever the player's talents.
TEST(Talents, TheEnemySideIsUntouched) {
    const TalentBonuses all{1.5f, 1.5f, 2, 1.5f, 1, 0.2f};
    struct Stats {
        float maxHealth, moveSpeed, cooldown, godHealth, loss;
    };
    Stats seen[2];
    for (int run = 0; run < 2; ++run) {
        Arena a(run == 0 ? TalentBonuses{} : all);
        Unit& enemy = a.Soldier(Class::Archer, Team::Enemy, {0, 0});
        God& enemyGod = a.MakeGod(Team::Enemy, {0, 3});
        // An enemy tank striking a player dummy lands its plain damage.
        Unit& tank = a.Soldier(Class::Tank, Team::Enemy, {2, 0});
        // Dummies are enemies, so this player target is set up by hand. Its health is written
        // after the spawn, which overrides the health talent and lets both runs start from the
        // same 1e6.
        Unit& target = a.Soldier(Class::Tank, Team::Player, {2.4f, 0});
        target.PauseTime = 1e6f;
        target.MaxHealth = target._currentHealth = 1e6f;
        for (int i = 0; i < 50; ++i)
            tank.Attack(&target, tank.Damage);
        seen[run] = {enemy.MaxHealth, enemy.MoveSpeed, enemy.AttackCooldown, enemyGod.MaxHealth,
                     1e6f - target._currentHealth};
        EXPECT_EQ(enemy.talents, TalentBonuses{});
        EXPECT_EQ(enemyGod.talents, TalentBonuses{});
    }
    EXPECT_EQ(seen[0].maxHealth, seen[1].maxHealth);
    EXPECT_EQ(seen[0].moveSpeed, seen[1].moveSpeed);
    EXPECT_EQ(seen[0].cooldown, seen[1].cooldown);
    EXPECT_EQ(seen[0].godHealth, seen[1].godHealth);
    // Keeps the next check from passing on two losses of zero.
    EXPECT_GT(seen[0].loss, 0);
    EXPECT_EQ(seen[0].loss, seen[1].loss);
}

// The god already standing when the level starts takes the talents then, once; soldiers take
// them as they spawn, and a fallen soldier stands again at its talent health.
TEST(Talents, EveryPlayerCombatantTakesThemOnceForTheLevel) {
    // Built without an arena, whose constructor starts the talents at once; here the god has to
    // stand on the island before that.
    engine::Engine e(nullptr, 5);
    e.MakeCurrent();
    BattleContent content = LoadBattleContent(DefaultContentDir());
    BattleWorld w = BuildBattleWorld(e, content);
    int asked = 0;
    w.gameManager->playerTalents = [&asked] {
        ++asked;
        return Talents([](auto& t) { t.healthMultiplier = 2; });
    };
    w.unitManager->SpawnGod(UnitTemplates::God(e, Enums::GodType::GodOfWar), nullptr, w.island, Team::Player);
    God* god = w.unitManager->GetPlayerGod();
    ASSERT_TRUE(god);
    // Read before the talents start, as the base for the doubled value below.
    const float godHealth = god->MaxHealth;
    EXPECT_EQ(asked, 0) << "not asked before the level starts";

    w.gameManager->StartTalents();
    w.gameManager->StartTalents();
    // Each start asks for the talents again, but the god's health must double only once: applying
    // them at both starts would give four times the base.
    EXPECT_EQ(asked, 2);
    EXPECT_FLOAT_EQ(god->MaxHealth, godHealth * 2) << "taken once, not once per ask";
    EXPECT_FLOAT_EQ(god->_currentHealth, god->MaxHealth);

    // The health in the content, without any talent; the spawned healer is measured against it.
    const float record = content.FindSoldier(Class::Healer)->MaxHealth;
    w.unitManager->SpawnUnits(2, UnitTemplates::Soldier(e, Class::Healer), nullptr, w.island, Team::Player);
    Unit* healer = w.unitManager->ActiveUnits.back()->AsUnit();
    EXPECT_FLOAT_EQ(healer->MaxHealth, record * 2);
    e.RunSeconds(1);
    healer->Die({0, 1});
    e.RunSeconds(1);
    // Standing up again must restore the raised health without multiplying a second time, which
    // would give four times the record.
    healer->Respawn();
    EXPECT_FLOAT_EQ(healer->MaxHealth, record * 2);
    EXPECT_FLOAT_EQ(healer->_currentHealth, record * 2);
}

// Talents first, at spawn; buff cards multiply on top as they are played.
TEST(Talents, BuffCardsComposeWithTalents) {
    Arena a(Talents([](auto& t) {
        t.healthMultiplier = 1.3f;
        t.damageMultiplier = 1.2f;
    }));
    Unit& tank = a.Soldier(Class::Tank, Team::Player, {0, 0});
    const float record = a.content.FindSoldier(Class::Tank)->MaxHealth;
    CardBase buff;
    buff.EffectType = Enums::CardEffectType::Buff;
    buff.HpMultiplier = 1.5f;
    buff.DamageMultiplier = 2;
    // Played after the tank has spawned, so it multiplies a maximum the talent has already raised:
    // 40 x 1.3 = 52, then 52 x 1.5 = 78. The current health rises along with it.
    buff.Apply({});
    EXPECT_FLOAT_EQ(tank.MaxHealth, record * 1.3f * 1.5f);
    EXPECT_FLOAT_EQ(tank._currentHealth, tank.MaxHealth);
    EXPECT_FLOAT_EQ(tank.DamageFactor(), 2 * 1.2f);
}

TEST(Talents, OutOfRangeBonusesAreLoggedAndLeftNeutral) {
    // Has to exist before the arena, because the warnings are written while its constructor starts
    // the talents.
    engine::LogCapture log;
    Arena a(Talents([](auto& t) {
        t.healthMultiplier = 0;
        t.critChance = 1.5f;
        t.regenPerSecond = -1;
    }));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Talent bonus healthMultiplier 0.000000 must be above 0; using 1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Talent bonus critChance 1.500000 must be from 0 to 1; using 1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Talent bonus regenPerSecond -1.000000 must be 0 or more; using 0"));
    Unit& tank = a.Soldier(Class::Tank, Team::Player, {0, 0});
    EXPECT_FLOAT_EQ(tank.MaxHealth, a.content.FindSoldier(Class::Tank)->MaxHealth);
    // A chance that is too high is brought down to the nearest allowed value, 1, and not to 0,
    // while a health factor of 0 is replaced by 1 and a negative regeneration by 0.
    EXPECT_FLOAT_EQ(tank.talents.critChance, 1);
}

// An even fight the player mostly loses is won with +30 % health and +20 % damage.
TEST(Talents, AFightLostWithoutTalentsIsWonWithThem) {
    BattleContent content = LoadBattleContent(DefaultContentDir());
    const ArmySpec army{3, 2, 1, Enums::GodType::Default};
    const TalentBonuses cards = Talents([](auto& t) {
        t.healthMultiplier = 1.3f;
        t.damageMultiplier = 1.2f;
    });
    int wins[2] = {0, 0};
    bool lostThenWon = false;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        bool won[2];
        for (int run = 0; run < 2; ++run) {
            FightLab lab(content, army, army, seed, run == 0 ? TalentBonuses{} : cards);
            // Only a win of the player counts; any other result is taken as not won.
            won[run] = lab.Run(600).winner == FightResult::Winner::Player;
            wins[run] += won[run];
        }
        // Both runs use the same seed and equal armies, so this notes a fight that the bonuses
        // alone turned.
        lostThenWon |= !won[0] && won[1];
    }
    // Out of 8 fights: at most half won without the bonuses, at most one not won with them.
    EXPECT_LE(wins[0], 4);
    EXPECT_GE(wins[1], 7);
    EXPECT_TRUE(lostThenWon);
}

} // namespace

namespace {

CommandRun Lab(const std::string& arguments) {
    // The quotes keep a path with spaces in one piece for the shell. The arguments stay outside
    // them so that they are split into words.
    return RunCommand(std::string("'") + PANTHEON_BINARY + "' lab fight " + arguments);
}

int PlayerWins(const std::string& output) {
    // Throws when the output is not JSON or the key is missing, so callers check the exit code
    // first.
    return nlohmann::json::parse(output).at("playerWins").get<int>();
}

// A designer measures a card from the command line.
TEST(Talents, TheLabFightsWithTalentsFromTheCommandLine) {
    // Both commands share armies, seed and number of runs, so only the talent options differ.
    const std::string armies = "--player 3,2,1,0 --enemy 3,2,1,0 --runs 8 --seed 2 --json";
    auto plain = Lab(armies);
    auto carded = Lab(armies + " --talent-health 1.3 --talent-damage 1.2");
    ASSERT_EQ(plain.exitCode, 0) << plain.output;
    ASSERT_EQ(carded.exitCode, 0) << carded.output;
    // More than 2 extra wins means at least 3 of the 8 fights, so a single fight turned by chance
    // is not enough.
    EXPECT_GT(PlayerWins(carded.output), PlayerWins(plain.output) + 2) << plain.output << carded.output;

    // The command refuses a chance above 1 and names the option, whereas a level that starts with
    // such a bonus logs a warning and goes on with 1.
    auto bad = Lab(armies + " --talent-crit 2");
    EXPECT_NE(bad.exitCode, 0);
    EXPECT_NE(bad.output.find("--talent-crit"), std::string::npos) << bad.output;

    auto help = Lab("--help");
    for (const char* option : {"--talent-health", "--talent-damage", "--talent-attack-speed",
                               "--talent-move-speed", "--talent-crit", "--talent-regen"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

} // namespace
