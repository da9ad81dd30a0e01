#include "engine/platform/sdl/SoftBlit.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::sdl {
namespace {
// One pixel, step by step as SDL's blitter takes it: the tint, the alpha, the colour weighted by
// that alpha, then over the destination, each product divided by 255 and rounded down.
Uint32 BlendPixel(Uint32 s, Uint32 d, SDL_Color t) {
    Uint32 sa = s >> 24, sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff;
    Uint32 da = d >> 24, dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff;
    sr = sr * t.r / 255, sg = sg * t.g / 255, sb = sb * t.b / 255;
    sa = sa * t.a / 255;
    if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
    const Uint32 keep = 255 - sa;
    dr = sr + keep * dr / 255, dg = sg + keep * dg / 255, db = sb + keep * db / 255;
    da = sa + keep * da / 255;
    return da << 24 | dr << 16 | dg << 8 | db;
}

#if defined(__SSE2__)
// v / 255 rounded down, exactly, for every v up to 255 * 255.
inline __m128i Div255(__m128i v) {
    return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Two pixels spread to 16 bits a channel (b, g, r, a, b, g, r, a), blended as BlendPixel does.
// A colour weighted by a full alpha is the colour itself, so weighting every pixel is the same.
inline __m128i BlendTwo(__m128i s, __m128i d, __m128i tint, __m128i alphaLanes) {
    s = Div255(_mm_mullo_epi16(s, tint));
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xff), 0xff);
    const __m128i weighted = Div255(_mm_mullo_epi16(s, a));
    const __m128i src = _mm_or_si128(_mm_andnot_si128(alphaLanes, weighted), _mm_and_si128(alphaLanes, s));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), a);
    return _mm_add_epi16(src, Div255(_mm_mullo_epi16(d, keep)));
}
#endif

void BlendRow(const Uint32* s, Uint32* d, int n, SDL_Color t) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i tint = _mm_set_epi16(t.a, t.r, t.g, t.b, t.a, t.r, t.g, t.b);
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i lo =
            BlendTwo(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero), tint, alphaLanes);
        const __m128i hi =
            BlendTwo(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero), tint, alphaLanes);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        d[i] = BlendPixel(s[i], d[i], t);
}
} // namespace

void TintedBlend(const PixelRows& src, SDL_Rect from, PixelRows& dst, SDL_Point at, const SDL_Rect& clip,
                 SDL_Color tint) {
    // The source box within the source, then the destination within the clip and the picture,
    // each cut moving the other's corner with it.
    int sx = from.x, sy = from.y, w = from.w, h = from.h, dx = at.x, dy = at.y;
    if (sx < 0) w += sx, dx -= sx, sx = 0;
    if (sy < 0) h += sy, dy -= sy, sy = 0;
    w = std::min(w, src.w - sx);
    h = std::min(h, src.h - sy);
    const int cx0 = std::max(clip.x, 0), cy0 = std::max(clip.y, 0);
    const int cx1 = std::min(clip.x + clip.w, dst.w), cy1 = std::min(clip.y + clip.h, dst.h);
    if (dx < cx0) w -= cx0 - dx, sx += cx0 - dx, dx = cx0;
    if (dy < cy0) h -= cy0 - dy, sy += cy0 - dy, dy = cy0;
    w = std::min(w, cx1 - dx);
    h = std::min(h, cy1 - dy);
    if (w <= 0 || h <= 0) return;
    const auto* s = static_cast<const Uint8*>(src.pixels) + sy * src.pitch + sx * 4;
    auto* d = static_cast<Uint8*>(dst.pixels) + dy * dst.pitch + dx * 4;
    for (int y = 0; y < h; ++y, s += src.pitch, d += dst.pitch)
        BlendRow(reinterpret_cast<const Uint32*>(s), reinterpret_cast<Uint32*>(d), w, tint);
}

} // namespace engine::sdl
