#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

class AudioSystem;

// Plays a clip from a game object. Its clock runs on real frame time times its pitch (also on
// the headless platform, where nothing is heard), so `isPlaying` turns false when the clip has
// played to its end, unless it loops. Disabling or destroying the source stops it.
class AudioSource : public Component {
  public:
    // The clip Play plays. Changing it while playing stops the source.
    AudioClipPtr clip;
    // 0..1.
    float volume = 1;
    // Playback speed, clamped to the mixer's range.
    float pitch = 1;
    bool loop = false;
    // Silences the source while its clock keeps running.
    bool mute = false;
    // 0 = flat 2D sound, 1 = positional. Kept for the designer; the mixer plays everything flat.
    float spatialBlend = 0;

    // True while the clip or a one-shot sounds (a paused source is not playing).
    bool isPlaying() const { return (playing_ && !paused_) || !oneShots_.empty(); }
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    // Moves the play position (clamped to the clip).
    void set_time(float seconds);

    // Plays the clip from the start; a paused source carries on where it stopped instead.
    void Play();
    // Stops the clip and every one-shot and rewinds.
    void Stop();
    // Holds the clip where it is; Play or UnPause carries on.
    void Pause();
    void UnPause();
    // Plays another clip once over whatever this source plays, at volume × volumeScale.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1);

    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;
    // Moves the clocks on by `seconds` of real time; the system calls this every frame.
    void Advance(double seconds, AudioMixer& mixer);
    // Hands the current volume, pitch, loop and mute to the mixer.
    void Sync(AudioMixer& mixer);
    VoiceSettings Settings() const;
    float ClampedPitch() const;
    AudioSystem* System(bool create) const;

    struct OneShot {
        VoiceId voice = 0;
        double remaining = 0; // seconds of clip left
        float volumeScale = 1;
    };
    AudioClipPtr playingClip_;
    VoiceId voice_ = 0;
    double time_ = 0;
    bool playing_ = false;
    bool paused_ = false;
    bool registered_ = false;
    std::vector<OneShot> oneShots_;
};

} // namespace engine
