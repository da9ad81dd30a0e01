#include "game/battle/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"

bool GameManager::AnyAliveOnCurrentIsland(UnitBase::Team team) {
    Island* island = _currentIsland.get();
    if (!island) return false;
    auto& roster = island->UnitsOnIsland;
    for (size_t i = roster.size(); i-- > 0;) {
        UnitBase* u = roster[i].get();
        if (!u) {
            roster.erase(roster.begin() + static_cast<long>(i));
            continue;
        }
        if (u->team == team) return true;
    }
    return false;
}

void GameManager::AssignPlayerGod() {
    playerGod.reset();
    Island* island = _currentIsland.get();
    if (!island) return;
    for (auto& ref : island->UnitsOnIsland) {
        UnitBase* u = ref.get();
        if (u && u->team == UnitBase::Team::Player && u->AsGod()) {
            playerGod = u->AsGod();
            return;
        }
    }
}

void GameManager::ShowIslandInfo(bool aValue) {
    for (auto& ref : AllIslands)
        if (auto* island = ref.get()) island->ShowIslandInfo(aValue);
}
