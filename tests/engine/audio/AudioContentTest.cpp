// Renders every recipe of content/audio.json and checks it by its figures, since a test
// cannot listen. Set PANTHEON_AUDIO_DUMP to a folder to also get each sound as a WAV file and
// a table of the figures there (stats.txt), for listening by ear.
#include "engine/audio/SoundBank.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "game/data/AudioNameLists.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("PANTHEON_CONTENT_DIR")) return dir;
    return PANTHEON_SOURCE_CONTENT_DIR;
}

// The game's bank, loaded once for the whole suite.
const SoundBank& Bank() {
    static const SoundBank bank = [] {
        SoundBank b;
        b.LoadFile(ContentDir() / "audio.json");
        return b;
    }();
    return bank;
}

// Longest stretch of near-silence inside a clip, in seconds (a gap in a loop would show here).
float LongestSilence(const AudioClip& clip) {
    int run = 0, longest = 0;
    for (float s : clip.data()) {
        run = std::fabs(s) < 1e-3f ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return static_cast<float>(longest) / static_cast<float>(clip.frequency());
}

} // namespace

TEST(AudioContent, LoadsCleanlyWithARecipeForEveryName) {
    LogCapture log;
    SoundBank bank;
    ASSERT_TRUE(bank.LoadFile(ContentDir() / "audio.json"));
    EXPECT_TRUE(bank.ReportMissing(SoundNameList(), MusicNameList()).empty());
    for (const auto& line : log.entries())
        ADD_FAILURE() << line.message;
    for (const auto& record : bank.sounds())
        EXPECT_FALSE(record.notes.empty()) << record.name << " says what it is";
    for (const auto& record : bank.music())
        EXPECT_FALSE(record.notes.empty()) << record.name << " says what it is";
}

TEST(AudioContent, EffectsAreAudibleUnclippedAndShort) {
    for (const auto& record : Bank().sounds()) {
        SCOPED_TRACE(record.name);
        auto stats = MeasureClip(*record.clip);
        EXPECT_LE(stats.peak, 1.0f);
        EXPECT_GT(stats.peak, 0.2f);
        EXPECT_GT(stats.rms, 0.02f) << "not near-silent";
        EXPECT_GT(stats.seconds, 0.03f);
        EXPECT_LT(stats.seconds, 4.0f) << "an effect, not a track";
        EXPECT_LT(std::fabs(stats.firstSample), 0.01f) << "starts without a click";
        EXPECT_LT(std::fabs(stats.lastSample), 0.01f) << "ends without a click";
        EXPECT_FALSE(record.loop);
    }
    for (const char* click : {"ButtonClick_pop", "CardSelect"}) {
        const auto* record = Bank().FindSound(click);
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
    auto row = [&](const SoundRecord& r) {
        auto s = MeasureClip(*r.clip);
        char line[128];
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
