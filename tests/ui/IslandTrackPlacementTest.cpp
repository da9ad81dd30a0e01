#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/RectTransform.h"
#include "game/data/SaveStore.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/CanvasController.h"
#include "game/ui/IngameUI.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Left and right edge of a rectangle on the screen canvas.
std::pair<float, float> Across(const engine::Transform& t) {
    auto* rt = dynamic_cast<const engine::RectTransform*>(&t);
    if (!rt) return {0, 0};
    const auto c = rt->GetWorldCorners();
    float lo = c[0].x, hi = c[0].x;
    for (const auto& p : c) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    return {lo, hi};
}

// The island track with its widest marker stays right of the pause popup's frame and ribbon,
// and on the screen.
TEST(IslandTrackPlacement, TheTrackAndItsMarkersClearThePausePopup) {
    engine::MemoryStore store;
    SaveStore::Scope scope{store};
    // The HUD at rest: a fresh save would be sliding it in for its first level.
    ReturningPlayer returning;
    engine::Engine engine(nullptr, 3);
    RegisterGameScenes(engine);
    engine.LoadSceneNow(kMainSceneIndex);
    engine.RunFrames(2);
    auto* hud = engine.FindObjectOfType<IngameUI>(true);
    ASSERT_TRUE(hud && hud->islandTrackRect);
    const auto track = Across(*hud->islandTrackRect);
    float half = (track.second - track.first) / 2;
    for (const auto* tmpl : {&hud->islandMarkerBlueprint, &hud->rewardMarkerBlueprint}) {
        auto& marker = engine.Instantiate(*tmpl, hud->islandTrackRect.get());
        const auto m = Across(marker.transform());
        half = std::max(half, (m.second - m.first) / 2);
    }
    const float middle = (track.first + track.second) / 2;
    auto* controller = CanvasController::Instance();
    ASSERT_TRUE(controller);
    auto* pause = CanvasController::Find(controller->popups, "Pause");
    ASSERT_TRUE(pause);
    auto* frame = pause->transform().Find("Frame");
    ASSERT_TRUE(frame);
    const auto* canvas = dynamic_cast<const engine::RectTransform*>(&controller->gameObject().transform());
    ASSERT_TRUE(canvas);
    float frameRight = Across(*frame).second;
    if (auto* ribbon = frame->Find("Ribbon")) frameRight = std::max(frameRight, Across(*ribbon).second);
    EXPECT_GE(middle - half, frameRight) << "a marker reaches over the pause popup's edge";
    EXPECT_LE(middle + half, Across(*canvas).second + 0.5f) << "the track leaves the screen";
}

} // namespace
