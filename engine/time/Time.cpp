#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(double realDelta) {
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    deltaTime_ = std::min(realDelta, static_cast<double>(maximumDeltaTime_)) * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
}

bool Time::FixedStepDue() const {
    // A small tolerance keeps 1/30 s frames and 0.02 s steps from drifting apart.
    return fixedTime_ + fixedDeltaTime_ <= time_ + 1e-7;
}

void Time::BeginFixedStep() {
    fixedTime_ += fixedDeltaTime_;
    fixedUnscaledTime_ += fixedUnscaledDeltaTime();
    inFixedStep_ = true;
}

} // namespace engine
