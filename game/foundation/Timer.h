#pragma once
#include <functional>

// A countdown its owner drives by calling Update once per frame (or per fixed step).
class Timer {
  public:
    // Whether a finished run stops the timer or starts the next one.
    enum class TimerSetting { Once = 0, Repeat = 1 };
    // Which clock's delta a call to Update takes off.
    enum class UpdateType { Update = 0, Physics = 1 };
    using Callback = std::function<void()>;

    // A blank timer: it neither runs nor counts until Init.
    Timer() = default;
    // A running timer of `aTime` seconds.
    Timer(float aTime, TimerSetting aTimerSetting, Callback aDoneAction = {}, Callback aOnUpdate = {});

    // Sets the length and callbacks and starts the timer at full length with multiplier 1.
    void Init(float aTime, TimerSetting aTimerSetting, Callback aDoneAction = {}, Callback aOnUpdate = {});
    // Starts again at full length.
    void Restart();
    void Pause() { shouldUpdate = false; }
    void Resume() { shouldUpdate = true; }
    // Counts down by the engine's frame (or fixed-step) delta; fires onDone when time runs out.
    void Update();
    // True only for a one-shot timer that has run out.
    bool IsDone() const;
    // Share of the run already gone: 0 at the start, 1 at the end.
    float GetNormalizedTime() const;
    void SetMultiplier(float aMultiplier) { multiplier = aMultiplier; }
    void SetUpdateType(UpdateType aUpdateType) { updateType = aUpdateType; }
    bool IsPlaying() const { return shouldUpdate; }
    // Sets both the run length and the time left.
    void SetTime(float aTime);
    // Adds a further callback for the end of a run, after the ones already there.
    void AddOnDoneAction(Callback aOnDoneAction);
    // Lengthens (or shortens) both the run and the time left.
    void AddTime(float aTimeToAdd);

    bool shouldUpdate = false;
    float startTime = 0;
    float time = 0;
    float multiplier = 0;
    Callback onDone;
    Callback onUpdate;
    TimerSetting timerSetting = TimerSetting::Once;
    UpdateType updateType = UpdateType::Update;
};
