#include "game/foundation/Timer.h"

#include "engine/core/Engine.h"

Timer::Timer(float aTime, TimerSetting aTimerSetting, Callback aDoneAction, Callback aOnUpdate) {
    Init(aTime, aTimerSetting, std::move(aDoneAction), std::move(aOnUpdate));
}

void Timer::Init(float aTime, TimerSetting aTimerSetting, Callback aDoneAction, Callback aOnUpdate) {
    startTime = aTime;
    time = aTime;
    timerSetting = aTimerSetting;
    onDone = std::move(aDoneAction);
    onUpdate = std::move(aOnUpdate);
    shouldUpdate = true;
    multiplier = 1;
}

void Timer::Restart() {
    time = startTime;
    shouldUpdate = true;
}

void Timer::Update() {
    if (!shouldUpdate) return;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    const engine::Time& clock = e->time();
    const float delta = updateType == UpdateType::Physics ? clock.fixedDeltaTime() : clock.deltaTime();
    time -= delta * multiplier;
    if (time <= 0) {
        if (onDone) {
            // A copy, so a callback that re-initialises this timer does not pull itself out from under its
            // call.
            Callback done = onDone;
            done();
        }
        // A repeating run starts again at full length; the overshoot is dropped on purpose.
        if (timerSetting == TimerSetting::Repeat)
            time = startTime;
        else
            shouldUpdate = false;
    }
    if (onUpdate) onUpdate();
}

bool Timer::IsDone() const {
    return timerSetting == TimerSetting::Once && time <= 0;
}

float Timer::GetNormalizedTime() const {
    // A run of no length is over before it starts (and must not read as not-a-number).
    if (startTime == 0) return 1;
    return 1 - time / startTime;
}

void Timer::SetTime(float aTime) {
    startTime = aTime;
    time = aTime;
}

void Timer::AddOnDoneAction(Callback aOnDoneAction) {
    if (!aOnDoneAction) return;
    if (!onDone) {
        onDone = std::move(aOnDoneAction);
        return;
    }
    onDone = [first = std::move(onDone), second = std::move(aOnDoneAction)] {
        first();
        second();
    };
}

void Timer::AddTime(float aTimeToAdd) {
    startTime += aTimeToAdd;
    time += aTimeToAdd;
}
