#include "game/battle/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/CameraManager.h"
#include "game/battle/FlowHooks.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/UnitManager.h"
#include "game/cards/CardHandOverlay.h"
#include "game/cards/RewardSequenceManager.h"
#include "game/cards/UnitSpawnPopup.h"
#include "game/data/Analytics.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/feedback/SoundManager.h"
#include "game/foundation/EngineHelper.h"
#include "game/foundation/RoutineHelper.h"
#include "game/ui/CanvasController.h"
#include "game/ui/CombatStatusBar.h"
#include "game/ui/IngameUI.h"
#include "game/ui/ScreenLinks.h"

#include <algorithm>

namespace {

using Popups = CanvasController::Popups;

// The screens of a level; a scene without them (the fight lab, tests) goes on without.
CanvasController* Screens() {
    return CanvasController::HasInstance() ? CanvasController::Instance() : nullptr;
}

IngameUI* Hud() {
    return Screens() ? CanvasController::GetPanel<IngameUI>() : nullptr;
}

UnitSpawnPopup* CardPopup() {
    return Screens() ? CanvasController::GetPopup<UnitSpawnPopup>() : nullptr;
}

void OpenPopup(Popups popup, CanvasController::Callback onClose = nullptr) {
    if (Screens()) CanvasController::Open(popup, std::move(onClose));
}

RewardSequenceManager* Sequence() {
    return RewardSequenceManager::HasInstance() ? RewardSequenceManager::Instance() : nullptr;
}

// Queues a step; without a sequence the step runs at once.
void Enqueue(RewardSequenceManager::Step step) {
    if (auto* s = Sequence())
        s->EnqueueReward(std::move(step));
    else if (step)
        step();
}

// The running step is done.
void ReleaseSequence() {
    if (auto* s = Sequence()) s->OnRewardFinished();
}

void SetCardInfoText(bool show) {
    if (auto* popup = CardPopup(); popup && popup->infoText) popup->infoText->SetActive(show);
}

void HideCombatStatusBar() {
    if (CombatStatusBar::HasInstance()) CombatStatusBar::Instance()->Hide();
}

void ShowWaveBar() {
    if (auto* hud = Hud()) hud->ShowWaveBar();
}

} // namespace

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

// ---- the opening ----------------------------------------------------------------------------

void GameManager::Start() {
    engine().platform().SetTargetFrameRate(30);
    SoundManager::PlayMusic("MainMenuBG");
    // Every level is a fresh scene, so the island track starts again from its first island.
    GameData::set_CurrentIslandIndex(0);
    _currentIsland = StartIsland;
    if (auto* cam = camera(); cam && StartIsland)
        cam->FocusOnIsland2(&StartIsland->gameObject(), 0, 1.8f, 17, 5);
    if (Screens()) {
        CanvasController::Open(CanvasController::Overlays::BottomBar);
        CanvasController::Open(CanvasController::Panels::Main);
    }
}

void GameManager::Init() {
    AssignPlayerGod();
    CurrentStatus = Enums::GameStatus::Idle;
    // The scene may have listed the start island already; once is enough.
    if (Island* start = StartIsland.get();
        start &&
        std::none_of(AllIslands.begin(), AllIslands.end(), [start](auto& r) { return r.get() == start; }))
        AllIslands.emplace_back(start);
    ShowIslandInfo(false);
    isPause = true;
    Analytics::ReportGameStarted(PlayerData::Levels::SelectedLevelIdx().value());
    EngineHelper::RunAfterDelay(*this, 0.15f, [this] {
        Enqueue([this] { IntroCardPick(true); });
        Enqueue([this] { IntroCardPick(false); });
    });
}

void GameManager::IntroCardPick(bool first) {
    auto& tutorial = PlayerData::Tutorials::ShouldSelectIntroCard();
    if (first && tutorial.value()) {
        screen_links::ShowTutorialStep("SelectCardIntro");
        SetCardInfoText(false);
    }
    if (!first) SetCardInfoText(true);
    if (auto* popup = CardPopup()) popup->Init(CardSelectionPlace::IntroUnits);
    engine::Ref<GameManager> self(this);
    OpenPopup(Popups::UnitSpawnPopup, [self, first] {
        if (first) {
            auto& flag = PlayerData::Tutorials::ShouldSelectIntroCard();
            if (flag.value()) {
                flag.set_value(false);
                screen_links::HideTutorialStep("SelectCardIntro");
                SetCardInfoText(false);
            }
        } else if (self) {
            self->EndOfOpening();
        }
    });
}

void GameManager::EndOfOpening() {
    RevealConnectedIslands();
    if (auto* cam = camera()) cam->FocusOnIsland(StartIsland.get(), 0, 0);
    ShowWaveBar();
    EngineHelper::RunAfterDelay(*this, 1, [this] {
        isPause = false;
        ShowConnectedInfoBars(true);
        Enqueue([this] {
            if (PlayerData::Tutorials::ShouldSelectEnemy().value())
                RoutineHelper::DelayedCall(1, [] { screen_links::ShowTutorialStep("SelectFirstEnemy"); });
            if (Island* island = _currentIsland.get()) island->ShowIslandInfo(true);
            ShowCardHand();
            ReleaseSequence();
        });
    });
}

void GameManager::ShowCardHand() {
    CardHandOverlay* hand = CardHandOverlay::Find();
    if (!hand || hand->myCards.empty()) return;
    engine::Ref<GameManager> self(this);
    hand->Show([self] {
        if (self && self->IsChoosingIsland()) self->ShowCardHand();
    });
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

void GameManager::WinIsland() {
    // A lost level stays lost: a shot still in flight may take the last enemy afterwards.
    if (hasWonGame || hasLostGame) return;
    ++defeatedIslands;
    if (defeatedIslands >= islandSpawnCount) {
        hasWonGame = true;
        isPause = true;
        if (auto* cam = camera()) cam->StopFollowing();
        RoutineHelper::DelayedCall(1, [] { OpenPopup(Popups::Victory); });
        return;
    }
    CurrentStatus = Enums::GameStatus::Idle;
    isPause = true;
    HeroSkillUnlocked = false;
    HideCombatStatusBar();
    ShowWaveBar();
    EngineHelper::RunAfterDelay(*this, 1, [this] {
        RevealConnectedIslands();
        if (auto* cam = camera()) cam->FocusOnIsland(_currentIsland.get(), 0, 0);
        EngineHelper::RunAfterDelay(*this, 0.3f, [this] { ShowConnectedInfoBars(true); });
        for (auto& ref : std::exchange(KilledUnits, {}))
            if (UnitBase* u = ref.get()) u->Respawn();
        EndGodBuffs();
    });
    EngineHelper::RunAfterDelay(*this, 1, [this] {
        if (Island* island = _currentIsland.get()) island->GiveIslandRewards();
    });
    EngineHelper::RunAfterDelay(*this, 2, [this] {
        Enqueue([this] {
            if (auto* popup = CardPopup()) popup->Init(CardSelectionPlace::Normal);
            OpenPopup(Popups::UnitSpawnPopup);
            EngineHelper::RunAfterDelay(*this, 0.1f, [this] {
                if (Island* island = _currentIsland.get())
                    for (auto& ref : island->ConnectedIslands)
                        if (ref) FlowHooks::ChangeWinChance(*ref);
                Enqueue([this] {
                    if (Island* island = _currentIsland.get()) island->ShowIslandInfo(true);
                    ShowCardHand();
                    ReleaseSequence();
                });
                isPause = false;
            });
        });
    });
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
        god->PlayAnim("Walk");
        god->myCardData.reset();
        if (auto* fx = god->empoweredVFX.get()) fx->SetActive(false);
    }
}

void GameManager::LoseIsland() {
    if (hasLostGame || hasWonGame) return;
    hasLostGame = true;
    isPause = true;
    if (auto* cam = camera()) cam->StopFollowing();
    HideCombatStatusBar();
    RoutineHelper::DelayedCall(1, [] { OpenPopup(Popups::GameOver); });
}
