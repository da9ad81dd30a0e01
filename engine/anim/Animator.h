#pragma once
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a drawing or waiting caller reads about a playing state.
struct AnimatorStateInfo {
    std::string name;
    // Seconds into the state divided by its length; counts up past 1 for looping states
    // (2.25 is a quarter into the third round) and stays at 1 for finished one-shot states.
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    bool IsName(std::string_view n) const { return name == n; }
};

// Which clock drives an animator.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

// Plays the states of a controller on its object: one current state with its time, an
// optional cross-fade from the previous one, triggers, and the states' events. Advanced once a
// frame after the routines; switched off, it holds its pose.
class Animator : public Component {
  public:
    using Component::Update;

    // The controller to play; the animator goes to its default state.
    void set_controller(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

    // Plays a state. Without a time, a state that is already playing goes on where it is and
    // another starts from its beginning; with one, it starts at that normalised time.
    void Play(std::string_view state, std::optional<float> normalizedTime = std::nullopt);
    // Blends over `duration` seconds from the current state into this one, which starts at
    // `normalizedTime` (its beginning by default), even when it is the current state.
    void CrossFade(std::string_view state, float duration, float normalizedTime = 0);
    // Triggers stay set until a transition uses them or they are reset.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    // Advances by `deltaTime` seconds now; Update(0) applies a Play at once (its events at
    // time 0 included) without moving time.
    void Update(float deltaTime);

    AnimatorStateInfo GetCurrentStateInfo() const;
    // The same without copying names, for code that samples the states every frame.
    const AnimatorState* currentState() const { return current_; }
    float currentNormalizedTime() const;
    const AnimatorState* previousState() const { return previous_; }
    float previousNormalizedTime() const;
    // The state being faded out, while a cross-fade runs.
    std::optional<AnimatorStateInfo> GetPreviousStateInfo() const;
    bool IsInTransition() const { return previous_ != nullptr; }
    // 0 at the start of a cross-fade, 1 once the current state has fully taken over.
    float transitionWeight() const;
    bool HasState(std::string_view state) const;
    // The controller's clips, in state order (empty without a controller).
    std::vector<AnimationClipInfo> animationClips() const;
    float GetClipLength(std::string_view state) const;

    // Multiplies every state's own speed.
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class AnimatorSystem;
    void Advance(double deltaTime);
    void Enter(const AnimatorState* state, float normalizedTime, float fade);
    void FireEvents(double from, double to, bool inclusiveStart);
    void Dispatch(const AnimationEvent& e);
    bool TryTransitions();
    const AnimatorState* Lookup(std::string_view state);

    std::shared_ptr<const AnimatorController> controller_;
    const AnimatorState* current_ = nullptr;
    double time_ = 0; // seconds into the current state, unwrapped
    const AnimatorState* previous_ = nullptr;
    double previousTime_ = 0;
    double fadeDuration_ = 0, fadeElapsed_ = 0;
    bool freshStart_ = false; // events at the start time still owed
    int playedFrame_ = -1;    // a state played this frame does not move until the next
    unsigned generation_ = 0; // bumps on every state change, so stale event runs stop
    std::set<std::string, std::less<>> triggers_;
    std::set<std::string, std::less<>> warned_;
};

} // namespace engine
