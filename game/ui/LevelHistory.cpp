/*
 * Gathers what a finished level leaves behind from three places (the saved selection, the in-game
 * panel, the battle manager) and appends it to the installed run history, stamped with that
 * history's seed. A missing panel or manager leaves its fields at the record's defaults.
 */
#include "game/ui/LevelHistory.h"

#include "engine/core/Engine.h"
#include "game/battle/GameManager.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/ui/CanvasController.h"
#include "game/ui/IngameUI.h"

LevelRecord LevelPlayed(bool victory, int extraCrowns) {
    LevelRecord r;
    r.playedAt = HistoryTimeNow();
    // The saved index counts from zero, so index 4 is stored as level 5. Record before moving the
    // selection on, or the wrong level is kept.
    r.level = PlayerData::Levels::SelectedLevelIdx().value() + 1;
    r.god = static_cast<int>(GameData::CurrentSelectedGod());
    r.result = victory ? "victory" : "defeat";
    if (auto* hud = CanvasController::GetPanel<IngameUI>()) {
        r.coins = hud->earnings.coins;
        r.crowns = hud->earnings.crowns;
        r.cards = hud->earnings.cards;
    }
    // Added outside the panel check, so the extra crowns count even without a panel.
    r.crowns += extraCrowns;
    if (GameManager::HasInstance()) {
        GameManager& gm = *GameManager::Instance();
        gm.NoteFightEnded();
        r.islandsWon = gm.defeatedIslands;
        r.gameSeconds = gm.engine().time().time() - gm.levelStartTime;
        r.longestFight = gm.longestFight;
    }
    return r;
}

void RecordLevelPlayed(bool victory, int extraCrowns) {
    RunHistory* history = RunHistory::Installed();
    if (!history) return;
    LevelRecord r = LevelPlayed(victory, extraCrowns);
    r.seed = history->seed;
    history->Append(r);
}
