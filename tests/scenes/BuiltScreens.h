#pragma once
// The loader scene and a game scene holding the built screen canvas (540 × 960), for tests of
// the screens. The save and analytics scopes are the test's own, made before this.
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/ui/UIQueue.h"

#include <string>

struct BuiltScreens {
    engine::Engine e;
    ScreenCanvas s;
    int builds = 0;

    BuiltScreens() {
        UIQueue::ClearQueue();
        e.GetSystem<engine::Screen>().SetSize(540, 960);
        e.AddScene("Loader",
                   [](engine::Engine& en, engine::Scene&) { screen_builders::BuildLoaderScene(en); });
        e.AddScene("Main", [this](engine::Engine& en, engine::Scene&) {
            ++builds;
            s = screen_builders::BuildScreenCanvas(en);
        });
        e.LoadSceneNow(0);
        e.RunFrames(1);
    }
    ~BuiltScreens() { UIQueue::ClearQueue(); }
    BuiltScreens(const BuiltScreens&) = delete;
    BuiltScreens& operator=(const BuiltScreens&) = delete;

    // Taps a shown button by its object name, as a finger would.
    bool Tap(const std::string& name) {
        for (auto* b : e.FindObjectsOfType<engine::Button>())
            if (b->gameObject().name() == name && engine::EventSystem::Of(e).TapButton(*b)) {
                e.RunFrames(2);
                return true;
            }
        return false;
    }
};
