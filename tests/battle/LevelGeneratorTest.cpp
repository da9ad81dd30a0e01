/*
 * Checks the map that the generator lays out above the start island: how many islands each row
 * has, where they stand, how they link upwards, and which enemies wait on them. Each test builds
 * its own fixture, calls Init with a number of rows and reads the result from islandsByLevel. The
 * fixture has to fill GameData with templates and select a god before that call, since the enemies
 * are chosen against this data. Because part of the outcome is random, several checks test bounds
 * and exclusions instead of exact armies.
 */
#include "game/battle/LevelGenerator.h"

#include "engine/store/MemoryStore.h"
#include "game/battle/BattleWorld.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/Unit.h"
#include "game/data/GameData.h"
#include "game/data/SaveStore.h"

#include <gtest/gtest.h>

namespace {

// One start island with its managers, the god and soldier templates in GameData, and a
// generator that copies the start island.
struct LevelFixture {
    // The order of the members is needed: the scope refers to the store, and the world is built
    // from the engine and the content. Teardown runs in reverse, so each is still alive while
    // something uses it.
    engine::MemoryStore store;
    SaveStore::Scope scope{store};
    BattleContent content = LoadBattleContent(DefaultContentDir());
    engine::Engine engine{nullptr, 7};
    BattleWorld world = BuildBattleWorld(engine, content);
    LevelGenerator* generator = nullptr;

    // Takes the player's god as a parameter because the enemy gods must differ from it.
    explicit LevelFixture(Enums::GodType selected = Enums::GodType::GodOfWar) {
        GameData::UnlockGod(selected);
        GameData::set_CurrentSelectedGod(selected);
        auto& data = engine.CreateGameObject("GameData").AddComponent<GameData>();
        for (int c = 0; c < 3; ++c) {
            auto type = static_cast<Enums::UnitClassType>(c);
            data.AllUnits.push_back({UnitTemplates::Soldier(engine, type), type});
        }
        // Index 0 gets no template, and kGodTypeCount is the exclusive upper bound.
        for (int g = 1; g < Enums::kGodTypeCount; ++g) {
            auto type = static_cast<Enums::GodType>(g);
            data.AllGods.push_back({UnitTemplates::God(engine, type), type});
        }
        auto& go = engine.CreateGameObject("LevelGenerator");
        generator = &go.AddComponent<LevelGenerator>();
        generator->IslandBlueprint = world.island;
        generator->islandParent = &engine.CreateGameObject("Islands").transform();
        // Islands are built fresh from the same content instead of being copied. The lambda holds
        // a pointer to this fixture, so the fixture must stay where it is for as long as the
        // generator can call it.
        generator->copyIsland = [this](engine::Vector3 p, engine::Transform* parent) -> Island& {
            return BuildIsland(engine, content.island, p, parent);
        };
    }

    // Skips references whose unit is gone, so callers can use the pointers without a null check.
    static std::vector<UnitBase*> Roster(Island& island) {
        std::vector<UnitBase*> out;
        for (auto& r : island.UnitsOnIsland)
            if (r) out.push_back(r.get());
        return out;
    }
    static int Gods(Island& island) {
        int n = 0;
        for (auto* u : Roster(island))
            if (dynamic_cast<God*>(u)) ++n;
        return n;
    }
};

// The smallest map: one row of two islands, both linked from the start island. Three units on an
// island are one god and one pair of soldiers.
TEST(LevelGeneratorTest, OneRowHasTwoIslandsEachWithAGodAndOnePairOfSoldiers) {
    LevelFixture f;
    f.generator->Init(1);
    ASSERT_EQ(f.generator->islandsByLevel.size(), 1u);
    auto& row = f.generator->islandsByLevel[0];
    ASSERT_EQ(row.size(), 2u);
    for (auto& island : row) {
        ASSERT_TRUE(island);
        EXPECT_FALSE(island->gameObject().activeSelf());
        EXPECT_EQ(LevelFixture::Gods(*island), 1);
        EXPECT_EQ(LevelFixture::Roster(*island).size(), 3u);
        for (auto* u : LevelFixture::Roster(*island))
            EXPECT_EQ(u->team, UnitBase::Team::Enemy);
        // The last row has nothing above it, so its islands carry no links.
        EXPECT_TRUE(island->ConnectedIslands.empty());
    }
    auto& links = f.world.island->ConnectedIslands;
    ASSERT_EQ(links.size(), 2u);
    // Links run from left to right like the row, so the index of a direction matches the column.
    EXPECT_EQ(links[0].get(), row[0].get());
    EXPECT_EQ(links[1].get(), row[1].get());
    EXPECT_EQ(row[0]->gameObject().name(), "Island_0_0");
    EXPECT_EQ(row[1]->gameObject().name(), "Island_0_1");
}

// Row n, counted from 0, holds n + 2 islands, which gives 2 + 3 + 4 + 5 + 6 + 7 = 27 for six rows.
TEST(LevelGeneratorTest, SixRowsMakeATriangleCentredAboveTheStart) {
    LevelFixture f;
    f.generator->Init(6);
    auto& rows = f.generator->islandsByLevel;
    ASSERT_EQ(rows.size(), 6u);
    size_t total = 0;
    const auto start = f.world.island->transform().position();
    for (size_t level = 0; level < rows.size(); ++level) {
        auto& row = rows[level];
        ASSERT_EQ(row.size(), level + 2);
        total += row.size();
        float sumX = 0;
        for (size_t j = 0; j < row.size(); ++j) {
            auto p = row[j]->transform().position();
            // The first row stands 14 above the start and each further one 4 higher, so row 5 is
            // at 14 + 20 = 34.
            EXPECT_FLOAT_EQ(p.y, start.y + 14 + 4.0f * static_cast<float>(level));
            sumX += p.x;
            // Island j leads to islands j and j + 1 of the next row, which is why that row needs
            // one more. The check on the row count keeps the last row from reading past the end.
            if (level + 1 < rows.size()) {
                ASSERT_EQ(row[j]->ConnectedIslands.size(), 2u);
                EXPECT_EQ(row[j]->ConnectedIslands[0].get(), rows[level + 1][j].get());
                EXPECT_EQ(row[j]->ConnectedIslands[1].get(), rows[level + 1][j + 1].get());
            } else {
                EXPECT_TRUE(row[j]->ConnectedIslands.empty());
            }
        }
        // An average x equal to the start's means the row is centred, whatever the spacing.
        EXPECT_NEAR(sumX / static_cast<float>(row.size()), start.x, 1e-4f);
    }
    EXPECT_EQ(total, 27u);
    // Generated islands, plus whatever the world put there first (the start island).
    EXPECT_EQ(f.world.gameManager->AllIslands.size(), 27u + 1u);
}

TEST(LevelGeneratorTest, ArmiesGrowWithTheRowOnly) {
    LevelFixture f;
    f.generator->Init(6);
    for (size_t level = 0; level < 6; ++level) {
        const int groups = static_cast<int>(level) + 1;
        // A row has level + 1 groups of at least two soldiers. The largest group is 2 up to row 2
        // and equals the row number from row 3 on. Row 2 therefore has exactly 6 soldiers, row 3
        // has 8 to 12, and row 5 has 12 to 30.
        const int maxGroup = level >= 3 ? static_cast<int>(level) : 2;
        for (auto& island : f.generator->islandsByLevel[level]) {
            int soldiers =
                static_cast<int>(LevelFixture::Roster(*island).size()) - LevelFixture::Gods(*island);
            EXPECT_GE(soldiers, 2 * groups) << "row " << level;
            EXPECT_LE(soldiers, maxGroup * groups) << "row " << level;
        }
    }
}

TEST(LevelGeneratorTest, EnemyGodsAvoidThePlayersGodAndTheirLeftNeighbour) {
    for (auto selected : {Enums::GodType::GodOfWar, Enums::GodType::GodOfBlood}) {
        LevelFixture f(selected);
        f.generator->Init(6);
        for (auto& row : f.generator->islandsByLevel) {
            // Starts anew in each row, so the first island is compared only with the player's god
            // and the others also with the island to their left.
            Enums::GodType previous = Enums::GodType::Default;
            for (auto& island : row) {
                God* god = island->GetEnemyGod();
                // Must be an ASSERT, since the next lines read through the pointer.
                ASSERT_NE(god, nullptr);
                EXPECT_NE(god->myType, selected);
                EXPECT_NE(god->myType, previous);
                previous = god->myType;
            }
        }
    }
}

TEST(LevelGeneratorTest, GetRandomEnemyGodFallsBackWhenOnlyTheRepeatIsLeft) {
    LevelFixture f;
    // The draw is random, so one good result could be luck. Fifty draws make it likely that a
    // wrongly allowed god would turn up.
    for (int i = 0; i < 50; ++i) {
        auto g = f.generator->GetRandomEnemyGod(Enums::GodType::GodOfWar, Enums::GodType::GodOfMagic);
        EXPECT_NE(g, Enums::GodType::GodOfWar);
        EXPECT_NE(g, Enums::GodType::GodOfMagic);
        EXPECT_NE(g, Enums::GodType::Default);
    }
}

TEST(LevelGeneratorTest, WithoutABlueprintNothingIsGenerated) {
    LevelFixture f;
    // Without a blueprint Init has to return with no rows, even though copyIsland is still set.
    f.generator->IslandBlueprint = nullptr;
    f.generator->Init(3);
    EXPECT_TRUE(f.generator->islandsByLevel.empty());
}

} // namespace
