#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A finished piece of sound: mono float samples at a sample rate. Immutable once built, so the
// game thread and the audio thread can share it without locking.
class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    // The name callers and logs know the clip by.
    const std::string& name() const { return name_; }
    // Samples per second.
    int frequency() const { return sampleRate_; }
    // Number of samples (one channel).
    int samples() const { return static_cast<int>(data_.size()); }
    // Length in seconds.
    float length() const { return static_cast<float>(preciseLength()); }
    double preciseLength() const {
        return sampleRate_ > 0 ? static_cast<double>(data_.size()) / sampleRate_ : 0.0;
    }
    // The samples, nominally within [-1, 1].
    const std::vector<float>& data() const { return data_; }

  private:
    std::string name_;
    int sampleRate_;
    std::vector<float> data_;
};

// Clips are shared between sources, records and the mixer.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Loudness figures of a clip, for checks by eye (and by test) of rendered sound.
struct AudioClipStats {
    float peak = 0;        // largest absolute sample
    float rms = 0;         // root mean square over the whole clip
    float seconds = 0;     // length
    float firstSample = 0; // for loop seams
    float lastSample = 0;
};

// Measures a clip.
AudioClipStats MeasureClip(const AudioClip& clip);

} // namespace engine
