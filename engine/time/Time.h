#pragma once

namespace engine {

// The engine's clocks. Scaled time follows the global time scale; unscaled time is real time;
// fixed time advances in fixed steps of `fixedDeltaTime` of scaled time.
class Time {
  public:
    // Frame delta of scaled time; inside a fixed step it is the fixed delta.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : static_cast<float>(deltaTime_); }
    float unscaledDeltaTime() const {
        return inFixedStep_ ? fixedUnscaledDeltaTime() : static_cast<float>(unscaledDeltaTime_);
    }
    // Scaled seconds since start; inside a fixed step it is the fixed time.
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    float unscaledTime() const {
        return static_cast<float>(inFixedStep_ ? fixedUnscaledTime_ : unscaledTime_);
    }
    // The same clocks at full precision, for comparisons that must land on an exact frame.
    double preciseTime() const { return inFixedStep_ ? fixedTime_ : time_; }
    double preciseUnscaledTime() const { return inFixedStep_ ? fixedUnscaledTime_ : unscaledTime_; }
    double preciseDeltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    double preciseUnscaledDeltaTime() const {
        return inFixedStep_ ? fixedUnscaledDeltaTime() : unscaledDeltaTime_;
    }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    float fixedUnscaledTime() const { return static_cast<float>(fixedUnscaledTime_); }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float fixedUnscaledDeltaTime() const {
        return timeScale_ > 0 ? fixedDeltaTime_ / timeScale_ : fixedDeltaTime_;
    }
    float timeScale() const { return timeScale_; }
    float realtimeSinceStartup() const { return static_cast<float>(unscaledTime_); }
    int frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Longest scaled delta a single frame may take (a stall does not become a leap).
    float maximumDeltaTime() const { return maximumDeltaTime_; }

    void set_timeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    void set_fixedDeltaTime(float d) { fixedDeltaTime_ = d > 0.0001f ? d : 0.0001f; }
    void set_maximumDeltaTime(float d) { maximumDeltaTime_ = d; }

    // Frame-loop side, used by the engine.
    void BeginFrame(double realDelta);
    bool FixedStepDue() const;
    void BeginFixedStep();
    void EndFixedStep() { inFixedStep_ = false; }

  private:
    double deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double time_ = 0, unscaledTime_ = 0;
    double fixedTime_ = 0, fixedUnscaledTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace engine
