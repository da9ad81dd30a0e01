#pragma once
#include "engine/core/Resources.h"
#include "game/data/Enums.h"
#include "game/data/Event.h"
#include "game/foundation/Singleton.h"

#include <vector>

// Game-wide saved state outside the player catalogue (unlocked and selected gods, crowns, the
// island reached), read and written straight through the store under unprefixed keys; and the
// scene singleton that holds the god and soldier templates.
class GameData : public Singleton<GameData> {
  public:
    static constexpr const char* UnlockedMaskKey = "UnlockedGodsMask";
    static constexpr const char* CrownAmountKey = "crown_amount";
    static constexpr const char* PendingCrownsKey = "pending_crowns";
    static constexpr const char* SelectedGodKey = "CurrentSelectedGod";
    // Crown counts stay within 0 and this, so a balance plus the pending crowns fits an int.
    static constexpr int kMaxCrowns = 1'000'000'000;
    // The island index a save may hold.
    static constexpr int kMaxIslandIndex = 1'000'000;
    // Only the god of war is unlocked on a fresh install.
    static constexpr int DefaultUnlockedMask = 2;

    // A god template and the god type its record declares.
    struct GodBlueprint {
        const engine::Template* blueprint = nullptr;
        Enums::GodType myType = Enums::GodType::Default;
    };
    // A soldier template and the soldier class its record declares.
    struct UnitBlueprint {
        const engine::Template* blueprint = nullptr;
        Enums::UnitClassType unitClass = Enums::UnitClassType::Tank;
    };

    // Soldier and god templates, filled by the game scene.
    std::vector<UnitBlueprint> AllUnits;
    std::vector<GodBlueprint> AllGods;

    // The first god template of that type, or none.
    const engine::Template* GetGodBlueprint(Enums::GodType godType) const;
    // The first soldier template of that class, or none.
    const engine::Template* GetUnitBlueprint(Enums::UnitClassType unitType) const;

    // Bit n set: the god of type n is unlocked. Writes flush the store.
    // Read with bits of no god cleared and the God of War's always set (reported when changed).
    static int UnlockedGodsMask();
    static void set_UnlockedGodsMask(int mask);
    // A stored value that is no god, or a locked one, reads as the God of War (reported).
    static Enums::GodType CurrentSelectedGod();
    static void set_CurrentSelectedGod(Enums::GodType god);
    // Until written, the same as CurrentSelectedGod at the moment of reading.
    static Enums::GodType CurrentKilledGod();
    static void set_CurrentKilledGod(Enums::GodType god);
    static int CurrentIslandIndex();
    static void set_CurrentIslandIndex(int index);
    static float CurrentHealth();
    static void set_CurrentHealth(float health);
    static float MaxHealth();
    static void set_MaxHealth(float health);
    static float EnemyHealthBoostPerWin();
    static void set_EnemyHealthBoostPerWin(float boost);
    // Crowns owned, 0 to kMaxCrowns; writes store the nearest of those and flush the store.
    static int CrownAmount();
    static void set_CrownAmount(int amount);
    // Crowns won but not yet shown on the progression track, 0 to kMaxCrowns as above, flushed.
    static int PendingCrownsToGrant();
    static void set_PendingCrownsToGrant(int amount);

    static bool IsGodUnlocked(Enums::GodType god);
    // Unlocks a god: true when it was locked until now (the event is raised), false otherwise.
    static bool UnlockGod(Enums::GodType god);
    // Adds crowns to the pending count, saturating at kMaxCrowns; 0 or less does nothing.
    static void QueueCrowns(int amount);
    // Takes every pending crown: returns the count and leaves 0.
    static int ConsumeQueuedCrowns();

    // Raised with the god that was just unlocked.
    static Event<Enums::GodType>& OnGodUnlockedChanged();

    // Draw-order counters: each read adds one and returns the new value. Not saved.
    static int SortingLayerCharacters() { return ++_SortingLayerCharacters; }
    static int SortingLayerRooms() { return ++_SortingLayerRooms; }

  private:
    static inline int _SortingLayerCharacters = 500;
    static inline int _SortingLayerRooms = 100;
};
