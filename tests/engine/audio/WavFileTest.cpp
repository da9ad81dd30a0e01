/*
 * Writes small clips into a temporary directory and checks the file's raw bytes against the WAV
 * layout, independently of the engine's own code.
 */
#include "engine/audio/WavFile.h"

#include "engine/core/Log.h"
#include "store/TempDir.h"

#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

using namespace engine;

namespace {
// WAV numbers are little-endian. The top byte is widened to unsigned first, so that a set high bit
// is not shifted into the sign of an int.
uint32_t Read32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
int16_t Read16(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<int16_t>(b[at] | (b[at + 1] << 8));
}
} // namespace

TEST(WavFile, WritesAPlayableMonoPcmFile) {
    TempDir dir;
    AudioClip clip("beep", 24000, {0.0f, 0.5f, -1.0f, 1.5f});
    ASSERT_TRUE(WriteWav(clip, dir / "beep.wav"));

    std::ifstream in(dir / "beep.wav", std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    // A 44-byte header and four 2-byte samples; the RIFF size below leaves out the first 8 bytes.
    ASSERT_EQ(b.size(), 44u + 8u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    EXPECT_EQ(Read32(b, 4), 36u + 8u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Read16(b, 22), 1) << "mono";
    EXPECT_EQ(Read32(b, 24), 24000u);
    EXPECT_EQ(Read16(b, 34), 16) << "bits per sample";
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(Read32(b, 40), 8u);
    EXPECT_EQ(Read16(b, 44), 0);
    // 0.5 * 32767 is 16383.5, rounded up. The same scale makes -1 come out as -32767.
    EXPECT_EQ(Read16(b, 46), 16384);
    EXPECT_EQ(Read16(b, 48), -32767);
    EXPECT_EQ(Read16(b, 50), 32767) << "out-of-range samples are clipped";
}

TEST(WavFile, UnwritablePathIsLoggedNotThrown) {
    TempDir dir;
    LogCapture log;
    EXPECT_FALSE(WriteWav(AudioClip("x", 48000, {0.1f}), dir / "missing" / "x.wav"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "x.wav"));
}
