/*
 * Drives a crown progress bar whose milestones unlock gods. Showing the component redraws it from
 * the total in GameData; a routine then takes the queued crowns and passes them to
 * AnimateToCrowns, which saves the new total before it starts one tween for the number and
 * milestones and another for the bar. The wasUnlocked flag of a step decides whether reaching it
 * is celebrated, so it is set beforehand wherever a redraw should stay quiet. FinishCountNow
 * settles a running count and has to come before a new change is worked out.
 */
#include "game/progression/GodProgression.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "game/data/GameData.h"
#include "game/ui/CanvasController.h"
#include "game/ui/MainUI.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

void GodProgression::Awake() {
    if (!progressSlider) engine::Log::Warning("[GodProgression] Progress slider not assigned.");
    if (!crownAmountText) engine::Log::Warning("[GodProgression] Crown amount text not assigned.");
}

// The order matters: the steps get their locked look and their wasUnlocked flags first, so
// RefreshAll can show milestones reached earlier without celebrating them again. Queued crowns
// come last and count up from that settled picture.
void GodProgression::OnEnable() {
    InitializeLockedState();
    PrepareStepRuntimeState(GameData::CrownAmount());
    RefreshAll();
    StartRoutine(TakeQueuedCrowns(engine::Ref<GodProgression>(this)));
}

void GodProgression::OnDisable() {
    // A track hidden while it counts (the player taps on) keeps what it was counting to.
    FinishCountNow();
    // A bounce cut short must not leave its marker large for the next showing.
    for (auto& step : steps) {
        // A zero scale means the resting scale was never captured; restoring it would shrink the
        // marker to nothing.
        if (!step.markerRoot || step.initialScale == engine::Vector3{0, 0, 0}) continue;
        engine::Tween::KillTweensOf(*step.markerRoot);
        step.markerRoot->set_localScale(step.initialScale);
    }
}

// Static with a Ref to the component, because the component may be gone by the time the routine
// resumes; self is therefore tested after the waits and before any use.
engine::Routine GodProgression::TakeQueuedCrowns(engine::Ref<GodProgression> self) {
    co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    if (!self || !self->gameObject().activeInHierarchy()) co_return;
    if (!self->progressSlider || !self->progressSlider->gameObject().activeInHierarchy()) co_return;
    // The queue is emptied only after the checks above, so crowns stay queued for a later showing
    // when the track or its bar is hidden.
    const int queued = GameData::ConsumeQueuedCrowns();
    if (queued != 0) self->AddCrownsAnimated(queued);
}

void GodProgression::AddCrownsAnimated(int delta) {
    if (delta == 0) return;
    // A count still running is stored first, so its crowns are not lost.
    FinishCountNow();
    const int from = GameData::CrownAmount();
    // Losing more than the total stops at zero: from 5 with a delta of -8 counts down to 0.
    AnimateToCrowns(from, std::max(0, from + delta));
}

void GodProgression::AddCrowns(int delta) {
    if (delta == 0) return;
    FinishCountNow();
    GameData::set_CrownAmount(std::max(0, GameData::CrownAmount() + delta));
    RefreshAll();
}

void GodProgression::RefreshAll() {
    const int total = GameData::CrownAmount();
    const int maxValue = SliderMax(total);
    // Only the bar is clamped. With a maximum of 50 and a total of 60 the bar is full while the
    // text still reads 60.
    SetBar(maxValue, static_cast<float>(std::clamp(total, 0, maxValue)));
    SetCrownText(total);
    LayoutMilestones(maxValue);
    // Runs before the flags are rewritten below, so a milestone newly reached through AddCrowns
    // still gets its celebration here.
    UpdateMilestonesVisuals(total);
    // Unlocks for every reached step, whatever its flag says. OnEnable has already marked those
    // steps, so UpdateMilestonesVisuals skips them, and a god earned by a saved but interrupted
    // count would otherwise stay locked.
    for (const auto& step : steps)
        if (total >= step.threshold && step.unlocksGod != Enums::GodType::Default)
            GameData::UnlockGod(step.unlocksGod);
    for (auto& step : steps)
        step.wasUnlocked = total >= step.threshold;
}

void GodProgression::UpdateMilestonesVisuals(int crowns) {
    for (size_t i = 0; i < steps.size(); ++i) {
        ProgressionStep& step = steps[i];
        const bool reached = crowns >= step.threshold;
        if (reached && !step.wasUnlocked) {
            // Set before celebrating, so later ticks of the same count don't repeat it. The flag
            // is not cleared here when the total drops; RefreshAll and FinishCountNow recompute
            // it.
            step.wasUnlocked = true;
            if (step.unlocksGod != Enums::GodType::Default) GameData::UnlockGod(step.unlocksGod);
            CelebrateStep(step);
            if (gameObject().activeInHierarchy())
                StartRoutine(NotifyGodUnlockUI(engine::Ref<GodProgression>(this), i));
        }
        if (step.thresholdText) step.thresholdText->set_text(std::to_string(step.threshold));
        if (step.gemImage) {
            // A missing sprite leaves the gem's current picture in place.
            const auto& sprite = reached ? step.gemUnlockedSprite : step.gemLockedSprite;
            if (sprite) step.gemImage->sprite = sprite;
        }
        if (step.rewardIcon) step.rewardIcon->color = reached ? unlockedRewardColor : lockedRewardColor;
    }
}

// Gives each marker a single horizontal anchor point, so it follows the track when the track is
// resized. A threshold of 10 on a maximum of 50 sits at 0.2; a threshold beyond the maximum is
// held at the right end. Vertical placement is left as it was.
void GodProgression::LayoutMilestones(int sliderMax) {
    if (sliderMax <= 0 || !trackRect) return;
    for (auto& step : steps) {
        if (!step.markerRoot) continue;
        engine::RectTransform& marker = *step.markerRoot;
        const float x =
            std::clamp(static_cast<float>(step.threshold) / static_cast<float>(sliderMax), 0.0f, 1.0f);
        marker.set_anchorMin({x, marker.anchorMin().y});
        marker.set_anchorMax({x, marker.anchorMax().y});
        // A zero offset with a centred pivot puts the marker's middle exactly on the anchor.
        marker.set_anchoredPosition({0, marker.anchoredPosition().y});
        marker.set_pivot({0.5f, marker.pivot().y});
    }
}

// Draws every step as locked, even reached ones; RefreshAll has to follow to give those their
// unlocked look.
void GodProgression::InitializeLockedState() {
    PrepareStepRuntimeState(GameData::CrownAmount());
    for (auto& step : steps) {
        if (step.gemImage && step.gemLockedSprite) step.gemImage->sprite = step.gemLockedSprite;
        if (step.rewardIcon) step.rewardIcon->color = lockedRewardColor;
        if (step.thresholdText) step.thresholdText->set_text(std::to_string(step.threshold));
    }
}

void GodProgression::PrepareStepRuntimeState(int currentCrowns) {
    for (auto& step : steps) {
        // Takes the marker's present scale as its resting scale, so no bounce may be under way.
        // OnDisable restores the scale for this reason; otherwise each showing could start from a
        // larger marker.
        if (step.markerRoot) step.initialScale = step.markerRoot->localScale();
        step.wasUnlocked = currentCrowns >= step.threshold;
    }
}

int GodProgression::GetLastThresholdOr(int fallback) const {
    int last = 0;
    for (const auto& step : steps)
        last = std::max(last, step.threshold);
    // Never returns 0, which keeps the division in LayoutMilestones valid. Without a positive
    // threshold, a fallback of 37 gives 37 and a fallback of 4 gives 10.
    return last > 0 ? last : std::max(fallback, 10);
}

int GodProgression::SliderMax(int crowns) const {
    return sliderMaxOverride > 0 ? sliderMaxOverride : GetLastThresholdOr(crowns);
}

float GodProgression::CountDuration(int from, int to) const {
    const float crowns = static_cast<float>(std::abs(to - from));
    // With the default settings 20 crowns take 0.45 + 2 * 0.1 = 0.65 s, and from 80 crowns on the
    // duration stays at the upper limit of 1.25 s.
    return std::clamp(baseAnimDuration + crowns / 10.0f * perTenCrowns, durationClamp.x, durationClamp.y);
}

void GodProgression::AnimateToCrowns(int from, int to) {
    countTween.Kill();
    sliderTween.Kill();
    // The maximum is taken from the target and kept for the whole count, so markers don't shift
    // while the number runs.
    const int maxValue = SliderMax(to);
    if (progressSlider) {
        progressSlider->set_minValue(0);
        progressSlider->set_maxValue(static_cast<float>(maxValue));
    }
    LayoutMilestones(maxValue);
    const float duration = CountDuration(from, to);
    // FinishCountNow stores and shows this value if the count is stopped early.
    countTarget_ = to;
    // The total is saved before the count is shown: a game closed mid-count keeps its crowns,
    // and the next showing unlocks what they reach.
    GameData::set_CrownAmount(to);

    engine::Ref<GodProgression> self(this);
    // The last whole number shown, held by shared pointer so that copies of the callback work on
    // the same value.
    auto shown = std::make_shared<int>(from);
    countTween = engine::Tween::Value(static_cast<float>(from), static_cast<float>(to), duration,
                                      [self, shown](float v) {
                                          const int n = static_cast<int>(std::lround(v));
                                          // Many frames round to the same whole number; text and
                                          // milestones are touched only when it changes.
                                          if (!self || n == *shown) return;
                                          *shown = n;
                                          self->SetCrownText(n);
                                          // Milestones are celebrated the moment the count passes them.
                                          self->UpdateMilestonesVisuals(n);
                                      })
                     .SetEase(tweenEase)
                     .SetUnscaled(ignoreTimeScale)
                     .SetTarget(*this)
                     .OnComplete([self, to, maxValue] {
                         if (!self) return;
                         GameData::set_CrownAmount(to);
                         // Reads the total back, so the final text, milestones and bar show what
                         // GameData holds.
                         const int stored = GameData::CrownAmount();
                         self->SetCrownText(stored);
                         self->UpdateMilestonesVisuals(stored);
                         self->SetBar(maxValue, static_cast<float>(std::clamp(stored, 0, maxValue)));
                     });

    if (progressSlider) {
        // The bar tween holds its own Ref to the slider and starts from the bar's current value,
        // not from the old total. It shares duration and easing with the number, so both arrive
        // together.
        engine::Ref<engine::Slider> bar = progressSlider;
        const float end = static_cast<float>(std::clamp(to, 0, maxValue));
        sliderTween = engine::Tween::To([bar] { return bar ? bar->value() : 0.0f; },
                                        [bar](float v) {
                                            if (bar) bar->set_value(v);
                                        },
                                        end, duration)
                          .SetEase(tweenEase)
                          .SetUnscaled(ignoreTimeScale)
                          .SetTarget(*progressSlider);
    }
}

void GodProgression::CelebrateStep(ProgressionStep& step) {
    if (!step.markerRoot) return;
    engine::RectTransform& marker = *step.markerRoot;
    // An earlier bounce on this marker is dropped first, so two never pull at its scale together.
    // Both halves aim at multiples of initialScale, not the current scale, so repeated bounces
    // don't add up.
    engine::Tween::KillTweensOf(marker);
    const float half = bounceDuration / 2;
    engine::Tween::NewSequence()
        .Append(engine::Tween::Scale(marker, step.initialScale * bounceScale, half).SetEase(bounceEase))
        .Append(engine::Tween::Scale(marker, step.initialScale, half).SetEase(bounceEase))
        .SetUnscaled(ignoreTimeScale)
        .SetTarget(marker);
}

// Takes an index, not a reference, because the steps may have changed during the wait. With the
// default settings the 0.5 s wait outlasts the 0.28 s bounce, so the card follows it.
engine::Routine GodProgression::NotifyGodUnlockUI(engine::Ref<GodProgression> self, size_t stepIndex) {
    co_await engine::WaitSeconds{0.5f};
    if (!self || stepIndex >= self->steps.size()) co_return;
    const ProgressionStep& step = self->steps[stepIndex];
    auto* menu = CanvasController::GetPanel<MainUI>();
    if (!menu || !menu->gameObject().activeInHierarchy()) {
        engine::Log::Info("[GodProgression] No main menu open for the unlock card of " + UnlockName(step));
        co_return;
    }
    menu->UnlockGod(UnlockSprite(step), UnlockName(step));
}

// Prefers the step's own card picture, then the reward icon's; the result is null when the step
// has neither.
engine::SpritePtr GodProgression::UnlockSprite(const ProgressionStep& step) {
    if (step.unlockCardSprite) return step.unlockCardSprite;
    return step.rewardIcon ? step.rewardIcon->sprite : nullptr;
}

std::string GodProgression::UnlockName(const ProgressionStep& step) {
    if (!step.displayNameOverride.empty()) return step.displayNameOverride;
    std::string name = GodTypeName(step.unlocksGod);
    // Underscores in the god's name become spaces for display; an override is returned untouched.
    std::ranges::replace(name, '_', ' ');
    return name;
}

void GodProgression::SetBar(int maxValue, float value) {
    if (!progressSlider) return;
    // The limits go in before the value, so the value is set with its new range in place.
    progressSlider->set_minValue(0);
    progressSlider->set_maxValue(static_cast<float>(maxValue));
    progressSlider->set_value(value);
}

void GodProgression::SetCrownText(int crowns) {
    if (crownAmountText) crownAmountText->set_text(std::to_string(crowns));
}

// Does nothing unless a count is running, so callers may call it freely.
void GodProgression::FinishCountNow() {
    if (!countTween.IsActive()) return;
    countTween.Kill();
    sliderTween.Kill();
    GameData::set_CrownAmount(countTarget_);
    const int stored = GameData::CrownAmount();
    for (auto& step : steps) {
        if (stored >= step.threshold && step.unlocksGod != Enums::GodType::Default)
            GameData::UnlockGod(step.unlocksGod);
        // Marking the steps before the redraw below keeps it quiet: gods are unlocked, but
        // milestones the count had not yet passed get no bounce and no card.
        step.wasUnlocked = stored >= step.threshold;
    }
    SetCrownText(stored);
    UpdateMilestonesVisuals(stored);
    const int maxValue = SliderMax(stored);
    SetBar(maxValue, static_cast<float>(std::clamp(stored, 0, maxValue)));
}
