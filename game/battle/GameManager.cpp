/*
 * Watches the island the player's army stands on and moves the level on from that one piece of
 * state. Start points _currentIsland at the start island and leads into the menu or the first run;
 * afterwards the fixed step reads that island's roster and, while the status is Combat, declares
 * the win or the loss. Talents take a path of their own: StartTalents checks them and keeps them
 * for the level, and ApplyTalentsTo hands them to the player's combatants. Islands and units are
 * held through references that can be empty, so they are tested before use.
 */
#include "game/battle/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/battle/AnimatorStates.h"
#include "game/battle/CameraManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/UnitManager.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/feedback/SoundManager.h"
#include "game/foundation/EngineHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// Being on the roster is what counts here; health is not looked at. The walk runs from the back so
// that erasing entry i moves only entries already visited, and it stops at the first match, so
// gone entries nearer the front may stay until a later call. Without a current island the answer
// is false for either team.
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

// Clears the old god first, so playerGod ends up empty, not stale, when the island has none. With
// several, the first in roster order is taken.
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

// ---- talents --------------------------------------------------------------------------------

namespace {

// Talents a battle can use: factors above 0, a chance from 0 to 1, a regeneration of 0 or more.
// Anything else is one warning and the neutral value.
TalentBonuses Checked(TalentBonuses t) {
    // Corrects the field in place through the reference. The isfinite test is needed besides the
    // comparison, since infinity is also above 0.
    auto factor = [](const char* name, float& f) {
        if (std::isfinite(f) && f > 0) return;
        engine::Log::Warning(std::string("Talent bonus ") + name + " " + std::to_string(f) +
                             " must be above 0; using 1");
        f = 1;
    };
    factor("healthMultiplier", t.healthMultiplier);
    factor("damageMultiplier", t.damageMultiplier);
    factor("attackSpeedMultiplier", t.attackSpeedMultiplier);
    factor("moveSpeedMultiplier", t.moveSpeedMultiplier);
    // Written as a negated range so that NaN, which fails every comparison, is caught too. The
    // value goes to the nearer end: 1.4 becomes 1, -0.2 becomes 0, and NaN becomes 0 because it is
    // not above 1.
    if (!(t.critChance >= 0 && t.critChance <= 1)) {
        float to = t.critChance > 1 ? 1.0f : 0.0f;
        engine::Log::Warning("Talent bonus critChance " + std::to_string(t.critChance) +
                             " must be from 0 to 1; using " + std::to_string(to));
        t.critChance = to;
    }
    if (!(t.regenPerSecond >= 0) || !std::isfinite(t.regenPerSecond)) {
        engine::Log::Warning("Talent bonus regenPerSecond " + std::to_string(t.regenPerSecond) +
                             " must be 0 or more; using 0");
        t.regenPerSecond = 0;
    }
    return t;
}

} // namespace

// The talents and the started flag must be set before the loop at the end, because ApplyTalentsTo
// returns early until talentsStarted_ is true. An unset playerTalents gives the neutral bonuses,
// which are not logged. Chance and regeneration are stored as shares and logged as percentages:
// 0.15 prints as 15%.
void GameManager::StartTalents() {
    levelTalents_ = playerTalents ? Checked(playerTalents()) : TalentBonuses{};
    talentsStarted_ = true;
    if (levelTalents_ != TalentBonuses{}) {
        const TalentBonuses& t = levelTalents_;
        char line[256];
        std::snprintf(line, sizeof line,
                      "Talents this level: health x%.2f, damage x%.2f, attack speed x%.2f, move speed x%.2f, "
                      "critical %.0f%%, regeneration %.1f%%/s",
                      static_cast<double>(t.healthMultiplier), static_cast<double>(t.damageMultiplier),
                      static_cast<double>(t.attackSpeedMultiplier),
                      static_cast<double>(t.moveSpeedMultiplier), static_cast<double>(t.critChance * 100),
                      static_cast<double>(t.regenPerSecond * 100));
        engine::Log::Info(line);
    }
    UnitManager* um = unitManager.get();
    if (!um && UnitManager::HasInstance()) um = UnitManager::Instance();
    if (!um) return;
    for (UnitBase* u : um->GetTeamUnits(UnitBase::Team::Player))
        ApplyTalentsTo(*u);
}

// The talentsApplied test matters because the bonuses are multiplied into the unit's own numbers:
// a second pass with a move speed factor of 1.2 would leave a god at 1.44 times its speed.
void GameManager::ApplyTalentsTo(UnitBase& unit) const {
    if (!talentsStarted_ || unit.team != UnitBase::Team::Player || unit.talentsApplied) return;
    unit.ApplyTalents(levelTalents_, talentCritMultiplier);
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
    // A new player goes straight into the first level; everyone else meets the menu. A scene
    // without screens (the fight lab, a battle alone) has neither.
    auto* s = Screens();
    // The first run returns before the menu line, so only one of the two openings happens.
    if (s && s->HasScreens() && PlayerData::Levels::IsFirstTimeStarting().value()) {
        StartFirstRun();
        return;
    }
    if (s) s->OpenMainMenu();
}

// The go buttons may be partly hidden: one active entry in the island's UI is enough.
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
        // The reference is captured by value and tested again inside, because the island may be
        // gone by the time the delay ends.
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

void GameManager::FixedUpdate() {
    // The two checks are chained, so one step declares at most one result.
    if (CurrentStatus != Enums::GameStatus::Combat) return;
    // The enemy side first: both sides gone in the same frame is a win.
    if (!AnyAliveOnCurrentIsland(UnitBase::Team::Enemy))
        WinIsland();
    else if (!AnyAliveOnCurrentIsland(UnitBase::Team::Player))
        LoseIsland();
}

// Applies to gods of either team that are in the Buffing state. The loop runs over a copy of the
// roster, so a change to the real one meanwhile cannot upset it.
void GameManager::EndGodBuffs() {
    Island* island = _currentIsland.get();
    if (!island) return;
    for (auto& ref : std::vector<engine::Ref<UnitBase>>(island->UnitsOnIsland)) {
        God* god = ref ? ref->AsGod() : nullptr;
        if (!god || god->_state != Enums::UnitState::Buffing) continue;
        god->StopAllRoutines();
        // The heal routine was just stopped and can no longer clear its own flag, so it is cleared
        // here.
        god->isBuffingOthers = false;
        god->_state = Enums::UnitState::Wander;
        god->PickNewTarget();
        god->PlayAnim(animator_states::Walk);
        // Without a card the god's damage, attack speed and dodge boosts count as 1 from here on.
        god->myCardData.reset();
        if (auto* fx = god->empoweredVFX.get()) fx->SetActive(false);
    }
}
