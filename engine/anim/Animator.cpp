/*
 * Moves an animator through its controller's states and calls the events it passes. Advance fires
 * events still owed at a fresh start, moves the time, fires that step's events, ages a running
 * fade and last tries the transitions. Play, CrossFade and transitions change state through Enter,
 * which raises generation_, as set_controller does; code that has just run handlers compares that
 * number and stops if it moved. The state pointers lead into controller_, so they must change
 * together with it.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {
namespace {
constexpr double kEps = 1e-6;
}

// Replaces everything tied to the old controller together, because current_ and previous_ point
// into its states. Raising generation_ ends an event run whose handler calls this.
void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    current_ = controller_ ? controller_->defaultState() : nullptr;
    previous_ = nullptr;
    time_ = 0;
    freshStart_ = current_ != nullptr;
    triggers_.clear();
    ++generation_;
}

// Returns null after a warning when nothing is found. warned_ remembers what was reported, so a
// call repeated each frame logs once.
const AnimatorState* Animator::Lookup(std::string_view state) {
    if (!controller_) {
        if (warned_.insert("").second) Log::Warning("Animator on '" + name() + "' has no controller");
        return nullptr;
    }
    const AnimatorState* s = controller_->FindState(state);
    if (!s && warned_.insert(std::string(state)).second)
        Log::Warning("Animator on '" + name() + "' has no state named '" + std::string(state) + "'");
    return s;
}

// Needs a non-null state and starts it at normalizedTime times its length: 0.25 in a 2 second
// state is 0.5 seconds. For a fade, the state being left is saved before it is overwritten. There
// is one such slot, so a fade begun during another drops the older outgoing state.
void Animator::Enter(const AnimatorState* state, float normalizedTime, float fade) {
    if (fade > 0 && current_) {
        previous_ = current_;
        previousTime_ = time_;
        fadeDuration_ = fade;
        fadeElapsed_ = 0;
    } else {
        previous_ = nullptr;
    }
    current_ = state;
    time_ = static_cast<double>(std::max(0.0f, normalizedTime)) * state->length;
    if (!state->loop) time_ = std::min(time_, static_cast<double>(state->length));
    freshStart_ = true;
    ++generation_;
}

void Animator::Play(std::string_view state, std::optional<float> normalizedTime) {
    const AnimatorState* s = Lookup(state);
    if (!s) return;
    // Leaving here keeps the time, a running fade and generation_ as they are, so Play can be
    // called each frame.
    if (!normalizedTime && s == current_) return;
    Enter(s, normalizedTime.value_or(0), 0);
    playedFrame_ = engine().time().frameCount();
}

void Animator::CrossFade(std::string_view state, float duration, float normalizedTime) {
    const AnimatorState* s = Lookup(state);
    if (!s) return;
    Enter(s, normalizedTime, std::max(0.0f, duration));
    playedFrame_ = engine().time().frameCount();
}

void Animator::SetTrigger(std::string_view name) {
    triggers_.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return triggers_.find(name) != triggers_.end();
}

void Animator::Update(float deltaTime) {
    Advance(std::max(0.0f, deltaTime));
}

void Animator::Advance(double dt) {
    if (!current_) return;
    Ref<Animator> self(this);
    unsigned gen = generation_;
    if (freshStart_) {
        // Cleared before the handlers run: if one calls Play, Enter sets the flag again, and
        // clearing it afterwards would lose the new state's start events.
        freshStart_ = false;
        FireEvents(time_, time_, true);
        if (!self || gen != generation_) return;
    }
    double before = time_;
    // Both speeds scale the step: 0.1 seconds at speed 2 and state speed 0.5 moves 0.1. A negative
    // product counts as 0, so time does not run backwards.
    double after = before + std::max(0.0, dt * speed * current_->speed);
    if (!current_->loop) after = std::min(after, static_cast<double>(current_->length));
    time_ = after;
    if (after > before) {
        FireEvents(before, after, false);
        if (!self || gen != generation_) return;
    }
    if (previous_) {
        previousTime_ += std::max(0.0, dt * speed * previous_->speed);
        if (!previous_->loop) previousTime_ = std::min(previousTime_, static_cast<double>(previous_->length));
        fadeElapsed_ += std::max(0.0, dt * speed);
        if (fadeElapsed_ >= fadeDuration_ - kEps) previous_ = nullptr;
    }
    // Last, so that exit times are judged by the new time and this step's events fire before the
    // state is left.
    TryTransitions();
}

// Calls the current state's events after from, up to and including to; inclusiveStart adds from
// itself. Leaving from out keeps an event on the border of two steps from firing twice. In a
// looping 2 second state, a step from 1.9 to 4.1 fires an event at time 0 twice, for 2 and 4.
void Animator::FireEvents(double from, double to, bool inclusiveStart) {
    const AnimatorState* state = current_;
    if (!state || state->events.empty()) return;
    Ref<Animator> self(this);
    unsigned gen = generation_;
    // A handler may swap the controller away: its events live until the run ends.
    std::shared_ptr<const AnimatorController> keep = controller_;
    double length = state->length;
    auto passes = [&](double at) {
        return (at > from + kEps || (inclusiveStart && at >= from - kEps)) && at <= to + kEps;
    };
    long firstRound = state->loop ? static_cast<long>(std::floor(from / length)) : 0;
    long lastRound = state->loop ? static_cast<long>(std::floor(to / length)) : 0;
    // A huge step (a stall) plays each event at most a few times, not thousands.
    firstRound = std::max(firstRound, lastRound - 3);
    // The limit above leaves at most four rounds: with length 1, a step from 0.5 to 20.5 runs
    // rounds 17 to 20.
    for (long round = firstRound; round <= lastRound; ++round) {
        for (size_t i = 0; i < state->events.size(); ++i) {
            const AnimationEvent& e = state->events[i];
            double at = static_cast<double>(round) * length + e.time;
            if (!passes(at)) continue;
            Dispatch(e);
            // Events left over belong to a state that was replaced or an animator that is gone or
            // switched off, so they are dropped.
            if (!self || gen != generation_ || !isActiveAndEnabled()) return;
        }
    }
}

void Animator::Dispatch(const AnimationEvent& e) {
    bool handled = false;
    // Handlers may add or remove components, so the receivers are held by reference first; an
    // object rarely has more than a few, which fit without an allocation.
    constexpr size_t kHeld = 4;
    std::array<Ref<Component>, kHeld> held;
    std::vector<Ref<Component>> more;
    size_t count = 0;
    for (auto& c : gameObject().components()) {
        if (!dynamic_cast<AnimationEventReceiver*>(c.get())) continue;
        if (count < kHeld)
            held[count] = Ref<Component>(c.get());
        else
            more.emplace_back(c.get());
        ++count;
    }
    for (size_t i = 0; i < count; ++i) {
        const Ref<Component>& ref = i < kHeld ? held[i] : more[i - kHeld];
        auto* r = dynamic_cast<AnimationEventReceiver*>(ref.get());
        if (r && r->HandleAnimationEvent(e)) handled = true;
    }
    // While handled is false no handler has run, so this animator's members can still be used. The
    // prefix keeps event names apart from state names in warned_.
    if (!handled && warned_.insert("event:" + e.function).second)
        Log::Warning("Animation event '" + e.function + "' on '" + name() + "' has no receiver");
}

// Takes at most one transition per call: the first, in the order of the two passes, whose trigger
// is set and whose exit time is reached.
bool Animator::TryTransitions() {
    if (!controller_ || !current_) return false;
    double normalized = time_ / current_->length;
    // Transitions from any state come first, then those from the current one, each in order.
    const auto& transitions = controller_->transitions();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < transitions.size(); ++i) {
            const AnimatorTransition& t = transitions[i];
            const auto states = controller_->transitionStates(i);
            bool fromAny = t.from.empty();
            if (pass == 0 ? !fromAny : (fromAny || states.from != current_)) continue;
            if (fromAny && t.trigger.empty()) continue; // would fire every frame
            if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) continue;
            // time_ is not wrapped, so a looping state at 2.25 has already met an exit time of
            // 0.5.
            if (t.exitTime && normalized < *t.exitTime - kEps) continue;
            const AnimatorState* to = states.to;
            if (!to) continue;
            // A trigger is used up when its transition is taken; one that finds no ready
            // transition stays set for a later step.
            if (!t.trigger.empty()) ResetTrigger(t.trigger);
            Enter(to, t.offset, t.duration);
            return true;
        }
    }
    return false;
}

AnimatorStateInfo Animator::GetCurrentStateInfo() const {
    AnimatorStateInfo info;
    if (!current_) return info;
    info.name = current_->name;
    info.length = current_->length;
    info.loop = current_->loop;
    info.normalizedTime = currentNormalizedTime();
    return info;
}

float Animator::currentNormalizedTime() const {
    return current_ ? static_cast<float>(time_ / current_->length) : 0.0f;
}

float Animator::previousNormalizedTime() const {
    return previous_ ? static_cast<float>(previousTime_ / previous_->length) : 0.0f;
}

std::optional<AnimatorStateInfo> Animator::GetPreviousStateInfo() const {
    if (!previous_) return std::nullopt;
    AnimatorStateInfo info;
    info.name = previous_->name;
    info.length = previous_->length;
    info.loop = previous_->loop;
    info.normalizedTime = previousNormalizedTime();
    return info;
}

float Animator::transitionWeight() const {
    // No fade counts as finished; otherwise 0.3 seconds into a 1.2 second fade gives 0.25.
    if (!previous_ || fadeDuration_ <= 0) return 1;
    return static_cast<float>(std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0));
}

bool Animator::HasState(std::string_view state) const {
    return controller_ && controller_->FindState(state);
}

std::vector<AnimationClipInfo> Animator::animationClips() const {
    return controller_ ? controller_->clips() : std::vector<AnimationClipInfo>{};
}

float Animator::GetClipLength(std::string_view state) const {
    return controller_ ? controller_->ClipLength(state) : 0;
}

void Animator::OnEnable() {
    engine().GetSystem<AnimatorSystem>().Add(*this);
}

void Animator::OnDisable() {
    if (auto* s = engine().FindSystem<AnimatorSystem>()) s->Remove(*this);
}

} // namespace engine
