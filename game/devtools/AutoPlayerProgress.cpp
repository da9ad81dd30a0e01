#include "engine/core/Log.h"
#include "game/data/GameData.h"
#include "game/devtools/AutoPlayer.h"
#include "game/progression/GodProgression.h"
#include "game/ui/CanvasController.h"
#include "game/ui/MainUI.h"

namespace {

// Frames a player waits after a count that unlocked a god, for the unlock card, which comes half
// a second after the count passes the milestone.
constexpr int kUnlockCardFrames = 18;

} // namespace

bool AutoPlayer::ProgressBusy() {
    auto* menu = CanvasController::GetPanel<MainUI>();
    if (!menu || !menu->gameObject().activeInHierarchy()) {
        trackStillFrames_ = 0;
        trackCounted_ = false;
        return false;
    }
    // The unlock card goes by itself; a player waits for it rather than tapping through it.
    if (menu->pullCardObj && menu->pullCardObj->activeInHierarchy()) return true;
    bool counting = false;
    for (auto* track : menu->gameObject().GetComponentsInChildren<GodProgression>(false))
        counting = counting || track->IsCounting();
    if (counting) {
        if (!trackCounted_) maskBeforeCount_ = GameData::UnlockedGodsMask();
        trackCounted_ = true;
        trackStillFrames_ = 0;
        return true;
    }
    if (!trackCounted_) return false;
    // A count that unlocked nobody leaves nothing to wait for; one that did brings the card.
    if (GameData::UnlockedGodsMask() != maskBeforeCount_ && ++trackStillFrames_ < kUnlockCardFrames)
        return true;
    trackCounted_ = false;
    engine::Log::Info("Autoplay: the track has counted its crowns at frame " +
                      std::to_string(engine_.time().frameCount()));
    return false;
}

std::vector<int> AutoPlayer::UnlockedGods() {
    std::vector<int> out;
    for (int god = 1; god < Enums::kGodTypeCount; ++god)
        if (GameData::IsGodUnlocked(static_cast<Enums::GodType>(god))) out.push_back(god);
    return out;
}
