/*
 * Builds a whole WAV file in memory, a 44-byte header followed by the clip's 16-bit samples, and
 * writes it to disk in one go. The Put helpers append to the byte vector, so the order of the
 * calls in WriteWav is the file's layout.
 */
#include "engine/audio/WavFile.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

namespace engine {
namespace {

// WAV fields are little-endian whatever the machine.
void Put16(std::vector<char>& out, uint16_t v) {
    // Low byte first: 0x1234 is stored as 34 12.
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::vector<char>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<char>& out, const char* tag) {
    // Copies exactly four characters, without the terminating zero.
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

bool WriteWav(const AudioClip& clip, const std::filesystem::path& path) {
    const std::vector<int16_t>& data = clip.pcm();
    const uint32_t dataBytes = static_cast<uint32_t>(data.size() * 2);
    const auto rate = static_cast<uint32_t>(clip.frequency());
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // This size leaves out the tag and the size field themselves, 8 of the 44 header bytes.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);       // size of the format block
    Put16(out, 1);        // integer PCM
    Put16(out, 1);        // mono
    Put32(out, rate);     // frames per second
    Put32(out, rate * 2); // bytes per second
    Put16(out, 2);        // bytes per frame
    Put16(out, 16);       // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    // The cast keeps the bits of negative samples: -2 becomes 0xFFFE.
    for (int16_t v : data)
        Put16(out, static_cast<uint16_t>(v));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file) {
        Log::Error("Could not write sound file " + path.string());
        return false;
    }
    return true;
}

} // namespace engine
