#include "game/battle/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"

namespace {
engine::Ref<GameManager> gInstance;
}

GameManager* GameManager::Instance() {
    engine::Engine* e = engine::Engine::Current();
    if (GameManager* g = gInstance.get(); g && e && &g->engine() == e) return g;
    GameManager* found = e ? e->FindObjectOfType<GameManager>() : nullptr;
    if (!found) {
        engine::Log::Error("No instance of GameManager found in scene!");
        return nullptr;
    }
    gInstance = found;
    return found;
}

void GameManager::Awake() {
    if (!gInstance || &gInstance->engine() != &engine()) gInstance = this;
}

void GameManager::OnDestroy() {
    if (gInstance.get() == this) gInstance.reset();
}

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
