#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/foundation/SingletonScene.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The guided first steps: one overlay at a time that dims the screen around the control to press,
// with a title, a pointing hand and a skip button. The screens that own a step decide when it
// shows and when it is done; whether a step is still due lives in the saved tutorial flags.
class TutorialUI : public SingletonScene<TutorialUI> {
  public:
    enum class TutorialStep {
        SelectCardIntro = 0,
        SelectFirstEnemy = 1,
        OpenArmory = 2,
        SelectNewGod = 3,
        OpenTalentCards = 4,
        None = 5
    };

    // One step's overlay and how it comes and goes.
    struct TutorialStepData {
        TutorialStep tutorialStep = TutorialStep::None;
        engine::Ref<engine::GameObject> overlay;
        engine::Ref<engine::Animator> anim;
        std::string showClipName;
        std::string hideClipName;
        bool shouldPauseGame = false;

        // Shows the overlay; false when it was showing already.
        bool Show();
        // Hides it, animated unless forced; false when it was not showing.
        bool Hide(bool forceHide = false);
        // Showing and not on its way out.
        bool IsShown() const;

      private:
        friend class TutorialUI;
        bool hiding_ = false;
        // A later show cancels the deactivation an earlier animated hide left pending.
        int showCount_ = 0;
    };

    std::vector<TutorialStepData> tutorialSteps;
    TutorialStep currentActiveStep = TutorialStep::None;

    void Awake() override;

    // Hides every step at once and shows this one.
    static void ShowTutorialStep(TutorialStep step);
    // Hides the step; true when it was showing, which is when its owner counts it done.
    static bool HideTutorialStep(TutorialStep step, bool force = false);
    static void HideAllTutorials(bool force = false);
    // What a shown step changes around it (the bottom bar's buttons for the menu steps).
    static void AddListenEvent(TutorialStep step);
    static void RemoveListenEvent(TutorialStep) {}
    static void Init() {}
    void OnSelectedSniperCheck(int) {}
    void OnValueChanged() override {}

    // Clears every tutorial flag (saved) and hides what is shown.
    void SkipTutorial();
    // The step showing now, None when none (or no tutorial in the scene).
    static TutorialStep ShownStep();
    // The control the shown step highlights, if it has one.
    static engine::GameObject* HighlightedControl();
    // The shown step's skip button, if a step shows.
    static engine::GameObject* SkipControl();

    static const char* NameOf(TutorialStep step);
    static std::optional<TutorialStep> FromName(std::string_view name);
    // The scene's tutorial, without an error line when there is none.
    static TutorialUI* Find();

  private:
    TutorialStepData* RowOf(TutorialStep step);
    static engine::Routine DeactivateLater(engine::Ref<engine::GameObject> overlay, float seconds,
                                           TutorialUI* ui, size_t row, int showCount);
};
