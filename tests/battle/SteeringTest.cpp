#include "game/battle/Steering.h"

#include "BattleFixture.h"

#include <bit>
#include <cstdint>
#include <string>

using engine::Vector2;

namespace {

class Steering : public BattleTest {
  protected:
    // A soldier or a god standing still at `at` on the test island.
    UnitBase& Put(bool god, Team team, Vector2 at) {
        if (god) return MakeGod(Enums::GodType::GodOfWar, team, at);
        return Soldier(Class::Tank, team, at);
    }
};

void ExpectNear(Vector2 got, Vector2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

// Who pushes whom: a soldier only by neighbours it nearly touches, of any kind; a god by
// soldiers up to 1.5 away, never by gods, and not by one standing on its very spot.
TEST_F(Steering, SeparationPushesAwayOnlyFromTheNeighboursEachKindMinds) {
    struct Case {
        const char* what;
        bool moverIsGod, neighbourIsGod;
        float gap;
        bool pushed;
    } cases[] = {
        {"soldier, soldier close", false, false, 0.3f, true},
        {"soldier, soldier almost on its spot", false, false, 0.02f, true},
        {"soldier, soldier just out of touch", false, false, 0.6f, false},
        {"soldier, soldier on its spot", false, false, 0.0f, false},
        {"soldier, god close", false, true, 0.3f, true},
        {"god, soldier at arm's length", true, false, 1.2f, true},
        {"god, soldier beyond arm's length", true, false, 1.6f, false},
        {"god, soldier almost on its spot", true, false, 0.02f, false},
        {"god, god close", true, true, 0.3f, false},
    };
    Vector2 c = island().GetCenter();
    for (const Case& k : cases) {
        UnitBase& mover = Put(k.moverIsGod, Team::Player, c);
        UnitBase& other = Put(k.neighbourIsGod, Team::Enemy, c + Vector2{k.gap, 0});
        Vector2 push =
            mover.AsGod() ? mover.AsGod()->ComputeSeparation() : mover.AsUnit()->ComputeSeparation();
        ExpectNear(push, k.pushed ? Vector2{-1, 0} : Vector2{}, k.what);
        // Clear the roster for the next case.
        island().RemoveFromRoster(&mover);
        island().RemoveFromRoster(&other);
    }
}

TEST_F(Steering, CohesionAndAlignmentFollowOnlyNeighboursWithinTheRadius) {
    Vector2 c = island().GetCenter();
    Unit& me = Soldier(Class::Tank, Team::Player, c);
    me.NeighborRadius = 1.5f;
    Unit& right = Soldier(Class::Tank, Team::Player, c + Vector2{1, 0});
    Unit& up = Soldier(Class::Archer, Team::Enemy, c + Vector2{0, 1});
    Unit& far = Soldier(Class::Tank, Team::Player, c + Vector2{-2.5f, 0});
    right._target = right.position2() + Vector2{0, 4}; // heads up
    up._target = up.position2() + Vector2{3, 0};       // heads right
    far._target = far.position2() + Vector2{0, -4};    // too far to count
    const float h = 0.70710678f;
    ExpectNear(me.ComputeCohesion(), {h, h}, "towards the middle of the two near ones");
    ExpectNear(me.ComputeAlignment(), {h, h}, "along their mean heading");

    // A god flocks by the same pulls.
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, c);
    god.NeighborRadius = 1.5f;
    island().RemoveFromRoster(&me);
    ExpectNear(god.ComputeCohesion(), {h, h}, "god: cohesion");
    ExpectNear(god.ComputeAlignment(), {h, h}, "god: alignment");

    // Alone, nothing pulls.
    for (Unit* u : {&right, &up, &far})
        island().RemoveFromRoster(u);
    ExpectNear(god.ComputeCohesion(), {}, "no neighbour: no cohesion");
    ExpectNear(god.ComputeAlignment(), {}, "no neighbour: no alignment");
}

// Within a fixed step every neighbour's heading is asked for again and again, and a neighbour
// may turn to a new walk target or walk on between two asks: the pulls then follow it, exactly
// as the three separate searches give them.
TEST_F(Steering, PullsFollowANeighbourThatTurnsOrWalksWithinTheStep) {
    Vector2 c = island().GetCenter();
    Unit& me = Soldier(Class::Tank, Team::Player, c);
    Unit& other = Soldier(Class::Tank, Team::Player, c + Vector2{1, 0});
    Soldier(Class::Tank, Team::Enemy, c + Vector2{0, 0.4f});
    other._target = other.position2() + Vector2{0, 4};
    const auto rule = me.SeparationRule();
    auto same = [&](const char* what) {
        steering::FlockPulls p = steering::Pulls(me, me.NeighborRadius, rule);
        Vector2 alone[] = {steering::Cohesion(me, me.NeighborRadius), steering::Separation(me, rule),
                           steering::Alignment(me, me.NeighborRadius)};
        Vector2 got[] = {p.cohesion, p.separation, p.alignment};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(std::bit_cast<uint64_t>(got[k]), std::bit_cast<uint64_t>(alone[k])) << what << " " << k;
        }
        return p.alignment;
    };
    E().time().BeginFixedStep();
    Vector2 up = same("at first");
    other._target = other.position2() + Vector2{4, 0};
    Vector2 right = same("turned right");
    EXPECT_GT(right.x, up.x) << "the turn is felt";
    other._target = other.position2() + Vector2{0, 4};
    EXPECT_EQ(same("turned back"), up);
    other._target = c + Vector2{1.2f, 0.1f};
    for (int k = 0; k < 3; ++k) {
        other.MoveToward(other._target, 20);
        same("after a walk");
    }
    E().time().EndFixedStep();
}

TEST_F(Steering, AStepEasesItsSpeedAndNeverHeadsFasterThanOneUnit) {
    struct Case {
        const char* what;
        steering::FlockPulls pulls;
        Vector2 moved;
    } cases[] = {
        {"straight to the target", {}, {1, 0}},
        {"pulled aside, capped at unit length", {{0, 1}, {}, {}}, {0.70710678f, 0.70710678f}},
        {"pushed back: the pulls cancel the walk", {{}, {-1, 0}, {}}, {0, 0}},
    };
    for (const Case& k : cases) {
        float speed = 0;
        // Half a second eases the speed all the way from 0 to 2.
        Vector2 p = steering::Step({0, 0}, {10, 0}, 2, speed, 0.5f, {1, 1, 1}, k.pulls);
        EXPECT_FLOAT_EQ(speed, 2) << k.what;
        ExpectNear(p, k.moved, k.what);
    }
    float speed = 0;
    steering::Step({0, 0}, {10, 0}, 2, speed, 0.1f, {1, 1, 1}, {});
    EXPECT_FLOAT_EQ(speed, 0.4f) << "a short step eases only part of the way";
}

// An enemy that is listed on the island but belongs to another one: a soldier takes it on, a god
// passes it over.
TEST_F(Steering, OnlyGodsPassOverRosterEntriesOfAnotherIsland) {
    Vector2 c = island().GetCenter();
    Unit& stray = Soldier(Class::Tank, Team::Enemy, c + Vector2{1, 0});
    auto& elsewhere = E().CreateGameObject("elsewhere").AddComponent<Island>();
    stray._island = &elsewhere;

    Unit& tank = Soldier(Class::Tank, Team::Player, c);
    tank.TryAttackNearbyEnemy();
    EXPECT_EQ(tank._attackTarget.get(), &stray);
    EXPECT_EQ(tank._state, Enums::UnitState::Attacking);

    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, c + Vector2{-1, 0});
    god.TryAttackNearbyEnemy();
    EXPECT_EQ(god._attackTarget.get(), nullptr);
    EXPECT_EQ(god._state, Enums::UnitState::Wait);
}

TEST_F(Steering, SpreadSpotsOfNoAttackersCountAsOne) {
    Vector2 c = island().GetCenter();
    Unit& target = Soldier(Class::Tank, Team::Enemy, c);
    Unit& tank = Soldier(Class::Tank, Team::Player, c + Vector2{3, 0});
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Player, c + Vector2{-3, 0});
    for (UnitBase* u : {static_cast<UnitBase*>(&tank), static_cast<UnitBase*>(&god)})
        for (int total : {0, 1})
            ExpectNear(u->GetSpreadAttackPosition(target, 0, total, 0.5f), c + Vector2{0.5f, 0},
                       "total " + std::to_string(total));
}

} // namespace
