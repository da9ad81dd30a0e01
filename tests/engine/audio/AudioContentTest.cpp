// Renders every recipe of content/audio.json and checks it by its figures, since a test
// cannot listen. Set PANTHEON_AUDIO_DUMP to a folder to also get each sound as a WAV file and
// a table of the figures there (stats.txt), for listening by ear.
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synthesizer.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "game/data/AudioNameLists.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Points at the content folder. A set PANTHEON_CONTENT_DIR wins over the path fixed at build time,
// and a null from getenv means the variable is unset. A variable that is set but empty still wins,
// and audio.json is then looked up in the working directory.
std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("PANTHEON_CONTENT_DIR")) return dir;
    return PANTHEON_SOURCE_CONTENT_DIR;
}

// The game's bank, loaded once for the whole suite.
const SoundBank& Bank() {
    // A function-local static runs the lambda on the first call and then keeps the bank, so each
    // recipe is read only once for all the tests that share it. The load result is not looked at
    // here; the first test checks it on a bank of its own.
    static const SoundBank bank = [] {
        SoundBank b;
        b.LoadFile(ContentDir() / "audio.json");
        return b;
    }();
    return bank;
}

// Longest stretch of near-silence inside a clip, in seconds (a gap in a loop would show here).
float LongestSilence(const AudioClip& clip) {
    // Counts consecutive samples below 1e-3 and keeps the longest run. At 48000 Hz, 24000 such
    // samples in a row give 0.5 s. Silence at the end and at the start of a clip counts as two
    // separate runs.
    int run = 0, longest = 0;
    for (float s : clip.floatSamples()) {
        run = std::fabs(s) < 1e-3f ? run + 1 : 0;
        // Updated on each sample, not when a run breaks, so that a run reaching the end of the
        // clip counts too.
        longest = std::max(longest, run);
    }
    return static_cast<float>(longest) / static_cast<float>(clip.frequency());
}

} // namespace

// Uses a fresh bank rather than Bank(), which an earlier test may have loaded already: the capture
// must be in place before the load to catch its messages.
TEST(AudioContent, LoadsCleanlyWithARecipeForEveryName) {
    LogCapture log;
    SoundBank bank;
    ASSERT_TRUE(bank.LoadFile(ContentDir() / "audio.json"));
    EXPECT_TRUE(bank.ReportMissing(SoundNameList(), MusicNameList()).empty());
    // Read after both the load and ReportMissing, so a line captured from either one fails the
    // test, whatever its level.
    for (const auto& line : log.entries())
        ADD_FAILURE() << line.message;
    for (const auto& record : bank.sounds())
        EXPECT_FALSE(record.notes.empty()) << record.name << " says what it is";
    for (const auto& record : bank.music())
        EXPECT_FALSE(record.notes.empty()) << record.name << " says what it is";
}

// Applies the same limits to each effect, with SCOPED_TRACE putting the record's name on a
// failure. The peak must lie above 0.2 and at most 1, and the rms bound also catches a sound that
// has one loud spike and little else.
TEST(AudioContent, EffectsAreAudibleUnclippedAndShort) {
    for (const auto& record : Bank().sounds()) {
        SCOPED_TRACE(record.name);
        auto stats = MeasureClip(*record.clip);
        EXPECT_LE(stats.peak, 1.0f);
        EXPECT_GT(stats.peak, 0.2f);
        EXPECT_GT(stats.rms, 0.02f) << "not near-silent";
        EXPECT_GT(stats.seconds, 0.03f);
        EXPECT_LT(stats.seconds, 4.0f) << "an effect, not a track";
        // An effect starts from and ends in silence, so a first or last sample far from zero would
        // be a sudden jump, heard as a click.
        EXPECT_LT(std::fabs(stats.firstSample), 0.01f) << "starts without a click";
        EXPECT_LT(std::fabs(stats.lastSample), 0.01f) << "ends without a click";
        EXPECT_FALSE(record.loop);
    }
    for (const char* click : {"ButtonClick_pop", "CardSelect"}) {
        const auto* record = Bank().FindSound(click);
        // An ASSERT, because the record is dereferenced on the next line and a renamed recipe
        // gives null.
        ASSERT_NE(record, nullptr) << click;
        EXPECT_LT(record->clip->length(), 0.3f) << click << " is a click";
    }
}

TEST(AudioContent, MusicLoopsAreMusicLengthAndJoinSeamlessly) {
    for (const char* name : {"MainMenuBG", "InGameBG"}) {
        SCOPED_TRACE(name);
        const auto* record = Bank().FindMusic(name);
        ASSERT_NE(record, nullptr);
        auto stats = MeasureClip(*record->clip);
        EXPECT_TRUE(record->loop);
        EXPECT_GE(stats.seconds, 8.0f);
        EXPECT_LE(stats.seconds, 30.0f);
        EXPECT_LE(stats.peak, 1.0f);
        EXPECT_GT(stats.rms, 0.05f);
        EXPECT_LT(std::fabs(stats.firstSample), 0.01f);
        EXPECT_LT(std::fabs(stats.lastSample), 0.01f);
        // The two checks above let each end be off by almost 0.01 in opposite directions: 0.009
        // and -0.009 pass both, yet step by 0.018 when the loop wraps, which only this line
        // catches.
        EXPECT_LT(std::fabs(stats.lastSample - stats.firstSample), 0.01f) << "no step at the loop point";
        EXPECT_LT(LongestSilence(*record->clip), 0.5f) << "no dead air inside the loop";
    }
}

TEST(AudioContent, DumpForListeningWhenAsked) {
    const char* dir = std::getenv("PANTHEON_AUDIO_DUMP");
    if (!dir) GTEST_SKIP() << "set PANTHEON_AUDIO_DUMP=<folder> to write the sounds as WAV files";
    std::filesystem::create_directories(dir);
    std::ofstream table(std::filesystem::path(dir) / "stats.txt");
    table << "name                  seconds   peak     rms\n";
    // Shared by both loops below. It writes one row and one WAV per record, named after the record
    // in a single folder, so a track with the same name as an effect would overwrite its file.
    auto row = [&](const SoundRecord& r) {
        auto s = MeasureClip(*r.clip);
        char line[128];
        // The name is padded to 20 characters to keep the columns aligned, and snprintf cuts a row
        // that would not fit the buffer.
        std::snprintf(line, sizeof line, "%-20s %8.3f %6.3f %7.4f\n", r.name.c_str(), s.seconds, s.peak,
                      s.rms);
        table << line;
        EXPECT_TRUE(WriteWav(*r.clip, std::filesystem::path(dir) / (r.name + ".wav")));
    };
    for (const auto& r : Bank().sounds())
        row(r);
    for (const auto& r : Bank().music())
        row(r);
}

namespace {

// The synthesiser's own samples of a shipped record, before the clip stores them as PCM.
std::vector<float> Synthesised(const SoundRecord& r) {
    for (const auto& recipe : Bank().recipes())
        if (recipe.name == r.name) {
            bool clipped = false;
            // Renders at the clip's own rate, so that the result can be compared with the stored
            // PCM sample by sample. The clipped flag is required by the call and not used here.
            return Synthesizer(r.clip->frequency()).RenderSamples(recipe, clipped);
        }
    // With no recipe of that name the empty result fails the caller's size check for any clip that
    // has samples.
    return {};
}

// FNV-1a over the bit patterns of the samples: one changed sample changes the figure.
uint64_t SampleHash(const std::vector<float>& samples) {
    // The start value and the multiplier are part of every figure in kPinned; changing either one
    // invalidates the whole table.
    uint64_t h = 1469598103934665603ull;
    for (float s : samples) {
        uint32_t bits = 0;
        // Copies the raw bits, so even a change too small to hear counts, and 0.0 differs from
        // -0.0.
        std::memcpy(&bits, &s, sizeof bits);
        // Takes the bytes by shifting, lowest first, so the figure does not depend on the byte
        // order of the machine.
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (8 * i)) & 0xffu;
            h *= 1099511628211ull;
        }
    }
    return h;
}

} // namespace

// The shipped sounds as they were first heard and approved. Reading or rendering code that
// changes one sample of one of them fails here; a designer who changes a recipe on purpose
// prints the new figures with PANTHEON_AUDIO_HASHES=1 and pastes them in.
TEST(AudioContent, ShippedSoundsRenderToTheApprovedSamples) {
    struct Pinned {
        const char* group;
        const char* name;
        int samples;
        uint64_t hash;
    };
    static const std::vector<Pinned> kPinned = {
        {"sounds", "ButtonClick_pop", 2880, 0x6ec70f7e9cf62bacull},
        {"sounds", "SpawnCharacter", 15840, 0x80f210e5a43d3ebdull},
        {"sounds", "Land", 19200, 0x69aa0153f386a7b4ull},
        {"sounds", "GodJump", 17760, 0xdd2364b357dc43e3ull},
        {"sounds", "InfoBarShow", 7200, 0xdc2c1d80bc4799e3ull},
        {"sounds", "CardSelect", 3840, 0x3f4395057bb91790ull},
        {"sounds", "GetReward", 27000, 0xbdb057794325da67ull},
        {"sounds", "Victory", 115200, 0xca0e206c6bf2d66bull},
        {"sounds", "WaveWarning", 47040, 0x7548693a75f52afaull},
        {"sounds", "CardPull", 16800, 0x1aec74f2ca834a3dull},
        {"sounds", "GodAttack", 14400, 0x829a31ea6252b106ull},
        {"sounds", "TankAttack", 6240, 0x78cce68c409196adull},
        {"sounds", "ArcherAttack", 9120, 0x1745770bb470a8c3ull},
        {"sounds", "HealerAttack", 20640, 0x271eb9b90c6a16acull},
        {"sounds", "UnitDie", 16800, 0x2d8108732f5262fcull},
        {"sounds", "UnitWater", 19200, 0xb5ee0b17f3118dd6ull},
        {"sounds", "MeteoriteExplosion", 48000, 0xb7946de7d63ebe90ull},
        {"sounds", "GodHit", 9120, 0x8230407d275a2853ull},
        {"sounds", "UnitHit", 4320, 0xd91ddaeacc72daa5ull},
        {"sounds", "Defeat", 161600, 0x53a3dc8cd01b49bdull},
        {"sounds", "Coin", 17520, 0x5a066d843a1846d9ull},
        {"sounds", "LevelUp", 36960, 0xd9d503169aa92619ull},
        {"sounds", "GodCardSpawn", 58560, 0x7acd6f62ec034c38ull},
        {"sounds", "IslandVictory", 60800, 0x547288669e29d38full},
        {"sounds", "UpgradeCard", 33600, 0xc8b7ae45abbc3778ull},
        {"sounds", "UnlockGod", 141120, 0x7d11a4b13a4ebc77ull},
        {"music", "MainMenuBG", 1152000, 0xa19685f0492ed189ull},
        {"music", "InGameBG", 720000, 0xf263eeebc6e8fec2ull},
    };
    // Any value switches printing on, since only the presence of the variable is tested.
    const bool print = std::getenv("PANTHEON_AUDIO_HASHES") != nullptr;
    size_t count = 0;
    for (const char* group : {"sounds", "music"}) {
        const auto& records = std::string(group) == "sounds" ? Bank().sounds() : Bank().music();
        count += records.size();
        for (const auto& r : records) {
            const std::vector<float> synthesised = Synthesised(r);
            const uint64_t hash = SampleHash(synthesised);
            // What is played is what was approved, to the nearest step of 16-bit PCM.
            const std::vector<int16_t>& stored = r.clip->pcm();
            // Must hold before the loop, which indexes both vectors with one counter. As an ASSERT
            // it leaves the whole test, so later records are then neither checked nor printed.
            ASSERT_EQ(stored.size(), synthesised.size()) << group << "." << r.name;
            for (size_t i = 0; i < stored.size(); ++i)
                ASSERT_LE(std::fabs(AudioClip::ToFloat(stored[i]) - synthesised[i]),
                          0.5f / AudioClip::kFullScale + 1e-6f)
                    << group << "." << r.name << " sample " << i;
            // Printed before the lookup, in the form of a kPinned row, so that a new recipe
            // without approved figures gets its row too.
            if (print)
                std::printf("        {\"%s\", \"%s\", %d, 0x%016llxull},\n", group, r.name.c_str(),
                            r.clip->samples(), static_cast<unsigned long long>(hash));
            const Pinned* pin = nullptr;
            for (const auto& p : kPinned)
                if (group == std::string(p.group) && r.name == p.name) pin = &p;
            if (!pin) {
                ADD_FAILURE() << group << "." << r.name << " has no approved figures";
                // Goes on to the next record, so one run lists all the missing figures; pin is
                // null and must not reach the checks below.
                continue;
            }
            EXPECT_EQ(r.clip->samples(), pin->samples) << group << "." << r.name;
            EXPECT_EQ(hash, pin->hash) << group << "." << r.name << " sounds different";
        }
    }
    // The loops only visit records that loaded, so a removed recipe would go unnoticed without
    // this count.
    EXPECT_EQ(count, kPinned.size()) << "every approved sound still loads";
}
