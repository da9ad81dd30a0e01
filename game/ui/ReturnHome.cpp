#include "game/ui/ReturnHome.h"

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/foundation/RoutineHelper.h"
#include "game/ui/CanvasController.h"
#include "game/ui/IngameUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/ScreenLinks.h"

#include <memory>

namespace {

// How long a retry waits for the reloaded menu before it gives up (real seconds).
constexpr float kRetryPatience = 5;

} // namespace

void ReturnHome(engine::Engine& engine) {
    CanvasController::Open(CanvasController::Panels::Main);
    CanvasController::Open(CanvasController::Overlays::BottomBar);
    // The controller survives scene loads by itself; the reload brings a fresh one.
    if (CanvasController::HasInstance()) engine.Destroy(CanvasController::Instance()->gameObject());
    screen_links::DestroyReloadSurvivors(engine);
    engine.LoadScene(kGameSceneName);
}

void ReturnHomeAndRetry(engine::Engine& engine) {
    // The old scene's menu, gone once the reload has happened.
    engine::Ref<MainUI> oldMenu = CanvasController::GetPanel<MainUI>();
    ReturnHome(engine);
    engine::Engine* e = &engine;
    const float since = engine.time().unscaledTime();
    auto done = std::make_shared<bool>(false);
    RoutineHelper::Run(
        [e, oldMenu, since, done] {
            if (*done || oldMenu) return;
            if (e->time().unscaledTime() - since > kRetryPatience) {
                engine::Log::Warning("Retry: the menu never came up; staying on it");
                *done = true;
                return;
            }
            // A reload that goes straight into a level needs no tap.
            if (auto* hud = CanvasController::GetPanel<IngameUI>();
                hud && hud->gameObject().activeInHierarchy()) {
                *done = true;
                return;
            }
            auto* menu = CanvasController::GetPanel<MainUI>();
            if (!menu || !menu->gameObject().activeInHierarchy() || !menu->startLevelBtn) return;
            auto& events = engine::EventSystem::Of(*e);
            if (!events.CanTap(*menu->startLevelBtn)) return;
            *done = true;
            events.TapButton(*menu->startLevelBtn);
        },
        [done] { return !*done; });
}
