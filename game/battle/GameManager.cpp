#include "game/battle/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/AnimatorStates.h"
#include "game/battle/CameraManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/UnitManager.h"
#include "game/data/GameData.h"
#include "game/feedback/SoundManager.h"
#include "game/foundation/EngineHelper.h"

#include <algorithm>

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

CameraManager* GameManager::camera() const {
    if (auto* c = cameraManager.get()) return c;
    return CameraManager::HasInstance() ? CameraManager::Instance() : nullptr;
}

// ---- the scene start ------------------------------------------------------------------------

void GameManager::Start() {
    engine().platform().SetTargetFrameRate(30);
    SoundManager::PlayMusic("MainMenuBG");
    // Every level is a fresh scene, so the island track starts again from its first island.
    GameData::set_CurrentIslandIndex(0);
    _currentIsland = StartIsland;
    if (auto* cam = camera(); cam && StartIsland)
        cam->FocusOnIsland2(&StartIsland->gameObject(), 0, 1.8f, 17, 5);
    if (auto* s = Screens()) s->OpenMainMenu();
}

bool GameManager::IsChoosingIsland() const {
    if (CurrentStatus != Enums::GameStatus::Idle || isPause || hasWonGame || hasLostGame) return false;
    const Island* island = _currentIsland.get();
    return island &&
           std::any_of(island->UI.begin(), island->UI.end(), [](auto& ui) { return ui && ui->activeSelf(); });
}

void GameManager::RevealConnectedIslands() {
    Island* island = _currentIsland.get();
    if (!island) return;
    for (size_t i = 0; i < island->ConnectedIslands.size() && i < 2; ++i) {
        engine::Ref<Island> next = island->ConnectedIslands[i];
        EngineHelper::RunAfterDelay(*this, i == 0 ? 0.0f : 0.15f, [next] {
            if (next) next->Appear();
        });
    }
}

void GameManager::ShowConnectedInfoBars(bool show) {
    if (Island* island = _currentIsland.get())
        for (auto& ref : island->ConnectedIslands)
            if (ref) ref->ShowInfoBar(show);
}

// ---- the end of a fight ---------------------------------------------------------------------

void GameManager::Update() {
    if (CurrentStatus != Enums::GameStatus::Combat) return;
    // The enemy side first: both sides gone in the same frame is a win.
    if (!AnyAliveOnCurrentIsland(UnitBase::Team::Enemy))
        WinIsland();
    else if (!AnyAliveOnCurrentIsland(UnitBase::Team::Player))
        LoseIsland();
}

void GameManager::EndGodBuffs() {
    Island* island = _currentIsland.get();
    if (!island) return;
    for (auto& ref : std::vector<engine::Ref<UnitBase>>(island->UnitsOnIsland)) {
        God* god = ref ? ref->AsGod() : nullptr;
        if (!god || god->_state != Enums::UnitState::Buffing) continue;
        god->StopAllRoutines();
        god->isBuffingOthers = false;
        god->_state = Enums::UnitState::Wander;
        god->PickNewTarget();
        god->PlayAnim(animator_states::Walk);
        god->myCardData.reset();
        if (auto* fx = god->empoweredVFX.get()) fx->SetActive(false);
    }
}
