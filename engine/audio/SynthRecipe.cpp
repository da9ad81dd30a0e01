#include "engine/audio/SynthRecipe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Reads the fields of one JSON object, keeping the first problem it meets.
class FieldReader {
  public:
    FieldReader(const Json& object, std::string where, std::string& error)
        : object_(object), where_(std::move(where)), error_(error) {
        if (!object_.is_object()) Fail("", "expected an object");
    }

    bool ok() const { return ok_; }
    std::string Path(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }

    // Fails on any field not in the list.
    void AllowOnly(std::initializer_list<const char*> keys) {
        if (!ok_) return;
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
                Fail(it.key(), "unknown field");
                return;
            }
    }

    void Number(const char* key, float& out, float min, float max) {
        if (!ok_) return;
        auto it = object_.find(key);
        if (it == object_.end()) return;
        if (!it->is_number()) return Fail(key, "expected a number");
        double v = it->get<double>();
        if (!std::isfinite(v) || v < min || v > max) {
            std::ostringstream range;
            range << "must be between " << min << " and " << max;
            return Fail(key, range.str());
        }
        out = static_cast<float>(v);
    }
    void Integer(const char* key, int& out, int min, int max) {
        if (!ok_) return;
        auto it = object_.find(key);
        if (it == object_.end()) return;
        if (!it->is_number_integer()) return Fail(key, "expected a whole number");
        auto v = it->get<int64_t>();
        if (v < min || v > max)
            return Fail(key, "must be between " + std::to_string(min) + " and " + std::to_string(max));
        out = static_cast<int>(v);
    }
    void Text(const char* key, std::string& out) {
        if (!ok_) return;
        auto it = object_.find(key);
        if (it == object_.end()) return;
        if (!it->is_string()) return Fail(key, "expected a text");
        out = it->get<std::string>();
    }
    void Flag(const char* key, bool& out) {
        if (!ok_) return;
        auto it = object_.find(key);
        if (it == object_.end()) return;
        if (!it->is_boolean()) return Fail(key, "expected true or false");
        out = it->get<bool>();
    }
    // The value of a field, or null when it is absent (or the reader already failed).
    const Json* Find(const char* key) const {
        if (!ok_) return nullptr;
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    void Fail(const std::string& key, const std::string& problem) {
        if (!ok_) return;
        ok_ = false;
        // The recipe itself (no path) reads ": problem", so the caller can put its name in front.
        std::string path = key.empty() ? where_ : Path(key);
        error_ = path + ": " + problem;
    }

  private:
    const Json& object_;
    std::string where_;
    std::string& error_;
    bool ok_ = true;
};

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

std::optional<SynthVoice> ParseVoice(const Json& json, const std::string& where, bool inInstrument,
                                     std::string& error) {
    FieldReader r(json, where, error);
    if (inInstrument)
        r.AllowOnly({"wave", "freq", "ratio", "detune", "duty", "amp", "attack", "decay", "sustain",
                     "release", "sweep", "sweepTime", "vibratoRate", "vibratoDepth", "lowpass", "highpass"});
    else
        r.AllowOnly({"wave", "freq", "detune", "duty", "amp", "attack", "decay", "sustain", "release",
                     "start", "duration", "sweep", "sweepTime", "vibratoRate", "vibratoDepth", "lowpass",
                     "highpass"});
    SynthVoice v;
    std::string wave;
    r.Text("wave", wave);
    if (r.ok()) {
        if (!r.Find("wave"))
            r.Fail("wave", "missing (one of sine, square, triangle, saw, noise)");
        else if (auto w = WaveNamed(wave))
            v.wave = *w;
        else
            r.Fail("wave", "unknown wave \"" + wave + "\" (one of sine, square, triangle, saw, noise)");
    }
    r.Number("freq", v.freq, 0, kMaxHz);
    r.Number("ratio", v.ratio, 0.01f, 32);
    r.Number("detune", v.detune, -1200, 1200);
    r.Number("duty", v.duty, 0.01f, 0.99f);
    r.Number("amp", v.amp, 0, 4);
    r.Number("attack", v.attack, 0, kMaxRecipeSeconds);
    r.Number("decay", v.decay, 0, kMaxRecipeSeconds);
    r.Number("sustain", v.sustain, 0, 1);
    r.Number("release", v.release, 0, kMaxRecipeSeconds);
    r.Number("start", v.start, 0, kMaxRecipeSeconds);
    r.Number("duration", v.duration, 0, kMaxRecipeSeconds);
    r.Number("sweep", v.sweep, -96, 96);
    r.Number("sweepTime", v.sweepTime, 0, kMaxRecipeSeconds);
    r.Number("vibratoRate", v.vibratoRate, 0, 100);
    r.Number("vibratoDepth", v.vibratoDepth, 0, 12);
    r.Number("lowpass", v.lowpass, 0, kMaxHz);
    r.Number("highpass", v.highpass, 0, kMaxHz);
    // A tone in a sound layer needs its pitch; in an instrument the note gives it.
    if (r.ok() && !inInstrument && v.wave != Waveform::Noise && v.freq <= 0)
        r.Fail("freq", "missing (a tone needs a frequency above 0)");
    if (!r.ok()) return std::nullopt;
    return v;
}

std::optional<std::vector<SynthVoice>> ParseVoiceList(const Json* list, const std::string& where,
                                                      bool inInstrument, std::string& error) {
    if (!list->is_array() || list->empty()) {
        error = where + ": expected a list of voices";
        return std::nullopt;
    }
    std::vector<SynthVoice> voices;
    for (size_t i = 0; i < list->size(); ++i) {
        auto v = ParseVoice((*list)[i], where + "[" + std::to_string(i) + "]", inInstrument, error);
        if (!v) return std::nullopt;
        voices.push_back(*v);
    }
    return voices;
}

// "C4 - . x | E4+G4" -> notes; '-' holds the note before, '.' rests, '|' marks bars for the eye.
bool ParsePattern(const std::string& text, SynthTrack& track, const std::string& where, std::string& error) {
    std::istringstream in(text);
    std::string token;
    int step = 0;
    bool holding = false; // the last step was a note (or a hold of one)
    while (in >> token) {
        if (token == "|") continue;
        if (token == ".") {
            holding = false;
        } else if (token == "-") {
            if (!holding) {
                error = where + ": step " + std::to_string(step + 1) +
                        " holds a note, but no note comes before it";
                return false;
            }
            ++track.notes.back().length;
        } else {
            SynthNote note;
            note.step = step;
            std::istringstream chord(token);
            std::string part;
            while (std::getline(chord, part, '+')) {
                if (part == "x") {
                    note.freqs.push_back(0);
                } else if (auto f = NoteFrequency(part)) {
                    note.freqs.push_back(*f);
                } else {
                    error = where + ": step " + std::to_string(step + 1) + ": \"" + part +
                            "\" is not a note (like C4, F#3, Bb2), x, - or .";
                    return false;
                }
            }
            if (note.freqs.empty()) {
                error = where + ": step " + std::to_string(step + 1) + ": empty chord";
                return false;
            }
            track.notes.push_back(std::move(note));
            holding = true;
        }
        ++step;
    }
    if (step == 0) {
        error = where + ": the pattern has no steps";
        return false;
    }
    track.patternSteps = step;
    return true;
}

std::optional<SynthSequence> ParseSequence(const Json& json, const std::string& where,
                                           const std::map<std::string, SynthInstrument>& shared,
                                           std::string& error) {
    FieldReader r(json, where, error);
    r.AllowOnly({"tempo", "stepsPerBeat", "steps", "instruments", "tracks"});
    SynthSequence seq;
    r.Number("tempo", seq.tempo, 20, 400);
    r.Integer("stepsPerBeat", seq.stepsPerBeat, 1, 16);
    r.Integer("steps", seq.steps, 1, 100000);
    if (const Json* inst = r.Find("instruments")) {
        if (!inst->is_object()) {
            r.Fail("instruments", "expected an object of named instruments");
        } else {
            for (auto it = inst->begin(); it != inst->end(); ++it) {
                auto parsed = ParseSynthInstrument(*it, r.Path("instruments." + it.key()), error);
                if (!parsed) return std::nullopt;
                seq.instruments[it.key()] = *parsed;
            }
        }
    }
    const Json* tracks = r.Find("tracks");
    if (r.ok() && (!tracks || !tracks->is_array() || tracks->empty()))
        r.Fail("tracks", "expected a list of tracks");
    if (!r.ok()) return std::nullopt;

    int longest = 0;
    for (size_t i = 0; i < tracks->size(); ++i) {
        const std::string at = r.Path("tracks[" + std::to_string(i) + "]");
        FieldReader t((*tracks)[i], at, error);
        t.AllowOnly({"instrument", "pattern", "volume"});
        SynthTrack track;
        std::string pattern;
        t.Text("instrument", track.instrument);
        t.Text("pattern", pattern);
        t.Number("volume", track.volume, 0, 4);
        if (t.ok() && track.instrument.empty()) t.Fail("instrument", "missing");
        if (t.ok() && !seq.instruments.contains(track.instrument) && !shared.contains(track.instrument))
            t.Fail("instrument", "no instrument named \"" + track.instrument + "\"");
        if (t.ok() && !t.Find("pattern")) t.Fail("pattern", "missing");
        if (!t.ok()) return std::nullopt;
        if (!ParsePattern(pattern, track, t.Path("pattern"), error)) return std::nullopt;
        longest = std::max(longest, track.patternSteps);
        seq.tracks.push_back(std::move(track));
    }
    // Instruments the recipe did not define itself come from the shared set.
    for (const auto& track : seq.tracks)
        if (!seq.instruments.contains(track.instrument))
            seq.instruments[track.instrument] = shared.at(track.instrument);
    if (seq.steps == 0) seq.steps = longest;
    if (seq.seconds() > kMaxRecipeSeconds) {
        std::ostringstream msg;
        msg << where << ": " << seq.seconds() << " s is longer than the " << kMaxRecipeSeconds
            << " s a sound may last";
        error = msg.str();
        return std::nullopt;
    }
    return seq;
}

} // namespace

std::optional<float> NoteFrequency(std::string_view note) {
    if (note.size() < 2) return std::nullopt;
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = note[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitones[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= note.size()) return std::nullopt;
    bool negative = note[i] == '-';
    if (negative) ++i;
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return std::nullopt;
    int octave = (note[i] - '0') * (negative ? -1 : 1);
    int midi = (octave + 1) * 12 + semitone;
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

std::optional<SynthInstrument> ParseSynthInstrument(const Json& json, const std::string& where,
                                                    std::string& error) {
    FieldReader r(json, where, error);
    r.AllowOnly({"voices", "gate"});
    SynthInstrument inst;
    r.Number("gate", inst.gate, 0.01f, 16);
    const Json* voices = r.Find("voices");
    if (r.ok() && !voices) r.Fail("voices", "missing");
    if (!r.ok()) return std::nullopt;
    auto list = ParseVoiceList(voices, r.Path("voices"), true, error);
    if (!list) return std::nullopt;
    inst.voices = std::move(*list);
    return inst;
}

std::optional<SynthRecipe> ParseSynthRecipe(const Json& json, std::string name,
                                            const std::map<std::string, SynthInstrument>& shared,
                                            std::string& error) {
    FieldReader r(json, "", error);
    r.AllowOnly({"notes", "volume", "spatialBlend", "pitchLimits", "length", "peak", "loop", "seed", "layers",
                 "sequence"});
    SynthRecipe recipe;
    recipe.name = std::move(name);
    r.Text("notes", recipe.notes);
    r.Number("volume", recipe.volume, 0, 1);
    r.Number("spatialBlend", recipe.spatialBlend, 0, 1);
    r.Number("length", recipe.length, 0, kMaxRecipeSeconds);
    r.Number("peak", recipe.peak, 0, 1);
    r.Flag("loop", recipe.loop);
    int seed = 0;
    r.Integer("seed", seed, 0, 1 << 30);
    recipe.seed = static_cast<uint32_t>(seed);
    if (const Json* limits = r.Find("pitchLimits")) {
        if (!limits->is_array() || limits->size() != 2 || !(*limits)[0].is_number() ||
            !(*limits)[1].is_number())
            r.Fail("pitchLimits", "expected two numbers, low and high");
        else {
            recipe.pitchLow = (*limits)[0].get<float>();
            recipe.pitchHigh = (*limits)[1].get<float>();
            if (!(recipe.pitchLow > 0 && recipe.pitchHigh >= recipe.pitchLow && recipe.pitchHigh <= 16))
                r.Fail("pitchLimits", "need 0 < low <= high <= 16");
        }
    }
    const Json* layers = r.Find("layers");
    const Json* sequence = r.Find("sequence");
    if (r.ok() && !layers && !sequence) r.Fail("layers", "a recipe needs layers, a sequence or both");
    if (!r.ok()) return std::nullopt;
    if (layers) {
        auto list = ParseVoiceList(layers, "layers", false, error);
        if (!list) return std::nullopt;
        recipe.layers = std::move(*list);
        for (size_t i = 0; i < recipe.layers.size(); ++i) {
            const auto& v = recipe.layers[i];
            if (v.start + v.duration + v.release > kMaxRecipeSeconds) {
                error = "layers[" + std::to_string(i) + "]: lasts past the " +
                        std::to_string(static_cast<int>(kMaxRecipeSeconds)) + " s a sound may last";
                return std::nullopt;
            }
        }
    }
    if (sequence) {
        auto seq = ParseSequence(*sequence, "sequence", shared, error);
        if (!seq) return std::nullopt;
        recipe.sequence = std::move(*seq);
    }
    if (recipe.loop && recipe.length <= 0 && !recipe.sequence) {
        error = "length: a loop without a sequence needs a length";
        return std::nullopt;
    }
    return recipe;
}

} // namespace engine
