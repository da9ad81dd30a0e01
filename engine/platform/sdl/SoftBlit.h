#pragma once
#include <SDL.h>

namespace engine::sdl {

// A box of 32-bit pixels in memory (rows `pitch` bytes apart).
struct PixelRows {
    void* pixels = nullptr;
    int pitch = 0, w = 0, h = 0;
};

// Whether SDL's software renderer sends a blended copy with this tint through its general
// per-pixel blitter (any colour or alpha below 255). A copy without tint takes another path with
// other rounding, which TintedBlend does not stand in for.
inline bool TakesGeneralBlit(SDL_Color tint) {
    return (tint.r & tint.g & tint.b & tint.a) != 0xff;
}

// Blends the `from` box of an ARGB8888 picture onto an ARGB8888 picture with its top-left corner
// at `at`, each source pixel's colour scaled by the tint's and its alpha by the tint's alpha, only
// inside `clip` (and the destination). Every step is the integer arithmetic of SDL's general
// blitter for a tinted blended copy, so the pixels are the same to the bit; SDL takes several
// times longer for it, pixel by pixel. `from` is narrowed to the source as SDL narrows it.
void TintedBlend(const PixelRows& src, SDL_Rect from, PixelRows& dst, SDL_Point at, const SDL_Rect& clip,
                 SDL_Color tint);

} // namespace engine::sdl
