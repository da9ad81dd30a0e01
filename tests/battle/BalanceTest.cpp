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
