/*
 * Mixes the voices of a recipe into one buffer of mono float samples. Frames decides the length,
 * asking ContentEnd when neither the recipe nor its sequence fixes it; RenderSamples then lets
 * RenderVoice add each voice into the buffer, folds or fades the end, scales to the wanted peak
 * and clips last. ContentEnd and RenderSamples walk the tracks with the same loops, so a change to
 * how notes are placed must be made in both. Both need every track's instrument to be in the
 * sequence's map, a patternSteps above zero and notes sorted by step.
 */
#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// 32-bit hash mixing, for seeds that differ in every bit when their inputs differ in one.
uint32_t Mix(uint32_t a, uint32_t b) {
    // The shifts of `a` make the order of the arguments matter, so swapping them gives another
    // seed.
    uint32_t h = a ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h ? h : 0x1234567u;
}

uint32_t NameSeed(const std::string& name) {
    uint32_t h = 2166136261u; // FNV-1a
    // The bytes are taken as unsigned, so a name beyond ASCII hashes alike whether plain char is
    // signed or not.
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h;
}

// Small, fast, identical on every machine.
class NoiseSource {
  public:
    // A zero state would stay zero through every shift and xor, giving a constant instead of
    // noise.
    explicit NoiseSource(uint32_t seed) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Keeps the top 24 bits, which a float holds exactly. The result runs from -1 up to just
        // below 1.
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

  private:
    uint32_t state_;
};

// Smooths the jump of a square or saw edge over one sample, which keeps high notes from
// folding back as harsh aliasing.
double PolyBlep(double t, double dt) {
    // `t` is the phase in [0, 1) and `dt` the phase step per sample. Only the sample on either
    // side of the wrap is changed: at t = 0 the result is -1, which lifts a saw's -1 to 0, and
    // just before 1 it nears +1, which pulls the saw's top down to 0 as well.
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

// sin(2π·turns) from a short polynomial: plenty for sound, and the same on every machine.
double SinTurns(double turns) {
    // Brings the angle to the nearest whole turn, then mirrors it into the quarter turns around
    // zero, where the polynomial is accurate. For 0.7 turns q is -0.3, mirrored to -0.2, which has
    // the same sine.
    double q = turns - std::floor(turns + 0.5); // [-0.5, 0.5)
    if (q > 0.25)
        q = 0.5 - q;
    else if (q < -0.25)
        q = -0.5 - q;
    const double x = kTwoPi * q; // [-π/2, π/2]
    const double x2 = x * x;
    return x * (1 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 +
                                                             x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800))))));
}

// Pitch glides and wobbles change slowly: work them out every few samples only.
constexpr size_t kControlSamples = 8;

// Level of the envelope `t` seconds into the voice. `held` gives attack, decay and sustain, and
// the release scales down whatever level was reached at the gate. With an attack of 0.1 s and a
// gate of 0.05 s the release starts from 0.5, so a short note does not jump.
double Envelope(const SynthVoice& v, double t, double gate) {
    auto held = [&](double at) {
        if (at < v.attack) return v.attack > 0 ? at / v.attack : 1.0;
        at -= v.attack;
        // A decay of 0 fails this test and goes straight to the sustain level, so there is no
        // division by zero.
        if (at < v.decay) return 1.0 - (1.0 - v.sustain) * (at / v.decay);
        return static_cast<double>(v.sustain);
    };
    if (t < gate) return held(t);
    const double fromRelease = t - gate;
    if (v.release <= 0 || fromRelease >= v.release) return 0;
    return held(gate) * (1.0 - fromRelease / v.release);
}

// Adds one voice, sounding `baseHz` for `gate` seconds plus its release, into `out` from
// sample `first` on.
void RenderVoice(std::vector<float>& out, size_t first, const SynthVoice& v, double baseHz, double gate,
                 double gain, uint32_t seed, int rate) {
    const double total = gate + v.release;
    const size_t count = static_cast<size_t>(std::ceil(total * rate));
    // Must come before the subtraction below, which would wrap round to a huge count for a voice
    // starting past the end.
    if (first >= out.size()) return;
    const size_t n = std::min(count, out.size() - first);
    // 1200 cents make an octave: 440 Hz with ratio 2 and detune 1200 gives 1760 Hz.
    const double hz = baseHz * v.ratio * std::exp2(v.detune / 1200.0);
    const double sweepSeconds = v.sweepTime > 0 ? v.sweepTime : total;
    const bool moving = v.sweep != 0 || (v.vibratoRate > 0 && v.vibratoDepth > 0);
    // Share of the distance to the input that a one-pole filter covers in each sample. It depends
    // on the sample rate, so the cut-off stays at the same Hz at any rate.
    const double lowA = v.lowpass > 0 ? 1.0 - std::exp(-kTwoPi * v.lowpass / rate) : 1.0;
    const double highA = v.highpass > 0 ? 1.0 - std::exp(-kTwoPi * v.highpass / rate) : 0.0;
    NoiseSource noise(seed);
    double phase = 0;
    double held = noise.Next();
    double low = 0, highLow = 0;
    const double amp = v.amp * gain;
    double f = hz;
    // At most half a cycle per sample, the highest pitch the rate can carry. PolyBlep also relies
    // on this, as its two edge zones would overlap with a larger step.
    double dt = std::min(f / rate, 0.5);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double env = Envelope(v, t, gate);
        // True at sample 0 too, so glide and wobble apply from the start. In between, f and dt
        // keep their last values.
        if (moving && i % kControlSamples == 0) {
            // The glide is linear in semitones and stays at its full depth once over. A sweep of
            // 12 is at 6 semitones halfway, a factor of about 1.41.
            double semis = v.sweep * std::min(t / sweepSeconds, 1.0);
            if (v.vibratoRate > 0) semis += v.vibratoDepth * SinTurns(v.vibratoRate * t);
            f = hz * std::exp2(semis / 12.0);
            dt = std::min(f / rate, 0.5);
        }
        double x = 0;
        switch (v.wave) {
        case Waveform::Sine:
            x = SinTurns(phase);
            break;
        case Waveform::Triangle: {
            // Starts at zero and rises, like the sine.
            double p = phase + 0.25;
            p -= std::floor(p);
            // Phase 0 gives p = 0.25 and x = 0, phase 0.25 gives the top at 1, and phase 0.75
            // gives the bottom at -1.
            x = 1.0 - 4.0 * std::fabs(p - 0.5);
            break;
        }
        case Waveform::Saw:
            x = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
            break;
        case Waveform::Square: {
            x = phase < v.duty ? 1.0 : -1.0;
            x += PolyBlep(phase, dt);
            // Shifts the phase so that the falling edge at `duty` sits at the wrap, where PolyBlep
            // works. It is subtracted because this edge goes down.
            double q = phase + 1.0 - v.duty;
            x -= PolyBlep(q - std::floor(q), dt);
            break;
        }
        case Waveform::Noise:
            x = f > 0 ? held : noise.Next();
            break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= std::floor(phase);
            // Pitched noise holds one value per cycle and draws the next at the wrap.
            if (v.wave == Waveform::Noise) held = noise.Next();
        }
        if (v.lowpass > 0) {
            low += lowA * (x - low);
            x = low;
        }
        if (v.highpass > 0) {
            // The high-pass is the input less its own low-passed copy.
            highLow += highA * (x - highLow);
            x -= highLow;
        }
        // Adds rather than assigns, since voices overlap. The envelope comes after the filters, so
        // the filters cannot ring on past the release.
        out[first + i] += static_cast<float>(x * env * amp);
    }
}

size_t ToSamples(double seconds, int rate) {
    return static_cast<size_t>(std::llround(seconds * rate));
}

// How far a recipe's content reaches, tails included, in seconds.
double ContentEnd(const SynthRecipe& recipe) {
    double contentEnd = 0;
    for (const auto& v : recipe.layers)
        contentEnd = std::max(contentEnd, double(v.start) + v.duration + v.release);
    if (const auto& seq = recipe.sequence) {
        const double stepSeconds = seq->stepSeconds();
        for (const auto& track : seq->tracks) {
            const auto& inst = seq->instruments.at(track.instrument);
            float release = 0;
            for (const auto& v : inst.voices)
                release = std::max(release, v.release);
            for (int base = 0; base < seq->steps; base += track.patternSteps)
                for (const auto& note : track.notes) {
                    // Leaves only this repeat of the pattern. It relies on the notes being sorted
                    // by step, as a later one may not be skipped if it would still fit.
                    if (base + note.step >= seq->steps) break;
                    const double start = (base + note.step) * stepSeconds;
                    // The release follows the gated part. At 0.25 s a step, a note of 2 steps with
                    // gate 0.9 and release 0.1 ends 0.55 s after its start.
                    contentEnd =
                        std::max(contentEnd, start + note.length * stepSeconds * inst.gate + release);
                }
        }
    }
    return contentEnd;
}

} // namespace

Synthesizer::Synthesizer(int sampleRate) : sampleRate_(std::clamp(sampleRate, 8000, 192000)) {}

// A length in the recipe wins. Without one, a looped sequence lasts exactly its steps, so it
// repeats in time and its tails do not lengthen it; anything else lasts until ContentEnd. The
// result is at least 1, which the modulo in the loop folding needs.
int Synthesizer::Frames(const SynthRecipe& recipe) const {
    double seconds = recipe.length > 0 ? recipe.length : ContentEnd(recipe);
    if (recipe.loop && recipe.length <= 0 && recipe.sequence) seconds = recipe.sequence->seconds();
    return static_cast<int>(std::max<size_t>(1, ToSamples(seconds, sampleRate_)));
}

std::vector<float> Synthesizer::RenderSamples(const SynthRecipe& recipe, bool& clipped) const {
    clipped = false;
    const int rate = sampleRate_;
    const uint32_t seed = recipe.seed ? recipe.seed : NameSeed(recipe.name);

    const double contentEnd = ContentEnd(recipe);
    const size_t length = static_cast<size_t>(Frames(recipe));
    // A loop renders its tails past the end and folds them back in afterwards.
    std::vector<float> buffer(recipe.loop ? std::max(length, ToSamples(contentEnd, rate) + 1) : length, 0.0f);

    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const auto& v = recipe.layers[i];
        // The layer's index goes into the seed, so two noise layers of one recipe do not sound the
        // same values.
        RenderVoice(buffer, ToSamples(v.start, rate), v, v.freq, v.duration, 1.0,
                    Mix(seed, static_cast<uint32_t>(i)), rate);
    }
    if (const auto& seq = recipe.sequence) {
        const double stepSeconds = seq->stepSeconds();
        // Counts on through all tracks, repeats and chord notes, so repeated hits get different
        // noise. Adding a note therefore changes the seeds of those after it.
        uint32_t hit = 0;
        for (size_t ti = 0; ti < seq->tracks.size(); ++ti) {
            const auto& track = seq->tracks[ti];
            const auto& inst = seq->instruments.at(track.instrument);
            for (int base = 0; base < seq->steps; base += track.patternSteps)
                for (const auto& note : track.notes) {
                    const int step = base + note.step;
                    if (step >= seq->steps) break;
                    const double gate = note.length * stepSeconds * inst.gate;
                    // Worked out from the step number each time, so rounding errors do not add up
                    // over a long sequence.
                    const size_t first = ToSamples(step * stepSeconds, rate);
                    for (float noteHz : note.freqs)
                        for (size_t vi = 0; vi < inst.voices.size(); ++vi) {
                            const auto& v = inst.voices[vi];
                            // An "x" hit carries 0 Hz and falls back to each voice's own
                            // frequency.
                            const double hz = noteHz > 0 ? noteHz : v.freq;
                            RenderVoice(buffer, first, v, hz, gate, track.volume,
                                        Mix(Mix(seed, 1000u + static_cast<uint32_t>(ti)), ++hit), rate);
                        }
                }
        }
    }

    if (recipe.loop) {
        // The modulo lets a tail longer than the loop wrap more than once: with a length of 100,
        // sample 250 lands on 50.
        for (size_t i = length; i < buffer.size(); ++i)
            buffer[i % length] += buffer[i];
        buffer.resize(length); // the clip keeps a copy of exactly its length
    } else {
        // A recipe cut short by its length would end in a click: fade its last 3 ms.
        const size_t fade = std::min<size_t>(buffer.size(), static_cast<size_t>(rate * 0.003));
        // Counts back from the last sample, which becomes 0. At 48000 Hz the fade is 144 samples.
        for (size_t i = 0; i < fade; ++i)
            buffer[buffer.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }

    float peak = 0;
    for (float s : buffer)
        peak = std::max(peak, std::fabs(s));
    // Measured after folding and fading, so the peak is that of the finished sound. Silence is
    // left alone, as there is nothing to divide by.
    if (recipe.peak > 0 && peak > 0) {
        const float scale = recipe.peak / peak;
        for (float& s : buffer)
            s *= scale;
    }
    for (float& s : buffer) {
        if (s > 1.0f || s < -1.0f) {
            clipped = true;
            s = std::clamp(s, -1.0f, 1.0f);
        }
    }
    return buffer;
}

} // namespace engine
