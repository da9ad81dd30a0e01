/*
 * Checks the progress values that GameData keeps in the installed store: the unlocked gods as a
 * bit mask, the selected and killed god, and the crowns with their queue. The fixture tests go
 * through the static GameData calls and then look at the raw keys and the flush count of the
 * fixture's store, so they fix both the save format and the moments at which data is flushed. A
 * separate test closes and reopens a SQLite file to show that an unlock lasts. The last one needs
 * no save, as it looks up templates on a component inside an Engine.
 */
#include "game/data/GameData.h"

#include "data/SaveStoreFixture.h"
#include "engine/core/Engine.h"
#include "engine/store/SqliteStore.h"
#include "store/TempDir.h"

#include <gtest/gtest.h>

namespace {

using God = Enums::GodType;
using GameDataValues = SaveStoreTest;

TEST_F(GameDataValues, AFreshInstallHasOnlyTheGodOfWar) {
    EXPECT_TRUE(GameData::IsGodUnlocked(God::GodOfWar));
    for (God g : {God::Default, God::GodOfMagic, God::GodOfShadows, God::GodOfNature, God::GodOfProtection,
                  God::GodOfBlood})
        EXPECT_FALSE(GameData::IsGodUnlocked(g)) << static_cast<int>(g);
    EXPECT_EQ(GameData::CurrentSelectedGod(), God::GodOfWar);
    EXPECT_EQ(GameData::CurrentIslandIndex(), 1);
    EXPECT_EQ(GameData::EnemyHealthBoostPerWin(), 1.0f);
    EXPECT_EQ(GameData::CrownAmount(), 0);
    // All the reads above were answered by defaults, and reading must not write those defaults
    // into the save.
    EXPECT_TRUE(store.Entries().empty());
}

TEST_F(GameDataValues, TheKilledGodFollowsTheSelectedOneUntilWritten) {
    // With no killed god stored, the getter answers with the selected one, here still the default.
    EXPECT_EQ(GameData::CurrentKilledGod(), God::GodOfWar);
    GameData::UnlockGod(God::GodOfNature);
    GameData::UnlockGod(God::GodOfMagic);
    GameData::set_CurrentSelectedGod(God::GodOfNature);
    EXPECT_EQ(GameData::CurrentKilledGod(), God::GodOfNature);
    GameData::set_CurrentKilledGod(God::GodOfBlood);
    GameData::set_CurrentSelectedGod(God::GodOfMagic);
    // Once stored, the killed god stands on its own: selecting another god afterwards no longer
    // changes it.
    EXPECT_EQ(GameData::CurrentKilledGod(), God::GodOfBlood);
    // Gods are saved as their enum numbers, so renumbering the enum would change the meaning of
    // existing saves.
    EXPECT_EQ(store.GetInt("CurrentSelectedGod"), 2);
    EXPECT_EQ(store.GetInt("CurrentKilledGod"), 6);
    // Only the two unlocks flushed.
    EXPECT_EQ(store.flushCount(), 2);
}

TEST_F(GameDataValues, UnlockingRaisesTheEventOnlyForALockedGod) {
    std::vector<God> raised;
    auto id = GameData::OnGodUnlockedChanged().Add([&](God g) { raised.push_back(g); });
    // The God of War counts as unlocked by default, so this call changes nothing: no event, no
    // flush, and not even the key is written.
    EXPECT_FALSE(GameData::UnlockGod(God::GodOfWar));
    EXPECT_EQ(store.flushCount(), 0);
    EXPECT_FALSE(store.HasKey(GameData::UnlockedMaskKey));
    EXPECT_TRUE(GameData::UnlockGod(God::GodOfShadows));
    EXPECT_FALSE(GameData::UnlockGod(God::GodOfShadows));
    EXPECT_EQ(raised, std::vector<God>{God::GodOfShadows});
    // Each god owns the bit at its enum number: 1 << 1 is 2 for the God of War and 1 << 3 is 8 for
    // the God of Shadows, together 10. The first real unlock also stores the default god's bit.
    EXPECT_EQ(store.GetInt("UnlockedGodsMask"), 2 | 8);
    EXPECT_EQ(store.flushCount(), 1);
    // The event is reached through a static call and the handler refers to the local vector, so it
    // must be removed before that vector goes away.
    GameData::OnGodUnlockedChanged().Remove(id);
}

TEST_F(GameDataValues, OnlyTheLowFiveBitsOfTheGodTypeShift) {
    // 33 shifts like 1: the God of War, unlocked from the start.
    EXPECT_FALSE(GameData::UnlockGod(static_cast<God>(33)));
    // 35 & 31 is 3, so this sets the bit of the God of Shadows. Since that bit was clear, the call
    // counts as a real unlock.
    EXPECT_TRUE(GameData::UnlockGod(static_cast<God>(35)));
    EXPECT_TRUE(GameData::IsGodUnlocked(God::GodOfShadows));
    EXPECT_EQ(store.GetInt(GameData::UnlockedMaskKey), 2 | 8);
}

TEST_F(GameDataValues, CrownsNeverGoBelowZeroAndEveryWriteFlushes) {
    GameData::set_CrownAmount(-5);
    // The fallback of 9 tells a stored zero from a missing key.
    EXPECT_EQ(store.GetInt("crown_amount", 9), 0);
    EXPECT_EQ(store.flushCount(), 1);
    GameData::set_CrownAmount(12);
    EXPECT_EQ(GameData::CrownAmount(), 12);
    GameData::set_PendingCrownsToGrant(-1);
    EXPECT_EQ(store.GetInt("pending_crowns", 9), 0);
    EXPECT_EQ(store.flushCount(), 3);
}

TEST_F(GameDataValues, QueuedCrownsAreTakenOnce) {
    GameData::QueueCrowns(0);
    GameData::QueueCrowns(-3);
    EXPECT_EQ(GameData::PendingCrownsToGrant(), 0);
    // Queueing zero or less is ignored entirely, so no key appears.
    EXPECT_FALSE(store.HasKey("pending_crowns"));
    GameData::QueueCrowns(10);
    GameData::QueueCrowns(4);
    EXPECT_EQ(GameData::ConsumeQueuedCrowns(), 14);
    EXPECT_EQ(GameData::ConsumeQueuedCrowns(), 0);
    // Taking the queue returns 10 + 4 and leaves a stored zero rather than removing the key. The
    // second call therefore finds nothing to grant twice.
    EXPECT_EQ(store.GetInt("pending_crowns", 9), 0);
}

TEST(GameDataOnDisk, AnUnlockSurvivesReopeningTheStore) {
    TempDir dir;
    std::string error;
    {
        // The inner block closes this store before the file is opened again, so the values below
        // must come from disk. The scope is declared after the store and thus ends before it.
        auto store = engine::SqliteStore::Open(dir / "save.db", error);
        ASSERT_TRUE(store) << error;
        SaveStore::Scope scope(*store);
        EXPECT_TRUE(GameData::UnlockGod(God::GodOfBlood));
        GameData::set_CrownAmount(30);
    }
    auto store = engine::SqliteStore::Open(dir / "save.db", error);
    ASSERT_TRUE(store) << error;
    SaveStore::Scope scope(*store);
    EXPECT_TRUE(GameData::IsGodUnlocked(God::GodOfBlood));
    EXPECT_TRUE(GameData::IsGodUnlocked(God::GodOfWar));
    EXPECT_EQ(GameData::CrownAmount(), 30);
}

TEST(GameDataTemplates, LookupsFindTheFirstMatchOrNone) {
    engine::Engine e;
    auto& data = e.CreateGameObject("GameData").AddComponent<GameData>();
    engine::Template war{"War", {}}, war2{"War2", {}}, tank{"Tank", {}};
    // Two entries share one god on purpose: the lookup returns the first in list order, so that
    // order matters.
    data.AllGods = {{&war, God::GodOfWar}, {&war2, God::GodOfWar}};
    data.AllUnits = {{&tank, Enums::UnitClassType::Tank}};
    EXPECT_EQ(data.GetGodBlueprint(God::GodOfWar), &war);
    EXPECT_EQ(data.GetGodBlueprint(God::GodOfMagic), nullptr);
    EXPECT_EQ(data.GetUnitBlueprint(Enums::UnitClassType::Tank), &tank);
    EXPECT_EQ(data.GetUnitBlueprint(Enums::UnitClassType::Healer), nullptr);
    EXPECT_EQ(GameData::Instance(), &data);
}

} // namespace
