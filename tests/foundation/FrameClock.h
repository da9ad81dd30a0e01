#pragma once
#include "engine/core/Engine.h"

#include <memory>

// A headless platform whose frames last a chosen number of real seconds.
class FixedFramePlatform final : public engine::Platform {
  public:
    explicit FixedFramePlatform(double seconds) : seconds_(seconds) {}
    double BeginFrame(engine::Engine&) override { return seconds_; }
    bool IsHeadless() const override { return true; }

  private:
    double seconds_;
};

// An engine whose every frame lasts `seconds` of real time.
inline std::unique_ptr<engine::Engine> EngineWithFrames(double seconds) {
    auto e = std::make_unique<engine::Engine>(std::make_unique<FixedFramePlatform>(seconds));
    e->time().set_maximumDeltaTime(static_cast<float>(seconds) + 1);
    return e;
}
