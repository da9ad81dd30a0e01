#pragma once
#include "engine/audio/AudioClip.h"

#include <filesystem>

namespace engine {

// Writes a clip as a 16-bit mono PCM WAV file, for listening to rendered sounds outside the
// game. Samples beyond [-1, 1] are clipped. Returns false (and logs) when the file cannot be
// written.
bool WriteWav(const AudioClip& clip, const std::filesystem::path& path);

} // namespace engine
