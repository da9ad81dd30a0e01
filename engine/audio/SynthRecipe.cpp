/*
 * Reads synth instruments and recipes from content nodes, checking numbers against ranges.
 * ParseSynthInstrument and ParseSynthRecipe each open a WholeRecord and pass the node to a Read
 * function, which fills a value by way of the nested readers for voices, sequences and patterns. A
 * problem on the way fails the whole record, so the readers may return half-filled values: the
 * Parse functions throw those away. The failed() checks between steps keep later checks from
 * piling messages on the first problem. NoteFrequency turns the note names in patterns into hertz.
 */
#include "engine/audio/SynthRecipe.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace engine {
namespace {

using content::ContentNode;
using content::WholeRecord;

// Every problem drops the whole record, so this is what each one says it uses instead.
constexpr std::string_view kNothing = "nothing";
// Shown in messages; keep it in step with the table in WaveNamed.
constexpr std::string_view kWaveNames = "one of sine, square, triangle, saw, noise";

std::optional<Waveform> WaveNamed(const std::string& name) {
    static const std::pair<const char*, Waveform> kWaves[] = {{"sine", Waveform::Sine},
                                                              {"square", Waveform::Square},
                                                              {"triangle", Waveform::Triangle},
                                                              {"saw", Waveform::Saw},
                                                              {"noise", Waveform::Noise}};
    for (auto& [n, w] : kWaves)
        if (name == n) return w;
    return std::nullopt;
}

// Highest useful frequency: the rate we render at is at least 8 kHz, so stay under its half.
constexpr float kMaxHz = 20000;

bool IsRecord(const ContentNode& node) {
    if (node.IsObject()) return true;
    node.Warn("", "expected a record", kNothing);
    return false;
}

SynthVoice ReadVoice(const ContentNode& n, bool inInstrument) {
    SynthVoice v;
    if (!IsRecord(n)) return v;
    std::string wave;
    n.Read("wave", wave);
    // A wave that Read could not take has already failed the record, so it is not reported again
    // as missing or unknown.
    if (!n.failed()) {
        if (!n.Has("wave"))
            n.Warn("wave", "missing (" + std::string(kWaveNames) + ")", kNothing);
        else if (auto w = WaveNamed(wave))
            v.wave = *w;
        else
            n.Warn("wave", "unknown wave \"" + wave + "\" (" + std::string(kWaveNames) + ")", kNothing);
    }
    // 0 passes the range check, since noise and instrument voices may leave the frequency out;
    // tones in a layer are caught further down.
    n.Read("freq", v.freq, 0, kMaxHz);
    // Only an instrument plays notes, so only its voices follow them by a ratio.
    if (inInstrument) n.Read("ratio", v.ratio, 0.01f, 32);
    n.Read("detune", v.detune, -1200, 1200);
    n.Read("duty", v.duty, 0.01f, 0.99f);
    n.Read("amp", v.amp, 0, 4);
    n.Read("attack", v.attack, 0, kMaxRecipeSeconds);
    n.Read("decay", v.decay, 0, kMaxRecipeSeconds);
    n.Read("sustain", v.sustain, 0, 1);
    n.Read("release", v.release, 0, kMaxRecipeSeconds);
    // An instrument's notes say when they start and how long they last.
    if (!inInstrument) {
        n.Read("start", v.start, 0, kMaxRecipeSeconds);
        n.Read("duration", v.duration, 0, kMaxRecipeSeconds);
    }
    n.Read("sweep", v.sweep, -96, 96);
    n.Read("sweepTime", v.sweepTime, 0, kMaxRecipeSeconds);
    n.Read("vibratoRate", v.vibratoRate, 0, 100);
    n.Read("vibratoDepth", v.vibratoDepth, 0, 12);
    n.Read("lowpass", v.lowpass, 0, kMaxHz);
    n.Read("highpass", v.highpass, 0, kMaxHz);
    // A tone in a sound layer needs its pitch; in an instrument the note gives it.
    if (!n.failed() && !inInstrument && v.wave != Waveform::Noise && v.freq <= 0)
        n.Warn("freq", "missing (a tone needs a frequency above 0)", kNothing);
    n.ReportUnknown();
    return v;
}

std::vector<SynthVoice> ReadVoices(const ContentNode& list, bool inInstrument) {
    std::vector<SynthVoice> voices;
    if (list.size() == 0) list.Warn("", "expected at least one voice", kNothing);
    for (size_t i = 0; i < list.size() && !list.failed(); ++i)
        voices.push_back(ReadVoice(list.Item(i), inInstrument));
    return voices;
}

SynthInstrument ReadInstrument(const ContentNode& n) {
    SynthInstrument inst;
    if (!IsRecord(n)) return inst;
    n.Read("gate", inst.gate, 0.01f, 16);
    if (auto voices = n.List("voices", true, kNothing); voices && !n.failed())
        inst.voices = ReadVoices(*voices, true);
    n.ReportUnknown();
    return inst;
}

// "C4 - . x | E4+G4" -> notes; '-' holds the note before, '.' rests, '|' marks bars for the eye.
// A problem is reported at the track's "pattern".
void ReadPattern(const ContentNode& track, const std::string& text, SynthTrack& out) {
    // Traced through the example above: C4 is step 0 and '-' makes it one step longer, the rest is
    // step 2, x is a note at step 3, the bar takes no step and the chord E4+G4 is step 4, giving
    // three notes and patternSteps 5.
    std::istringstream in(text);
    std::string token;
    int step = 0;
    bool holding = false; // the last step was a note (or a hold of one)
    auto fail = [&](const std::string& problem) {
        track.Warn("pattern", "step " + std::to_string(step + 1) + problem, kNothing);
    };
    while (in >> token) {
        if (token == "|") continue;
        if (token == ".") {
            holding = false;
        } else if (token == "-") {
            // `holding` is true only after a note was stored, so back() below has a note to
            // lengthen. A bar leaves it alone, so a hold may cross one.
            if (!holding) return fail(" holds a note, but no note comes before it");
            ++out.notes.back().length;
        } else {
            SynthNote note;
            note.step = step;
            std::istringstream chord(token);
            std::string part;
            while (std::getline(chord, part, '+')) {
                // x stands for a note that names no pitch and is stored as frequency 0.
                if (part == "x")
                    note.freqs.push_back(0);
                else if (auto f = NoteFrequency(part))
                    note.freqs.push_back(*f);
                else
                    return fail(": \"" + part + "\" is not a note (like C4, F#3, Bb2), x, - or .");
            }
            if (note.freqs.empty()) return fail(": empty chord");
            out.notes.push_back(std::move(note));
            holding = true;
        }
        ++step;
    }
    if (step == 0) return track.Warn("pattern", "the pattern has no steps", kNothing);
    out.patternSteps = step;
}

SynthSequence ReadSequence(const ContentNode& n, const std::map<std::string, SynthInstrument>& shared) {
    SynthSequence seq;
    if (!IsRecord(n)) return seq;
    n.Read("tempo", seq.tempo, 20, 400);
    n.Read("stepsPerBeat", seq.stepsPerBeat, 1, 16);
    n.Read("steps", seq.steps, 1, 100000);
    // Read before the tracks, which check their instrument names against these.
    if (auto inst = n.Object("instruments", false, kNothing))
        for (auto it = inst->value().begin(); it != inst->value().end() && !n.failed(); ++it)
            seq.instruments[it.key()] = ReadInstrument(*inst->Child(it.key()));
    auto tracks = n.List("tracks", true, kNothing);
    if (tracks && tracks->size() == 0) tracks->Warn("", "expected at least one track", kNothing);

    int longest = 0;
    for (size_t i = 0; tracks && i < tracks->size() && !n.failed(); ++i) {
        const ContentNode t = tracks->Item(i);
        if (!IsRecord(t)) break;
        SynthTrack track;
        std::string pattern;
        t.Read("instrument", track.instrument);
        t.Read("pattern", pattern);
        t.Read("volume", track.volume, 0, 4);
        t.ReportUnknown();
        // Each check runs only if the ones before it passed, so a track gives its first problem
        // and not a string of others that follow from it.
        if (!t.failed() && track.instrument.empty()) t.Warn("instrument", "missing", kNothing);
        if (!t.failed() && !seq.instruments.contains(track.instrument) && !shared.contains(track.instrument))
            t.Warn("instrument", "no instrument named " + ContentNode::Quote(track.instrument), kNothing);
        if (!t.failed() && !t.Has("pattern")) t.Warn("pattern", "missing", kNothing);
        if (!t.failed()) ReadPattern(t, pattern, track);
        longest = std::max(longest, track.patternSteps);
        seq.tracks.push_back(std::move(track));
    }
    n.ReportUnknown();
    // The loop below relies on this return: past it, every track names an instrument that is local
    // or shared, so at() finds it. A local instrument wins over a shared one of the same name.
    if (n.failed()) return seq;
    // Instruments the recipe did not define itself come from the shared set.
    for (const auto& track : seq.tracks)
        if (!seq.instruments.contains(track.instrument))
            seq.instruments[track.instrument] = shared.at(track.instrument);
    // Steps left out means as long as the longest track: patterns of 16 and 12 steps give 16. This
    // has to be settled before the length is checked.
    if (seq.steps == 0) seq.steps = longest;
    if (seq.seconds() > kMaxRecipeSeconds)
        n.Warn("",
               ContentNode::Format(static_cast<float>(seq.seconds())) + " s is longer than the " +
                   ContentNode::Format(kMaxRecipeSeconds) + " s a sound may last",
               kNothing);
    return seq;
}

SynthRecipe ReadRecipe(const ContentNode& r, const std::map<std::string, SynthInstrument>& shared) {
    SynthRecipe recipe;
    if (!IsRecord(r)) return recipe;
    r.Read("notes", recipe.notes);
    r.Read("volume", recipe.volume, 0, 1);
    r.Read("spatialBlend", recipe.spatialBlend, 0, 1);
    r.Read("length", recipe.length, 0, kMaxRecipeSeconds);
    r.Read("peak", recipe.peak, 0, 1);
    r.Read("loop", recipe.loop);
    int seed = 0;
    r.Read("seed", seed, 0, 1 << 30);
    recipe.seed = static_cast<uint32_t>(seed);
    Vector2 limits{recipe.pitchLow, recipe.pitchHigh};
    r.Read("pitchLimits", limits);
    if (!r.failed() && r.Has("pitchLimits")) {
        recipe.pitchLow = limits.x;
        recipe.pitchHigh = limits.y;
        // 0.9 to 1.1 passes; 1.1 to 0.9 fails because high is below low, and 0 to 1 because low
        // must be above 0. Equal limits are allowed.
        if (!(recipe.pitchLow > 0 && recipe.pitchHigh >= recipe.pitchLow && recipe.pitchHigh <= 16))
            r.Warn("pitchLimits", "need 0 < low <= high <= 16", kNothing);
    }
    const auto layers = r.List("layers", false, kNothing);
    const auto sequence = r.Child("sequence");
    if (!r.failed() && !layers && !sequence)
        r.Warn("layers", "a recipe needs layers, a sequence or both", kNothing);
    if (layers && !r.failed()) {
        recipe.layers = ReadVoices(*layers, false);
        for (size_t i = 0; i < recipe.layers.size() && !r.failed(); ++i) {
            const auto& v = recipe.layers[i];
            // Each time is within the limit by itself, but their sum may not be: a layer that
            // starts at half the limit and lasts two thirds of it is too long.
            if (v.start + v.duration + v.release > kMaxRecipeSeconds)
                layers->Item(i).Warn(
                    "", "lasts past the " + ContentNode::Format(kMaxRecipeSeconds) + " s a sound may last",
                    kNothing);
        }
    }
    if (sequence && !r.failed()) recipe.sequence = ReadSequence(*sequence, shared);
    // A sequence gives a loop its period; layers alone leave it open, so they need a length above
    // 0.
    if (!r.failed() && recipe.loop && recipe.length <= 0 && !recipe.sequence)
        r.Warn("length", "a loop without a sequence needs a length", kNothing);
    r.ReportUnknown();
    return recipe;
}

} // namespace

std::optional<float> NoteFrequency(std::string_view note) {
    if (note.size() < 2) return std::nullopt;
    // Semitones above C, since octave numbers change at C and not at A.
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = note[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    size_t i = 1;
    // The semitone may go to -1 or 12: Cb4 comes out as B3 and B#4 as C5, which the sum below
    // handles by itself.
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    // A letter with an accidental but no octave, such as "Bb", ends here before note[i] is read.
    if (i >= note.size()) return std::nullopt;
    bool negative = note[i] == '-';
    if (negative) ++i;
    // Exactly one digit must be left, so "C10" is refused and octaves run from -9 to 9. The size
    // test comes first to keep a trailing '-' from reading past the end.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return std::nullopt;
    int octave = (note[i] - '0') * (negative ? -1 : 1);
    // C-1 is 0 and A4 is 69, the 440 Hz reference. F#3 gives (3 + 1) * 12 + 6 = 54, and 15
    // semitones below A4 is about 185 Hz.
    int midi = (octave + 1) * 12 + semitone;
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

std::optional<SynthInstrument> ParseSynthInstrument(const ContentNode& node) {
    // Handed to the readers through Whole; its failed flag alone decides whether the value they
    // return is kept.
    WholeRecord record{"nothing (instrument skipped)"};
    SynthInstrument inst = ReadInstrument(node.Whole(record));
    if (record.failed) return std::nullopt;
    return inst;
}

std::optional<SynthRecipe> ParseSynthRecipe(const ContentNode& node, std::string name,
                                            const std::map<std::string, SynthInstrument>& shared) {
    WholeRecord record{"nothing (sound skipped)"};
    SynthRecipe recipe = ReadRecipe(node.Whole(record), shared);
    if (record.failed) return std::nullopt;
    recipe.name = std::move(name);
    return recipe;
}

} // namespace engine
