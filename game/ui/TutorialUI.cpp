/*
 * Shows and hides the tutorial overlays, one step at a time. Showing a step first forces the
 * others off; hiding one either switches it off at once or plays a clip and leaves the switching
 * off to a routine. Each row's hiding flag and show count tell that routine whether its hide still
 * stands. The static calls look the singleton up themselves and do nothing without one, so screens
 * can call them in scenes that have no tutorial.
 */
#include "game/ui/TutorialUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/PlayerData.h"
#include "game/ui/BottomBarUI.h"
#include "game/ui/CanvasController.h"
#include "game/ui/TutorialPlacement.h"

#include <array>

namespace {

// Indexed by the value of TutorialStep, so the order here must match the enum.
constexpr std::array<const char*, 6> kStepNames = {"SelectCardIntro", "SelectFirstEnemy", "OpenArmory",
                                                   "SelectNewGod",    "OpenTalentCards",  "None"};

engine::Engine* Running() {
    return engine::Engine::Current();
}

BottomBarUI* Bar() {
    return CanvasController::HasInstance() ? CanvasController::GetOverlay<BottomBarUI>() : nullptr;
}

} // namespace

const char* TutorialUI::NameOf(TutorialStep step) {
    const auto i = static_cast<size_t>(step);
    return i < kStepNames.size() ? kStepNames[i] : "None";
}

std::optional<TutorialUI::TutorialStep> TutorialUI::FromName(std::string_view name) {
    // "None" is a name like the others and gives TutorialStep::None; only an unknown name gives
    // nullopt.
    for (size_t i = 0; i < kStepNames.size(); ++i)
        if (name == kStepNames[i]) return static_cast<TutorialStep>(i);
    return std::nullopt;
}

TutorialUI* TutorialUI::Find() {
    if (HasInstance()) return Instance();
    engine::Engine* e = Running();
    // Null both when no engine runs and when the scene has no tutorial.
    return e && e->FindObjectOfType<TutorialUI>(true) ? Instance() : nullptr;
}

// ---- one row --------------------------------------------------------------------------------

bool TutorialUI::TutorialStepData::Show() {
    engine::GameObject* go = overlay.get();
    // An overlay still playing its hide clip counts as gone, so it can be shown again without
    // waiting for the clip to end.
    if (!go || (go->activeSelf() && !hiding_)) return false;
    hiding_ = false;
    ++showCount_;
    go->SetActive(true);
    if (engine::Animator* a = anim.get(); a && !showClipName.empty()) a->Play(showClipName, 0.0f);
    if (shouldPauseGame)
        if (engine::Engine* e = Running()) e->time().set_timeScale(0);
    return true;
}

bool TutorialUI::TutorialStepData::Hide(bool forceHide) {
    engine::GameObject* go = overlay.get();
    if (!go || !go->activeSelf()) return false;
    const bool wasShown = !hiding_;
    // Time restarts as soon as the hide begins, and only on the first hide. A forced hide during
    // the clip must not do it again, since something else may have stopped time by then.
    if (shouldPauseGame && wasShown)
        if (engine::Engine* e = Running()) e->time().set_timeScale(1);
    engine::Animator* a = anim.get();
    // Also reached while a hide clip plays: the overlay goes off now, but the result is false
    // because the earlier call already reported the hide.
    if (forceHide || !a || hideClipName.empty()) {
        hiding_ = false;
        go->SetActive(false);
        return wasShown;
    }
    // A second hide that is not forced lets the running clip go on.
    if (!wasShown) return false;
    hiding_ = true;
    a->Play(hideClipName, 0.0f);
    return true;
}

bool TutorialUI::TutorialStepData::IsShown() const {
    return overlay && overlay->activeSelf() && !hiding_;
}

// ---- the singleton --------------------------------------------------------------------------

void TutorialUI::Awake() {
    SingletonScene<TutorialUI>::Awake();
    // Overlays that start out active in the scene go off here, so a step shows only when asked
    // for.
    HideAllTutorials(true);
}

TutorialUI::TutorialStepData* TutorialUI::RowOf(TutorialStep step) {
    for (auto& row : tutorialSteps)
        if (row.tutorialStep == step) return &row;
    return nullptr;
}

engine::Routine TutorialUI::DeactivateLater(engine::Ref<engine::GameObject> overlay, float seconds,
                                            TutorialUI* ui, size_t row, int showCount) {
    co_await engine::WaitSeconds{seconds};
    // Shown again since: that show stands.
    if (!overlay || row >= ui->tutorialSteps.size()) co_return;
    // Found again by index, as a pointer to the row would dangle if the vector grew during the
    // wait.
    auto& data = ui->tutorialSteps[row];
    // The flag alone is not enough. Hidden at count 1, shown again at count 2 and hidden once
    // more, the row is hiding when the first routine wakes; the count sends that one away and
    // leaves the row to the second.
    if (data.showCount_ != showCount || !data.hiding_) co_return;
    data.hiding_ = false;
    overlay->SetActive(false);
}

void TutorialUI::ShowTutorialStep(TutorialStep step) {
    TutorialUI* ui = Find();
    if (!ui) return;
    TutorialStepData* row = ui->RowOf(step);
    // A screen opening twice shows its step again; the player saw it come once.
    const bool again = row && row->IsShown();
    // Has to follow the IsShown check, because it switches this row off too. Show then finds it
    // hidden and plays its clip from the start.
    HideAllTutorials(true);
    if (row && row->Show()) {
        if (!again) engine::Log::Info(std::string("Tutorial: ") + NameOf(step) + " shown");
        AddListenEvent(step);
    }
    // Set after HideAllTutorials, which resets it to None, and set even if the step has no row or
    // overlay.
    ui->currentActiveStep = step;
}

bool TutorialUI::HideTutorialStep(TutorialStep step, bool force) {
    TutorialUI* ui = Find();
    if (!ui) return false;
    bool hidden = false;
    if (TutorialStepData* row = ui->RowOf(step)) {
        hidden = row->Hide(force);
        // hiding_ is still set only when a clip was started; a hide at once has cleared it and
        // needs no routine.
        if (hidden && row->hiding_ && row->anim) {
            const float length = row->anim->GetClipLength(row->hideClipName);
            const auto index = static_cast<size_t>(row - ui->tutorialSteps.data());
            // A clip with no length gets a quarter of a second. The show count goes along as it is
            // now, to be compared after the wait.
            ui->StartRoutine(
                DeactivateLater(row->overlay, length > 0 ? length : 0.25f, ui, index, row->showCount_));
        }
    }
    // Hiding an older step leaves the mark of a newer one alone.
    if (ui->currentActiveStep == step) ui->currentActiveStep = TutorialStep::None;
    if (hidden) engine::Log::Info(std::string("Tutorial: ") + NameOf(step) + " done");
    return hidden;
}

void TutorialUI::HideAllTutorials(bool force) {
    TutorialUI* ui = Find();
    if (!ui) return;
    for (auto& row : ui->tutorialSteps)
        row.Hide(force);
    if (force) ui->currentActiveStep = TutorialStep::None;
}

void TutorialUI::AddListenEvent(TutorialStep step) {
    BottomBarUI* bar = Bar();
    if (!bar) return;
    // Only the two menu steps narrow the bar to one button; other steps leave it as it is.
    if (step == TutorialStep::OpenArmory)
        bar->SetOnlyButtonActive(BottomBarUI::Buttons::ArmoryMenu);
    else if (step == TutorialStep::OpenTalentCards)
        bar->SetOnlyButtonActive(BottomBarUI::Buttons::Skills);
}

void TutorialUI::SkipTutorial() {
    using T = PlayerData::Tutorials;
    // Clears the flags of all five steps, not just the one showing, so skipping ends the whole
    // tutorial.
    for (BoolData* flag : {&T::ShouldSelectIntroCard(), &T::ShouldSelectEnemy(), &T::ShouldArmoryOpen(),
                           &T::ShouldSelectNewGod(), &T::ShouldCardsOpen()})
        flag->set_value(false);
    // Read before HideAllTutorials, which sets currentActiveStep to None.
    const bool wasMenuStep =
        currentActiveStep == TutorialStep::OpenArmory || currentActiveStep == TutorialStep::OpenTalentCards;
    HideAllTutorials(true);
    engine::Log::Info("Tutorial: skipped");
    // The menu's own button is lit again once the bar is no longer held for a step.
    if (BottomBarUI* bar = Bar(); bar && wasMenuStep) bar->SetSelectedButton(BottomBarUI::Buttons::Level);
}

TutorialUI::TutorialStep TutorialUI::ShownStep() {
    TutorialUI* ui = Find();
    if (!ui) return TutorialStep::None;
    for (auto& row : ui->tutorialSteps)
        if (row.IsShown()) return row.tutorialStep;
    return TutorialStep::None;
}

engine::GameObject* TutorialUI::HighlightedControl() {
    TutorialUI* ui = Find();
    if (!ui) return nullptr;
    for (auto& row : ui->tutorialSteps)
        if (row.IsShown()) {
            // Only TutorialOpenCards and the classes built on it know a target; a step with a
            // fixed cut-out gives null here.
            auto* place = row.overlay->GetComponentInChildren<TutorialOpenCards>(false);
            engine::RectTransform* target = place ? place->Target() : nullptr;
            return target ? &target->gameObject() : nullptr;
        }
    return nullptr;
}

engine::GameObject* TutorialUI::SkipControl() {
    TutorialUI* ui = Find();
    if (!ui) return nullptr;
    for (auto& row : ui->tutorialSteps)
        if (row.IsShown()) {
            // Found by its object name, so the button must keep the name "SkipButton" in each
            // overlay.
            auto* skip = row.overlay->transform().Find("SkipButton");
            return skip ? &skip->gameObject() : nullptr;
        }
    return nullptr;
}
