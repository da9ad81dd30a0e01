/*
 * Renders recipes written as inline JSON and judges the sound by measurement: rising zero
 * crossings for pitch, RMS for loudness, sample peaks for the envelope. Text goes through
 * ContentNode and ParseSynthRecipe into a SynthRecipe, which Synthesizer turns into a clip; the
 * SoundBank tests start from a whole document and reach their clips through its records. Rejected
 * recipes are compared with the full list of warnings in a ContentReport, so the wording and order
 * of messages are checked too. A LogCapture must be created before the call whose log lines a test
 * counts.
 */
#include "engine/audio/Synthesizer.h"

#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

using namespace engine;
using engine::content::ContentNode;
using engine::content::ContentReport;
using Json = nlohmann::json;

namespace {

// A sample index is seconds times this rate, so kRate / 10 samples are 0.1 s. It equals the bank's
// fallback rate of 48000, which lets a direct render be compared with a bank clip sample for
// sample.
constexpr int kRate = 48000;

// For recipes that must be valid: it fails the calling test on a rejection as well as on a
// warning. The recipe gets the name "test", which matters to noise, since an unseeded recipe draws
// its noise from its name.
SynthRecipe Parse(const std::string& text) {
    ContentReport report;
    const Json doc = Json::parse(text);
    auto recipe = ParseSynthRecipe(ContentNode(doc, "audio.json", "sounds.test", report), "test", {});
    // The streamed message is evaluated only when the check fails, so front() is not called on the
    // empty warning list of a good recipe.
    EXPECT_TRUE(recipe.has_value()) << report.warnings().front();
    EXPECT_TRUE(report.clean());
    // Falling back to an empty recipe lets the test go on after a failed parse, where value()
    // would throw.
    return recipe.value_or(SynthRecipe{});
}

// Sign changes from negative to positive: a tone's cycles.
int Cycles(const std::vector<float>& d, size_t from, size_t to) {
    int n = 0;
    // Starts one past `from` because each sample is compared with the one before it. Zero counts
    // as positive, so a sine that starts at 0 does not count its first rise: 220 whole cycles give
    // 219 crossings when the last one falls on `to`. The callers' tolerances absorb this.
    for (size_t i = from + 1; i < to && i < d.size(); ++i)
        if (d[i - 1] < 0 && d[i] >= 0) ++n;
    return n;
}

// Needs from < to <= d.size(): unlike Cycles it does not clamp the range, and it divides by the
// range's length. The sum is kept in double so that many small squares do not lose precision. A
// full-scale sine gives about 0.71.
float Rms(const std::vector<float>& d, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(d[i]) * d[i];
    return static_cast<float>(std::sqrt(sum / double(to - from)));
}

} // namespace

TEST(Synthesizer, ToneHasItsPitchLengthAndEnvelope) {
    // The duration includes attack and decay: the level climbs to 1 at 0.1 s, falls to 0.5 at 0.2
    // s, holds until 0.5 s and fades out by 0.7 s.
    auto clip = Synthesizer(kRate).Render(Parse(R"({"layers":[{"wave":"sine","freq":440,
        "attack":0.1,"decay":0.1,"sustain":0.5,"duration":0.5,"release":0.2}]})"));
    EXPECT_NEAR(clip.length(), 0.7f, 1e-3f) << "held 0.5 s, released over 0.2 s";
    const auto d = clip.floatSamples();
    EXPECT_NEAR(Cycles(d, 0, kRate / 2), 220, 1) << "440 Hz for half a second";
    auto peakAround = [&](double t) {
        float p = 0;
        // The window is 4 ms, about 192 samples, while a 440 Hz cycle takes about 109. It
        // therefore holds a whole cycle with its crest, yet is short enough that the attack moves
        // by only 0.04 within it.
        for (size_t i = size_t((t - 0.002) * kRate); i < size_t((t + 0.002) * kRate); ++i)
            p = std::max(p, std::fabs(d[i]));
        return p;
    };
    EXPECT_NEAR(peakAround(0.05), 0.5f, 0.03f) << "half-way up the attack";
    EXPECT_NEAR(peakAround(0.099), 1.0f, 0.03f) << "top of the attack";
    EXPECT_NEAR(peakAround(0.3), 0.5f, 0.02f) << "sustain level";
    // The release starts from the sustain level, not from 1: 0.1 s into a 0.2 s fade from 0.5
    // leaves 0.25.
    EXPECT_NEAR(peakAround(0.6), 0.25f, 0.03f) << "half-way down the release";
    EXPECT_EQ(d.front(), 0.0f);
}

TEST(Synthesizer, SweepAndNotesMovePitch) {
    // The sweep is in semitones, so 12 doubles 200 Hz to 400 Hz. Over 0.1 s that is 20 cycles at
    // the start and 40 once the 0.5 s sweep is done. The first window already contains the
    // beginning of the rise, hence its tolerance of 2.
    auto sweep = Synthesizer(kRate).Render(Parse(R"({"layers":[{"wave":"square","freq":200,
        "sweep":12,"sweepTime":0.5,"sustain":1,"duration":1,"release":0}]})"));
    EXPECT_NEAR(Cycles(sweep.floatSamples(), 0, kRate / 10), 20, 2) << "starts at 200 Hz";
    EXPECT_NEAR(Cycles(sweep.floatSamples(), kRate * 6 / 10, kRate * 7 / 10), 40, 2)
        << "an octave up after the sweep";

    // At tempo 60 with one step per beat a step lasts one second, so the four steps take 4 s: A4,
    // a rest, then A5 held on by the dash. With gate 1 a note fills its step, and release 0 keeps
    // it from ringing into the rest.
    auto seq = Synthesizer(kRate).Render(Parse(R"({"sequence":{"tempo":60,"stepsPerBeat":1,
        "instruments":{"beep":{"gate":1,"voices":[{"wave":"sine","release":0}]}},
        "tracks":[{"instrument":"beep","pattern":"A4 . A5 -"}]}})"));
    EXPECT_NEAR(seq.length(), 4.0f, 1e-3f);
    EXPECT_NEAR(Cycles(seq.floatSamples(), 0, kRate), 440, 2);
    // Leaves out 100 samples, about 2 ms, at both ends so that the edges of the neighbouring notes
    // do not count as sound in the rest.
    EXPECT_LT(Rms(seq.floatSamples(), kRate + 100, 2 * kRate - 100), 1e-6f) << "the rest is silent";
    EXPECT_NEAR(Cycles(seq.floatSamples(), 2 * kRate, 4 * kRate), 1760, 3) << "A5 held over two steps";
}

TEST(Synthesizer, FiltersTakeTheirBandAway) {
    // The filter text is pasted in as one more JSON field after the comma, so the unfiltered case
    // needs a harmless field too, "amp":1. All three recipes share a name and have no seed, so
    // they start from the same noise and differ by the filter alone.
    auto render = [](const char* filter) {
        return Synthesizer(kRate).Render(
            Parse(std::string(R"({"layers":[{"wave":"noise","duration":0.5,)") + filter + "}]}"));
    };
    auto plain = render(R"("amp":1)");
    auto low = render(R"("lowpass":200)");
    auto high = render(R"("highpass":8000)");
    const auto plainSamples = plain.floatSamples(), lowSamples = low.floatSamples(),
               highSamples = high.floatSamples();
    const float all = Rms(plainSamples, 0, plainSamples.size());
    // White noise spreads its power evenly up to 24 kHz. An ideal 200 Hz low-pass would keep 1/120
    // of it, about 0.09 of the RMS, which leaves ample room below 0.3 for a gentler slope.
    EXPECT_LT(Rms(lowSamples, 0, lowSamples.size()), all * 0.3f);
    // Low-passed white noise changes slowly: neighbours are close; high-passed it flips.
    double lowStep = 0, highStep = 0;
    // One loop can index both clips because they have the same duration; the sums then cover
    // equally many steps and compare without averaging.
    for (size_t i = 1; i < lowSamples.size(); ++i) {
        lowStep += std::fabs(lowSamples[i] - lowSamples[i - 1]);
        highStep += std::fabs(highSamples[i] - highSamples[i - 1]);
    }
    EXPECT_LT(lowStep, highStep * 0.1);
}

TEST(Synthesizer, RenderingIsDeterministicAndSeedsSetTheNoise) {
    // Covers noise in a layer and noise in a sequence instrument, so both have to repeat exactly.
    const char* text =
        R"({"layers":[{"wave":"noise","duration":0.2},{"wave":"saw","freq":330,"duration":0.2}],
        "sequence":{"tempo":240,"instruments":{"hit":{"voices":[{"wave":"noise","freq":3000,"decay":0.05,"sustain":0}]}},
        "tracks":[{"instrument":"hit","pattern":"x x x x"}]}})";
    auto a = Synthesizer(kRate).Render(Parse(text));
    auto b = Synthesizer(kRate).Render(Parse(text));
    // Compares the stored PCM, which is exact, so no tolerance is needed.
    EXPECT_EQ(a.pcm(), b.pcm());

    auto named = Parse(text);
    named.name = "other";
    EXPECT_NE(Synthesizer(kRate).Render(named).pcm(), a.pcm()) << "each sound has its own noise";
    // The two recipes still have different names here, "test" and "other"; equal output therefore
    // shows that a seed takes the place of the name.
    auto seeded = Parse(text);
    seeded.seed = 7;
    named.seed = 7;
    EXPECT_EQ(Synthesizer(kRate).Render(named).pcm(), Synthesizer(kRate).Render(seeded).pcm())
        << "a fixed seed gives the same noise whatever the name";
}

TEST(Synthesizer, LoopsFoldTheirTailsBackToTheStart) {
    // A note on the last step rings on past the end; in a loop that tail sounds at the start.
    auto text = [](bool loop) {
        return std::string(R"({"loop":)") + (loop ? "true" : "false") +
               R"(,"sequence":{"tempo":60,"stepsPerBeat":1,"instruments":{"i":{"gate":1,
            "voices":[{"wave":"sine","sustain":1,"release":0.5}]}},"tracks":[{"instrument":"i","pattern":". . A4"}]}})";
    };
    // The note starts at 2 s, is held to 3 s and fades until 3.5 s. Played once, the clip keeps
    // that last half second; as a loop it is cut to its three steps and the half second is mixed
    // into the beginning.
    auto once = Synthesizer(kRate).Render(Parse(text(false)));
    auto loop = Synthesizer(kRate).Render(Parse(text(true)));
    EXPECT_NEAR(once.length(), 3.5f, 1e-3f);
    EXPECT_NEAR(loop.length(), 3.0f, 1e-3f) << "a loop lasts exactly its steps";
    const auto loopSamples = loop.floatSamples(), onceSamples = once.floatSamples();
    EXPECT_GT(Rms(loopSamples, 0, kRate / 10), 0.3f) << "the tail sounds at the start";
    // The first two steps are rests, so the loop's start holds nothing but the tail and must match
    // the single play from 3 s on. Stopping at 0.49 s keeps 3 * kRate + i inside the 3.5 s clip.
    for (size_t i = 0; i < size_t(kRate * 0.49); ++i)
        ASSERT_FLOAT_EQ(loopSamples[i], onceSamples[3 * kRate + i]);
}

TEST(Synthesizer, PeakScalesAndOverloadIsReported) {
    auto scaled =
        Synthesizer(kRate).Render(Parse(R"({"peak":0.5,"layers":[{"wave":"square","freq":100,"amp":3}]})"));
    // The amplitude of 3 is brought down to the requested peak; the tolerance is half a PCM step,
    // the most that rounding to 16 bits can add.
    EXPECT_NEAR(MeasureClip(scaled).peak, 0.5f, 0.5f / AudioClip::kFullScale);

    // Starts false, so a true afterwards must come from Render. Without a "peak" the amplitude of
    // 3 is not scaled down and runs past full scale.
    bool clipped = false;
    auto loud =
        Synthesizer(kRate).Render(Parse(R"({"layers":[{"wave":"square","freq":100,"amp":3}]})"), clipped);
    EXPECT_TRUE(clipped);
    EXPECT_LE(MeasureClip(loud).peak, 1.0f);
}

TEST(Synthesizer, NoteNames) {
    struct Case {
        const char* name;
        float hz;
    };
    // An octave doubles the frequency and a semitone multiplies it by 2^(1/12), so C#4 and Db4 are
    // the same pitch. C-1 lies 69 semitones below A4: 440 * 2^(-69/12) is about 8.18 Hz, and it
    // shows that the minus sign belongs to the octave.
    for (const Case& c : {Case{"A4", 440}, Case{"A5", 880}, Case{"C4", 261.63f}, Case{"C#4", 277.18f},
                          Case{"Db4", 277.18f}, Case{"Bb2", 116.54f}, Case{"C-1", 8.18f}}) {
        auto hz = NoteFrequency(c.name);
        ASSERT_TRUE(hz.has_value()) << c.name;
        EXPECT_NEAR(*hz, c.hz, 0.01f) << c.name;
    }
    // Among the rejected names are ones without an octave, a lower-case letter and a two-digit
    // octave. "x" is a valid pattern step but has no pitch of its own.
    for (const char* bad : {"", "H4", "A", "A#", "a4", "A44", "x"})
        EXPECT_FALSE(NoteFrequency(bad)) << bad;
}

// A bad recipe is skipped whole, with one line naming the field by its full path, however
// many problems it has.
TEST(SynthRecipe, BadRecipesAreOneLineNamingTheField) {
    struct Case {
        const char* json;
        const char* error; // the line without "audio.json: sounds.bad" and the fallback
    };
    // List indices in a path count from 0, but pattern steps count from 1: in "C4 H4" the bad note
    // is step 2. The length limit includes the release, so 59 + 2 = 61 s is too long. At tempo 20
    // with one step per beat a step lasts 3 s, so the 22-step pattern comes to 66 s.
    const Case cases[] = {
        {R"({"layers":[{"wave":"sinus","freq":1}]})",
         ".layers[0].wave: unknown wave \"sinus\" (one of sine, square, triangle, saw, noise)"},
        {R"({"layers":[{"freq":1}]})",
         ".layers[0].wave: missing (one of sine, square, triangle, saw, noise)"},
        {R"({"layers":[{"wave":"sine"}]})", ".layers[0].freq: missing (a tone needs a frequency above 0)"},
        {R"({"layers":[{"wave":"sine","freq":"high"}]})", ".layers[0].freq: expected a number"},
        {R"({"layers":[{"wave":"sine","freq":440,"sustain":2}]})", ".layers[0].sustain: must lie in [0, 1]"},
        {R"({"layers":[{"wave":"sine","freq":440,"attak":0.1}]})", ".layers[0].attak: unknown field"},
        {R"({"layers":[{"wave":"sine","freq":440,"ratio":2}]})", ".layers[0].ratio: unknown field"},
        {R"({"layers":[{"wave":"sine","freq":440,"duration":59,"release":2}]})",
         ".layers[0]: lasts past the 60 s a sound may last"},
        {R"({"layers":[{"wave":"noise"}, 5]})", ".layers[1]: expected a record"},
        {R"({"layers":[]})", ".layers: expected at least one voice"},
        {R"({"layers":{"wave":"noise"}})", ".layers: expected a list"},
        {R"({"notes":"no sound at all"})", ".layers: a recipe needs layers, a sequence or both"},
        {R"({"volume":1.5,"layers":[{"wave":"noise"}]})", ".volume: must lie in [0, 1]"},
        {R"({"seed":-1,"layers":[{"wave":"noise"}]})", ".seed: expected a whole number in [0, 1073741824]"},
        {R"({"loop":"yes","layers":[{"wave":"noise"}]})", ".loop: expected true or false"},
        {R"({"pitchLimits":[1.2,1],"layers":[{"wave":"noise"}]})",
         ".pitchLimits: need 0 < low <= high <= 16"},
        {R"({"pitchLimits":1,"layers":[{"wave":"noise"}]})", ".pitchLimits: expected [x, y]"},
        {R"({"loop":true,"layers":[{"wave":"noise"}]})", ".length: a loop without a sequence needs a length"},
        {R"({"layers":[{"wave":"noise"}],"colour":"red"})", ".colour: unknown field"},
        {R"({"sequence":{"tracks":[{"instrument":"piano","pattern":"C4"}]}})",
         ".sequence.tracks[0].instrument: no instrument named \"piano\""},
        {R"({"sequence":{"instruments":{"i":{"voices":[{"wave":"sine"}]}},"tracks":[{"instrument":"i","pattern":"C4 H4"}]}})",
         ".sequence.tracks[0].pattern: step 2: \"H4\" is not a note (like C4, F#3, Bb2), x, - or ."},
        {R"({"sequence":{"instruments":{"i":{"voices":[{"wave":"sine"}]}},"tracks":[{"instrument":"i","pattern":". - C4"}]}})",
         ".sequence.tracks[0].pattern: step 2 holds a note, but no note comes before it"},
        {R"({"sequence":{"instruments":{"i":{"voices":[{"wave":"sine"}]}},"tracks":[{"instrument":"i","pattern":"  "}]}})",
         ".sequence.tracks[0].pattern: the pattern has no steps"},
        {R"({"sequence":{"instruments":{"i":{"voices":[{"wave":"sine"}]}},"tracks":[{"instrument":"i"}]}})",
         ".sequence.tracks[0].pattern: missing"},
        {R"({"sequence":{"instruments":{"i":{"voices":[{"wave":"sine","start":1}]}},"tracks":[{"instrument":"i","pattern":"C4"}]}})",
         ".sequence.instruments.i.voices[0].start: unknown field"},
        {R"({"sequence":{"instruments":{"i":{"gate":1}},"tracks":[{"instrument":"i","pattern":"C4"}]}})",
         ".sequence.instruments.i.voices: missing list"},
        {R"({"sequence":{"tempo":20,"stepsPerBeat":1,"instruments":{"i":{"voices":[{"wave":"sine"}]}},"tracks":[{"instrument":"i","pattern":"C4 - - - - - - - - - - - - - - - - - - - - -"}]}})",
         ".sequence: 66 s is longer than the 60 s a sound may last"},
        {R"({"sequence":{"tempo":0,"tracks":[]}})", ".sequence.tempo: must lie in [20, 400]"},
        {R"({"sequence":{"tracks":[]}})", ".sequence.tracks: expected at least one track"},
        {R"({"sequence":{}})", ".sequence.tracks: missing list"},
        // Several problems: only the first is told, since the sound is gone either way.
        {R"({"volume":2,"peak":3,"layers":[{"wave":"kazoo"}],"extra":1})", ".volume: must lie in [0, 1]"},
        {R"([1,2])", ": expected a record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new report for each case, since the comparison below expects exactly one line in it.
        ContentReport report;
        const Json doc = Json::parse(c.json);
        auto recipe = ParseSynthRecipe(ContentNode(doc, "audio.json", "sounds.bad", report), "bad", {});
        EXPECT_FALSE(recipe.has_value());
        // Comparing the whole list also catches a second warning, not just a wrong first one.
        EXPECT_EQ(report.warnings(), (std::vector<std::string>{std::string("audio.json: sounds.bad") +
                                                               c.error + "; using nothing (sound skipped)"}));
    }
}

TEST(SoundBank, BadRecipeIsOneLineAndTheRestStillLoad) {
    LogCapture log;
    SoundBank bank;
    // True means that the document could be read, not that every entry in it was usable.
    ASSERT_TRUE(bank.LoadText(R"({
        "instruments": {"beep": {"voices": [{"wave": "sine"}]}, "broken": {"voices": [{"wave": "kazoo"}]}},
        "sounds": {
            "Good": {"notes": "fine", "volume": 0.5, "pitchLimits": [0.9, 1.1], "layers": [{"wave": "sine", "freq": 440}]},
            "Bad": {"layers": [{"wave": "sine", "freq": 440, "decay": -1}]},
            "Tune": {"sequence": {"tracks": [{"instrument": "beep", "pattern": "C5 E5"}]}},
            "Broken": {"sequence": {"tracks": [{"instrument": "broken", "pattern": "C5 E5"}]}}
        },
        "sampleRate": 100, "volume": 1,
        "music": {"Theme": {"loop": true, "sequence": {"tracks": [{"instrument": "beep", "pattern": "C4 - - ."}]}}}
    })",
                              "audio.json"));
    // The lines follow the loader's order, not the text's: sampleRate is written after the sounds
    // but reported first. A broken instrument costs two lines, one for itself and one for the
    // sound that then cannot find it. "volume" belongs to a sound, so at the top level it is
    // unknown.
    EXPECT_EQ(
        bank.report().warnings(),
        (std::vector<std::string>{
            "audio.json: sampleRate: expected a whole number in [8000, 96000]; using 48000",
            "audio.json: instruments.broken.voices[0].wave: unknown wave \"kazoo\" (one of sine, square, "
            "triangle, saw, noise); using nothing (instrument skipped)",
            "audio.json: sounds.Bad.layers[0].decay: must lie in [0, 60]; using nothing (sound skipped)",
            "audio.json: sounds.Broken.sequence.tracks[0].instrument: no instrument named \"broken\"; "
            "using nothing (sound skipped)",
            "audio.json: volume: unknown field; using nothing (ignored)",
        }));
    EXPECT_EQ(log.entries().size(), 5u) << "each line is logged once";

    ASSERT_EQ(bank.sounds().size(), 2u);
    EXPECT_EQ(bank.FindSound("Bad"), nullptr);
    const auto* good = bank.FindSound("Good");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->notes, "fine");
    EXPECT_FLOAT_EQ(good->volume, 0.5f);
    EXPECT_FLOAT_EQ(good->pitchLow, 0.9f);
    EXPECT_FLOAT_EQ(good->pitchHigh, 1.1f);
    // The record's volume of 0.5 is not baked into the samples: if it were, the sine could not
    // rise above 0.5.
    EXPECT_GT(MeasureClip(*good->clip).peak, 0.5f);
    ASSERT_NE(bank.FindSound("Tune"), nullptr) << "shared instruments serve every recipe";
    ASSERT_NE(bank.FindMusic("Theme"), nullptr);
    EXPECT_TRUE(bank.FindMusic("Theme")->loop);
    EXPECT_EQ(bank.FindSound("Theme"), nullptr) << "music and sounds are apart";
}

TEST(SoundBank, NamesWithoutARecipeAreReported) {
    SoundBank bank;
    bank.LoadText(R"({"sounds": {"Pop": {"layers": [{"wave": "noise"}]}}})", "audio.json");
    // Capturing starts after the load, so the count of two below covers ReportMissing alone.
    LogCapture log;
    // Names the bank knows are left out of the result, and missing sounds come before missing
    // music.
    auto missing = bank.ReportMissing({"", "Pop", "Boom"}, {"", "Theme"});
    EXPECT_EQ(missing, (std::vector<std::string>{"Boom", "Theme"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "audio.json: sounds: unknown sound \"Boom\"; using silence"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "audio.json: music: unknown music \"Theme\"; using silence"));
    EXPECT_EQ(log.entries().size(), 2u);
}

TEST(SoundBank, UnreadableFilesAreReported) {
    LogCapture log;
    SoundBank bank;
    EXPECT_FALSE(bank.LoadFile("/nonexistent/audio.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent/audio.json"));
    EXPECT_FALSE(bank.LoadText("{ not json", "broken.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken.json"));
    // Neither failure leaves a partly filled bank behind.
    EXPECT_TRUE(bank.sounds().empty());
}

namespace {

// Loading only parses: each clip knows its length at once and is synthesised when first read,
// to exactly the samples the synthesiser makes, and only then says it had to clip.
TEST(SoundBank, ClipsAreRenderedWhenFirstReadAtTheLengthKnownAtLoad) {
    const char* text = R"({
        "sounds": {
            "Pop": {"layers": [{"wave": "sine", "freq": 440, "duration": 0.2, "release": 0.1}]},
            "Loud": {"layers": [{"wave": "square", "freq": 100, "amp": 3}]}
        },
        "music": {"Theme": {"loop": true, "sequence": {"tempo": 60, "stepsPerBeat": 1, "instruments":
            {"i": {"voices": [{"wave": "sine", "release": 0.5}]}}, "tracks": [{"instrument": "i", "pattern": ". . A4"}]}}}
    })";
    LogCapture log;
    SoundBank bank;
    ASSERT_TRUE(bank.LoadText(text, "audio.json"));
    // Nothing is logged yet, although "Loud" will clip: that is found out by rendering it.
    EXPECT_TRUE(log.entries().empty());
    ASSERT_EQ(bank.recipes().size(), 3u);
    // Must keep the order of bank.recipes(), sounds as written and then music, because the loop
    // pairs the two by index.
    const SoundRecord* records[] = {bank.FindSound("Pop"), bank.FindSound("Loud"), bank.FindMusic("Theme")};
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(records[i], nullptr);
        SCOPED_TRACE(records[i]->name);
        const AudioClip& clip = *records[i]->clip;
        // Has to come before the samples are read, since reading them is what makes the clip
        // render.
        EXPECT_FALSE(clip.rendered());
        const AudioClip direct = Synthesizer(kRate).Render(bank.recipes()[i]);
        EXPECT_EQ(clip.samples(), direct.samples());
        EXPECT_EQ(clip.pcm(), direct.pcm());
        EXPECT_TRUE(clip.rendered());
    }
    EXPECT_NEAR(records[2]->clip->length(), 3.0f, 1e-3f);
    // "Loud" is rendered twice, once by its clip and once directly, yet the log holds one line:
    // the direct render does not log.
    EXPECT_EQ(log.Count(LogLevel::Warning, "audio.json: sounds.Loud: louder than full scale, clipped"), 1);
    EXPECT_EQ(log.entries().size(), 1u);
}

} // namespace
