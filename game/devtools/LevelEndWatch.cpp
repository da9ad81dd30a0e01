/*
 * Reports a finished level once, on the first frame its victory or defeat popup is seen open.
 * open_ remembers that the popup was already reported and is cleared when neither shows, ready for
 * the next level.
 */
#include "game/devtools/LevelEndWatch.h"

#include "game/data/PlayerData.h"
#include "game/devtools/AutoPlayer.h"
#include "game/ui/CanvasController.h"

std::optional<LevelEndWatch::End> LevelEndWatch::AfterFrame(engine::Engine& engine) {
    auto* c = CanvasController::HasInstance() ? CanvasController::Instance() : nullptr;
    std::optional<bool> victory;
    // Defeat is looked at last, so it wins if both popups are open.
    if (c)
        for (bool won : {true, false}) {
            auto* popup = CanvasController::Find(
                c->popups, CanvasController::NameOf(won ? CanvasController::Popups::Victory
                                                        : CanvasController::Popups::GameOver));
            if (popup && popup->activeInHierarchy()) victory = won;
        }
    if (!victory) {
        open_ = false;
        return std::nullopt;
    }
    if (open_) return std::nullopt;
    open_ = true;
    // A won level has moved the selection on to the next one already.
    const int selected = PlayerData::Levels::SelectedLevelIdx().value();
    // If level 3 (index 2) is won, the selection is already 3 and is used as it is; if lost, it is
    // still 2 and gets 1 added.
    return End{*victory ? selected : selected + 1, *victory ? "victory" : "defeat", CombatStateHash(engine)};
}
