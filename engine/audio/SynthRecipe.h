#pragma once
#include "engine/content/ContentNode.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The shapes an oscillator can make.
enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// One oscillator with its envelope, pitch movement and filters: the building block of every
// synthesised sound.
struct SynthVoice {
    Waveform wave = Waveform::Sine;
    // Hz. In an instrument the played note sets the pitch and this is used only for "x" hits.
    // For noise, a rate at which a new random value is drawn (0 = fresh every sample).
    float freq = 0;
    // Instruments: a multiple of the played note's frequency (2 = an octave up).
    float ratio = 1;
    // Cents off the pitch, for thickening with a second, slightly detuned voice.
    float detune = 0;
    // Square waves: the share of each cycle spent high.
    float duty = 0.5f;
    float amp = 1;
    // Envelope, in seconds (sustain is a level 0..1).
    float attack = 0.002f;
    float decay = 0;
    float sustain = 1;
    float release = 0.02f;
    // Sound layers: when the voice starts and how long it is held before it releases.
    float start = 0;
    float duration = 0.1f;
    // Pitch glide in semitones, over `sweepTime` seconds (0 = over the whole voice).
    float sweep = 0;
    float sweepTime = 0;
    // Pitch wobble: rate in Hz, depth in semitones.
    float vibratoRate = 0;
    float vibratoDepth = 0;
    // One-pole filters, cut-off in Hz (0 = off).
    float lowpass = 0;
    float highpass = 0;
};

// A playable sound for sequences: voices sounded together for every note.
struct SynthInstrument {
    std::vector<SynthVoice> voices;
    // Share of the note's steps it is held before the release starts.
    float gate = 0.9f;
};

// One note (or chord) of a pattern.
struct SynthNote {
    int step = 0;
    int length = 1;           // in steps
    std::vector<float> freqs; // Hz; 0 means the instrument's own pitch (an "x" hit)
};

// A line of a sequence: one instrument playing a pattern, repeated to fill the sequence.
struct SynthTrack {
    std::string instrument;
    float volume = 1;
    int patternSteps = 0;
    std::vector<SynthNote> notes;
};

// Notes on a step grid at a tempo: jingles and music.
struct SynthSequence {
    float tempo = 120;    // beats per minute
    int stepsPerBeat = 2; // 2 = eighth notes, 4 = sixteenths
    int steps = 0;        // total steps (the longest pattern when left out)
    std::map<std::string, SynthInstrument> instruments;
    std::vector<SynthTrack> tracks;

    double stepSeconds() const { return 60.0 / (tempo * static_cast<float>(stepsPerBeat)); }
    double seconds() const { return steps * stepSeconds(); }
};

// How to make one sound, and how the game should play it.
struct SynthRecipe {
    std::string name;
    // What it should sound like, for the designer.
    std::string notes;
    // Playback hints for whoever plays the clip.
    float volume = 1;
    float spatialBlend = 0;
    float pitchLow = 1;
    float pitchHigh = 1;
    // Seconds; 0 = until the last voice has died away (or, for loops, the sequence length).
    float length = 0;
    // Scale the result so its loudest sample is this (0 = leave as mixed).
    float peak = 0;
    // A loop: tails that run past the end come back in at the start, so it joins seamlessly.
    bool loop = false;
    // Seed of the noise; 0 = derived from the name, so each sound has its own noise.
    uint32_t seed = 0;
    std::vector<SynthVoice> layers;
    std::optional<SynthSequence> sequence;
};

// Longest sound a recipe may make, in seconds.
inline constexpr float kMaxRecipeSeconds = 60.0f;

// Reads the recipe at `node`. A recipe is used whole or not at all: its first problem is
// reported at the field's full path with "nothing (sound skipped)" and gives nothing. Unknown
// fields are problems too, so a misspelt name is not silently ignored. `shared` holds
// instruments that every recipe may use.
std::optional<SynthRecipe> ParseSynthRecipe(const content::ContentNode& node, std::string name,
                                            const std::map<std::string, SynthInstrument>& shared);
// Reads the instrument at `node` by the same rule, "nothing (instrument skipped)".
std::optional<SynthInstrument> ParseSynthInstrument(const content::ContentNode& node);
// The frequency of a note name such as "A4", "C#3" or "Bb2"; nothing for anything else.
std::optional<float> NoteFrequency(std::string_view note);

} // namespace engine
