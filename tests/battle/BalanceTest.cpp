#include "BattleFixture.h"

#include <string>

using engine::Vector2;

namespace {

// The flocking pulls of every shipped soldier together stay weaker than the walk to its
// target: otherwise a crowd behind and an ally in front can hold a soldier in place for good.
TEST(BalanceContent, FlockingNeverOutweighsTheWalk) {
    BattleContent c = LoadBattleContent(DefaultContentDir());
    ASSERT_FALSE(c.soldiers.empty());
    for (const SoldierRecord& s : c.soldiers)
        EXPECT_LT(s.CohesionWeight + s.SeparationWeight + s.AlignmentWeight, 1.0f) << s.name;
}

class Balance : public BattleTest {};

// The trap seen in real fights: a soldier forming up with an ally parked just ahead of it and
// the rest of its rows behind it. It must still reach its spot and park, so the fight starts.
TEST_F(Balance, AFormingSoldierGetsPastAnAllyParkedInItsWay) {
    Soldier(Class::Archer, Team::Player, {0.35f, 0});
    for (float y : {-0.3f, 0.0f, 0.3f})
        Soldier(Class::Archer, Team::Player, {-1, y});
    Unit& late = Soldier(Class::Archer, Team::Player, {0, 0});
    late._state = Enums::UnitState::Forming;
    late._target = {2, 0};
    E().RunSeconds(3);
    EXPECT_EQ(late._state, Enums::UnitState::Wait);
    EXPECT_LT(Vector2::Distance(late.position2(), {2, 0}), late.StopDistance + 0.05f);
}

// A healer strikes an enemy only when its side has nobody but healers left; while a fighter
// of its side stands, its turn goes to healing as before and the enemy is not hurt.
class HealerLastStand : public BattleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HealerLastStand, StrikesOnlyWhenNobodyButHealersIsLeft) {
    const bool fighterLeft = GetParam();
    Unit& healer = Soldier(Class::Healer, Team::Player, {0, 0});
    if (fighterLeft) Soldier(Class::Tank, Team::Player, {0, -3});
    Unit& enemy = Soldier(Class::Tank, Team::Enemy, {0.5f, 0});
    enemy.PauseTime = 99;
    NeverDodges(enemy);
    healer._attackTarget = &enemy;
    healer._state = Enums::UnitState::Attacking;
    healer._targetLockTimer = 99;
    E().RunSeconds(1);
    if (fighterLeft)
        EXPECT_FLOAT_EQ(enemy._currentHealth, enemy.MaxHealth);
    else
        EXPECT_LT(enemy._currentHealth, enemy.MaxHealth);
}

INSTANTIATE_TEST_SUITE_P(Balance, HealerLastStand, ::testing::Values(true, false), [](const auto& test) {
    return test.param ? "ATankStillStands" : "OnlyHealersLeft";
});

// A healer's heal fades over its first HealsBeforeSpent heals of a fight and is whole again
// when the next fight starts; with no limit it never fades.
TEST_F(Balance, AHealersHealFadesOverAFightAndRecoversForTheNext) {
    Unit& healer = Soldier(Class::Healer, Team::Player, {0, 0});
    Unit& hurt = Soldier(Class::Tank, Team::Player, {0.5f, 0});
    healer.Damage = 5;
    healer.HealsBeforeSpent = 4;
    const float expected[] = {5, 4, 3, 1, 0, 0};
    for (float want : expected) {
        hurt._currentHealth = 1;
        healer.ApplyHealing(&hurt);
        EXPECT_FLOAT_EQ(hurt._currentHealth, 1 + want) << "heal " << healer._healsGiven;
    }
    island().ComabatStart();
    EXPECT_FLOAT_EQ(healer.HealAmountNow(), 5);
    healer.HealsBeforeSpent = 0;
    healer._healsGiven = 1000;
    EXPECT_FLOAT_EQ(healer.HealAmountNow(), 5);
}

// Healers alone on both sides, or a lone fighter against a circle of healers that out-heals
// it, once stood there for good: every such fight now ends with one side gone.
TEST(BalanceLab, FightsOfHealersAloneEnd) {
    using G = Enums::GodType;
    struct Case {
        ArmySpec player, enemy;
    } cases[] = {
        {{0, 0, 2, G::Default}, {0, 0, 1, G::Default}},
        {{0, 0, 4, G::Default}, {0, 0, 4, G::Default}},
        {{1, 0, 0, G::Default}, {0, 0, 4, G::Default}},
    };
    BattleContent content = LoadBattleContent(DefaultContentDir());
    for (const Case& c : cases) {
        FightResult r = FightLab(content, c.player, c.enemy, 5).Run(600);
        EXPECT_NE(r.winner, FightResult::Winner::Timeout)
            << c.player.tanks << " tanks, " << c.player.healers << " healers against " << c.enemy.healers;
    }
}

// Armies of healers behind their gods once out-healed every blow and fought until the lab's
// limit. Each of these must end with one side gone, well inside it.
TEST(BalanceLab, HealerHeavyArmiesFightToAnEnd) {
    using G = Enums::GodType;
    struct Case {
        ArmySpec player, enemy;
    } cases[] = {
        {{0, 0, 5, G::GodOfWar}, {0, 0, 5, G::GodOfNature}},
        {{0, 1, 5, G::GodOfWar}, {0, 0, 5, G::GodOfBlood}},
        {{1, 0, 4, G::GodOfProtection}, {0, 0, 5, G::GodOfMagic}},
        {{0, 0, 2, G::GodOfWar}, {0, 0, 2, G::GodOfNature}},
        {{0, 0, 20, G::GodOfWar}, {2, 0, 11, G::GodOfMagic}},
    };
    BattleContent content = LoadBattleContent(DefaultContentDir());
    for (const Case& c : cases) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            FightResult r = FightLab(content, c.player, c.enemy, seed).Run(600);
            const std::string what = std::to_string(c.player.healers) + " healers against " +
                                     std::to_string(c.enemy.healers) + ", seed " + std::to_string(seed);
            EXPECT_NE(r.winner, FightResult::Winner::Timeout) << what;
            EXPECT_LT(r.gameSeconds, 300) << what;
        }
    }
}

} // namespace
