/*
 * Sends each kind's CloseOtherElements to the matching close-all of the CanvasController, doing
 * nothing when there is no controller, and gives overlays their own close rules.
 */
#include "game/ui/CanvasController.h"
#include "game/ui/UI_Overlay.h"
#include "game/ui/UI_Panel.h"
#include "game/ui/UI_Popup.h"

void UI_Panel::CloseOtherElements() {
    if (auto* c = CanvasController::Instance()) c->CloseAllPanels();
}

void UI_Popup::CloseOtherElements() {
    if (auto* c = CanvasController::Instance()) c->CloseAllPopups();
}

void UI_Overlay::CloseOtherElements() {
    if (auto* c = CanvasController::Instance()) c->CloseAllOverlays();
}

bool UI_Overlay::ClosesWithoutAnimation() const {
    // Tests aClose(), not animCloseName as the base does, so an empty name falls back to the
    // default state instead of skipping the animation.
    return !anim || aClose() == "SKIPANIMATION" || aClose().empty();
}

void UI_Overlay::PlayCloseState() {
    anim->Play(aClose());
}
