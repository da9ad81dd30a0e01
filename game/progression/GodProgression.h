#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/progression/ProgressionStep.h"

#include <string>
#include <vector>

// The progression track: a bar with milestone markers. When shown it takes the crowns queued in
// game data, counts the crown number up, fills the bar and celebrates every milestone it passes
// (the marker bounces, the god is unlocked, the main menu shows the unlock card).
class GodProgression : public engine::Component {
  public:
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::Text> crownAmountText;
    std::vector<ProgressionStep> steps;
    engine::Color lockedRewardColor{118.0f / 255.0f, 118.0f / 255.0f, 118.0f / 255.0f, 1};
    engine::Color unlockedRewardColor = engine::Color::white();
    // The bar's maximum when above 0; otherwise the last threshold.
    int sliderMaxOverride = 0;
    // Markers are laid out along it only when it is set.
    engine::Ref<engine::RectTransform> trackRect;
    float baseAnimDuration = 0.45f;
    float perTenCrowns = 0.1f;
    engine::Vector2 durationClamp{0.25f, 1.25f};
    bool ignoreTimeScale = true;
    engine::Ease tweenEase = engine::Ease::OutCubic;
    float bounceScale = 1.15f;
    float bounceDuration = 0.28f;
    engine::Ease bounceEase = engine::Ease::OutBack;
    engine::Tween countTween;
    engine::Tween sliderTween;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Counts from the stored total to the total plus `delta` (not below 0); stores it at the end.
    void AddCrownsAnimated(int delta);
    // Stores the total plus `delta` (not below 0) at once and shows it.
    void AddCrowns(int delta);
    void RefreshAll();
    // Reached milestones change their look; newly reached ones are celebrated.
    void UpdateMilestonesVisuals(int crowns);
    // Places each marker along the track at its threshold's share of `sliderMax`.
    void LayoutMilestones(int sliderMax);
    void InitializeLockedState();
    void PrepareStepRuntimeState(int currentCrowns);
    // The largest threshold when above 0, else the larger of `fallback` and 10.
    int GetLastThresholdOr(int fallback) const;
    void AnimateToCrowns(int from, int to);
    // Bounces the step's marker.
    void CelebrateStep(ProgressionStep& step);

    // How long counting from `from` to `to` takes, in seconds.
    float CountDuration(int from, int to) const;
    // Whether a count-up is running.
    bool IsCounting() const { return countTween.IsActive(); }
    // The picture and name the unlock card gets for a step.
    static engine::SpritePtr UnlockSprite(const ProgressionStep& step);
    static std::string UnlockName(const ProgressionStep& step);

  private:
    int SliderMax(int crowns) const;
    void SetBar(int maxValue, float value);
    void SetCrownText(int crowns);
    // Stores the target of a running count at once, so crowns are never lost to a stop.
    void FinishCountNow();
    static engine::Routine NotifyGodUnlockUI(engine::Ref<GodProgression> self, size_t stepIndex);
    static engine::Routine TakeQueuedCrowns(engine::Ref<GodProgression> self);

    int countTarget_ = 0;
};
