#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/data/Enums.h"

#include <functional>
#include <optional>
#include <vector>

class Island;

// Builds the level's map when the game scene starts: a triangle of island rows above the start
// island, each island linked to the two diagonally above it and holding an enemy god and army.
class LevelGenerator : public engine::Component {
  public:
    // Builds a fresh island like the blueprint at a world position, under a parent.
    using IslandCopier = std::function<Island&(engine::Vector3 position, engine::Transform* parent)>;

    // The start island; every generated island is a copy of it, and row 0 hangs from it.
    engine::Ref<Island> IslandBlueprint;
    IslandCopier copyIsland;
    float xSpacing = 3;
    float ySpacing = 4;
    engine::Ref<engine::Transform> islandParent;
    std::vector<std::vector<engine::Ref<Island>>> islandsByLevel;

    void Start() override;
    // Generates `amount` rows.
    void Init(int amount);
    // Puts the enemy god and the row's soldier groups on one island.
    void SpawnUnitsOnIsland(Island& aIsland, int aLevel, Enums::GodType enemyGodType);
    // Any god but `exclude` (and, where possible, but `avoidRepeat`), uniformly.
    Enums::GodType GetRandomEnemyGod(Enums::GodType exclude, std::optional<Enums::GodType> avoidRepeat = {});
};
