/*
 * Turns the Escape key into one step back, picking the topmost thing that can answer it. GoBack
 * tests in layers: running animations and tutorial steps block it, then come the pause and
 * settings popups, then other popups block it, and last come the panels. The order matters because
 * a panel may still be active beneath an open popup.
 */
#include "game/ui/BackKey.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/CanvasController.h"
#include "game/ui/FlowPopups.h"
#include "game/ui/IngameUI.h"
#include "game/ui/TutorialUI.h"

namespace {

using Panels = CanvasController::Panels;
using Popups = CanvasController::Popups;

// Being listed is not enough: the object and its parents must be active. A name that is not found
// counts as closed.
bool IsOpen(const std::vector<engine::Ref<engine::GameObject>>& list, const std::string& name) {
    auto* go = CanvasController::Find(list, name);
    return go && go->activeInHierarchy();
}

bool AnyOpen(const std::vector<engine::Ref<engine::GameObject>>& list) {
    for (auto& go : list)
        if (go && go->activeInHierarchy()) return true;
    return false;
}

} // namespace

void BackKey::Update() {
    if (engine().GetSystem<engine::Input>().GetKeyDown(kKey)) GoBack();
}

bool BackKey::GoBack() {
    auto* c = CanvasController::HasInstance() ? CanvasController::Instance() : nullptr;
    // Taps wait for a screen's motion to end; so does the key.
    if (!c || CanvasController::AnimationCount() > 0) return false;
    // A tutorial step's dim covers every popup: the step is answered (or skipped) first.
    if (TutorialUI::ShownStep() != TutorialUI::TutorialStep::None) return false;
    // Pause and settings must be handled before the AnyOpen test, which would otherwise swallow
    // the key for them too.
    if (IsOpen(c->popups, CanvasController::NameOf(Popups::Pause))) {
        auto* pause = CanvasController::GetPopup<PausePopup>();
        if (!pause) return false;
        if (pause->IsAskingToLeave())
            pause->StayInLevel();
        else
            pause->Resume();
        return true;
    }
    if (IsOpen(c->popups, CanvasController::NameOf(Popups::Settings))) {
        if (auto* settings = CanvasController::GetPopup<SettingsPopup>()) settings->CloseSettings();
        return true;
    }
    // Card offers and results wait for the player's choice.
    if (AnyOpen(c->popups)) return false;
    if (IsOpen(c->panels, CanvasController::NameOf(Panels::Ingame))) {
        if (auto* hud = CanvasController::GetPanel<IngameUI>()) hud->PauseGame();
        return true;
    }
    for (Panels panel : {Panels::TalentCards, Panels::ArmoryMenu, Panels::TrophyRoad})
        if (IsOpen(c->panels, CanvasController::NameOf(panel))) {
            // Going through the bar also moves its selection to Level; opening Main directly is
            // the fallback when there is no bar.
            if (auto* bar = CanvasController::GetOverlay<BottomBarUI>())
                bar->ClickedLevel();
            else
                CanvasController::Open(Panels::Main);
            return true;
        }
    return false;
}
