/*
 * Lines armies up on an island and checks the spot of each soldier, then how the start of the
 * fight releases them, which points the island's ellipse contains and which god counts as the
 * enemy's. The player's soldiers are checked by the _target they are given, which has some jitter,
 * the enemy's by where they stand after a short run. Rows are counted from an anchor, upwards from
 * g1 for the player and downwards from g2 for the enemy.
 */
#include "BattleFixture.h"
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;
using engine::Vector3;

namespace {

class Formation : public BattleTest {
  protected:
    // The soldiers come back in the order they were made, which the tests take as the order in
    // which the places are filled.
    std::vector<Unit*> Make(int n, Class type, Team team) {
        std::vector<Unit*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(&Soldier(type, team, {static_cast<float>(i) * 0.1f, 0}));
        return out;
    }
    // Targets land within the jitter of the spot: 0.15 across, 0.1 up and down.
    static void ExpectNear(Vector2 got, Vector2 want, const char* what) {
        // The small extra is for float rounding at the very edge of the jitter.
        EXPECT_NEAR(got.x, want.x, 0.15f + 1e-4f) << what;
        EXPECT_NEAR(got.y, want.y, 0.1f + 1e-4f) << what;
    }
    Vector3 g1() { return island().g1->transform().position(); }
};

TEST_F(Formation, NineHealersFillARowAroundTheGodAndStartTheNext) {
    auto healers = Make(9, Class::Healer, Team::Player);
    auto archers = Make(2, Class::Archer, Team::Player);
    island().SetStartPositionPlayerUnits();
    Vector3 a = g1();
    // The first row lies 1.2 from the anchor, each further one 0.75 beyond; neighbours in a row
    // stand 0.9 apart.
    float y0 = a.y + 1.2f;
    // Left half from the outside in, then the right half, beyond a gap of 2 x 1.8.
    float xs[] = {-1.8f - 2.7f, -1.8f - 1.8f, -1.8f - 0.9f, -1.8f,
                  1.8f,         1.8f + 0.9f,  1.8f + 1.8f,  1.8f + 2.7f};
    for (int i = 0; i < 8; ++i) {
        ExpectNear(healers[i]->_target, {a.x + xs[i], y0}, "front row");
        EXPECT_EQ(healers[i]->_state, Enums::UnitState::Forming);
    }
    // Eight fill a row, and the second row has no gap around the god, so a single soldier stands
    // right on the anchor's x.
    ExpectNear(healers[8]->_target, {a.x, y0 + 0.75f}, "the ninth stands alone, centred");
    // The healers took two rows, so the archers are in the third: 2 x 0.75 = 1.5 above the first.
    // Two of them stand half of 0.9 to either side.
    ExpectNear(archers[0]->_target, {a.x - 0.45f, y0 + 1.5f}, "archers one row further up");
    ExpectNear(archers[1]->_target, {a.x + 0.45f, y0 + 1.5f}, "archers one row further up");
}

TEST_F(Formation, AFrontRowOfOneStandsRightOfTheGap) {
    auto healer = Make(1, Class::Healer, Team::Player);
    island().SetStartPositionPlayerUnits();
    // Half of one, rounded down, leaves nobody on the left side.
    ExpectNear(healer[0]->_target, {g1().x + 1.8f, g1().y + 1.2f}, "right of the wide gap");
}

TEST_F(Formation, WithoutHealersArchersTakeTheFrontWithTheNarrowGap) {
    auto archers = Make(3, Class::Archer, Team::Player);
    auto tanks = Make(1, Class::Tank, Team::Player);
    Make(2, Class::Tank, Team::Enemy); // the enemy keeps its place
    island().SetStartPositionPlayerUnits();
    Vector3 a = g1();
    // Three split into one on the left and two on the right, and the gap is 0.9 to each side where
    // healers would get 1.8.
    ExpectNear(archers[0]->_target, {a.x - 0.9f, a.y + 1.2f}, "left of the gap");
    ExpectNear(archers[1]->_target, {a.x + 0.9f, a.y + 1.2f}, "right of the gap");
    ExpectNear(archers[2]->_target, {a.x + 1.8f, a.y + 1.2f}, "right of the gap");
    // The second row: 1.2 + 0.75 = 1.95.
    ExpectNear(tanks[0]->_target, {a.x, a.y + 1.95f}, "tanks in front");
}

TEST_F(Formation, EnemyRowsAreCentredOnTheirAnchorWithoutAGap) {
    God& god = MakeGod(Enums::GodType::GodOfWar, Team::Enemy, {0, 0});
    auto healers = Make(3, Class::Healer, Team::Enemy);
    auto archers = Make(9, Class::Archer, Team::Enemy);
    auto tanks = Make(2, Class::Tank, Team::Enemy);
    island().SetStartPosition();
    // The pause far outlasts the run below; the start of the fight is what brings it back to 0.
    for (Unit* u : healers)
        EXPECT_FLOAT_EQ(u->PauseTime, 99);
    // Positions are compared here, not targets, so the soldiers need time to get to their places.
    E().RunSeconds(1.3f);
    Vector3 a = island().g2->transform().position();
    auto at = [](Unit* u) { return u->transform().position(); };
    for (int j = 0; j < 3; ++j) {
        // Three soldiers span 2 x 0.9 = 1.8, so the first stands 0.9 left of the anchor.
        EXPECT_NEAR(at(healers[j]).x, a.x - 0.9f + 0.9f * j, 1e-3f);
        EXPECT_NEAR(at(healers[j]).y, a.y - 1.2f, 1e-3f);
    }
    for (int j = 0; j < 8; ++j) {
        // Eight span 7 x 0.9 = 6.3, hence the start at 3.15 to the left.
        EXPECT_NEAR(at(archers[j]).x, a.x - 3.15f + 0.9f * j, 1e-3f);
        EXPECT_NEAR(at(archers[j]).y, a.y - 1.95f, 1e-3f);
    }
    EXPECT_NEAR(at(archers[8]).x, a.x, 1e-3f);
    EXPECT_NEAR(at(archers[8]).y, a.y - 2.7f, 1e-3f);
    // One row of healers and two of archers come first, which puts the tanks in the fourth row.
    EXPECT_NEAR(at(tanks[0]).y, a.y - 1.2f - 3 * 0.75f, 1e-3f) << "tanks in front, after two archer rows";
    EXPECT_NEAR(god.transform().position().x, a.x, 1e-3f);
    EXPECT_NEAR(god.transform().position().y, a.y, 1e-3f);
    EXPECT_EQ(god._state, Enums::UnitState::Wander);
    EXPECT_EQ(healers[0]->_anim->GetCurrentStateInfo().name, "Idle");
}

TEST_F(Formation, FightStartReleasesTheFrozenAndParkedSoldiers) {
    auto enemies = Make(2, Class::Tank, Team::Enemy);
    auto players = Make(2, Class::Tank, Team::Player);
    island().SetStartPosition();
    island().SetStartPositionPlayerUnits();
    // Parked by hand, as if they had already walked to their places.
    for (Unit* u : players)
        u->_state = Enums::UnitState::Wait;
    island().ComabatStart();
    for (Unit* u : enemies) {
        EXPECT_FLOAT_EQ(u->PauseTime, 0);
        EXPECT_EQ(u->_state, Enums::UnitState::Wander);
    }
    for (Unit* u : players)
        EXPECT_EQ(u->_state, Enums::UnitState::Wander);
}

TEST(IslandGeometry, EllipseContainsItsEdgeAndTreatsAZeroRadiusAsTiny) {
    engine::Engine e;
    IslandRecord record;
    record.Radius = {3, 2};
    record.g1 = {0, -1};
    record.g2 = {0, 1};
    // With the centre at 10, 5 and radii of 3 and 2, the edge lies at x = 13 and at y = 7.
    Island& island = BuildIsland(e, record, {10, 5, 0});
    EXPECT_TRUE(island.ContainsPoint({13, 5}));
    EXPECT_TRUE(island.ContainsPoint({10, 7}));
    EXPECT_FALSE(island.ContainsPoint({13.01f, 5}));
    EXPECT_TRUE(island.IsOutsidePoint({10, 7.01f}));
    EXPECT_TRUE(island.ContainsPoint({11.5f, 5}, 0.5f));
    // Only the upright line through the centre is left: a point 1 above it is inside, one 0.001 to
    // the side is not.
    island.Radius = {0, 2};
    EXPECT_TRUE(island.ContainsPoint({10, 6}));
    EXPECT_FALSE(island.ContainsPoint({10.001f, 5}));
    island.Radius = {3, 2};
    // The points are random, hence the many draws; each is drawn and tested with the same 0.8, so
    // both methods must agree on it.
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(island.ContainsPoint(island.GetRandomPointOnIsland(0.8f), 0.8f));
}

TEST_F(Formation, EnemyGodIsTheFirstEnemyGodOnTheRoster) {
    EXPECT_EQ(island().GetEnemyGod(), nullptr);
    // The player's god comes first on the roster, so being first is not enough, and the third god
    // shows that a later enemy does not replace an earlier one.
    MakeGod(Enums::GodType::GodOfWar, Team::Player, {0, 0});
    God& first = MakeGod(Enums::GodType::GodOfMagic, Team::Enemy, {0, 1});
    MakeGod(Enums::GodType::GodOfBlood, Team::Enemy, {0, 2});
    EXPECT_EQ(island().GetEnemyGod(), &first);
}

} // namespace
