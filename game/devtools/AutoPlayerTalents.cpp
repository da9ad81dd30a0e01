// The built-in player's visit to the talent cards between levels.
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/devtools/AutoPlayer.h"
#include "game/progression/TalentCardsUI.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/CanvasController.h"
#include "game/ui/MainUI.h"

namespace {

// Null when the reference is unset or its object has no Button; the callers check for that before
// tapping.
engine::Button* ButtonOf(const engine::Ref<BottomBarButton>& b) {
    return b ? b->GetComponent<engine::Button>() : nullptr;
}

} // namespace

// Makes at most one tap per call and returns true only if it landed, so a visit spreads over many
// frames: open, then draw and skip in turn, then back.
bool AutoPlayer::TapTalentCards() {
    auto& events = engine::EventSystem::Of(engine_);
    auto* bar = CanvasController::GetOverlay<BottomBarUI>();
    if (!bar || !bar->gameObject().activeInHierarchy()) return false;
    auto* cards = CanvasController::GetPanel<TalentCardsUI>();
    if (cards && cards->gameObject().activeInHierarchy()) {
        // Tested before isPulling(), so the stats can be skipped even while the pull still counts
        // as running.
        if (cards->isShowingStats()) {
            if (!cards->skipButton || !events.TapButton(*cards->skipButton)) return false;
            lastTap_ = "talent cards skip";
            return true;
        }
        if (cards->isPulling()) return false;
        // The price shows on the button: a player draws while it is not red.
        if (cards->pullCardButton && cards->pullCardButton->gameObject().activeInHierarchy() &&
            events.CanTap(*cards->pullCardButton)) {
            if (!events.TapButton(*cards->pullCardButton)) return false;
            lastTap_ = "talent cards draw";
            return true;
        }
        auto* back = ButtonOf(bar->levelBtn);
        if (!back || !events.CanTap(*back) || !events.TapButton(*back)) return false;
        // Set only once the back tap has landed. Without it the menu branch below would open the
        // cards again as long as CanUpgrade() holds.
        talentCardsVisited_ = true;
        lastTap_ = "talent cards back";
        return true;
    }
    auto* menu = CanvasController::GetPanel<MainUI>();
    if (talentCardsVisited_ || !menu || !menu->gameObject().activeInHierarchy()) return false;
    // Leaves the visited flag alone, so a later call can still open the cards.
    if (!TalentCardsUI::CanUpgrade()) return false;
    auto* open = ButtonOf(bar->skillsBtn);
    if (!open || !events.CanTap(*open) || !events.TapButton(*open)) return false;
    lastTap_ = "talent cards open";
    return true;
}
