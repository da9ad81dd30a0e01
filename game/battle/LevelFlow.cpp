// The level's sequence, run by the flow controller: the opening with its two card picks, the
// reward and card pick after a won island, the result popups, and the travel to the next island.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/battle/CameraManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/UnitManager.h"
#include "game/data/Analytics.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/feedback/FeedbackManager.h"
#include "game/foundation/EngineHelper.h"
#include "game/foundation/RoutineHelper.h"

#include <algorithm>
#include <utility>

using Popup = LevelScreens::Popup;

engine::Routine GameManager::WaitFrames(float seconds) {
    return EngineHelper::WaitSecondsRespectPause(seconds);
}

std::shared_ptr<engine::Signal> GameManager::QueueTurn() {
    auto turn = std::make_shared<engine::Signal>();
    if (auto* s = Screens())
        s->Enqueue([turn] { turn->Fire(); });
    else
        turn->Fire();
    return turn;
}

void GameManager::ReleaseQueue() {
    if (auto* s = Screens()) s->ReleaseQueue();
}

std::shared_ptr<engine::Signal> GameManager::OpenPopup(Popup popup) {
    auto closed = std::make_shared<engine::Signal>();
    if (auto* s = Screens()) s->OpenPopup(popup, [closed] { closed->Fire(); });
    return closed;
}

void GameManager::OpenResultLater(Popup popup) {
    RoutineHelper::DelayedCall(1, [s = screens, popup] {
        if (s) s->OpenPopup(popup);
    });
}

// ---- the opening ----------------------------------------------------------------------------

void GameManager::StartFirstRun() {
    if (auto* s = Screens()) s->OpenLevelPanel();
    PlayerData::Levels::IsFirstTimeStarting().set_value(false);
    GameData* data = GameData::HasInstance() ? GameData::Instance() : nullptr;
    if (!data && engine().FindObjectOfType<GameData>()) data = GameData::Instance();
    const engine::Template* blueprint =
        data ? data->GetGodBlueprint(GameData::CurrentSelectedGod()) : nullptr;
    UnitManager* um = unitManager.get();
    if (!um && UnitManager::HasInstance()) um = UnitManager::Instance();
    if (Island* island = _currentIsland.get(); blueprint && StartIsland && island && um) {
        um->SpawnGod(blueprint, UnitsParent.get(), island, UnitBase::Team::Player, engine::Color::white(),
                     true);
        for (auto& ref : island->UnitsOnIsland)
            if (UnitBase* u = ref.get(); u && u->team == UnitBase::Team::Player && u->AsGod()) {
                island->islandGod = u->AsGod();
                break;
            }
    }
    Init();
}

void GameManager::Init() {
    levelStartTime = engine().time().time();
    AssignPlayerGod();
    StartTalents();
    CurrentStatus = Enums::GameStatus::Idle;
    // The scene may have listed the start island already; once is enough.
    if (Island* start = StartIsland.get();
        start &&
        std::none_of(AllIslands.begin(), AllIslands.end(), [start](auto& r) { return r.get() == start; }))
        AllIslands.emplace_back(start);
    ShowIslandInfo(false);
    isPause = true;
    Analytics::ReportGameStarted(PlayerData::Levels::SelectedLevelIdx().value());
    StartRoutine(Opening());
}

engine::Routine GameManager::Opening() {
    co_await WaitFrames(0.15f);
    // Both picks take their place in the queue now; each card popup releases it as it closes.
    StartRoutine(IntroCardPick(true));
    StartRoutine(IntroCardPick(false));
}

engine::Routine GameManager::IntroCardPick(bool first) {
    auto turn = QueueTurn();
    co_await *turn;
    auto* s = Screens();
    if (first && PlayerData::Tutorials::ShouldSelectIntroCard().value() && s) {
        s->ShowTutorialStep("SelectCardIntro");
        s->ShowCardInfoText(false);
    }
    if (s) {
        if (!first) s->ShowCardInfoText(true);
        s->PrepareCardPick(LevelScreens::CardPick::IntroUnits);
    }
    auto closed = OpenPopup(Popup::UnitSpawnPopup);
    co_await *closed;
    s = Screens();
    if (first) {
        // The flag is spent only on a step the player saw and did.
        auto& flag = PlayerData::Tutorials::ShouldSelectIntroCard();
        if (flag.value() && s && s->HideTutorialStep("SelectCardIntro")) {
            flag.set_value(false);
            s->ShowCardInfoText(false);
        }
        co_return;
    }
    // The end of the opening: the islands to choose from come up.
    RevealConnectedIslands();
    if (auto* cam = camera()) cam->FocusOnIsland(StartIsland.get(), 0, 0);
    if (s) s->ShowWaveBar();
    co_await WaitFrames(1);
    isPause = false;
    ShowConnectedInfoBars(true);
    StartRoutine(OfferNextIsland(true));
}

engine::Routine GameManager::OfferNextIsland(bool tutorial) {
    auto turn = QueueTurn();
    co_await *turn;
    // Not once the army is on its way: a quick player may go before the step comes up, and the
    // step waits for the next first island.
    if (tutorial && PlayerData::Tutorials::ShouldSelectEnemy().value())
        RoutineHelper::DelayedCall(1, [s = screens] {
            if (s && HasInstance() && Instance()->IsChoosingIsland() &&
                PlayerData::Tutorials::ShouldSelectEnemy().value())
                s->ShowTutorialStep("SelectFirstEnemy");
        });
    if (Island* island = _currentIsland.get()) island->ShowIslandInfo(true);
    ShowCardHand();
    ReleaseQueue();
}

void GameManager::ShowCardHand() {
    auto* s = Screens();
    if (!s) return;
    engine::Ref<GameManager> self(this);
    s->ShowCardHand([self] {
        if (self && self->IsChoosingIsland()) self->ShowCardHand();
    });
}

// ---- the end of a fight ---------------------------------------------------------------------

void GameManager::WinIsland() {
    // A lost level stays lost: a shot still in flight may take the last enemy afterwards.
    if (hasWonGame || hasLostGame) return;
    NoteFightEnded();
    ++defeatedIslands;
    if (defeatedIslands >= islandSpawnCount) {
        hasWonGame = true;
        isPause = true;
        // The last kill of the level plays out slowly.
        FeedbackManager::SlowMotion(0.15f, 0.5f, 0.35f, 0.3f);
        if (auto* cam = camera()) cam->StopFollowing();
        StartRoutine(LastIslandRewards());
        return;
    }
    CurrentStatus = Enums::GameStatus::Idle;
    isPause = true;
    HeroSkillUnlocked = false;
    if (auto* s = Screens()) {
        s->HideCombatStatusBar();
        s->ShowWaveBar();
    }
    // Three strands side by side, in this order within their frames.
    StartRoutine(RevealAfterWin());
    StartRoutine(RewardsAfterWin());
    StartRoutine(CardPickAfterWin());
}

engine::Routine GameManager::RevealAfterWin() {
    co_await WaitFrames(1);
    RevealConnectedIslands();
    if (auto* cam = camera()) cam->FocusOnIsland(_currentIsland.get(), 0, 0);
    EngineHelper::RunAfterDelay(*this, 0.3f, [this] { ShowConnectedInfoBars(true); });
    for (auto& ref : std::exchange(KilledUnits, {}))
        if (UnitBase* u = ref.get()) u->Respawn();
    EndGodBuffs();
}

engine::Routine GameManager::RewardsAfterWin() {
    co_await WaitFrames(1);
    if (Island* island = _currentIsland.get()) island->GiveIslandRewards();
}

engine::Routine GameManager::LastIslandRewards() {
    // The last island pays the row its info bar showed, as every island before it, and only
    // then does the victory open.
    co_await WaitFrames(1);
    auto paid = std::make_shared<engine::Signal>();
    Island* island = _currentIsland.get();
    if (island && island->GiveIslandRewards([paid] { paid->Fire(); }) > 0) {
        co_await *paid;
        co_await WaitFrames(kVictoryAfterRewards);
    }
    if (auto* s = Screens()) s->OpenPopup(Popup::Victory);
}

engine::Routine GameManager::CardPickAfterWin() {
    co_await WaitFrames(2);
    auto turn = QueueTurn();
    co_await *turn;
    if (auto* s = Screens()) {
        s->PrepareCardPick(LevelScreens::CardPick::Normal);
        s->OpenPopup(Popup::UnitSpawnPopup);
    }
    co_await WaitFrames(0.1f);
    if (Island* island = _currentIsland.get(); island && Screens())
        for (auto& ref : island->ConnectedIslands)
            if (ref) Screens()->ChangeWinChance(*ref);
    // The card popup releases the queue when it closes; the choice of the next island follows.
    StartRoutine(OfferNextIsland(false));
    isPause = false;
}

void GameManager::NoteFightEnded() {
    if (fightStartTime < 0) return;
    longestFight = std::max(longestFight, engine().time().time() - fightStartTime);
    fightStartTime = -1;
}

void GameManager::LoseIsland() {
    if (hasLostGame || hasWonGame) return;
    NoteFightEnded();
    hasLostGame = true;
    isPause = true;
    if (auto* cam = camera()) cam->StopFollowing();
    if (auto* s = Screens()) s->HideCombatStatusBar();
    OpenResultLater(Popup::GameOver);
}

// ---- travel ---------------------------------------------------------------------------------

void GameManager::Travel(Island& from, Island& to, int dir) {
    StartRoutine(TravelSequence(engine::Ref<Island>(&from), engine::Ref<Island>(&to), dir));
}

engine::Routine GameManager::TravelSequence(engine::Ref<Island> from, engine::Ref<Island> to, int dir) {
    co_await engine::WaitSeconds{0.6f};
    if (!from) co_return;
    isPause = true;

    // The island not chosen slides off sideways and goes.
    size_t other = dir == 1 ? 0 : 1;
    if (other < from->ConnectedIslands.size())
        if (Island* away = from->ConnectedIslands[other].get()) {
            engine::Ref<engine::GameObject> go(&away->gameObject());
            engine::Vector3 target =
                away->transform().position() + engine::Vector3{dir == 1 ? -25.0f : 25.0f, 0, 0};
            engine::Tween::Move(away->transform(), target, 4).SetEase(engine::Ease::OutQuad).OnComplete([go] {
                if (go) go->SetActive(false);
            });
        }
    RoutineHelper::DelayedCall(0.1f, [] {
        if (HasInstance()) Instance()->ShowIslandInfo(false);
    });

    co_await WaitFrames(0.25f);
    if (!from) co_return;
    // The god card offer is a step like any card offer: one still open (an island reward
    // granted late) would otherwise be replaced without ever closing, and the step queue would
    // wait for it for good.
    if (auto s = screens; HeroSkillUnlocked && s && s->HasScreens()) {
        auto turn = QueueTurn();
        co_await *turn;
        auto closed = std::make_shared<engine::Signal>();
        s->OpenPopup(Popup::GodCardsPopup, [closed, s] {
            closed->Fire();
            s->ReleaseQueue();
        });
        co_await *closed;
        if (!from) co_return;
    }
    // With a god card picked, the win chances are shown again before leaving.
    float wait = 0;
    if (HeroSkillUnlocked) {
        if (auto* s = Screens())
            for (auto& ref : from->ConnectedIslands)
                if (ref) s->ChangeWinChance(*ref);
        wait = 1.2f;
    }
    co_await WaitFrames(wait);
    if (!from || !to) co_return;

    if (auto* s = Screens()) s->AdvanceIslandPath();
    to->SetStartPosition();
    if (UnitManager* um = unitManager.get()) {
        engine::Ref<GameManager> self(this);
        um->SendAllToIsland(to.get(), UnitBase::Team::Player, [self, to] {
            if (self) self->Arrive(to);
        });
        if (CameraManager* cam = camera()) {
            std::vector<engine::Ref<UnitBase>> units;
            for (UnitBase* u : um->GetTeamUnits(UnitBase::Team::Player))
                units.emplace_back(u);
            cam->FollowUnits(std::move(units));
        }
    }
    CurrentStatus = Enums::GameStatus::Transitioning;
    isPause = false;
    RoutineHelper::DelayedCall(0.5f, [from] {
        if (Island* f = from.get())
            for (auto& ref : f->ConnectedIslands)
                if (ref) ref->ShowInfoBar(false);
    });
}

void GameManager::Arrive(engine::Ref<Island> target) {
    Island* to = target.get();
    if (!to) return;
    _currentIsland = to;
    CurrentStatus = Enums::GameStatus::Combat;
    fightStartTime = engine().time().time();
    to->SetStartPositionPlayerUnits();
    if (UnitManager* um = unitManager.get())
        um->StartRoutine(um->WaitForFormation(target, UnitBase::Team::Player, [target] {
            if (target) target->ComabatStart();
        }));
    if (auto* s = Screens()) s->HideWaveBar();
}
