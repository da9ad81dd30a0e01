#pragma once
#include "engine/anim/MotionClip.h"
#include "engine/content/ContentNode.h"

#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A call made when a state's time passes `time` seconds: the named operation on the
// animator's object, with optional arguments.
struct AnimationEvent {
    float time = 0;
    std::string function;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

// One state of a controller: a clip of `length` seconds, played once or looping.
struct AnimatorState {
    std::string name;
    float length = 1;
    bool loop = false;
    float speed = 1;
    std::vector<AnimationEvent> events; // sorted by time
    MotionClip motion;                  // what the state does to its target's pose
};

// A rule to move from one state (or any state) to another, on a trigger, at an exit time
// (a normalised time of the source state), or both.
struct AnimatorTransition {
    std::string from; // empty: from any state
    std::string to;
    std::string trigger;           // empty: no trigger needed
    std::optional<float> exitTime; // normalised; none: at any time
    float duration = 0;            // cross-fade seconds
    float offset = 0;              // normalised start time in the destination
};

// A clip's name and length, as drawing and waiting code ask for them.
struct AnimationClipInfo {
    std::string name;
    float length = 0;
};

// The designer's description of an animated thing: its states, the state it starts in, and
// the transitions between states. Shared read-only by every animator that uses it.
class AnimatorController {
  public:
    class Builder;

    const std::string& name() const { return name_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    // Each transition's states, found once so that playing compares no names: the source (null
    // for "any state" or an unknown one) and the destination (null when unknown), by transition.
    struct TransitionStates {
        const AnimatorState* from = nullptr;
        const AnimatorState* to = nullptr;
    };
    TransitionStates transitionStates(size_t i) const;
    // The state an animator starts in: the named default, else the first state.
    const AnimatorState* defaultState() const;
    const AnimatorState* FindState(std::string_view name) const;
    // One clip per state, in state order.
    std::vector<AnimationClipInfo> clips() const;
    // Length in seconds of the state's clip, or 0 when there is no such state.
    float ClipLength(std::string_view state) const;

    // Reads a controller from its record. Bad fields are reported with the file and field
    // named, and take safe defaults; without any usable state the result is none.
    static std::shared_ptr<AnimatorController> FromJson(const content::ContentNode& record);
    // The same for a record of the file `source`.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& record,
                                                        std::string_view source);
    // Reads a file holding one record or an object of records keyed by controller name.
    static std::vector<std::shared_ptr<AnimatorController>> LoadFile(const std::string& path);

  private:
    std::optional<AnimatorTransition> ReadTransition(const content::ContentNode& record) const;
    // Finds every transition's states again (after the states or transitions changed).
    void LinkTransitions();

    std::string name_;
    std::string defaultState_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    // Indices into states_ (copies of a controller stay right); -1 for none.
    std::vector<std::array<int, 2>> transitionLinks_;
};

// Assembles a controller in code (tests, procedural content).
class AnimatorController::Builder {
  public:
    explicit Builder(std::string name = "");
    // Adds a state; the events and looping below apply to the state added last.
    Builder& State(std::string name, float length, bool loop = false, float speed = 1);
    Builder& Event(float time, std::string function, std::string stringParameter = "");
    // A motion curve of the state added last, from (normalised time, value) keys that ease in
    // and out of each key.
    Builder& Motion(MotionChannel channel, std::vector<std::array<float, 2>> keys);
    Builder& DefaultState(std::string name);
    Builder& Transition(AnimatorTransition t);
    std::shared_ptr<AnimatorController> Build();

  private:
    std::shared_ptr<AnimatorController> c_;
};

} // namespace engine
