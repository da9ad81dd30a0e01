/*
 * Turns a list of voices into stereo output. The game side adds and edits voices under the mutex;
 * Mix walks the same list under the same mutex, advancing positions and marking voices that end,
 * and Collect later removes the marked ones. An id of 0 means a voice has been stopped and is only
 * fading, so lookups by id no longer find it. Clips to be released wait in releasing_ until no
 * voice holds them, which both Release and Collect check.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixer::AudioMixer() {
    voices_.reserve(64);
}

VoiceId AudioMixer::Start(AudioClipPtr clip, const VoiceSettings& settings, double startSeconds) {
    if (!clip || clip->samples() == 0 || clip->frequency() <= 0) return 0;
    std::erase(releasing_, clip); // wanted again after all
    // Rendered on the worker, never here nor on the audio thread; silent until then.
    if (listened()) renders_.Add(clip, true);
    Voice v;
    v.clip = std::move(clip);
    v.settings = settings;
    // Kept in clip samples, not output frames: 0.5 s into a 44100 Hz clip is 22050. A start past
    // the end is clamped to the end, where a looping voice wraps round and any other finishes once
    // it is mixed.
    v.position = std::clamp(startSeconds, 0.0, v.clip->preciseLength()) * v.clip->frequency();
    std::lock_guard lock(mutex_);
    v.id = nextId_++;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

AudioMixer::Voice* AudioMixer::FindLocked(VoiceId voice) {
    if (voice == 0) return nullptr; // fading voices carry no id
    for (auto& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

void AudioMixer::Prepare(AudioClipPtr clip) {
    std::erase(releasing_, clip);
    if (listened()) renders_.Add(std::move(clip));
}

void AudioMixer::Release(AudioClipPtr clip) {
    if (!clip) return;
    renders_.Remove(clip);
    if (std::find(releasing_.begin(), releasing_.end(), clip) == releasing_.end())
        releasing_.push_back(std::move(clip));
    ReleaseIdle();
}

size_t AudioMixer::pendingReleases() const {
    return releasing_.size();
}

void AudioMixer::ReleaseIdle() {
    if (releasing_.empty()) return;
    std::vector<AudioClipPtr> idle;
    {
        std::lock_guard lock(mutex_);
        for (const auto& clip : releasing_)
            if (std::none_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip == clip; }))
                idle.push_back(clip);
    }
    // No voice holds these, so the audio thread cannot be reading them; only this thread could
    // start one again. A clip the worker is rendering just now is let go at a later frame.
    for (const auto& clip : idle)
        if (!clip->deferred() || clip->ReleaseSamples()) std::erase(releasing_, clip);
}

void AudioMixer::Set(VoiceId voice, const VoiceSettings& settings) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(voice)) v->settings = settings;
}

void AudioMixer::Seek(VoiceId voice, double seconds) {
    std::lock_guard lock(mutex_);
    if (Voice* v = FindLocked(voice)) {
        v->position = std::clamp(seconds, 0.0, v->clip->preciseLength()) * v->clip->frequency();
        // Worked out afresh on each seek, so seeking back revives a voice that ran out but has not
        // been collected yet.
        v->finished = v->position >= v->clip->samples() && !v->settings.loop;
    }
}

void AudioMixer::Stop(VoiceId voice) {
    AudioClipPtr release; // freed after the lock is let go
    std::lock_guard lock(mutex_);
    if (voice == 0) return;
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
    if (it == voices_.end()) return;
    // A fade only makes sense for a voice that Mix is still advancing; before any pull, or when
    // the voice is finished or paused, it is dropped at once.
    if (pulled_.load(std::memory_order_relaxed) && !it->finished && !it->settings.paused) {
        // Detach it from the game and let the audio side fade it out.
        it->id = 0;
        it->fadeLeft = kStopFadeFrames;
        return;
    }
    release = std::move(it->clip);
    voices_.erase(it);
}

void AudioMixer::StopAll() {
    // Swapped out under the lock and destroyed after it, so clips are freed without holding up
    // Mix. Nothing fades here: voices already fading go too.
    std::vector<Voice> released;
    {
        std::lock_guard lock(mutex_);
        released.swap(voices_);
        voices_.reserve(released.capacity());
    }
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    if (voice == 0) return false;
    std::lock_guard lock(mutex_);
    for (const auto& v : voices_)
        if (v.id == voice) return !v.finished;
    return false;
}

int AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.id != 0; }));
}

void AudioMixer::Collect() {
    std::vector<AudioClipPtr> released, unrendered;
    {
        std::lock_guard lock(mutex_);
        // A fade outlives one game frame at most, even if the device stopped pulling meanwhile.
        auto done = [](const Voice& v) { return v.finished || (v.id == 0 && v.fadeSeen); };
        const bool heard = listened();
        for (auto& v : voices_) {
            if (done(v))
                released.push_back(std::move(v.clip));
            else if (heard && !v.clip->rendered())
                unrendered.push_back(v.clip); // started before anyone listened
            // Set after the check above, so a fading voice can outlast the first Collect that sees
            // it but goes at the next, even if Mix has not finished it.
            if (v.id == 0) v.fadeSeen = true;
        }
        std::erase_if(voices_, [](const Voice& v) { return !v.clip; });
    }
    for (auto& clip : unrendered)
        renders_.Add(std::move(clip));
    ReleaseIdle();
}

void AudioMixer::set_masterVolume(float volume) {
    master_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

void AudioMixer::MixLocked(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    const float master = muted() ? 0.0f : masterVolume();
    for (auto& v : voices_) {
        if (v.finished || v.settings.paused) continue;
        const double count = static_cast<double>(v.clip->samples());
        // Clip samples advanced per output frame: a 24000 Hz clip steps by 0.5 at pitch 1 and by 1
        // at pitch 2.
        const double step = std::clamp(v.settings.pitch, kMinPitch, kMaxPitch) *
                            static_cast<double>(v.clip->frequency()) / kSampleRate;
        // A clip nobody rendered (it started before anyone listened) keeps time in silence.
        const bool audible = !v.settings.mute && v.clip->rendered();
        const float gain = audible ? std::clamp(v.settings.volume, 0.0f, 1.0f) * master : 0.0f;
        const bool loop = v.settings.loop;
        double pos = v.position;
        const bool fading = v.id == 0;
        if (fading && (gain == 0.0f || v.fadeLeft <= 0)) {
            v.finished = true;
            continue;
        }
        if (gain == 0.0f) {
            // A loop (music) waits at its start for its clip, so it begins from the top once
            // ready; other silent voices still move on, so they stay in step with their sources.
            if (loop && !v.clip->rendered()) continue;
            // Advances the whole buffer in one step. From 900 of 1000 samples, with step 1 and 256
            // frames, it reaches 1156: a loop goes on at 156, any other voice finishes.
            pos += step * frames;
            if (pos >= count) {
                if (loop)
                    pos = std::fmod(pos, count);
                else
                    v.finished = true;
            }
            v.position = pos;
            continue;
        }
        // A non-zero gain means rendered() was true above, so pcm() returns the samples rather
        // than rendering them on the audio thread.
        const std::vector<int16_t>& data = v.clip->pcm();
        for (int f = 0; f < frames; ++f) {
            if (pos >= count) {
                if (!loop) {
                    v.finished = true;
                    break;
                }
                pos = std::fmod(pos, count);
            }
            // Linear interpolation between neighbours: position 10.25 gives three quarters of
            // sample 10 and one quarter of sample 11. After the last sample a loop blends into its
            // first, any other voice into silence.
            const auto i = static_cast<size_t>(pos);
            const float frac = static_cast<float>(pos - static_cast<double>(i));
            const float a = AudioClip::ToFloat(data[i]);
            const float b =
                AudioClip::ToFloat(i + 1 < data.size() ? data[i + 1] : (loop ? data[0] : int16_t{0}));
            float s = (a + (b - a) * frac) * gain;
            if (fading) {
                // fadeLeft counts from 240 down to 1 and is kept in the voice, so the ramp carries
                // on across buffers; its last frame plays at 1/240.
                s *= static_cast<float>(v.fadeLeft) / kStopFadeFrames;
                if (--v.fadeLeft <= 0) {
                    v.finished = true;
                    out[2 * f] += s;
                    out[2 * f + 1] += s;
                    break;
                }
            }
            out[2 * f] += s;
            out[2 * f + 1] += s;
            pos += step;
        }
        // Catches a voice whose last sample fell right at the buffer's end, so IsPlaying turns
        // false now and not a buffer later.
        if (!v.finished && !loop && pos >= count) v.finished = true;
        v.position = pos;
    }
    // Voices are summed without a limit above, so the total is what has to be brought into range.
    for (int i = 0; i < frames * kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Mix(float* interleaved, int frames) {
    if (!interleaved || frames <= 0) return;
    pulled_.store(true, std::memory_order_relaxed);
    listened_.store(true, std::memory_order_relaxed);
    std::lock_guard lock(mutex_);
    MixLocked(interleaved, frames);
}

void AudioMixer::Mix(int16_t* interleaved, int frames) {
    if (!interleaved || frames <= 0) return;
    // Mixed through a fixed stack buffer, so no memory is allocated; 600 frames go as 256, 256 and
    // 88.
    constexpr int kChunk = 256;
    float scratch[kChunk * kChannels];
    pulled_.store(true, std::memory_order_relaxed);
    listened_.store(true, std::memory_order_relaxed);
    std::lock_guard lock(mutex_);
    for (int done = 0; done < frames; done += kChunk) {
        const int n = std::min(kChunk, frames - done);
        MixLocked(scratch, n);
        for (int i = 0; i < n * kChannels; ++i)
            interleaved[done * kChannels + i] = static_cast<int16_t>(std::lrint(scratch[i] * 32767.0f));
    }
}

} // namespace engine
