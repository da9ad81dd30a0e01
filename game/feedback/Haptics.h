#pragma once
#include "engine/core/Component.h"
#include "game/feedback/FeedbackInstance.h"

#include <memory>

// The presets the haptics service offers.
enum class HapticPreset { LightImpact = 0, MediumImpact = 1, HeavyImpact = 2, Selection = 3 };

// Name of a preset, for log lines.
const char* HapticPresetName(HapticPreset preset);

// The device's vibration service. A phone build plugs in its own; the desktop one logs.
class HapticsService {
  public:
    virtual ~HapticsService() = default;
    virtual void Play(HapticPreset preset) = 0;
};

// Desktop haptics: a desktop does not vibrate, so a debug line per preset.
class LoggingHapticsService : public HapticsService {
  public:
    void Play(HapticPreset preset) override;
};

// Where the game asks for haptics; it remembers every preset asked for.
class Haptics : public engine::Component {
  public:
    static Haptics* Instance();
    // Plays a preset through the service.
    static void Play(HapticPreset preset);
    // Replaces the service (the default one logs).
    void SetService(std::unique_ptr<HapticsService> service) { service_ = std::move(service); }

    const feedback::RequestLog<HapticPreset>& requests() const { return requests_; }
    int CountOf(HapticPreset preset) const;

  private:
    std::unique_ptr<HapticsService> service_ = std::make_unique<LoggingHapticsService>();
    feedback::RequestLog<HapticPreset> requests_;
};
