/*
 * Checks the win chance found by fighting a battle many times: it must depend on the armies, the
 * seed and the number of fights, not on how many threads or kept workers share the work. The
 * figure runs from 0 for a sure loss of the player to 1 for a sure win. Plain tests build a
 * snapshot from two army lists and wait for the figure through one helper; the fixture copies its
 * snapshot from a live scene, so changes to soldiers there must reach the figure. Fights on
 * workers must also leave the calling thread's save and random numbers as they were.
 */
#include "game/battle/SimulatedOdds.h"

#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/BattleContent.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/UnitManager.h"
#include "game/data/ContentFolder.h"
#include "game/data/SaveStore.h"

#include <gtest/gtest.h>

namespace {

using Class = Enums::UnitClassType;
using Team = UnitBase::Team;

// The static keeps one loaded copy until the program ends, so later calls return the same pointer
// without reading the folder again.
std::shared_ptr<const BattleContent> Content() {
    static const auto content = std::make_shared<const BattleContent>(LoadBattleContent(DefaultContentDir()));
    return content;
}

// Blocks until the figure is there. The temporary job lives to the end of the statement, so it is
// destroyed after Wait returns.
float Odds(const FightSnapshot& fight, uint64_t seed, int fights, int threads) {
    return SimulatedOdds(Content(), fight, seed, fights, threads).Wait();
}

TEST(SimulatedOdds, TheFigureDoesNotDependOnTheThreads) {
    const auto fight =
        FightSnapshot::OfArmies({3, 2, 1, Enums::GodType::GodOfWar}, {3, 3, 1, Enums::GodType::GodOfNature});
    // The run on one thread is the reference. Exact equality is asked for, so which thread takes a
    // fight, and the order in which fights end, must not change the result.
    const float one = Odds(fight, 9, 24, 1);
    EXPECT_EQ(Odds(fight, 9, 24, 4), one);
    EXPECT_EQ(Odds(fight, 9, 24, 3), one);
    // A close pair: neither side wins every fight, so a lost or doubled fight would show.
    EXPECT_GT(one, 0.0f);
    EXPECT_LT(one, 1.0f);
}

TEST(SimulatedOdds, ClearFightsComeOutClear) {
    EXPECT_EQ(
        Odds(FightSnapshot::OfArmies({6, 6, 0, Enums::GodType::GodOfWar}, {1, 0, 0, Enums::GodType::Default}),
             1, 12, 2),
        1.0f);
    // The same armies with their sides swapped: a figure counted for the wrong side would give 1
    // here and 0 above.
    EXPECT_EQ(
        Odds(FightSnapshot::OfArmies({1, 0, 0, Enums::GodType::Default}, {6, 6, 0, Enums::GodType::GodOfWar}),
             1, 12, 2),
        0.0f);
}

TEST(SimulatedOdds, NoContentOrNoFightsIsReadyAtOnce) {
    SimulatedOdds none(nullptr, FightSnapshot::OfArmies({1, 0, 0}, {1, 0, 0}), 1, 10, 2);
    // Asked before Wait, so a job with nothing to fight must be ready as soon as it is built.
    EXPECT_TRUE(none.ready());
    EXPECT_EQ(none.Wait(), 0.0f);
    SimulatedOdds zero(Content(), FightSnapshot::OfArmies({1, 0, 0}, {1, 0, 0}), 1, 0, 2);
    EXPECT_TRUE(zero.ready());
}

// Three tanks a side on one island of a small battle scene, copied as the info bar copies them.
class SnapshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world_ = BuildBattleWorld(engine_, *Content());
        for (Team team : {Team::Player, Team::Enemy})
            world_.unitManager->SpawnUnits(3, UnitTemplates::Soldier(engine_, Class::Tank), nullptr,
                                           world_.island, team);
        engine_.RunFrames(3);
    }
    // Every soldier of `team`: damage times `factor`, health times `factor`.
    void Boost(Team team, float factor) {
        // A roster entry may give null, so it is tested before its team is read. Both healths
        // change by the same factor, which keeps the health ratio.
        for (auto& ref : world_.island->UnitsOnIsland)
            if (UnitBase* u = ref.get(); u && u->team == team) {
                u->damageMultiplier *= factor;
                u->MaxHealth *= factor;
                u->_currentHealth *= factor;
            }
    }
    FightSnapshot Copy() const { return FightSnapshot::Capture(*world_.island, *world_.island, false); }

    // Members are built in this order and destroyed in reverse: the scope refers to the store, and
    // the world's pointers lead into the engine's scene.
    engine::MemoryStore store_;
    SaveStore::Scope scope_{store_};
    engine::Engine engine_{nullptr, 3};
    BattleWorld world_;
};

TEST_F(SnapshotTest, TheArmyIsFoughtWithTheNumbersItHasNow) {
    const FightSnapshot even = Copy();
    EXPECT_EQ(even.playerArmy.tanks, 3);
    EXPECT_EQ(even.enemyArmy.tanks, 3);
    ASSERT_EQ(even.player.size(), 3u);
    // Of 16 fights, a share above 0.1 needs at least 2 wins (0.125) and one below 0.9 allows at
    // most 14 (0.875).
    const float evenOdds = Odds(even, 4, 16, 4);
    EXPECT_GT(evenOdds, 0.1f);
    EXPECT_LT(evenOdds, 0.9f);

    Boost(Team::Player, 3);
    const FightSnapshot strong = Copy();
    // The first snapshot was copied before the boost, so it must still hold the old multiplier.
    EXPECT_FLOAT_EQ(strong.player[0].damageMultiplier, 3 * even.player[0].damageMultiplier);
    EXPECT_EQ(Odds(strong, 4, 16, 4), 1.0f);

    // Takes the player back to its first strength. Without this both sides would be three times as
    // strong and the fight even again.
    Boost(Team::Player, 1.0f / 3);
    Boost(Team::Enemy, 3);
    EXPECT_EQ(Odds(Copy(), 4, 16, 4), 0.0f);
}

TEST_F(SnapshotTest, TheDeadAreNotCopied) {
    for (auto& ref : world_.island->UnitsOnIsland)
        if (UnitBase* u = ref.get(); u && u->team == Team::Enemy) {
            // Only the state changes and the health stays, so the state alone must keep this
            // soldier out of both the count and the list.
            u->_state = Enums::UnitState::Dead;
            break;
        }
    const FightSnapshot f = Copy();
    EXPECT_EQ(f.enemyArmy.tanks, 2);
    EXPECT_EQ(f.enemy.size(), 2u);
}

TEST(SimulatedOdds, FightsOnWorkersLeaveThisThreadsSaveAndRandomAlone) {
    engine::MemoryStore store;
    SaveStore::Scope scope(store);
    engine::Engine game(nullptr, 21);
    // A copy of the generator taken before the fights. Both give the same next values only if
    // nothing drew from the game's own in between.
    engine::Random before = game.random();
    // The player beats the enemy god every time: a god that falls notes itself in the save.
    const auto fight =
        FightSnapshot::OfArmies({6, 6, 0, Enums::GodType::Default}, {0, 0, 0, Enums::GodType::GodOfNature});
    EXPECT_EQ(Odds(fight, 2, 8, 4), 1.0f);
    EXPECT_FALSE(store.HasKey("CurrentKilledGod"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(game.random().value(), before.value());
    // The same fight on this thread does write it: the check above can see a write.
    EXPECT_TRUE(SimulatedOdds::FightOnce(*Content(), fight, SimulatedFightSeed(2, 0)));
    EXPECT_TRUE(store.HasKey("CurrentKilledGod"));
}

TEST(SimulatedOdds, ModesAreReadByName) {
    bool simulated = false;
    // Each call starts from the value the one before left, so the first must turn the flag on and
    // the second must turn it off.
    EXPECT_TRUE(OddsOptions::ParseMode("simulated", simulated));
    EXPECT_TRUE(simulated);
    EXPECT_TRUE(OddsOptions::ParseMode("estimate", simulated));
    EXPECT_FALSE(simulated);
    EXPECT_FALSE(OddsOptions::ParseMode("fast", simulated));
    EXPECT_FALSE(simulated);
}

} // namespace

namespace {

TEST(SimulatedOdds, KeptWorkersGiveTheSameFiguresAndMoveOnFromAJobGivenUp) {
    const auto fight =
        FightSnapshot::OfArmies({3, 2, 1, Enums::GodType::GodOfWar}, {3, 3, 1, Enums::GodType::GodOfNature});
    const float own = Odds(fight, 9, 24, 2);
    auto workers = std::make_shared<OddsWorkers>(3);
    {
        // Given up at once: the workers drop it and take the next.
        SimulatedOdds dropped(Content(), fight, 5, 400, 0, workers);
        // The block ends right after this, so the job is destroyed while the workers may still be
        // busy with its 400 fights.
        dropped.Cancel();
    }
    // Both jobs are handed to the same workers before either is waited for, so their results must
    // not mix.
    SimulatedOdds kept(Content(), fight, 9, 24, 0, workers);
    SimulatedOdds second(Content(), FightSnapshot::OfArmies({6, 6, 0, Enums::GodType::GodOfWar}, {1, 0, 0}),
                         1, 12, 0, workers);
    EXPECT_EQ(kept.Wait(), own);
    EXPECT_EQ(second.Wait(), 1.0f);
}

} // namespace
