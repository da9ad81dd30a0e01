#pragma once
// Reading pictures in memory back, and naming the game's art, for the drawing tests.
#include "engine/content/ArtCatalog.h"

#include <SDL.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace surface_pixels {

inline std::string ArtFile(const std::string& name) {
    const char* env = std::getenv("PANTHEON_CONTENT_DIR");
    return std::string(env ? env : PANTHEON_SOURCE_CONTENT_DIR) + "/art/" + name + ".svg";
}

inline engine::ArtEntry Art(const std::string& name) {
    engine::ArtEntry a;
    a.file = ArtFile(name);
    return a;
}

inline Uint32* Row(SDL_Surface& s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + y * s.pitch);
}

// The top-left `w` x `h` pixels, row after row (the whole picture by default).
inline std::vector<Uint32> Pixels(const SDL_Surface& s, int w = -1, int h = -1) {
    if (w < 0) w = s.w;
    if (h < 0) h = s.h;
    std::vector<Uint32> out;
    out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
        out.insert(out.end(), row, row + w);
    }
    return out;
}

} // namespace surface_pixels
