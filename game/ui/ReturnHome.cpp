#include "game/ui/ReturnHome.h"

#include "game/ui/CanvasController.h"
#include "game/ui/ScreenLinks.h"

void ReturnHome(engine::Engine& engine) {
    CanvasController::Open(CanvasController::Panels::Main);
    CanvasController::Open(CanvasController::Overlays::BottomBar);
    // The controller survives scene loads by itself; the reload brings a fresh one.
    if (CanvasController::HasInstance()) engine.Destroy(CanvasController::Instance()->gameObject());
    screen_links::DestroyReloadSurvivors(engine);
    engine.LoadScene(kGameSceneName);
}
