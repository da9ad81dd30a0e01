/*
 * Places soldiers and gods at chosen points, sets their targets, states or health by hand, and
 * checks whom a unit then picks to strike or heal and where it goes to do so. Most tests call
 * TryAttackNearbyEnemy, which fills in _attackTarget, _state and _targetLockTimer together. Others
 * run a single FixedUpdate, or call the sorting, spreading and healing helpers directly. Crowding
 * depends on targets already held by others, so the order in which units choose is part of each
 * setup.
 */
#include "BattleFixture.h"
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;

namespace {

class TargetChoice : public BattleTest {};

TEST_F(TargetChoice, FourTanksCrowdTheNearestEnemyThenTakeTheNext) {
    // Seen from the fourth tank at x 1.5, this enemy is about 3.35 away. The ones at y 5 and y -5
    // are both about 5.22 away, so between those two the test expects the one placed earlier.
    Unit& nearEnemy = Soldier(Class::Tank, Team::Enemy, {0, 3});
    Unit& nextEnemy = Soldier(Class::Tank, Team::Enemy, {0, 5});
    Soldier(Class::Tank, Team::Enemy, {0, -5}); // farthest
    std::vector<Unit*> tanks;
    for (int i = 0; i < 4; ++i)
        tanks.push_back(&Soldier(Class::Tank, Team::Player, {-1.5f + i * 1.0f, 0}));
    // The calls run one after another on purpose: each tank sees the targets the earlier ones have
    // taken. Three on the nearest enemy fill it, so only the fourth looks further.
    for (Unit* t : tanks)
        t->TryAttackNearbyEnemy();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tanks[i]->_attackTarget.get(), &nearEnemy) << "tank " << i;
        EXPECT_EQ(tanks[i]->_state, Enums::UnitState::Attacking);
    }
    EXPECT_EQ(tanks[3]->_attackTarget.get(), &nextEnemy);
    // The lock is checked as a range, since a new choice may hold for anything from 2 to 4.
    EXPECT_GE(tanks[3]->_targetLockTimer, 2.0f);
    EXPECT_LE(tanks[3]->_targetLockTimer, 4.0f);
}

// Attackers line up round their target nearest first, equals in the order they came: exactly
// the order a stable sort on the distance gives, also when some stand nowhere (not a number).
TEST_F(TargetChoice, AttackersLineUpNearestFirstEqualsInTheirOrder) {
    // A distance to such a point is not a number, and comparing it with < gives false both ways,
    // so neither unit counts as nearer.
    const float nan = std::nanf("");
    const std::vector<std::vector<Vector2>> cases = {
        {},
        {{1, 0}},
        {{3, 0}, {1, 0}, {0, 2}, {2, 0}, {0, 1}, {-1, 0}, {5, 5}}, // ties at 1 and 2
        {{2, 2}, {nan, 0}, {1, 1}, {0, 3}, {nan, nan}, {1, 1}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        std::vector<Unit*> units;
        for (Vector2 p : cases[c])
            units.push_back(&Soldier(Class::Tank, Team::Player, p));
        Vector2 spot{0, 0};
        // In the third case the distances are 3, 1, 2, 2, 1, 1 and about 7.07, so the units must
        // come out by index as 1, 4, 5, 2, 3, 0, 6.
        std::vector<Unit*> expected = units;
        std::stable_sort(expected.begin(), expected.end(), [spot](const Unit* a, const Unit* b) {
            return Vector2::Distance(a->position2(), spot) < Vector2::Distance(b->position2(), spot);
        });
        // The caller supplies this buffer, and it may start out empty. The units themselves are
        // reordered in place.
        std::vector<float> scratch;
        Unit::SortByDistanceTo(units, spot, scratch);
        EXPECT_EQ(units, expected) << "case " << c;
    }
}

TEST_F(TargetChoice, EveryEnemyCrowdedFallsBackToTheNearest) {
    Unit& a = Soldier(Class::Tank, Team::Enemy, {0, 2});
    Unit& b = Soldier(Class::Tank, Team::Enemy, {0, 4});
    // Three archers on each enemy are as many as a target takes before later soldiers pass it by,
    // so neither has room left. They stand well off to the side, at y -4.
    for (Unit* target : {&a, &b})
        for (int i = 0; i < 3; ++i) {
            Unit& s = Soldier(Class::Archer, Team::Player, {4.0f + i, -4});
            s._attackTarget = target;
            s._state = Enums::UnitState::Attacking;
        }
    // At 2 against 4 the first enemy is nearer, and being full no longer rules it out when there
    // is nothing better.
    Unit& late = Soldier(Class::Tank, Team::Player, {0, 0});
    late.TryAttackNearbyEnemy();
    EXPECT_EQ(late._attackTarget.get(), &a);
}

TEST_F(TargetChoice, GodsAttackingDoNotCountTowardsTheCrowd) {
    Unit& a = Soldier(Class::Tank, Team::Enemy, {0, 2});
    Soldier(Class::Tank, Team::Enemy, {0, 4});
    // Three soldiers here would fill the enemy at distance 2 and send the tank on to the free one
    // at distance 4. Three gods must leave it open.
    for (int i = 0; i < 3; ++i) {
        God& g = MakeGod(Enums::GodType::GodOfWar, Team::Player, {4.0f + i, -4});
        g._attackTarget = &a;
        g._state = Enums::UnitState::Attacking;
    }
    Unit& tank = Soldier(Class::Tank, Team::Player, {0, 0});
    tank.TryAttackNearbyEnemy();
    EXPECT_EQ(tank._attackTarget.get(), &a);
}

TEST_F(TargetChoice, TravellersDeadAndOwnSideAreNeverChosen) {
    Unit& traveller = Soldier(Class::Tank, Team::Enemy, {0, 1});
    // This enemy, at distance 1, and the friendly tank, at 0.5, are both nearer than the enemy at
    // 4. Only the state and the team rule them out.
    traveller._state = Enums::UnitState::MovingToIsland;
    Soldier(Class::Tank, Team::Player, {0, 0.5f});
    Unit& far = Soldier(Class::Tank, Team::Enemy, {0, 4});
    Unit& tank = Soldier(Class::Tank, Team::Player, {0, 0});
    tank.TryAttackNearbyEnemy();
    EXPECT_EQ(tank._attackTarget.get(), &far);

    // Setting the state alone is enough to take the last candidate away. With nobody to pick, the
    // call must leave the target empty and the soldier waiting.
    far._state = Enums::UnitState::Dead;
    Unit& idle = Soldier(Class::Tank, Team::Player, {1, 0});
    idle.TryAttackNearbyEnemy();
    EXPECT_FALSE(idle._attackTarget);
    EXPECT_EQ(idle._state, Enums::UnitState::Wait);
}

TEST_F(TargetChoice, SpreadSpotsLieAThirdOfATurnApart) {
    Unit& target = Soldier(Class::Tank, Team::Enemy, {0, 0});
    Unit& probe = Soldier(Class::Tank, Team::Player, {5, 5});
    for (int i = 0; i < 3; ++i) {
        // The target stands at the origin, so the returned point is also the offset from it: its
        // length is the radius and its direction the angle of the slot.
        Vector2 spot = probe.GetSpreadAttackPosition(target, i, 3, 0.56f);
        EXPECT_NEAR(spot.magnitude(), 0.56f, 1e-5f);
        float angle = std::atan2(spot.y, spot.x) * 180.0f / 3.14159265f;
        // atan2 answers between -180 and 180, so the slot at 240 degrees arrives as -120 and is
        // turned back. The limit is -1 rather than 0 so that a first slot rounded slightly below
        // zero doesn't become 360.
        if (angle < -1) angle += 360;
        EXPECT_NEAR(angle, 120.0f * i, 1e-3f);
    }
}

// Three attackers out of reach: after one step each heads for its own spot around the target,
// nearest attacker at 0 degrees, then 120 and 240, at 0.8 of the reach (at least 0.5).
TEST_F(TargetChoice, AttackStepSpreadsAttackersByTheirDistance) {
    // A reach of 0.7 gives 0.56. For 0.5 the product would be 0.4 and is raised to 0.5. For 3 it
    // would be 2.4, yet 1.2 is expected, so the radius is limited upwards too.
    struct Case {
        float reach, radius;
    } cases[] = {{0.7f, 0.56f}, {0.5f, 0.5f}, {3.0f, 1.2f}};
    for (auto c : cases) {
        Unit& target = Soldier(Class::Tank, Team::Enemy, {0, 0});
        // Keeps the target from acting by itself while the attackers take their step.
        target.PauseTime = 99;
        // The distances are 3.5, 4.5 and about 5.52, already ascending, so the index in this list
        // is also the rank that decides the angle.
        Vector2 starts[] = {{0, -3.5f}, {-4.5f, 0}, {5.5f, 0.5f}};
        std::vector<Unit*> attackers;
        for (auto p : starts) {
            Unit& s = Soldier(Class::Tank, Team::Player, p);
            s.AttackDistance = c.reach;
            // Target, state and lock are what TryAttackNearbyEnemy would have filled in. Set by
            // hand, they put all three on the same target whatever the distance.
            s._attackTarget = &target;
            s._state = Enums::UnitState::Attacking;
            s._targetLockTimer = 10;
            attackers.push_back(&s);
        }
        for (Unit* s : attackers)
            s->FixedUpdate();
        for (int i = 0; i < 3; ++i) {
            Vector2 spot = attackers[i]->_cachedSpreadDest;
            EXPECT_NEAR(spot.magnitude(), c.radius, 1e-4f) << "reach " << c.reach;
            float angle = std::atan2(spot.y, spot.x) * 180.0f / 3.14159265f;
            if (angle < -1) angle += 360;
            EXPECT_NEAR(angle, 120.0f * i, 1e-2f) << "reach " << c.reach;
        }
        // The next case spawns into the same world, so this one's units are killed off first.
        for (Unit* s : attackers)
            s->Die({0, 1});
        target.Die({0, 1});
    }
}

TEST_F(TargetChoice, SoldierFindingAnEnemyAtItsWanderPointWaitsFirst) {
    Soldier(Class::Tank, Team::Enemy, {0, 3});
    Unit& tank = Soldier(Class::Tank, Team::Player, {0, 0});
    tank._state = Enums::UnitState::Wander;
    // Only 0.05 away, so the soldier counts as having arrived within this one step. The zero timer
    // makes its search for an enemy due in the same step.
    tank._target = {0.05f, 0};
    tank._retargetTimer = 0;
    tank.FixedUpdate();
    EXPECT_EQ(tank._state, Enums::UnitState::Wait);
    // The target is already held while the state is still Wait. The strike is put off by 0.5 to
    // 1.5, not forgotten.
    EXPECT_TRUE(tank._attackTarget);
    EXPECT_GE(tank._waitTime, 0.5f);
    EXPECT_LE(tank._waitTime, 1.5f);
}

TEST_F(TargetChoice, HealerPicksTheMostHurtAllyGodsIncluded) {
    Unit& healer = Soldier(Class::Healer, Team::Player, {0, 0});
    Unit& scratched = Soldier(Class::Tank, Team::Player, {1, 0});
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, {2, 0});
    Unit& enemy = Soldier(Class::Tank, Team::Enemy, {3, 0});
    EXPECT_EQ(healer.FindAllyToHeal(), nullptr) << "everyone at full health";

    healer._currentHealth = 1; // itself never counts
    enemy._currentHealth = 1;  // nor does the other side
    scratched._currentHealth = scratched.MaxHealth * 0.8f;
    EXPECT_EQ(healer.FindAllyToHeal(), &scratched);
    // Half health beats four fifths, so a god is a candidate for healing even though gods are left
    // out when attackers are counted.
    god._currentHealth = god.MaxHealth * 0.5f;
    EXPECT_EQ(healer.FindAllyToHeal(), &god);
    scratched._currentHealth = scratched.MaxHealth * 0.5f;
    EXPECT_EQ(healer.FindAllyToHeal(), &scratched) << "a tie goes to the first on the roster";

    // For a healer the same call picks an ally instead of an enemy, and the lock is longer: 4 to 6
    // where the tank above gets 2 to 4.
    healer.TryAttackNearbyEnemy();
    EXPECT_EQ(healer._attackTarget.get(), &scratched);
    EXPECT_GE(healer._targetLockTimer, 4.0f);
    EXPECT_LE(healer._targetLockTimer, 6.0f);
}

TEST_F(TargetChoice, HealerHealsWhoeverIsMostHurtWhenItsWindUpEnds) {
    Unit& healer = Soldier(Class::Healer, Team::Player, {0, 0});
    Unit& followed = Soldier(Class::Tank, Team::Player, {1, 0});
    Unit& worse = Soldier(Class::Tank, Team::Player, {1, 1});
    followed._currentHealth = followed.MaxHealth - 1;
    healer.Attack(&followed, healer.Damage);
    // Must come after Attack. When the healing starts only the followed ally is hurt, so the
    // health gained by this one shows that the choice is made again at the end of the wind-up.
    worse._currentHealth = 1;
    E().RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(worse._currentHealth, 1 + healer.Damage);
    EXPECT_FLOAT_EQ(followed._currentHealth, followed.MaxHealth - 1);
}

} // namespace
