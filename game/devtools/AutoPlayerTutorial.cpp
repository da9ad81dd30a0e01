// The built-in player following the tutorial: it waits for a step that is about to come and
// taps the control a shown step highlights.
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/GameManager.h"
#include "game/data/PlayerData.h"
#include "game/devtools/AutoPlayer.h"
#include "game/ui/TutorialUI.h"

namespace {

// Frames a player waits for the first island's step before going on without it (3 s).
constexpr int kTutorialWaitFrames = 90;
// Frames a shown step may hold the player before it is skipped (10 s).
constexpr int kTutorialStuckFrames = 300;

} // namespace

bool AutoPlayer::TutorialHolds() {
    // The first island's step comes up a moment after the islands do.
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    const bool due = gm && gm->IsChoosingIsland() && PlayerData::Tutorials::ShouldSelectEnemy().value() &&
                     TutorialUI::Find() && TutorialUI::ShownStep() == TutorialUI::TutorialStep::None;
    if (!due) {
        tutorialWaitFrames_ = 0;
        return false;
    }
    return ++tutorialWaitFrames_ < kTutorialWaitFrames;
}

bool AutoPlayer::TapTutorial() {
    const auto step = TutorialUI::ShownStep();
    if (step == TutorialUI::TutorialStep::None) {
        tutorialStuckFrames_ = 0;
        return false;
    }
    auto& events = engine::EventSystem::Of(engine_);
    auto tap = [&](engine::GameObject* control) {
        auto* button = control ? control->GetComponent<engine::Button>() : nullptr;
        return button && events.CanTap(*button) && events.TapButton(*button);
    };
    // A step whose control cannot be reached is skipped, as a player would, rather than waited on.
    if (++tutorialStuckFrames_ > kTutorialStuckFrames && tap(TutorialUI::SkipControl())) {
        tutorialStuckFrames_ = 0;
        lastTap_ = "tutorial skip";
        return true;
    }
    // The card offer and the go buttons are tapped by their own steps, inside the hole.
    if (step == TutorialUI::TutorialStep::SelectCardIntro ||
        step == TutorialUI::TutorialStep::SelectFirstEnemy)
        return false;
    if (!tap(TutorialUI::HighlightedControl())) return false;
    tutorialStuckFrames_ = 0;
    lastTap_ = std::string("tutorial ") + TutorialUI::NameOf(step);
    return true;
}
