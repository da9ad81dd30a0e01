#pragma once
#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource;

// Owns the mixer and moves every playing source on each frame: clocks at the start of the
// frame (so updates see which sounds have ended), settings to the mixer after the updates.
class AudioSystem : public EngineSystem {
  public:
    AudioSystem();
    ~AudioSystem() override;

    AudioMixer& mixer() { return *mixer_; }
    // For an audio device that must keep the mixer alive until it has stopped pulling.
    std::shared_ptr<AudioMixer> sharedMixer() { return mixer_; }
    // Sources being moved on (playing, one-shots included).
    int activeSourceCount() const;

    void OnFrameStart(Engine& engine) override;
    void OnLateUpdate(Engine& engine) override;

  private:
    friend class AudioSource;
    void Register(AudioSource& source);

    std::shared_ptr<AudioMixer> mixer_;
    std::vector<Ref<AudioSource>> active_;
};

} // namespace engine
