#include "engine/ui/EventSystem.h"
#include "game/cards/TemplateCard.h"
#include "game/data/GameData.h"
#include "game/devtools/AutoPlayer.h"
#include "game/progression/ArmoryMenuUI.h"
#include "game/progression/GodMilestones.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/CanvasController.h"
#include "game/ui/MainUI.h"

#include <algorithm>

namespace {

// How new a god is: the crowns the progression track asks for it (the starting god none).
int Newness(const GodMilestones* track, int god) {
    return track ? std::max(track->CrownsToUnlock(static_cast<Enums::GodType>(god)), 0) : god;
}

// The newest unlocked god, newer than the selected one and not seen before; 0 for none. Gods
// the track ranks alike go by their type.
int GodToPick(const GodMilestones* track, int seen) {
    const int selected = static_cast<int>(GameData::CurrentSelectedGod());
    int best = 0;
    for (int god = 1; god < Enums::kGodTypeCount; ++god) {
        if (god == selected || (seen & (1 << god)) ||
            !GameData::IsGodUnlocked(static_cast<Enums::GodType>(god)))
            continue;
        if (Newness(track, god) <= Newness(track, selected)) continue;
        if (!best || Newness(track, god) >= Newness(track, best)) best = god;
    }
    return best;
}

engine::Button* ButtonOf(const engine::Ref<BottomBarButton>& b) {
    return b ? b->gameObject().GetComponent<engine::Button>() : nullptr;
}

} // namespace

bool AutoPlayer::TapArmory() {
    auto* armory = CanvasController::GetPanel<ArmoryMenuUI>();
    auto* bar = CanvasController::GetOverlay<BottomBarUI>();
    if (!armory || !bar || !bar->gameObject().activeInHierarchy()) return false;
    auto& events = engine::EventSystem::Of(engine_);
    auto tap = [&](engine::Button* b, std::string what) {
        if (!b || !events.CanTap(*b) || !events.TapButton(*b)) return false;
        lastTap_ = std::move(what);
        return true;
    };
    if (armory->gameObject().activeInHierarchy()) {
        if (armoryTarget_) {
            const auto god = static_cast<Enums::GodType>(armoryTarget_);
            for (size_t i = 0; i < armory->allHeroes.size(); ++i) {
                TemplateCard* card =
                    armory->allHeroes[i].godType == god ? armory->CardFor(static_cast<int>(i)) : nullptr;
                if (card && tap(card->selectButton.get(), std::string("armory god ") + GodTypeName(god))) {
                    armoryTarget_ = 0;
                    return true;
                }
            }
            // The panel may still be sliding in; a god with no card to tap is given up on.
            if (CanvasController::AnimationCount() > 0) return false;
            armoryTarget_ = 0;
        }
        return tap(ButtonOf(bar->levelBtn), "armory back");
    }
    auto* menu = CanvasController::GetPanel<MainUI>();
    if (!menu || !menu->gameObject().activeInHierarchy()) return false;
    const int god = GodToPick(GodMilestones::Find(engine_.resources()).get(), armoryPicked_);
    if (!god || !tap(ButtonOf(bar->armoryMenuBtn), "armory")) return false;
    // Once per newly unlocked god, whatever happens in the armory, so the step never loops; the
    // gods unlocked by now are all seen, so an older one is not gone for after this.
    armoryPicked_ |= (1 << god) | GameData::UnlockedGodsMask();
    armoryTarget_ = god;
    return true;
}
