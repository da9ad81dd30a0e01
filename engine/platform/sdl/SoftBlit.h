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
// other rounding: PlainBlend stands in for that one.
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

// A blended copy of the `from` box (inside the source) stretched to the `to` box (inside `clip`
// and the destination), nearest pixel, tinted or not: the integer steps of SDL's general blitter
// for a scaled copy, which it takes for every scaled blended copy. False, drawing nothing, when
// either box is not wholly inside, where SDL would cut the copy first.
bool ScaledBlend(const PixelRows& src, SDL_Rect from, PixelRows& dst, SDL_Rect to, const SDL_Rect& clip,
                 SDL_Color tint);

// The same placement and clipping for a blended copy without tint: clear pixels leave the
// destination, solid ones replace it, the rest mix with the rounding SDL's own blitter for this
// copy uses on this machine's processor (PlainBlendMatchesSdl says whether it does).
void PlainBlend(const PixelRows& src, SDL_Rect from, PixelRows& dst, SDL_Point at, const SDL_Rect& clip);

// The same placement and clipping for a copy without blending: the pixels as they are.
void PlainCopy(const PixelRows& src, SDL_Rect from, PixelRows& dst, SDL_Point at, const SDL_Rect& clip);

// Whether PlainBlend gives the very pixels SDL_BlitSurface gives here, checked on every pair of
// source and destination alpha. SDL picks its untinted blitter by processor; where it picks
// one with other rounding, the drawer leaves those copies to SDL.
bool PlainBlendMatchesSdl();

} // namespace engine::sdl
