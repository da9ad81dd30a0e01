/*
 * Checks the estimated chance of a team taking an island. Army fills two islands with given
 * numbers of each class, and WinChanceCalculator then works from the units listed there. One test
 * compares the final chance with narrow bands, one looks at the team scores, and one makes sure
 * that units of the asking team on the target island are left out.
 */
#include "BattleFixture.h"
#include "game/battle/WinChanceCalculator.h"

#include <cmath>

namespace {

class WinChance : public BattleTest {
  protected:
    // An army on `on` without spawn steps or looks: only the head counts matter here.
    void Army(Island& on, Team team, int tanks, int archers, int healers, int gods) {
        // Spawns one unit per call, so a count of zero simply adds nothing.
        auto add = [&](Class type, int n) {
            for (int i = 0; i < n; ++i) {
                um().SpawnUnits(1, UnitTemplates::Soldier(E(), type), nullptr, &on, team, {}, 1,
                                Enums::GodType::Default, false);
            }
        };
        add(Class::Tank, tanks);
        add(Class::Archer, archers);
        add(Class::Healer, healers);
        for (int i = 0; i < gods; ++i)
            um().SpawnGod(UnitTemplates::God(E(), Enums::GodType::GodOfWar), nullptr, &on, team);
    }
    Island& Other() {
        // Built on first use, so a test that never asks for a second island doesn't get one.
        if (!other_) other_ = &BuildIsland(E(), content_.island, {0, 20, 0});
        return *other_;
    }
    Island* other_ = nullptr;
};

TEST_F(WinChance, ExamplesOfTheEstimate) {
    struct Case {
        // The first four numbers are the player's tanks, archers, healers and gods, the last four
        // the enemy's. The first row sets 3, 2, 1 and a god against 2, 2, 0 and a god.
        int pt, pa, ph, pg, et, ea, eh, eg;
        float lo, hi;
    } cases[] = {
        {3, 2, 1, 1, 2, 2, 0, 1, 0.776f, 0.780f}, // shown as 78 %
        {0, 0, 0, 1, 1, 0, 0, 1, 0.288f, 0.292f}, // 29 %
        {4, 0, 0, 1, 0, 0, 0, 0, 0.995f, 1.0f},   // clear superiority
        {1, 0, 0, 0, 0, 0, 0, 1, 0.063f, 0.067f}, // 6 %
        {0, 0, 0, 0, 3, 0, 0, 0, 0.0f, 0.005f},   // hopeless
        {3, 3, 3, 0, 3, 3, 3, 0, 0.4999f, 0.5001f},
    };
    for (auto c : cases) {
        BattleTest::SetUp();
        Island& target = Other();
        Army(island(), Team::Player, c.pt, c.pa, c.ph, c.pg);
        Army(target, Team::Enemy, c.et, c.ea, c.eh, c.eg);
        // Only the target island and the asking side are passed in. The player's army standing on
        // the other island is not.
        float chance = WinChanceCalculator::Calculate(&target, Team::Player);
        EXPECT_GE(chance, c.lo) << c.pt << c.pa << c.ph << c.pg << " vs " << c.et << c.ea << c.eh << c.eg;
        EXPECT_LE(chance, c.hi) << c.pt << c.pa << c.ph << c.pg << " vs " << c.et << c.ea << c.eh << c.eg;
        // Loops over a copy, so destroying units can't upset the list being walked.
        for (auto& r : std::vector<engine::Ref<UnitBase>>(um().ActiveUnits))
            if (r) E().DestroyImmediate(r->gameObject());
        island().UnitsOnIsland.clear();
        target.UnitsOnIsland.clear();
        um().ActiveUnits.clear();
    }
}

TEST_F(WinChance, TeamScoreWeakensEachClassByItsCounter) {
    Army(island(), Team::Player, 3, 2, 1, 0);
    Army(Other(), Team::Enemy, 2, 2, 0, 0);
    std::vector<UnitBase*> mine, theirs;
    for (auto& r : island().UnitsOnIsland)
        mine.push_back(r.get());
    for (auto& r : Other().UnitsOnIsland)
        theirs.push_back(r.get());
    // The first list is scored and the second supplies the counters, so swapping them gives
    // another figure: 171.9 one way, 68.4 the other.
    EXPECT_NEAR(WinChanceCalculator::ComputeTeamScore(mine, theirs), 171.9f, 0.05f);
    EXPECT_NEAR(WinChanceCalculator::ComputeTeamScore(theirs, mine), 68.4f, 0.05f);
    // An empty team scores 1, not 0.
    EXPECT_FLOAT_EQ(WinChanceCalculator::ComputeTeamScore({}, theirs), 1);
}

TEST_F(WinChance, AnIslandStillListingThePlayersOwnCountsOnlyTheOtherSide) {
    Army(island(), Team::Player, 2, 0, 0, 1);
    Army(Other(), Team::Enemy, 2, 0, 0, 1);
    float clean = WinChanceCalculator::Calculate(&Other(), Team::Player);
    // Sixteen more player units on the target island must change nothing: they count neither as
    // defenders nor as extra strength for the player.
    Army(Other(), Team::Player, 5, 5, 5, 1);
    EXPECT_FLOAT_EQ(WinChanceCalculator::Calculate(&Other(), Team::Player), clean);
    EXPECT_NEAR(clean, 0.5f, 1e-5f);
}

} // namespace
