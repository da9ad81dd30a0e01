#pragma once
#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/progression/GodMilestones.h"
#include "game/progression/GodProgression.h"
#include "game/scenes/ProgressionBuilder.h"
#include "game/scenes/ScreenBuilders.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/UIQueue.h"
#include "game/ui/UI_Panel.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace progression_test {

// Milestones written as (threshold, god, display name).
inline GodMilestones Milestones(std::initializer_list<GodMilestone> steps) {
    GodMilestones m;
    m.steps = steps;
    return m;
}

// The game's screen canvas with the progression screens, on a fresh in-memory save, at the
// window size the game opens with. `standIns` adds plain panels of those names (the screens
// other parts of the game build), so the bar has somewhere to go.
struct MenuWithTrack {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    engine::Engine e;
    ScreenCanvas s;
    ProgressionScreens p;

    explicit MenuWithTrack(const GodMilestones& milestones, int selectedLevel = 0,
                           std::vector<std::string> standIns = {}) {
        UIQueue::ClearQueue();
        e.GetSystem<engine::Screen>().SetSize(1080, 1920);
        PlayerData::Levels::SelectedLevelIdx().set_value(selectedLevel);
        engine::Engine::BuildScope scope(e);
        s = screen_builders::BuildScreenCanvas(e);
        for (const auto& name : standIns)
            screen_builders::AddElementObject(s, screen_builders::ElementKind::Panel, name)
                .AddComponent<UI_Panel>();
        p = progression_builder::Build(e, s, milestones);
    }
    ~MenuWithTrack() { UIQueue::ClearQueue(); }

    MainUI& menu() { return *s.mainMenu; }
    BottomBarUI& bar() { return *s.bottomBar; }
    GodProgression& track() { return *p.menuTrack; }
    GodProgression& road() { return *p.roadTrack; }
    void OpenMenu(float settle = 0.5f) {
        CanvasController::Open(CanvasController::Overlays::BottomBar);
        CanvasController::Open(CanvasController::Panels::Main);
        e.RunSeconds(settle);
    }
    // A tap on a bottom bar button, as the player makes it.
    bool Tap(BottomBarButton* button) {
        auto* b = button ? button->GetComponent<engine::Button>() : nullptr;
        return b && engine::EventSystem::Of(e).TapButton(*b);
    }
    // Frames until the menu's track has stopped counting (at most `limit`).
    int FramesUntilCounted(int limit = 120) {
        int frames = 0;
        while (track().IsCounting() && frames < limit) {
            e.Step();
            ++frames;
        }
        return frames;
    }
    bool IsOpen(const std::string& panel) {
        auto* go = CanvasController::Find(s.controller->panels, panel);
        return go && go->activeInHierarchy();
    }
};

} // namespace progression_test
