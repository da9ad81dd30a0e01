#include "game/battle/NeighbourGrid.h"

#include "BattleFixture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>

namespace {

using engine::Vector2;

// Whatever the spread of the points, a query returns every entry within its radius plus the
// larger of the grid's pad and its own, the `always` entries too, once each; in ascending order
// when asked.
TEST(NeighbourGrid, AQueryHoldsEveryEntryWithinReachInRosterOrder) {
    struct Case {
        float spread, minCell, pad, radius;
    };
    const Case cases[] = {
        {1, 1.5f, 0, 1.5f},      // all in one cell
        {20, 1.5f, 0.05f, 1.5f}, // the usual island
        {20, 1.5f, 0.4f, 0.3f},  // a pad wider than the radius
        {5000, 1.5f, 0.05f, 2},  // far apart: cells widen
        {20, 1.5f, 0.05f, 100},  // a radius beyond the grid
    };
    std::mt19937 rng(3);
    for (const Case& c : cases) {
        std::uniform_real_distribution<float> coord(-c.spread, c.spread);
        std::vector<NeighbourGrid::Entry> entries;
        std::vector<size_t> always{1, 7};
        for (size_t i = 0; i < 300; ++i)
            if (i != 1 && i != 7) entries.push_back({i, {coord(rng), coord(rng)}, i % 7 == 3 ? 0.8f : 0.0f});
        NeighbourGrid grid;
        grid.Rebuild(entries, always, c.minCell, c.pad);
        for (int q = 0; q < 50; ++q) {
            Vector2 centre{coord(rng), coord(rng)};
            std::vector<size_t> found = grid.Query(centre, c.radius);
            std::sort(found.begin(), found.end());
            EXPECT_EQ(grid.QueryInOrder(centre, c.radius), found);
            EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
            auto has = [&](size_t i) { return std::binary_search(found.begin(), found.end(), i); };
            EXPECT_TRUE(has(1) && has(7));
            for (const auto& e : entries) {
                if (Vector2::Distance(centre, e.at) <= c.radius + std::max(c.pad, e.pad)) {
                    EXPECT_TRUE(has(e.index)) << "spread " << c.spread << " entry " << e.index;
                }
            }
        }
    }
}

// A query says it returned every entry only when it did: a reach over the whole grid does, one
// that reaches every cell but not every entry in them does not.
TEST(NeighbourGrid, AQueryTellsWhetherItHeldEveryEntry) {
    NeighbourGrid grid;
    // Two corners of one cell: a query at one reaches the cell but not the far corner.
    grid.Rebuild({{0, {0, 0}}, {1, {1.4f, 1.4f}}, {2, {0.1f, 0}}}, {}, 1.5f, 0);
    EXPECT_EQ(grid.QueryInOrder({0, 0}, 0.5f), (std::vector<size_t>{0, 2}));
    EXPECT_FALSE(grid.LastQueryHeldAll());
    EXPECT_EQ(grid.QueryInOrder({0, 0}, 5), (std::vector<size_t>{0, 1, 2}));
    EXPECT_TRUE(grid.LastQueryHeldAll());
}

// One entry that may have moved far widens the search for itself only: a still entry as far
// away is left out.
TEST(NeighbourGrid, AnEntrysOwnPadWidensOnlyItsOwnReach) {
    NeighbourGrid grid;
    grid.Rebuild({{0, {2, 0}, 1}, {1, {0, 2}}, {2, {0.5f, 0}}}, {}, 1.5f, 0.1f);
    EXPECT_EQ(grid.QueryInOrder({0, 0}, 1.5f), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(grid.QueryInOrder({0, 0}, 1.95f), (std::vector<size_t>{0, 1, 2}));
}

TEST(NeighbourGrid, AnEmptyGridGivesOnlyTheAlwaysEntries) {
    NeighbourGrid grid;
    grid.Rebuild({}, {4}, 1.5f, 0.1f);
    EXPECT_EQ(grid.Query({0, 0}, 10), std::vector<size_t>{4});
}

// ---- the grid against the plain roster scans, over whole fights --------------------------------

ArmySpec ArmyOf(int n) {
    int soldiers = n - 1;
    int tanks = (soldiers * 2 + 2) / 5, archers = (soldiers * 2 + 2) / 5;
    return {tanks, archers, soldiers - tanks - archers,
            n > 1 ? Enums::GodType::GodOfWar : Enums::GodType::Default};
}

// Everything about one combatant that a wrong neighbour or target would change, bit for bit.
struct Seen {
    uint32_t x, y, z, health;
    int state;
    long target; // index in the unit list; -1 for none, -2 for someone not in it
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> Look(const std::vector<engine::Ref<UnitBase>>& units) {
    std::vector<Seen> out;
    for (auto& r : units) {
        UnitBase* u = r.get();
        if (!u) {
            out.push_back({0, 0, 0, 0, -1, -1});
            continue;
        }
        engine::Vector3 p = u->position();
        const UnitBase* t = nullptr;
        if (Unit* s = u->AsUnit()) t = s->_attackTarget.get();
        if (God* g = u->AsGod()) t = g->_attackTarget.get();
        long target = -1;
        if (t) {
            target = -2;
            for (size_t i = 0; i < units.size(); ++i)
                if (units[i].get() == t) target = static_cast<long>(i);
        }
        out.push_back({std::bit_cast<uint32_t>(p.x), std::bit_cast<uint32_t>(p.y),
                       std::bit_cast<uint32_t>(p.z), std::bit_cast<uint32_t>(u->_currentHealth),
                       static_cast<int>(u->_state), target});
    }
    return out;
}

// Meddles inside the fixed step, between the combatants' own steps (it runs after those made
// before it and before those made after): now and then a soldier falls, a fallen player soldier
// comes back elsewhere on the island, a newcomer is spawned, and a soldier is struck by an
// enemy and turns on it, each after some have moved and before the others search.
class MidStep : public engine::Component {
  public:
    UnitManager* um = nullptr;
    Island* island = nullptr;
    GameManager* gm = nullptr;
    int step = 0;
    void FixedUpdate() override {
        ++step;
        auto& units = um->ActiveUnits;
        if (step % 7 == 0 && !units.empty()) {
            UnitBase* u = units[static_cast<size_t>(step * 31) % units.size()].get();
            if (u && u->AsUnit() && !u->IsDead()) u->TakeDamage(nullptr, 1e6f);
        }
        if (step % 11 == 0) {
            for (auto it = gm->KilledUnits.begin(); it != gm->KilledUnits.end(); ++it)
                if (UnitBase* u = it->get(); u && u->IsDead()) {
                    u->Respawn();
                    gm->KilledUnits.erase(it);
                    break;
                }
        }
        if (step % 3 == 0 && units.size() > 1) {
            UnitBase* hit = units[static_cast<size_t>(step * 17) % units.size()].get();
            UnitBase* by = units[static_cast<size_t>(step * 29 + 5) % units.size()].get();
            if (hit && by && hit->AsUnit() && hit->team != by->team && !hit->IsDead() && !by->IsDead())
                hit->TakeDamage(by, 0.5f);
        }
        if (step % 13 == 0)
            um->SpawnUnits(1, um->TankBlueprint, nullptr, island,
                           step % 2 ? UnitBase::Team::Player : UnitBase::Team::Enemy, {}, 1,
                           Enums::GodType::Default, false);
    }
};

// A fight of `n` a side in slices of `slice` seconds; between slices a few soldiers fall and a
// few arrive on both sides, and with `meddle` more do within the fixed steps. Returns what every
// combatant looked like after each slice.
std::vector<std::vector<Seen>> Fight(int n, uint64_t seed, bool literal, int slices, float slice,
                                     bool meddle = false) {
    BattleContent content = LoadBattleContent(DefaultContentDir());
    float grow = std::max(1.0f, std::sqrt(static_cast<float>(n) / 14.0f));
    content.island.Radius = content.island.Radius * grow;
    content.island.g1 = content.island.g1 * grow;
    content.island.g2 = content.island.g2 * grow;
    FightLab lab(content, ArmyOf(n), ArmyOf(n), seed);
    Island& island = *lab.world().island;
    island.literalScans = literal;
    lab.Prepare();
    UnitManager& um = *lab.world().unitManager;
    if (meddle) {
        auto& m = lab.engine().CreateGameObject("MidStep").AddComponent<MidStep>();
        m.um = &um;
        m.island = &island;
        m.gm = lab.world().gameManager;
    }
    std::vector<std::vector<Seen>> seen;
    for (int k = 0; k < slices; ++k) {
        lab.engine().RunSeconds(slice);
        seen.push_back(Look(um.ActiveUnits));
        size_t count = um.ActiveUnits.size();
        for (size_t i = static_cast<size_t>(k) % 3; i < count; i += count / 3 + 1)
            if (UnitBase* u = um.ActiveUnits[i].get(); u && u->AsUnit()) u->TakeDamage(nullptr, 1e6f);
        for (auto team : {UnitBase::Team::Player, UnitBase::Team::Enemy})
            um.SpawnUnits(1 + k % 2, um.TankBlueprint, nullptr, &island, team, {}, 1, Enums::GodType::Default,
                          false);
    }
    return seen;
}

TEST(NeighbourGrid, FightsGoExactlyAsWithThePlainScans) {
    engine::LogCapture quiet;
    struct Case {
        int n;
        uint64_t seed;
        int slices;
        float slice;
        bool meddle = false;
    };
    const Case cases[] = {{1, 1, 3, 1},
                          {2, 2, 4, 1},
                          {5, 3, 6, 1},
                          {13, 4, 6, 1},
                          {13, 5, 6, 1},
                          {40, 6, 5, 1},
                          {120, 7, 4, 0.6f},
                          {500, 8, 3, 0.4f},
                          {13, 9, 6, 1, true},
                          {40, 10, 5, 1, true},
                          {120, 11, 3, 0.6f, true}};
    for (const Case& c : cases) {
        auto withGrid = Fight(c.n, c.seed, false, c.slices, c.slice, c.meddle);
        auto plain = Fight(c.n, c.seed, true, c.slices, c.slice, c.meddle);
        ASSERT_EQ(withGrid.size(), plain.size());
        for (size_t k = 0; k < plain.size(); ++k) {
            ASSERT_EQ(withGrid[k].size(), plain[k].size()) << c.n << " a side, seed " << c.seed;
            for (size_t i = 0; i < plain[k].size(); ++i)
                ASSERT_TRUE(withGrid[k][i] == plain[k][i])
                    << c.n << " a side, seed " << c.seed << ", slice " << k << ", combatant " << i;
        }
    }
}

// Within fixed steps, two soldiers are struck by many combatants that stand on no roster, far
// away, and turn on each in turn: the island's attack table holds one list per target, and so
// many targets off the roster fill it. The two are newcomers spawned after this meddler, so
// they step after it and look for each other among the attackers of the last stranger.
class StruckFromAfar : public engine::Component {
  public:
    Island* island = nullptr;
    UnitManager* um = nullptr;
    std::vector<UnitBase*> strangers;
    std::vector<engine::Ref<UnitBase>> newcomers;
    int step = 0;
    void FixedUpdate() override {
        ++step;
        if (step == 1) {
            size_t before = island->UnitsOnIsland.size();
            um->SpawnUnits(2, um->TankBlueprint, nullptr, island, UnitBase::Team::Player, {}, 1,
                           Enums::GodType::Default, false);
            for (size_t i = before; i < island->UnitsOnIsland.size(); ++i)
                newcomers.push_back(island->UnitsOnIsland[i]);
        }
        if (step < 40 || step > 48) return;
        for (auto& r : newcomers) {
            Unit* u = r.get() ? r->AsUnit() : nullptr;
            if (!u || u->IsDead()) continue;
            for (UnitBase* s : strangers)
                u->TakeDamage(s, 0.01f);
            // A hit may be dodged: both end up on the last stranger.
            for (int tries = 0; tries < 100 && u->_attackTarget.get() != strangers.back(); ++tries)
                u->TakeDamage(strangers.back(), 0.01f);
        }
    }
};

std::vector<std::vector<Seen>> StruckFight(bool literal) {
    FightLab lab(LoadBattleContent(DefaultContentDir()), ArmyOf(4), ArmyOf(4), 3);
    Island& island = *lab.world().island;
    island.literalScans = literal;
    lab.Prepare();
    auto& meddler = lab.engine().CreateGameObject("StruckFromAfar").AddComponent<StruckFromAfar>();
    meddler.island = &island;
    meddler.um = lab.world().unitManager;
    // Twice as many as there are places for lists.
    for (size_t i = 0; i < 4 * island.UnitsOnIsland.size() + 32; ++i) {
        auto& go = lab.engine().CreateGameObject("Stranger");
        go.transform().set_position({1000.0f + static_cast<float>(i), 1000, 0});
        auto& stranger = go.AddComponent<UnitBase>();
        stranger.team = UnitBase::Team::Enemy;
        meddler.strangers.push_back(&stranger);
    }
    std::vector<std::vector<Seen>> seen;
    for (int k = 0; k < 4; ++k) {
        lab.engine().RunSeconds(0.5f);
        seen.push_back(Look(island.UnitsOnIsland));
    }
    EXPECT_EQ(meddler.newcomers.size(), 2u);
    return seen;
}

TEST(NeighbourGrid, ASoldierTurnedOnByManyFromOffTheRosterGoesAsWithThePlainScans) {
    engine::LogCapture quiet;
    auto withGrid = StruckFight(false), plain = StruckFight(true);
    ASSERT_EQ(withGrid.size(), plain.size());
    for (size_t k = 0; k < plain.size(); ++k)
        EXPECT_TRUE(withGrid[k] == plain[k]) << "after slice " << k;
    // The newcomers walk after the last stranger they turned on.
    int turned = 0;
    for (const Seen& s : plain[1])
        turned += s.target == -2;
    EXPECT_EQ(turned, 2);
}

} // namespace
