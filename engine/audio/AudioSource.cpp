/*
 * Keeps the play state of one component: a clip with its own clock, plus one-shots laid over it.
 * Play and PlayOneShot start voices in the mixer and register the source with the AudioSystem,
 * which then calls Advance to move the clocks and Sync to pass on changed settings. The end of a
 * clip is judged by these clocks, not by asking the mixer. A voice id of 0 means there is no
 * voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Starting sound may create the system; stopping, pausing and seeking only look it up, so they
// must cope with null, and a teardown never brings a new system to life.
AudioSystem* AudioSource::System(bool create) const {
    if (create) return &engine().GetSystem<AudioSystem>();
    return engine().FindSystem<AudioSystem>();
}

float AudioSource::ClampedPitch() const {
    return std::clamp(pitch, AudioMixer::kMinPitch, AudioMixer::kMaxPitch);
}

VoiceSettings AudioSource::Settings() const {
    VoiceSettings s;
    s.volume = std::clamp(volume, 0.0f, 1.0f);
    s.pitch = ClampedPitch();
    s.loop = loop;
    s.paused = paused_;
    s.mute = mute;
    return s;
}

void AudioSource::set_time(float seconds) {
    // The clip being played sets the limit, even if `clip` has been swapped since; with neither,
    // the length is 0 and so is the time.
    const double length = playingClip_ ? playingClip_->preciseLength() : (clip ? clip->preciseLength() : 0.0);
    time_ = std::clamp(static_cast<double>(seconds), 0.0, length);
    if (voice_)
        if (auto* sys = System(false)) sys->mixer().Seek(voice_, time_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name() +
                     "' cannot play while it is inactive or disabled");
        return;
    }
    if (!clip || clip->samples() == 0) return;
    auto& sys = *System(true);
    // Only a paused source with the same clip resumes; one already playing falls through, stops
    // its voice and starts again from 0.
    if (paused_ && playing_ && playingClip_ == clip) {
        UnPause();
        return;
    }
    if (voice_) sys.mixer().Stop(voice_);
    paused_ = false;
    playingClip_ = clip;
    time_ = 0;
    voice_ = sys.mixer().Start(playingClip_, Settings());
    playing_ = voice_ != 0;
    if (playing_) sys.Register(*this);
}

void AudioSource::Stop() {
    auto* sys = System(false);
    if (sys) {
        if (voice_) sys->mixer().Stop(voice_);
        for (auto& shot : oneShots_)
            sys->mixer().Stop(shot.voice);
    }
    oneShots_.clear();
    voice_ = 0;
    playing_ = false;
    paused_ = false;
    playingClip_.reset();
    time_ = 0;
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    if (auto* sys = System(false)) sys->mixer().Set(voice_, Settings());
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (auto* sys = System(true)) {
        sys->mixer().Set(voice_, Settings());
        // A paused source with no one-shots is dropped from the system's list at the next frame
        // start, so it has to register again or its clock would stand still.
        sys->Register(*this);
    }
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + gameObject().name() +
                     "' cannot play while it is inactive or disabled");
        return;
    }
    if (!oneShot || oneShot->samples() == 0) return;
    auto& sys = *System(true);
    VoiceSettings s = Settings();
    s.loop = false;
    s.paused = false;
    s.volume = std::clamp(s.volume * volumeScale, 0.0f, 1.0f);
    const double length = oneShot->preciseLength();
    VoiceId id = sys.mixer().Start(std::move(oneShot), s);
    if (!id) return;
    oneShots_.push_back({id, length, volumeScale});
    sys.Register(*this);
}

void AudioSource::Advance(double seconds, AudioMixer& mixer) {
    // Clip time, not real time: at pitch 2 a 0.1 s frame uses up 0.2 s of the clip and of each
    // one-shot.
    const double advance = seconds * ClampedPitch();
    if (playing_ && clip != playingClip_) {
        Stop();
        return;
    }
    if (playing_ && !paused_) {
        time_ += advance;
        const double length = playingClip_->preciseLength();
        if (time_ >= length) {
            if (loop) {
                // fmod keeps the overshoot: a 2 s clip at 1.9 s moved on by 0.3 s lands at 0.2 s,
                // not 0.
                time_ = std::fmod(time_, length);
            } else {
                mixer.Stop(voice_);
                voice_ = 0;
                playing_ = false;
                playingClip_.reset();
                time_ = 0;
            }
        }
    }
    // One-shots run on while the main clip is paused.
    for (auto& shot : oneShots_) {
        shot.remaining -= advance;
        if (shot.remaining <= 0) mixer.Stop(shot.voice);
    }
    std::erase_if(oneShots_, [](const OneShot& s) { return s.remaining <= 0; });
}

void AudioSource::Sync(AudioMixer& mixer) {
    if (voice_) mixer.Set(voice_, Settings());
    for (const auto& shot : oneShots_) {
        VoiceSettings s = Settings();
        s.loop = false;
        s.paused = false;
        s.volume = std::clamp(s.volume * shot.volumeScale, 0.0f, 1.0f);
        mixer.Set(shot.voice, s);
    }
}

void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

} // namespace engine
