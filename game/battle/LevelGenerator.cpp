/*
 * Lays out the islands row by row, fills each with enemies and only then links it to the row
 * below. Start takes the row count from the game manager and passes it to Init, which makes the
 * copies, draws a god for each and hands it on to the spawning step. Finished rows collect in
 * islandsByLevel, whose last entry is the row that the next one attaches to. The start island is
 * linked last, to the front row.
 */
#include "game/battle/LevelGenerator.h"

#include "engine/core/Engine.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/UnitManager.h"
#include "game/data/GameData.h"

#include <string>

using engine::Vector3;

void LevelGenerator::Start() {
    // GameManager::WinIsland ends the level at this same count, so a path that wins one island per
    // row finishes on the top row.
    if (auto* gm = GameManager::Instance()) Init(gm->islandSpawnCount);
}

void LevelGenerator::Init(int amount) {
    Island* start = IslandBlueprint.get();
    if (!start) return;
    if (!copyIsland) {
        engine::Log::Error("LevelGenerator: no way to copy the island blueprint; no islands generated");
        return;
    }
    const Enums::GodType selected = GameData::CurrentSelectedGod();
    GameManager* gm = GameManager::Instance();
    const Vector3 origin = start->transform().position();
    engine::Transform* parent = islandParent.get();

    for (int level = 0; level < amount; ++level) {
        const int count = level + 2;
        const float y = origin.y + 14 + ySpacing * static_cast<float>(level);
        std::optional<Enums::GodType> previousGod;
        std::vector<engine::Ref<Island>> row;
        for (int j = 0; j < count; ++j) {
            // Centres the row on the start island: with xSpacing 3, row 0 has x offsets -1.5 and
            // 1.5, and row 1 has -3, 0 and 3.
            const float x =
                origin.x + xSpacing * static_cast<float>(j) - xSpacing * static_cast<float>(level + 1) * 0.5f;
            Island& island = copyIsland({x, y, origin.z}, parent);
            island.transform().set_rotation({});
            island.gameObject().set_name("Island_" + std::to_string(level) + "_" + std::to_string(j));
            island.UnitsOnIsland.clear();
            island.ConnectedIslands.clear();
            row.emplace_back(&island);
            const Enums::GodType god = GetRandomEnemyGod(selected, previousGod);
            // Only direct neighbours in a row are kept from sharing a god; the memory starts empty
            // again with each row.
            previousGod = god;
            SpawnUnitsOnIsland(island, level, god);
            island.gameObject().SetActive(false);
            if (gm) gm->AllIslands.emplace_back(&island);
        }
        if (level > 0) {
            auto& below = islandsByLevel.back();
            for (size_t k = 0; k < below.size(); ++k) {
                if (Island* b = below[k].get()) {
                    // The push order matters: Island::ClickGo reads index 0 as left and 1 as
                    // right. Each row is one longer than the row below, so island k finds both k
                    // and k + 1.
                    if (k < row.size()) b->ConnectedIslands.push_back(row[k]);
                    if (k + 1 < row.size()) b->ConnectedIslands.push_back(row[k + 1]);
                }
            }
        }
        islandsByLevel.push_back(std::move(row));
    }
    if (!islandsByLevel.empty()) {
        auto& first = islandsByLevel.front();
        for (size_t k = 0; k < 2 && k < first.size(); ++k)
            start->ConnectedIslands.push_back(first[k]);
    }
}

Enums::GodType LevelGenerator::GetRandomEnemyGod(Enums::GodType exclude,
                                                 std::optional<Enums::GodType> avoidRepeat) {
    std::vector<Enums::GodType> candidates;
    for (int v = 1; v < Enums::kGodTypeCount; ++v) {
        auto g = static_cast<Enums::GodType>(v);
        if (g != exclude && (!avoidRepeat || g != *avoidRepeat)) candidates.push_back(g);
    }
    // Reached when avoidRepeat was the only god left besides exclude; the repeat is then allowed,
    // while exclude still holds.
    if (candidates.empty()) {
        for (int v = 1; v < Enums::kGodTypeCount; ++v)
            if (auto g = static_cast<Enums::GodType>(v); g != exclude) candidates.push_back(g);
    }
    if (candidates.empty()) return Enums::GodType::Default;
    return candidates[static_cast<size_t>(engine().random().Range(0, static_cast<int>(candidates.size())))];
}

void LevelGenerator::SpawnUnitsOnIsland(Island& aIsland, int aLevel, Enums::GodType enemyGodType) {
    UnitManager* um = UnitManager::Instance();
    GameData* data = GameData::Instance();
    if (!um || !data) return;
    GameManager* gm = GameManager::Instance();
    engine::Transform* parent = gm ? gm->UnitsParent.get() : nullptr;
    um->SpawnGod(data->GetGodBlueprint(enemyGodType), parent, &aIsland, UnitBase::Team::Enemy, {}, false);
    // Higher rows get more groups and larger ones: row 4 has five groups, each of size 2 to 4, as
    // the upper bound of Range is not included.
    for (int group = 0; group < aLevel + 1; ++group) {
        auto unitClass = static_cast<Enums::UnitClassType>(engine().random().Range(0, 3));
        // Rows 0 to 2 give an empty range here, which yields 2.
        const int size = engine().random().Range(2, aLevel + 1);
        um->SpawnUnits(size, data->GetUnitBlueprint(unitClass), parent, &aIsland, UnitBase::Team::Enemy, {},
                       1, Enums::GodType::Default, false);
    }
}
